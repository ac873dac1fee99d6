// The please-wait window: open, step, close, and the calls that do nothing without a window.

#include "foundation/ui/WaitWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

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
        QPointer<TfrmWait> stoppedWindow;
        for (const bool byEsc : { false, true }) {
            zo::RefreshWait wait(
                "Daily Sales", 10, "Analyzing data, please wait...", zo::RefreshWait::Stoppable::Yes);
            TfrmWait* w = zo::OpenWaitWindow();
            stoppedWindow = w;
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
        }
        QVERIFY(!zo::OpenWaitWindow());
        QTRY_VERIFY(stoppedWindow.isNull()); // the end of the work closes it, stopped or not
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
