// Every window export asks for its feature before it makes its window: called straight, with
// nobody logged in, none opens (a modal one that did is closed by the suite and reported), and
// a cashier is refused the administrator's windows with a message.

#include "foundation/binding/zoCmHeader.h"
#include "foundation/binding/zoFnHeader.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/binding/zoSlHeader.h"
#include "foundation/binding/zoUsHeader.h"
#include "tests/security/SecurityTestUtil.h"

#include <QDialog>
#include <QMap>
#include <QSet>
#include <QTest>
#include <QTimer>

using namespace zo;
using namespace sectest;

namespace {

// Maps each export's name to a call that shows its window with qApp as parent; built once, and its
// keys, in sorted order, give refusedWithoutSession its rows.
const QMap<QString, std::function<void()>>& exportsByName()
{
    static const QMap<QString, std::function<void()>> calls {
        { "ShowPos", [] { ZO_SL(ShowPos, qApp); } },
        { "ShowStock", [] { ZO_IN(ShowStock, qApp); } },
        { "ShowMaster", [] { ZO_IN(ShowMaster, qApp); } },
        { "ShowSupplier", [] { ZO_IN(ShowSupplier, qApp); } },
        { "ShowAdd", [] { ZO_IN(ShowAdd, qApp); } },
        { "ShowVehicle", [] { ZO_IN(ShowVehicle, qApp); } },
        { "ShowEdit", [] { ZO_IN(ShowEdit, qApp); } },
        { "ShowReturn", [] { ZO_IN(ShowReturn, qApp); } },
        { "ShowInvReports", [] { ZO_IN(ShowInvReports, qApp); } },
        { "UserManager", [] { ZO_US(UserManager, qApp); } },
        { "Permission", [] { ZO_SC(Permission, qApp); } },
        { "UserLevel", [] { ZO_SC(UserLevel, qApp); } },
        { "EventLog", [] { ZO_SC(EventLog, qApp); } },
        { "ShowCustomer", [] { ZO_CM(ShowCustomer, qApp); } },
        { "ShowPayment", [] { ZO_CM(ShowPayment, qApp); } },
        { "ShowCusHistory", [] { ZO_CM(ShowCusHistory, qApp); } },
        { "ShowCusReports", [] { ZO_CM(ShowCusReports, qApp); } },
        { "ShowInvoice", [] { ZO_FN(ShowInvoice, qApp); } },
        { "ShowStatement", [] { ZO_FN(ShowStatement, qApp); } },
    };
    return calls;
}

// Calls the export and returns the class names of the windows it showed; modal ones are closed
// as they show, the others afterwards.
QStringList windowsOpenedBy(const QString& name)
{
    QStringList opened;
    // Windows already visible are subtracted, so only those the export opened count.
    const QSet<QWidget*> before = test::VisibleTopLevels();
    // A modal dialog holds the export call in its own event loop, so this timer, firing every 20
    // ms inside that loop, is what records and rejects it and lets the call return.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : test::VisibleTopLevels() - before)
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isModal()) {
                opened << QString::fromLatin1(w->metaObject()->className());
                d->reject();
            }
    });
    closer.start();
    exportsByName().value(name)();
    // One pass of events after the call, then the timer stops; whatever is still new and visible
    // is modeless, and is recorded, closed and scheduled for deletion so it cannot carry into the
    // next row.
    QCoreApplication::processEvents();
    closer.stop();
    for (QWidget* w : test::VisibleTopLevels() - before) {
        opened << QString::fromLatin1(w->metaObject()->className());
        w->close();
        w->deleteLater();
    }
    QCoreApplication::processEvents();
    return opened;
}

} // namespace

class TestExportAccess : public QObject {
    Q_OBJECT
    test::MessageRecorder recorder;
    SuiteDatabase fx;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fx.open());
        // Loads every module whose exports are in the map; the check that follows stops the suite
        // if any failed to load.
        for (auto* b :
            { &zoSl::binding(), &zoIn::binding(), &zoUs::binding(), &zoCm::binding(), &zoFn::binding() })
            b->load();
        QVERIFY(zoSl::binding().isLoaded() && zoIn::binding().isLoaded() && zoUs::binding().isLoaded()
            && zoCm::binding().isLoaded() && zoFn::binding().isLoaded());
        // Level 3 is the cashier level the later slots log in with.
        QVERIFY(AddUser(QStringLiteral("cashier"), QStringLiteral("pass1"), 3));
    }
    void cleanupTestCase() { fx.close(); }

    void refusedWithoutSession_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : exportsByName().keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void refusedWithoutSession()
    {
        QFETCH(QString, name);
        // No session may be on here; the event count taken around the call shows a refused export
        // writes no event row.
        QCOMPARE(ZO_SC(GetSessionUserID), QString());
        const int events = count(QStringLiteral("SELECT COUNT(*) FROM EVENTLOG"));
        QCOMPARE(windowsOpenedBy(name), QStringList());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM EVENTLOG")), events);
    }

    void cashierIsRefusedTheAdministratorsWindows_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : { "UserManager", "Permission", "UserLevel", "EventLog", "ShowMaster" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void cashierIsRefusedTheAdministratorsWindows()
    {
        QFETCH(QString, name);
        // Logs in only for the first row; the session stays on for the later rows and for
        // grantedOpensSilently.
        if (ZO_SC(GetSessionUserID).isEmpty())
            QVERIFY(test::LogIn(QStringLiteral("cashier"), QStringLiteral("pass1")));
        recorder.clear();
        QCOMPARE(windowsOpenedBy(name), QStringList());
        QCOMPARE(
            recorder.texts(), QStringList { QStringLiteral("You are not permitted to use this function.") });
    }

    // The check is silent when granted: the cashier's POS opens without a message.
    void grantedOpensSilently()
    {
        recorder.clear();
        // Depends on the previous slot's session; TSaleInvoiceFrm must be the only new window.
        QCOMPARE(
            windowsOpenedBy(QStringLiteral("ShowPos")), QStringList { QStringLiteral("TSaleInvoiceFrm") });
        QCOMPARE(recorder.texts(), QStringList());
    }
};

QTEST_MAIN(TestExportAccess)
#include "tst_exportaccess.moc"
