#pragma once
// How the program ends on SIGTERM and SIGINT and when the embedded engine shuts down: the
// ordinary way, through the event loops, so that the session is logged out. Internal to
// zoDataAccess.

namespace zo::fb {

// Registered once: the engine's shutdown on a signal ends the program's event loop.
void watchEngineShutdown();
// Registered once, at the first attach: when the program exits, the engine is shut down (its
// threads stopped, every attachment closed) before the exit handlers registered before it run,
// among them the leak checker of the sanitizer build, which must not find engine threads still
// at work. Connections closed after it only let their objects go.
void shutDownEngineAtExit();
// Installed once, from the application's thread: SIGTERM and SIGINT end every event loop.
void endOnTerminateSignals();

} // namespace zo::fb
