#pragma once
// The please-wait window: an animation, a message and, when the steps can be counted, a
// progress bar. Each deliverable has its own open window.

#include <QDialog>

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
} // namespace zo
