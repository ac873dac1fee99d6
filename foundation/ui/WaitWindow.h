#pragma once
// The please-wait window: an animation, a message and, when the steps can be counted, a
// progress bar. Each deliverable has its own open window.

#include <QDialog>
#include <QElapsedTimer>

class QApplication;
class QLabel;
class QMovie;
class QProgressBar;

class TfrmWait : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWait(QWidget* parent = nullptr);
    QLabel* lblMessage = nullptr;
    QProgressBar* pgbProgress = nullptr;
    QLabel* Animate1 = nullptr;

protected:
    void changeEvent(QEvent* e) override;

private:
    QMovie* m_movie = nullptr;
};

namespace zo {
void ShowWait(QApplication* app, const QString& caption, const QString& message, bool showProgress);
void CloseWait();
void SetWaitProgressMax(int value);
void StepWaitProgress();
// The open wait window of this deliverable, or nullptr.
TfrmWait* OpenWaitWindow();

// The please-wait window of a report's refresh: shown with caption and message and a progress
// bar of steps steps (with steps 0 the bar's length comes later, with stepTo), closed when it
// goes out of scope, also after a failure.
class RefreshWait {
public:
    RefreshWait(const QString& caption, int steps,
        const QString& message = QStringLiteral("Analyzing data, please wait..."));
    ~RefreshWait();
    RefreshWait(const RefreshWait&) = delete;
    RefreshWait& operator=(const RefreshWait&) = delete;
    // Moves the bar one step and lets pending window messages run.
    void step();
    // Moves the bar on to done of steps (work that counts its steps only once it has begun);
    // pending window messages run at most every 50 ms, so a long run of small steps keeps the
    // screen live without an event turn for each.
    void stepTo(int done, int steps);

private:
    int m_done = 0;
    QElapsedTimer m_sinceEvents;
};
} // namespace zo
