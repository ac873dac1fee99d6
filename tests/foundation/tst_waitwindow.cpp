// The please-wait window: open, step, close, and the calls that do nothing without a window.

#include "foundation/ui/WaitWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestWaitWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void callsWithoutAWindowDoNothing()
    {
        zo::CloseWait();
        zo::SetWaitProgressMax(10);
        zo::StepWaitProgress();
        QVERIFY(!zo::OpenWaitWindow());
    }

    void progressWindow()
    {
        zo::ShowWait(qApp, "Edit Product", "Building product tree, please wait...", true);
        TfrmWait* w = zo::OpenWaitWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Edit Product"));
        QCOMPARE(w->lblMessage->text(), QString("Building product tree, please wait..."));
        QVERIFY(w->pgbProgress->isVisible());
        zo::SetWaitProgressMax(3);
        zo::StepWaitProgress();
        zo::StepWaitProgress();
        QCOMPARE(w->pgbProgress->maximum(), 3);
        QCOMPARE(w->pgbProgress->value(), 2);
        QPointer<TfrmWait> guard(w);
        zo::CloseWait();
        QVERIFY(!zo::OpenWaitWindow());
        QTRY_VERIFY(guard.isNull());
    }

    void withoutProgressTheLabelSitsLower()
    {
        zo::ShowWait(qApp, "A", "with bar", true);
        const int withBar = zo::OpenWaitWindow()->lblMessage->y();
        zo::CloseWait();
        zo::ShowWait(qApp, "Inventory Reports", "Initializing ...", false);
        TfrmWait* w = zo::OpenWaitWindow();
        QCOMPARE(w->lblMessage->y(), withBar + 8);
        QVERIFY(!w->pgbProgress->isVisible());
        zo::CloseWait();
    }

    // Stop is offered only to work that asks it; Stop and Esc ask for it without closing the
    // window under the work, and core sees the same answer through stopRequest().
    void stopIsOfferedToWorkThatCanStop()
    {
        {
            zo::RefreshWait wait("Daily Sales", 10);
            TfrmWait* w = zo::OpenWaitWindow();
            QVERIFY(!w->btnStop);
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(w->isVisible());
            QTest::qWait(60);
            QVERIFY(!wait.stopped());
        }
        QList<QPointer<TfrmWait>> guards;
        for (const bool byEsc : { false, true }) {
            zo::RefreshWait wait(
                "Daily Sales", 10, "Analyzing data, please wait...", zo::RefreshWait::Stoppable::Yes);
            TfrmWait* w = zo::OpenWaitWindow();
            QVERIFY(w->btnStop && w->btnStop->isVisible());
            QVERIFY(w->btnStop->geometry().bottom() < w->height());
            QVERIFY(w->btnStop->geometry().top() > w->pgbProgress->geometry().bottom());
            const zo::StopRequested stop = wait.stopRequest();
            QVERIFY(!zo::IsStopRequested(stop));
            if (byEsc)
                QTest::keyClick(w, Qt::Key_Escape);
            else
                QTest::mouseClick(w->btnStop, Qt::LeftButton);
            QVERIFY(w->isVisible());
            QTest::qWait(60);
            QVERIFY(wait.stopped());
            QVERIFY(zo::IsStopRequested(stop));
            guards << w;
        }
        QVERIFY(!zo::OpenWaitWindow());
        // The work's end closes the window, stopped or not.
        for (const QPointer<TfrmWait>& w : std::as_const(guards))
            QTRY_VERIFY(w.isNull());
    }

    // Work that may be quick shows its window only after its delay; until then no event runs
    // and no stop can be asked. Once shown it is modal with Stop, takes up the bar where the work
    // is, and shows the work's latest message until a stop is asked.
    void delayedWindowShowsOnlyForLongWork()
    {
        int ticks = 0;
        QTimer timer;
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start();
        {
            zo::RefreshWait wait(
                "Print", 0, "Preparing the pages...", zo::RefreshWait::Stoppable::Yes, 10000);
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 120)
                wait.stepTo(1, 10);
            QVERIFY(!wait.stopped());
            QVERIFY(!wait.shown());
            QVERIFY(!zo::OpenWaitWindow());
        }
        QCOMPARE(ticks, 0);
        QVERIFY(!zo::OpenWaitWindow());

        QPointer<TfrmWait> guard;
        {
            zo::RefreshWait wait("Print", 0, "Preparing the pages...", zo::RefreshWait::Stoppable::Yes, 100);
            QElapsedTimer t;
            t.start();
            while (!wait.shown() && t.elapsed() < 5000)
                wait.stepTo(4, 10);
            QVERIFY(wait.shown());
            TfrmWait* w = zo::OpenWaitWindow();
            guard = w;
            QVERIFY(w && w->isVisible());
            QCOMPARE(w->windowModality(), Qt::ApplicationModal);
            QVERIFY(w->btnStop && w->btnStop->isVisible());
            QCOMPARE(w->pgbProgress->maximum(), 10);
            QCOMPARE(w->pgbProgress->value(), 4);
            QVERIFY(ticks > 0); // events run once the window shows
            wait.setMessage("Printing page 2 of 9...");
            QTest::qWait(60);
            wait.stepTo(5, 10);
            QCOMPARE(w->lblMessage->text(), QString("Printing page 2 of 9..."));
            QTest::mouseClick(w->btnStop, Qt::LeftButton);
            wait.setMessage("Printing page 3 of 9...");
            QTest::qWait(60);
            QVERIFY(wait.stopped());
            QCOMPARE(w->lblMessage->text(), QString("Stopping..."));
        }
        QTRY_VERIFY(guard.isNull());
    }

    void secondWindowBecomesTheOpenOne()
    {
        zo::ShowWait(qApp, "first", "1", false);
        QPointer<TfrmWait> first = zo::OpenWaitWindow();
        zo::ShowWait(qApp, "second", "2", false);
        QVERIFY(zo::OpenWaitWindow() != first.data());
        QVERIFY(first); // stays until its owner goes
        zo::CloseWait();
        QVERIFY(first);
        first->close();
    }
};

QTEST_MAIN(TestWaitWindow)
#include "tst_waitwindow.moc"
