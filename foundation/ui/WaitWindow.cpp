/*
 * Builds the please-wait dialog and drives it in two ways. The free functions show, step and close
 * one window, tracked per deliverable by a guarded static pointer. RefreshWait wraps them for a
 * scoped piece of work: it counts steps even before its window shows, limits event turns by
 * elapsed time, can show the window late, and reads the Stop request back from the dialog.
 * CloseWait, called from RefreshWait's destructor, clears the tracked pointer so that later steps
 * find no window.
 */
#include "foundation/ui/WaitWindow.h"

#include "foundation/General.h"
#include "foundation/ui/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

TfrmWait::TfrmWait(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("frmWait");
    setWindowTitle("Please wait...");
    setFixedSize(385, 89);
    Animate1 = new QLabel(this);
    Animate1->setObjectName("Animate1");
    Animate1->setGeometry(8, 12, 64, 64);
    // A playable animation of the same base name (gears.gif) when there is one, else a busy bar.
    const QString gif = zo::AppFolder + "/gears.gif";
    if (QFileInfo::exists(gif)) {
        m_movie = new QMovie(gif, QByteArray(), this);
        Animate1->setMovie(m_movie);
        m_movie->start();
    }
    lblMessage = new QLabel("Processing, please wait...", this);
    lblMessage->setObjectName("lblMessage");
    lblMessage->setGeometry(80, 16, 297, 24);
    QFont f = lblMessage->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 2);
    lblMessage->setFont(f);
    lblMessage->setStyleSheet("color: maroon;");
    pgbProgress = new QProgressBar(this);
    pgbProgress->setObjectName("pgbProgress");
    pgbProgress->setGeometry(80, 52, 297, 18);
    pgbProgress->setVisible(false);
    pgbProgress->setValue(0);
    if (!m_movie) {
        // No animation file: a busy indicator in its place.
        auto* busy = new QProgressBar(Animate1);
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setGeometry(0, 24, 64, 16);
    }
}

void TfrmWait::offerStop()
{
    if (m_stopOffered)
        return;
    m_stopOffered = true;
    btnStop = new QPushButton("&Stop", this);
    btnStop->setObjectName("btnStop");
    btnStop->setToolTip("Stop this work (Esc); what the window showed before stays");
    const int buttonWidth = std::max(80, btnStop->sizeHint().width());
    const int buttonHeight = std::max(26, btnStop->sizeHint().height());
    // The window grows by the button and an 8-pixel margin; with a hint of 80 x 26, a height of 89
    // becomes 123 and the button sits at y 89.
    setFixedSize(width(), height() + buttonHeight + 8);
    btnStop->setGeometry(width() - buttonWidth - 8, height() - buttonHeight - 8, buttonWidth, buttonHeight);
    connect(btnStop, &QPushButton::clicked, this, &TfrmWait::requestStop);
    btnStop->show();
    btnStop->setFocus();
}

void TfrmWait::requestStop()
{
    // Before Stop is offered, Esc and the window system's close do nothing; a second request
    // changes nothing.
    if (!m_stopOffered || m_stopRequested)
        return;
    m_stopRequested = true;
    lblMessage->setText("Stopping...");
    btnStop->setEnabled(false);
}

void TfrmWait::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        requestStop();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmWait::closeEvent(QCloseEvent* e)
{
    if (e->spontaneous()) {
        requestStop();
        e->ignore();
        return;
    }
    e->accept();
}

void TfrmWait::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Whenever another window is activated while this one shows, it takes activation back after
    // one event turn, once the change has finished.
    if (e->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        QTimer::singleShot(0, this, [this] { activateWindow(); });
}

namespace zo {

static QPointer<TfrmWait>& openWindow()
{
    // Becomes null by itself when the window, deleted on close, is destroyed.
    static QPointer<TfrmWait> window;
    return window;
}

static void buildWait(const QString& caption, const QString& message, bool showProgress)
{
    auto* w = new TfrmWait();
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(caption);
    w->lblMessage->setText(message);
    w->pgbProgress->setVisible(showProgress);
    // A message longer than the label's room widens the window instead of being cut off.
    const int need = w->lblMessage->fontMetrics().horizontalAdvance(message) + 4;
    if (const int extra = need - w->lblMessage->width(); extra > 0) {
        w->setFixedSize(w->width() + extra, w->height());
        w->lblMessage->resize(need, w->lblMessage->height());
        w->pgbProgress->resize(w->pgbProgress->width() + extra, w->pgbProgress->height());
    }
    // Without a bar, the message moves 8 pixels down, nearer the middle of the emptier window.
    if (!showProgress)
        w->lblMessage->move(w->lblMessage->x(), w->lblMessage->y() + 8);
    openWindow() = w;
}

static void presentWait(TfrmWait* w)
{
    ui::CentreOnScreen(w);
    w->show();
    // Drawn at once, since the work that follows may not return to the event loop for a while.
    w->repaint();
}

void ShowWait(QApplication* /*app*/, const QString& caption, const QString& message, bool showProgress)
{
    buildWait(caption, message, showProgress);
    presentWait(openWindow());
}

void CloseWait()
{
    if (TfrmWait* w = openWindow()) {
        w->close();
        // Deletion on close is deferred, so the pointer is cleared now; later steps and questions
        // then find no window.
        openWindow() = nullptr;
    }
}

void SetWaitProgressMax(int value)
{
    if (TfrmWait* w = openWindow())
        w->pgbProgress->setMaximum(value);
}

void StepWaitProgress()
{
    if (TfrmWait* w = openWindow())
        w->pgbProgress->setValue(w->pgbProgress->value() + 1);
}

TfrmWait* OpenWaitWindow()
{
    return openWindow();
}

RefreshWait::RefreshWait(
    const QString& caption, int steps, const QString& message, Stoppable stoppable, int showAfterMs)
    : m_caption(caption)
    , m_message(message)
    , m_stoppable(stoppable)
    , m_initialSteps(steps)
    , m_showAfterMs(showAfterMs)
{
    // Another pace for tests (0: at every step and question); looked up in the C library's
    // environment, which takes no lock.
    if (const char* pace = std::getenv("ZENTORO_WAIT_PACE")) {
        bool ok = false;
        const int ms = QByteArray(pace).trimmed().toInt(&ok);
        // A value that is not a number, or is negative, keeps the 50 ms pace.
        if (ok && ms >= 0)
            m_eventsEveryMs = ms;
    }
    m_sinceStart.start();
    m_sinceEvents.start();
    // A zero or negative delay shows the window at once.
    if (showAfterMs <= 0)
        show();
}

void RefreshWait::show()
{
    m_shown = true;
    buildWait(m_caption, m_message, true);
    TfrmWait* w = openWindow();
    if (m_stoppable == Stoppable::Yes) {
        w->offerStop();
        // The work lets the user's events through, for Stop and Esc: every other window takes
        // none meanwhile, so that no second piece of work starts inside this one.
        w->setWindowModality(Qt::ApplicationModal);
    }
    presentWait(w);
    // The length from stepTo wins over the constructor's: a wait built with 10 steps that then
    // gets stepTo(3, 40) shows 3 of 40, and min keeps the value within the bar's range.
    if (const int steps = m_steps > 0 ? m_steps : m_initialSteps; steps > 0) {
        SetWaitProgressMax(steps);
        w->pgbProgress->setValue(std::min(m_done, steps));
    }
}

RefreshWait::~RefreshWait()
{
    // A wait that never showed leaves the open window alone.
    if (m_shown)
        CloseWait();
}

void RefreshWait::step()
{
    // Counted even while hidden, so the bar starts at the steps already done once the window
    // shows.
    ++m_done;
    if (!m_shown) {
        letEventsThrough(); // shows the window once its time has come
        return;
    }
    StepWaitProgress();
    // Unlike stepTo, every shown step runs pending events, regardless of the pace.
    QApplication::processEvents();
}

// With 100 steps and 40 done, stepTo(30, 100) keeps 40; stepTo(5, 50) then restarts the count at
// 5.
void RefreshWait::stepTo(int done, int steps)
{
    // A new length starts a new count (work in phases); within one the bar never goes back.
    m_done = steps == m_steps ? std::max(m_done, done) : done;
    m_steps = steps;
    letEventsThrough();
}

void RefreshWait::setMessage(const QString& message)
{
    // Only stored here; letEventsThrough puts it on the label.
    m_message = message;
}

void RefreshWait::letEventsThrough()
{
    // At most one event turn per pace; a delayed window is only shown during such a turn.
    if (m_sinceEvents.elapsed() < m_eventsEveryMs)
        return;
    if (!m_shown) {
        if (m_sinceStart.elapsed() < m_showAfterMs)
            return;
        show();
    }
    // The bar moves with the events: a progress bar repaints itself at once on each new value.
    if (TfrmWait* w = openWindow()) {
        if (m_steps > 0) {
            w->pgbProgress->setMaximum(m_steps);
            w->pgbProgress->setValue(std::min(m_done, m_steps));
        }
        if (!w->stopRequested() && w->lblMessage->text() != m_message)
            w->lblMessage->setText(m_message);
    }
    QApplication::processEvents();
    // The pace counts from the end of this event turn.
    m_sinceEvents.restart();
}

bool RefreshWait::stopped()
{
    letEventsThrough();
    const TfrmWait* w = openWindow();
    // Before the window shows, no stop can be asked, and after CloseWait there is no window to
    // ask.
    return m_shown && w && w->stopRequested();
}

StopRequested RefreshWait::stopRequest()
{
    return [this] { return stopped(); };
}

} // namespace zo
