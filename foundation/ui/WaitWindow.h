#pragma once
// The please-wait window: an animation, a message and, when the steps can be counted, a
// progress bar; for work that can be stopped, a Stop button (Esc does the same). Each deliverable
// has its own open window.

#include "foundation/StopRequest.h"

#include <QDialog>
#include <QElapsedTimer>

class QApplication;
class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;

class TfrmWait : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWait(QWidget* parent = nullptr);
    QLabel* lblMessage = nullptr;
    QProgressBar* pgbProgress = nullptr;
    QLabel* Animate1 = nullptr;
    QPushButton* btnStop = nullptr;

    // Shows Stop below the progress bar and lets Esc ask for a stop.
    void offerStop();
    bool stopRequested() const { return m_stopRequested; }

protected:
    void changeEvent(QEvent* e) override;
    // Esc never closes the window under the work: it asks for a stop when Stop is offered.
    void keyPressEvent(QKeyEvent* e) override;
    // The program's close (CloseWait) always closes; the window system's close is taken as Esc.
    void closeEvent(QCloseEvent* e) override;

private:
    void requestStop();

    QMovie* m_movie = nullptr;
    bool m_stopOffered = false;
    bool m_stopRequested = false;
};

namespace zo {
void ShowWait(QApplication* app, const QString& caption, const QString& message, bool showProgress);
void CloseWait();
void SetWaitProgressMax(int value);
void StepWaitProgress();
// The open wait window of this deliverable, or nullptr.
TfrmWait* OpenWaitWindow();

// The please-wait window of a report's refresh or a long print: shown with caption and message
// and a progress bar of steps steps (with steps 0 the bar's length comes later, with stepTo),
// closed when it goes out of scope, also after a failure. Work that can be stopped says so
// (Stoppable::Yes): the window then offers Stop and Esc, and the work asks stopped() (or the
// stopRequest() it handed to core) between its steps.
//
// Work that is often quick gives showAfterMs: the window shows only once the work has run that
// long, so that a short print does not flash one up; until it shows, no events are let through
// (nothing else can start meanwhile) and no stop can be asked.
class RefreshWait {
public:
    enum class Stoppable { No, Yes };
    RefreshWait(const QString& caption, int steps,
        const QString& message = QStringLiteral("Analyzing data, please wait..."),
        Stoppable stoppable = Stoppable::No, int showAfterMs = 0);
    ~RefreshWait();
    RefreshWait(const RefreshWait&) = delete;
    RefreshWait& operator=(const RefreshWait&) = delete;
    // Moves the bar one step and lets pending window messages run.
    void step();
    // Moves the bar on to done of steps (work that counts its steps only once it has begun);
    // the bar is redrawn and pending window messages run at most every 50 ms, so a long run of
    // small steps keeps the screen live without a repaint or an event turn for each. Work in
    // phases starts each phase's count anew by giving a new steps.
    void stepTo(int done, int steps);
    // The message shown from the next event turn on; once a stop was asked the window keeps
    // saying that it is stopping.
    void setMessage(const QString& message);
    // True once the user pressed Stop or Esc (events are let through first, at most every 50 ms).
    bool stopped();
    // The same question for core code, which knows no windows: valid while this wait lives.
    StopRequested stopRequest();
    // True once the window has been shown.
    bool shown() const { return m_shown; }

private:
    void show();
    void letEventsThrough();

    QString m_caption;
    QString m_message;
    Stoppable m_stoppable;
    int m_initialSteps;
    int m_showAfterMs;
    // Events are let through at most this often: 50 ms, unless the environment variable
    // ZENTORO_WAIT_PACE gives another (tests give 0, to stop work at a chosen step).
    int m_eventsEveryMs = 50;
    bool m_shown = false;
    int m_done = 0;
    int m_steps = 0; // told by stepTo; 0 while the bar's length is not known
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceEvents;
};
} // namespace zo
