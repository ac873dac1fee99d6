#pragma once
// How the program ends on SIGTERM and SIGINT and when the embedded engine shuts down: the
// ordinary way, through the event loops, so that the session is logged out. Internal to
// zoDataAccess.

namespace zo::fb {

// Registered once: the engine's shutdown on a signal ends the program's event loop.
void watchEngineShutdown();
// Installed once, from the application's thread: SIGTERM and SIGINT end every event loop.
void endOnTerminateSignals();

} // namespace zo::fb
