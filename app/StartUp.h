#pragma once
// The program from its start to its main window: one copy per program file, the processor, the
// splash window, the connection loop (asking for settings while it cannot connect), the login,
// then the main window until Exit.

class QApplication;

namespace zo::app {

enum class ConnectOutcome { Connected, Cancelled, SchemaMismatch };
// Repeats until the shared connection is open: the System Settings window (start-up form) when
// DBPATH is empty or the user asked to try new settings, then a connection attempt with the
// settings of kv7.ini (the report path and login globals follow each attempt). A failed attempt
// asks whether to try again; No cancels. A database that does not match the program is told (with
// what to do: schema changes are the administrator's step, start-up applies none) and asks the
// same question; No then ends the loop disconnected with SchemaMismatch.
ConnectOutcome RunConnectionLoop(QApplication* app);

// The System Settings window in its start-up form, shown modally and freed.
void ShowStartupSettings();

enum class StartOutcome { AlreadyRunning, ConnectCancelled, SchemaMismatch, LoginRefused, LoggedIn };
struct StartOptions {
    bool isFirstInstance = true;
    bool pinProcessor = true;
};
// The start-up sequence up to a successful login; the splash window is gone when it returns. A
// database that does not match the program, and no other setting tried, ends it before the
// login, disconnected.
StartOutcome RunStartSequence(QApplication* app, const StartOptions& options);

// The whole program after its load steps: the start-up sequence, then the main window and its
// about box until Exit. The process exit code.
int RunProgram(QApplication& app, bool isFirstInstance);

} // namespace zo::app
