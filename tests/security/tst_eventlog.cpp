// Event rows written through NewEvent, the rows as the Event Log lists them, and the Event Log
// window with its purge dialog: all records, the first records, whole days, the refusals, and a
// purge that fails.

#include "foundation/binding/zoLgHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "security/core/EventLogic.h"
#include "tests/security/SecurityTestUtil.h"

#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QSysInfo>
#include <QTableWidget>
#include <QTest>

using namespace zo;
using namespace sectest;

namespace {

// The text the purge shows as its message and also leaves as an event row; allRecords expects it
// in the recorder and as the only row left while the dialog is still open.
const QString kPurged = QStringLiteral("Records purged from Event Log.");

// Opens the Event Log, opens its purge dialog, runs fn there, closes both; gives the record count
// the Event Log showed after the purge dialog closed.
QString inPurgeDialog(std::function<void(QWidget*)> fn)
{
    QString recNo;
    // The dialog's handler is registered inside the log's handler, before bbPurge is clicked,
    // because that click is what shows the dialog; lblRecNo is read after the click returns, once
    // the dialog is gone.
    WhenShown("TfrmEventLog", [&](QWidget* log) {
        WhenShown("TfrmEventLogPurge", [&](QWidget* dlg) {
            fn(dlg);
            Click(dlg, "bbClose");
        });
        Click(log, "bbPurge");
        recNo = Child<QLabel>(log, "lblRecNo")->text();
        Click(log, "bbClose");
    });
    ZO_SC(EventLog, qApp);
    return recNo;
}

// Writes a row straight into EVENTLOG rather than through NewEvent, so the test sets
// DATE_TIME_CREATED itself; module 'Test', type 1, empty user and computer 'pc' are the values
// eventLogTexts expects.
void stamp(const QString& text, const QDateTime& when)
{
    db().execute(QStringLiteral(
                     "INSERT INTO EVENTLOG (EVENT, MODULE, EVENT_TYPE, USER_ID, COMPUTER, DATE_TIME_CREATED) "
                     "VALUES (?, 'Test', 1, '', 'pc', ?)"),
        { text, when });
}

// Ids in ascending order; firstRecords relies on the oldest rows having the lowest ids.
QList<qint64> ids()
{
    return db().query(QStringLiteral("SELECT ID FROM EVENTLOG ORDER BY ID"))->integers("ID");
}

} // namespace

// The slots run in declaration order on one database, and later ones build on what earlier ones
// leave: allRecords purges whatever rows are there, and the failed purge counts what allRecords
// left.
class TestEventLog : public QObject {
    Q_OBJECT
    test::MessageRecorder recorder;
    SuiteDatabase fx;

private Q_SLOTS:
    void initTestCase() { QVERIFY(fx.open()); }
    void cleanupTestCase() { fx.close(); }
    // Clears recorded messages before each slot, so every recorder.texts() check sees only that
    // slot's messages.
    void init() { recorder.clear(); }

    void newEventWritesOneRow()
    {
        // Written before any login, so the row's USER_ID must come out empty; the apostrophes
        // check that the text is stored as given.
        QVERIFY(ZO_SC(NewEvent, QStringLiteral("O'Neil's part added."), QStringLiteral("Inventory"), 3));
        const bool in = test::LogInAsAdmin();
        QVERIFY2(in, qPrintable(recorder.texts().join('|')));
        QVERIFY(ZO_SC(NewEvent, QStringLiteral("Sale saved."), QStringLiteral("SALE"), 1));
        // Only the two modules written here are selected, so rows added by other slots or by the
        // login stay out of the count of 2.
        auto ds = db().query(
            QStringLiteral("SELECT * FROM EVENTLOG WHERE MODULE IN ('Inventory', 'SALE') ORDER BY ID"));
        QCOMPARE(ds->recordCount(), 2);
        ds->first();
        QCOMPARE(ds->field("EVENT").asString(), QStringLiteral("O'Neil's part added."));
        QCOMPARE(ds->field("EVENT_TYPE").asInteger(), 3);
        QCOMPARE(ds->field("USER_ID").asString(), QString());
        QCOMPARE(ds->field("COMPUTER").asString(), QSysInfo::machineHostName());
        QVERIFY(ds->field("DATE_TIME_CREATED").asDateTime().isValid());
        ds->next();
        QCOMPARE(ds->field("USER_ID").asString(), test::kAdminUser);
        QCOMPARE(ds->field("EVENT_TYPE").asInteger(), 1);
    }

    void eventLogShowsEveryRow()
    {
        int rows = 0;
        QString title, recNo;
        WhenShown("TfrmEventLog", [&](QWidget* log) {
            auto* grid = Child<QTableWidget>(log, "dbgEventLog");
            rows = grid->rowCount();
            // Column 6 is the seventh column; lblRecNo must agree with the grid's row count.
            title = grid->horizontalHeaderItem(6)->text();
            recNo = Child<QLabel>(log, "lblRecNo")->text();
            Click(log, "bbClose");
        });
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM EVENTLOG"));
        ZO_SC(EventLog, qApp);
        QCOMPARE(rows, before + 1); // with its own "opened" event
        QCOMPARE(recNo, QString::number(rows));
        QCOMPARE(title, QStringLiteral("Computer Name"));
        // The two newest rows are language texts 3211 then 3203, both written by this one call of
        // EventLog.
        QCOMPARE(eventTexts().mid(eventTexts().size() - 2), (QStringList { text(3211), text(3203) }));
    }

    // The rows as the Event Log lists them: by moment, then by id; unset columns empty.
    void eventLogTexts()
    {
        // Emptied first, so ids() returns just the three rows inserted below.
        db().execute(QStringLiteral("DELETE FROM EVENTLOG"));
        const QDateTime moment(QDate(2020, 1, 2), QTime(23, 0, 9));
        stamp(QStringLiteral("later"), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)));
        stamp(QStringLiteral("earlier"), moment);
        // Only EVENT and the moment are set; the other columns stay NULL and must list as empty
        // strings.
        db().execute(
            QStringLiteral("INSERT INTO EVENTLOG (EVENT, DATE_TIME_CREATED) VALUES ('same moment', ?)"),
            { moment });
        const QList<qint64> id = ids();
        QCOMPARE(id.size(), 3);
        // Ordering example: id[0] was inserted first but is dated 2021, so it lists last; id[1]
        // and id[2] share 2020.01.02 23:00:09 and fall back to id order. Moments read as
        // yyyy.MM.dd HH:mm:ss, zero-padded as in 05:06:07.
        const QList<QStringList> expected {
            { QString::number(id[1]), "2020.01.02 23:00:09", "earlier", "Test", "1", "", "pc" },
            { QString::number(id[2]), "2020.01.02 23:00:09", "same moment", "", "", "", "" },
            { QString::number(id[0]), "2021.03.04 05:06:07", "later", "Test", "1", "", "pc" },
        };
        QCOMPARE(sc::ReadEventLogTexts(db()), expected);
    }

    void purgeButtonWaitsForAChoice()
    {
        // Each flag starts opposite to its expected value, so if the dialog never shows and the
        // lambda never runs, every check below fails.
        bool purgeEnabled = true, numberEnabled = true, numberAfterChoice = false, datesAfterChoice = true;
        QString typed;
        inPurgeDialog([&](QWidget* dlg) {
            purgeEnabled = Child<QWidget>(dlg, "bbPurge")->isEnabled();
            numberEnabled = Child<QWidget>(dlg, "edtFirstRecordNo")->isEnabled();
            Click(dlg, "rbFirstRecords");
            numberAfterChoice = Child<QWidget>(dlg, "edtFirstRecordNo")->isEnabled();
            datesAfterChoice = Child<QWidget>(dlg, "dtpFrom")->isEnabled();
            auto* edit = Child<QLineEdit>(dlg, "edtFirstRecordNo");
            edit->clear();
            // Typed key by key so the edit's own input rules apply; the letter and the minus are
            // dropped and only 12 remains.
            QTest::keyClicks(edit, QStringLiteral("1a2-"));
            typed = edit->text();
        });
        QVERIFY(!purgeEnabled);
        QVERIFY(!numberEnabled);
        QVERIFY(numberAfterChoice);
        QVERIFY(!datesAfterChoice);
        QCOMPARE(typed, QStringLiteral("12"));
    }

    void firstRecords()
    {
        db().execute(QStringLiteral("DELETE FROM EVENTLOG"));
        for (int i = 0; i < 6; ++i)
            QVERIFY(ZO_SC(NewEvent, QStringLiteral("row %1").arg(i), QStringLiteral("Test"), 1));
        const qint64 first = ids().first();
        QStringList refusals;
        QList<qint64> left;
        inPurgeDialog([&](QWidget* dlg) {
            Click(dlg, "rbFirstRecords");
            // Zero and then an empty field are tried; both must be refused with the same message,
            // and the recorder is cleared afterwards so only the real purge's message remains.
            type(dlg, "edtFirstRecordNo", QStringLiteral("0"));
            Click(dlg, "bbPurge");
            type(dlg, "edtFirstRecordNo", QString());
            Click(dlg, "bbPurge");
            refusals = recorder.texts();
            recorder.clear();
            type(dlg, "edtFirstRecordNo", QStringLiteral("3"));
            Click(dlg, "bbPurge");
            // Read while the dialog is still open, before closing writes any further row.
            left = ids();
        });
        const QString blank = QStringLiteral("Number of first records to be purged cannot be blank or zero!");
        QCOMPARE(refusals, (QStringList { blank, blank }));
        QCOMPARE(recorder.texts(), QStringList { kPurged });
        QVERIFY(!left.isEmpty());
        // Purging the first three removes the three lowest ids: with ids 10 to 15, the lowest left
        // is at least 13.
        QVERIFY(left.first() >= first + 3);
        // Rows 3..5, the announcement and the closing event survive.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM EVENTLOG WHERE EVENT LIKE 'row %'")), 3);
        QVERIFY(eventTexts().contains(QStringLiteral("Purging first 3 records from Event Log.")));
    }

    void wholeDays()
    {
        db().execute(QStringLiteral("DELETE FROM EVENTLOG"));
        // Rows around the range's edges: 23:59:59 the day before and 00:00 the day after must
        // survive, while the first midnight and the last second of the chosen days go.
        stamp(QStringLiteral("day before"), QDateTime(QDate(2019, 12, 31), QTime(23, 59, 59)));
        stamp(QStringLiteral("first midnight"), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        stamp(QStringLiteral("first afternoon"), QDateTime(QDate(2020, 1, 1), QTime(13, 45)));
        stamp(QStringLiteral("last second"), QDateTime(QDate(2020, 1, 2), QTime(23, 59, 59)));
        stamp(QStringLiteral("day after"), QDateTime(QDate(2020, 1, 3), QTime(0, 0)));
        QStringList refusal, left;
        inPurgeDialog([&](QWidget* dlg) {
            Click(dlg, "rbDates");
            auto* from = Child<QDateEdit>(dlg, "dtpFrom");
            auto* to = Child<QDateEdit>(dlg, "dtpTo");
            // From later than To is tried first and must be refused without purging.
            from->setDate(QDate(2020, 1, 2));
            to->setDate(QDate(2020, 1, 1));
            Click(dlg, "bbPurge");
            refusal = recorder.texts();
            recorder.clear();
            from->setDate(QDate(2020, 1, 1));
            const bool followed = to->date() == QDate(2020, 1, 1);
            QVERIFY(followed);
            to->setDate(QDate(2020, 1, 2));
            Click(dlg, "bbPurge");
            left = eventTexts();
        });
        QCOMPARE(refusal, QStringList { QStringLiteral("Date From must be earlier than Date To!") });
        const QString done = QStringLiteral("Records from 2020.01.01 to 2020.01.02 purged from Event Log.");
        QCOMPARE(recorder.texts(), QStringList { done });
        // Listed in id order: the two survivors, the Event Log's opening text, the dialog's
        // opening, the announcement and the result; no closing rows yet, since left was read
        // inside the dialog.
        QCOMPARE(left,
            (QStringList { "day before", "day after", text(3211), "Event Log Purge Dialog opened.",
                "Purging records from 2020.01.01 to 2020.01.02 fom Event Log.", done }));
    }

    void allRecords()
    {
        QStringList left;
        const QString recNo = inPurgeDialog([&](QWidget* dlg) {
            Click(dlg, "rbAll");
            Click(dlg, "bbPurge");
            left = eventTexts();
        });
        QCOMPARE(left, QStringList { kPurged });
        QCOMPARE(recorder.texts(), QStringList { kPurged });
        QCOMPARE(recNo, QStringLiteral("2")); // and the dialog's closing event
    }

    void failedPurgeIsReportedAsFailure()
    {
        inPurgeDialog([&](QWidget* dlg) {
            Click(dlg, "rbAll");
            // Dropping the shared connection makes the purge itself fail; reconnecting before the
            // handler returns lets the closing steps and the count below run on the database
            // again.
            ZO_DA(DisconnectDB);
            Click(dlg, "bbPurge");
            QVERIFY(test::ConnectShared(fx->dbPath));
        });
        QCOMPARE(recorder.texts(),
            QStringList { QStringLiteral("Error occurred while purging records from Event Log!") });
        // A failed purge must not leave the table empty.
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM EVENTLOG")) >= 1);
    }
};

QTEST_MAIN(TestEventLog)
#include "tst_eventlog.moc"
