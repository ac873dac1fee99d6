// The customer reports: sales by customer, one customer's items and every customer's credit
// status, read by customer_core and shown by the Customer Reports window of zoCustomer.so.
//
// The week of 2030-03-04 (Monday) to 2030-03-10 (Sunday):
//   Cash (-1):     2030-03-04 00:00:00  10.00  (Bulb 2 x 5.00)
//                  2030-03-10 23:59:59   5.50  (Fuse 1 x 5.50)             Cash     =  15.50
//   Alpha Parts:   2030-03-05 12:00:00 100.00  (Wiper blade 2 x 25.00, Brake pad 1 x 50.00)
//                  2030-03-06 09:30:00  20.25  (Wiper blade 1 x 20.25)     Alpha    = 120.25
//   Beta (a name of 29 characters): 2030-03-07 300.00 (Brake pad 6 x 50.00)    Beta = 300.00
//   customer 999999 (no record):    2030-03-08   7.00 (Fuse 1 x 7.00)   Unknown    =   7.00
//   Outside: cash 2030-03-03 23:59:59 2000.00 and 2030-03-11 00:00:00 1000.00;
//            Alpha 2030-02-28 23:59:59 9.75 (Bulb 1 x 9.75) and 2030-04-01 00:00:00 4.00 (Fuse).
//   Total = 15.50 + 120.25 + 300.00 + 7.00 = 442.75
//   By customer id: Cash, Alpha, Beta, Unknown; by sales: Beta, Alpha, Cash, Unknown.
//   Alpha's purchases, a row per sale item by description, then by sale: Brake pad 50.00 (03-05),
//   Wiper blade 50.00 (03-05), Wiper blade 20.25 (03-06); TOTAL 120.25.
//   Over 2030-02-15 to 2030-04-01 (three months): Cash 3015.50 (4 sales), Alpha 134.00 (4),
//   Beta 300.00, Unknown 7.00; total 3456.50. To 2030-03-31: Alpha 130.00 (3 sales).
// May 2030, Cero: ten sale items of long names, one product twice (the chart at the window's size).
// Today (the month the window opens on): cash 12.00 at today's 00:00:00.
// From 1900-01-01 to 9999-12-31: Cash 3027.50, Alpha 134.00, Beta 300.00, Cero 18261.30,
// Unknown 7.00; total 21729.80. The stop tests, last, add 200,000 sales of 1.25 in 2040.
//
// Credit status (the ledger, outside the week's sales):
//   Alpha: credit sale 500.00, then a receipt leaving 200.00, then a credit sale 50.00 = 250.00
//   Beta:  credit sale 80.00, no receipt                                              =  80.00
//   Cero:  a receipt received at 10:00:00.600 leaving -30.00, a credit sale at
//          10:00:00.300 of 12.00 (after the receipt's second, as the ledger counts it) = -18.00
//   Total = 250.00 + 80.00 - 18.00 = 312.00

#include "CustomerFixture.h"
#include "customer/core/CustomerReports.h"
#include "finance/core/CustomerLedger.h"
#include "foundation/binding/zoCmHeader.h"
#include "tests/support/WindowDriving.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace custtest;
using namespace zo::cust;
using zo::Money;
using zo::test::Child;

namespace {

Money m(const char* text)
{
    return *Money::parse(QLatin1String(text));
}

const QDate kFrom(2030, 3, 4), kTo(2030, 3, 10);
const char* const kBeta = "Beta Garage Services Sdn Bhd."; // 29 characters

// The labels and the values of the bars a chart of the window shows now.
QStringList chartBars(QWidget* w, const char* name)
{
    QStringList out;
    auto* view = Child<QWidget>(w, name)->findChild<QChartView*>();
    const auto axes = view->chart()->axes(Qt::Horizontal);
    auto* categories = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes.first());
    const auto series = view->chart()->series();
    auto* bars = series.isEmpty() ? nullptr : qobject_cast<QAbstractBarSeries*>(series.first());
    if (!categories || !bars || bars->barSets().isEmpty())
        return out;
    // The names as given: a long one is written on the axis in lines of rich text.
    const auto plain = [](QString text) {
        if (!text.contains(QLatin1String("<br>")))
            return text;
        return text.replace(QLatin1String("<br>"), QLatin1String(" "))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
    };
    for (int i = 0; i < categories->count(); ++i)
        out << plain(categories->at(i)) + QLatin1Char('|')
                + QString::number(bars->barSets().first()->at(i), 'f', 2);
    return out;
}

// What a chart of the window draws: "axes" when it shows its axes, "bars" when it has bars.
QStringList shownParts(QWidget* w, const char* name)
{
    QStringList out;
    auto* view = Child<QWidget>(w, name)->findChild<QChartView*>();
    if (!view->isVisibleTo(view->parentWidget()))
        return out;
    out << QStringLiteral("axes");
    for (QAbstractSeries* series : view->chart()->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series); bars && !bars->barSets().isEmpty())
            if (bars->barSets().first()->count() > 0)
                out << QStringLiteral("bars");
    return out;
}

// Saves a picture of the window when ZENTORO_GRAB_DIR names a folder.
void grab(QWidget* w, const char* name)
{
    const QString dir = qEnvironmentVariable("ZENTORO_GRAB_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + "/" + name + ".png");
}

// Opens Customer Reports and shows each customer's sales of kFrom to kTo; null when the window
// did not open.
QWidget* showTheWeekOfSales()
{
    ZO_CM(ShowCusReports, qApp);
    QWidget* w = zo::test::VisibleWindows("frmCustomerReports").value(0);
    if (!w)
        return nullptr;
    Child<QDateEdit>(w, "dtpFrom")->setDate(kFrom);
    Child<QDateEdit>(w, "dtpTo")->setDate(kTo);
    Child<QPushButton>(w, "btnRefresh")->click();
    return w;
}

QStringList tableRows(const QTableWidget* t)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, 0)->text() + QLatin1Char('|') + t->item(r, 1)->text();
    return out;
}

// The columns of the table narrower than a caption or a cell of theirs as it is drawn (its font
// and margins), and the money cells not aligned right.
QStringList cutColumns(QTableWidget* t)
{
    QStringList out;
    QStyleOptionViewItem option;
    option.initFrom(t->viewport());
    for (int c = 0; c < t->columnCount(); ++c) {
        int need = t->horizontalHeader()->sectionSizeHint(c);
        for (int r = 0; r < t->rowCount(); ++r) {
            const QModelIndex index = t->model()->index(r, c);
            need = std::max(need, t->itemDelegateForIndex(index)->sizeHint(option, index).width() + 1);
        }
        if (t->columnWidth(c) < need)
            out << QStringLiteral("%1 column %2: %3 of %4 px")
                       .arg(t->objectName())
                       .arg(c)
                       .arg(t->columnWidth(c))
                       .arg(need);
    }
    for (int r = 0; r < t->rowCount(); ++r)
        if (!(t->item(r, 1)->textAlignment() & Qt::AlignRight))
            out << QStringLiteral("%1 row %2 not aligned right").arg(t->objectName()).arg(r);
    return out;
}

} // namespace

class TestCustomerReports : public QObject {
    Q_OBJECT
    std::unique_ptr<zo::test::MessageRecorder> messages;
    std::unique_ptr<zo::test::DatabaseFixture> fx;
    int alpha = 0, beta = 0, cero = 0;
    int wiper = 0, pad = 0, bulb = 0, fuse = 0;

    int sale(int customer, const char* time, const char* total,
        const QVector<QPair<int, QPair<int, const char*>>>& lines)
    {
        const QDateTime t = QDateTime::fromString(QLatin1String(time), "yyyy-MM-dd hh:mm:ss");
        const int id
            = insert(QStringLiteral("INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, "
                                    "PAYMENT_TYPE, TOTAL_PAYMENT, DATE_TIME_UPDATED) "
                                    "VALUES (?, 'admin', ?, 0, 0, ?, ?)"),
                { customer, total, total, t });
        for (const auto& [product, qtyPrice] : lines)
            insert(
                QStringLiteral("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT, "
                               "DATE_TIME_UPDATED) VALUES (?, ?, ?, ?, 0, ?)"),
                { id, product, qtyPrice.first, qtyPrice.second, t });
        return id;
    }
    void ledgerSale(int customer, const QDateTime& t, const char* amount)
    {
        insert(
            QStringLiteral("INSERT INTO ACCOUNT_RECEIVABLE (SALE_ID, CUSTOMER_ID, AMOUNT, DATE_TIME_CREATED) "
                           "VALUES (1, ?, ?, ?)"),
            { customer, amount, t });
    }
    void receipt(int customer, const QDateTime& t, const char* amount, const char* balance)
    {
        insert(QStringLiteral("INSERT INTO RECEIVABLE_RECEIVED (CUSTOMER_ID, AMOUNT, BALANCE_RECEIVABLE, "
                              "DATE_RECEIVED) VALUES (?, ?, ?, ?)"),
            { customer, amount, balance, t });
    }

    // 200,000 sales of 1.25 through 2040 (one every 150 s), of 2,000 customer ids without a
    // record, unless they are there: the long reads of the stop tests (the last tests, as the
    // widest ranges would read them).
    bool addSalesOf2040()
    {
        if (db().queryValue(QStringLiteral("SELECT COUNT(*) FROM SALE WHERE DATE_TIME_UPDATED >= ?"),
                    { QDateTime(QDate(2040, 1, 1), QTime(0, 0)) })
                .toInt()
            > 0)
            return true;
        return db().execute(QStringLiteral(
                   "EXECUTE BLOCK AS DECLARE I INT = 0; BEGIN WHILE (I < 200000) DO BEGIN "
                   "INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, "
                   "TOTAL_PAYMENT, DATE_TIME_UPDATED) VALUES (100000 + MOD(:I, 2000), 'admin', 1.25, 0, 0, "
                   "1.25, DATEADD(:I * 150 SECOND TO TIMESTAMP '2040-01-01 00:00:00')); I = I + 1; END END"))
            >= 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        messages = std::make_unique<zo::test::MessageRecorder>();
        fx = std::make_unique<zo::test::DatabaseFixture>();
        QVERIFY(fx->ok);
        QVERIFY(zo::test::LogInAsAdmin());
        zoCm::binding().load();
        QVERIFY(zoCm::binding().isLoaded());
        const int cat = zo::test::AddCategory("Parts", "PT");
        const int brand = zo::test::AddBrand("Any", "AN");
        wiper = zo::test::AddProduct(cat, brand, QStringLiteral("Wiper blade"));
        pad = zo::test::AddProduct(cat, brand, QStringLiteral("Brake pad"));
        bulb = zo::test::AddProduct(cat, brand, QStringLiteral("Bulb"));
        fuse = zo::test::AddProduct(cat, brand, QStringLiteral("Fuse"));
        alpha = AddCustomer("Alpha Parts");
        beta = AddCustomer(kBeta);
        cero = AddCustomer("Cero Motor");

        sale(-1, "2030-03-04 00:00:00", "10.00", { { bulb, { 2, "5.00" } } });
        sale(-1, "2030-03-10 23:59:59", "5.50", { { fuse, { 1, "5.50" } } });
        sale(alpha, "2030-03-05 12:00:00", "100.00", { { wiper, { 2, "25.00" } }, { pad, { 1, "50.00" } } });
        sale(alpha, "2030-03-06 09:30:00", "20.25", { { wiper, { 1, "20.25" } } });
        sale(beta, "2030-03-07 15:00:00", "300.00", { { pad, { 6, "50.00" } } });
        sale(999999, "2030-03-08 10:00:00", "7.00", { { fuse, { 1, "7.00" } } });
        sale(-1, "2030-03-03 23:59:59", "2000.00", { { bulb, { 400, "5.00" } } });
        sale(-1, "2030-03-11 00:00:00", "1000.00", { { bulb, { 200, "5.00" } } });
        sale(alpha, "2030-02-28 23:59:59", "9.75", { { bulb, { 1, "9.75" } } });
        sale(alpha, "2030-04-01 00:00:00", "4.00", { { fuse, { 1, "4.00" } } });
        // Cero's May: ten items, the brake fluid twice, amounts from 35.00 to 12,480.00.
        const auto product
            = [&](const char* name) { return zo::test::AddProduct(cat, brand, QString::fromLatin1(name)); };
        const int fluid = product("Brake fluid DOT4 1 litre");
        const QList<std::tuple<const char*, int, int, const char*>> may {
            { "2030-05-02 10:00:00", fluid, 2, "800.00" },
            { "2030-05-20 16:45:00", fluid, 1, "1200.00" },
            { "2030-05-03 11:00:00", product("Engine oil 10W-40 semi synthetic 4L"), 3, "145.50" },
            { "2030-05-06 09:15:00", product("Timing belt kit with water pump"), 1, "1250.00" },
            { "2030-05-07 14:00:00", product("Spark plug iridium"), 4, "38.00" },
            { "2030-05-08 15:30:00", product("Radiator coolant long life"), 2, "45.00" },
            { "2030-05-09 10:10:00", product("Front shock absorber (pair)"), 1, "12480.00" },
            { "2030-05-10 12:00:00", product("Air filter"), 1, "35.00" },
            { "2030-05-13 17:20:00", product("Alternator 90A rebuilt"), 1, "980.00" },
            { "2030-05-14 08:40:00", product("Headlamp bulb H4 12V 60/55W"), 2, "18.90" },
        };
        for (const auto& [time, item, quantity, price] : may) {
            const Money amount = m(price) * quantity;
            sale(cero, time, qPrintable(amount.toText()), { { item, { quantity, price } } });
        }
        sale(-1, qPrintable(QDate::currentDate().toString("yyyy-MM-dd 00:00:00")), "12.00",
            { { fuse, { 2, "6.00" } } });

        const QDateTime day(QDate(2029, 6, 1), QTime(10, 0));
        ledgerSale(alpha, day, "500.00");
        receipt(alpha, day.addSecs(60), "300.00", "200.00");
        ledgerSale(alpha, day.addSecs(120), "50.00");
        ledgerSale(beta, day, "80.00");
        receipt(cero, day.addMSecs(600), "30.00", "-30.00");
        ledgerSale(cero, day.addMSecs(300), "12.00");
    }
    void init() { messages->clear(); }

    void salesByCustomer_data()
    {
        QTest::addColumn<bool>("bySales");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("by customer id") << false << QStringList { "Cash", "Alpha Parts", kBeta, "Unknown" };
        QTest::newRow("by sales") << true << QStringList { kBeta, "Alpha Parts", "Cash", "Unknown" };
    }
    void salesByCustomer()
    {
        QFETCH(bool, bySales);
        QFETCH(QStringList, names);
        QString error;
        const auto r = ReadSalesByCustomer(db(), kFrom, kTo, bySales, {}, {}, &error);
        QVERIFY2(r, qPrintable(error));
        QStringList got;
        Money sum;
        for (const CustomerSales& row : r->rows) {
            got << row.name;
            sum += row.sum;
        }
        QCOMPARE(got, names);
        QCOMPARE(r->total, m("442.75"));
        QCOMPARE(sum, r->total);
        QCOMPARE(r->rows[names.indexOf("Cash")].sum, m("15.50"));
        QCOMPARE(r->rows[names.indexOf("Cash")].sales, 2);
        QCOMPARE(r->rows[names.indexOf("Unknown")].customerId, 999999);
    }

    void aRangeWithoutSales()
    {
        QString error;
        const auto r = ReadSalesByCustomer(db(), QDate(2031, 1, 1), QDate(2031, 1, 7), false, {}, {}, &error);
        QVERIFY2(r, qPrintable(error));
        QVERIFY(r->rows.isEmpty());
        QCOMPARE(r->total, Money());
    }

    // A range of months: a customer's sales over them add up and the bounds hold to the second.
    // The progress has two steps (the names, then the sales) and never goes back; a stop asked
    // once the first is told returns nothing and no error.
    void salesByCustomerOverMonths_data()
    {
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("total");
        QTest::newRow("to April 1st") << QDate(2030, 4, 1)
                                      << QStringList { "Cash|4|3015.50", "Alpha Parts|4|134.00",
                                             QString(kBeta) + "|1|300.00", "Unknown|1|7.00" }
                                      << "3456.50";
        QTest::newRow("to March 31st") << QDate(2030, 3, 31)
                                       << QStringList { "Cash|4|3015.50", "Alpha Parts|3|130.00",
                                              QString(kBeta) + "|1|300.00", "Unknown|1|7.00" }
                                       << "3452.50";
    }
    void salesByCustomerOverMonths()
    {
        QFETCH(QDate, to);
        QFETCH(QStringList, rows);
        QFETCH(QString, total);
        QString error;
        QStringList told;
        const auto progress = [&](int done, int of) { told << QStringLiteral("%1/%2").arg(done).arg(of); };
        const auto r = ReadSalesByCustomer(db(), QDate(2030, 2, 15), to, false, progress, {}, &error);
        QVERIFY2(r, qPrintable(error));
        QStringList got;
        for (const CustomerSales& row : r->rows)
            got << QStringLiteral("%1|%2|%3").arg(row.name).arg(row.sales).arg(row.sum.toText());
        QCOMPARE(got, rows);
        QCOMPARE(r->total.toText(), total);
        QCOMPARE(told, (QStringList { "0/2", "1/2", "2/2" }));

        told.clear();
        error = "not cleared";
        const auto stopped = ReadSalesByCustomer(
            db(), QDate(2030, 2, 15), to, false, progress, [&] { return told.contains("1/2"); }, &error);
        QVERIFY(!stopped);
        QCOMPARE(error, QString());
        QCOMPARE(told, (QStringList { "0/2", "1/2" }));
    }

    // The totals on a table of cases: each row as the sales of the range make it, and the total
    // the sum of the range's sales as the database adds them from the first day's 00:00:00 to
    // the last day's 23:59:59.
    void salesByCustomerTotals_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("cash, the last day's 23:59:59 in")
            << QDate(2030, 3, 10) << QDate(2030, 3, 10) << QStringList { "Cash|1|5.50" };
        QTest::newRow("cash at 23:59:59, the day before out")
            << QDate(2030, 3, 3) << QDate(2030, 3, 3) << QStringList { "Cash|1|2000.00" };
        QTest::newRow("a customer no longer on record")
            << QDate(2030, 3, 8) << QDate(2030, 3, 8) << QStringList { "Unknown|1|7.00" };
        QTest::newRow("several customers") << QDate(2030, 3,
            5) << QDate(2030, 3, 7) << QStringList { "Alpha Parts|2|120.25", QString(kBeta) + "|1|300.00" };
        QTest::newRow("a month's last second")
            << QDate(2030, 2, 1) << QDate(2030, 2, 28) << QStringList { "Alpha Parts|1|9.75" };
        QTest::newRow("cash, customers and unknown") << kFrom << kTo
                                                     << QStringList { "Cash|2|15.50", "Alpha Parts|2|120.25",
                                                            QString(kBeta) + "|1|300.00", "Unknown|1|7.00" };
        QTest::newRow("no sale") << QDate(2030, 3, 12) << QDate(2030, 3, 31) << QStringList {};
    }
    void salesByCustomerTotals()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, rows);
        QString error;
        const auto r = ReadSalesByCustomer(db(), from, to, false, {}, {}, &error);
        QVERIFY2(r, qPrintable(error));
        QStringList got;
        for (const CustomerSales& row : r->rows)
            got << QStringLiteral("%1|%2|%3").arg(row.name).arg(row.sales).arg(row.sum.toText());
        QCOMPARE(got, rows);
        Money expected;
        for (const QString& row : rows)
            expected += m(qPrintable(row.section('|', 2)));
        QCOMPARE(r->total, expected);
        const QVariant summed = db().queryValue(
            "SELECT SUM(TOTAL_AMOUNT) FROM SALE WHERE DATE_TIME_UPDATED >= ? AND DATE_TIME_UPDATED <= ?",
            { QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(23, 59, 59)) });
        QCOMPARE(r->total, summed.isNull() ? Money() : Money::fromDouble(summed.toDouble()));
    }

    void customerItems_data()
    {
        QTest::addColumn<int>("customer");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("total");
        QTest::newRow("Alpha, a product twice")
            << 0
            << QStringList { "Brake pad|03-05|50.00", "Wiper blade|03-05|50.00", "Wiper blade|03-06|20.25" }
            << "120.25";
        QTest::newRow("cash") << -1 << QStringList { "Bulb|03-04|10.00", "Fuse|03-10|5.50" } << "15.50";
        QTest::newRow("no record") << 999999 << QStringList { "Fuse|03-08|7.00" } << "7.00";
        QTest::newRow("nothing in the range") << -2 << QStringList {} << "0.00";
    }
    void customerItems()
    {
        QFETCH(int, customer);
        QFETCH(QStringList, rows);
        QFETCH(QString, total);
        const int id = customer == 0 ? alpha : customer == -2 ? cero : customer;
        QString error;
        const auto r = ReadCustomerItems(db(), id, kFrom, kTo, &error);
        QVERIFY2(r, qPrintable(error));
        QStringList got;
        for (const ItemSale& s : r->rows)
            got << s.description + "|" + s.soldAt.toString("MM-dd") + "|" + s.amount.toText();
        QCOMPARE(got, rows);
        QCOMPARE(r->total.toText(), total);
    }

    // Every customer's balance as the ledger gives it one customer at a time.
    void creditStatusAgreesWithTheLedger()
    {
        QString error;
        int steps = 0, last = 0;
        const auto r = ReadCreditStatus(
            db(),
            [&](int done, int customers) {
                ++steps;
                last = done;
                QVERIFY(done <= customers);
            },
            {}, &error);
        QVERIFY2(r, qPrintable(error));
        QStringList got;
        zo::CustomerLedger ledger(&db());
        for (const CreditStatusRow& row : r->rows) {
            got << row.name + "|" + row.balance.toText();
            QCOMPARE(row.balance, ledger.currentOutstanding(row.customerId).value());
        }
        QCOMPARE(got, (QStringList { "Alpha Parts|250.00", QString(kBeta) + "|80.00", "Cero Motor|-18.00" }));
        QCOMPARE(r->total, m("312.00"));
        QCOMPARE(steps, 3);
        QCOMPARE(last, 3);
    }

    // A stop after the first customer's balance ends the read there: nothing, and no error.
    void creditStatusStops()
    {
        QString error = "not cleared";
        int steps = 0;
        const auto r = ReadCreditStatus(
            db(), [&](int, int) { ++steps; }, [&] { return steps >= 1; }, &error);
        QVERIFY(!r);
        QCOMPARE(error, QString());
        QCOMPARE(steps, 1);
    }

    // The window: the week's rows with their TOTAL, a customer's items, the credit status; a
    // second refresh replaces the rows.
    void window()
    {
        ZO_CM(ShowCusReports, qApp);
        QWidget* w = zo::test::VisibleWindows("frmCustomerReports").value(0);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Customer Reports"));
        QCOMPARE(w->pos(), QPoint(1, 88));
        // This month up to today, its sales shown at once.
        const QDate today = QDate::currentDate();
        QCOMPARE(Child<QDateEdit>(w, "dtpFrom")->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(Child<QDateEdit>(w, "dtpTo")->date(), today);
        auto* sales = Child<QTableWidget>(w, "sgdSales");
        QTRY_COMPARE(tableRows(sales), (QStringList { "Cash|12.00", "TOTAL|12.00" }));
        QCOMPARE(Child<QLabel>(w, "lblTotal")->text(), QString("RM 12.00"));
        Child<QDateEdit>(w, "dtpFrom")->setDate(kFrom);
        Child<QDateEdit>(w, "dtpTo")->setDate(kTo);
        for (int twice = 0; twice < 2; ++twice) {
            Child<QPushButton>(w, "btnRefresh")->click();
            QCOMPARE(tableRows(sales),
                (QStringList { "Cash|15.50", "Alpha Parts|120.25", QString(kBeta) + "|300.00", "Unknown|7.00",
                    "TOTAL|442.75" }));
        }
        QCOMPARE(Child<QLabel>(w, "lblTotal")->text(), QString("RM 442.75"));
        // Whole names under the bars: the chart shortens them only when it lacks the room.
        QCOMPARE(chartBars(w, "chtCustomerSales"),
            (QStringList { "Cash|15.50", "Alpha Parts|120.25", QString(kBeta) + "|300.00", "Unknown|7.00" }));
        auto* customer = Child<QComboBox>(w, "cbxCustomer");
        QCOMPARE(customer->count(), 4);
        QVERIFY(!customer->itemData(0).isValid()); // Cash carries no id
        // A customer's purchases are not read before Show: no axis, no bar, no pages.
        QCOMPARE(shownParts(w, "chtPersonalSale"), QStringList());
        QCOMPARE(Child<QLabel>(w, "lblTotalPage")->text(), QString("of Total"));
        customer->setCurrentIndex(1);
        Child<QPushButton>(w, "bbnShow")->click();
        // A row per sale item: the product bought twice gives two rows.
        QCOMPARE(tableRows(Child<QTableWidget>(w, "sgdCustomerSale")),
            (QStringList { "Brake pad|50.00", "Wiper blade|50.00", "Wiper blade|20.25", "TOTAL|120.25" }));
        // A bar per row of the table, the product's whole name under it and the sale's day.
        QCOMPARE(chartBars(w, "chtPersonalSale"),
            (QStringList { "Brake pad 2030-03-05|50.00", "Wiper blade 2030-03-05|50.00",
                "Wiper blade 2030-03-06|20.25" }));
        QCOMPARE(shownParts(w, "chtPersonalSale"), (QStringList { "axes", "bars" }));
        QCOMPARE(Child<QLabel>(w, "lblTotalPage")->text(), QString("of 1 Pages"));

        // The credit status is there once its tab shows; Refresh reads it again.
        Child<QTabWidget>(w, "pgcReports")->setCurrentIndex(1);
        QTRY_COMPARE(tableRows(Child<QTableWidget>(w, "sgdCredit")).size(), 3);
        Child<QTabWidget>(w, "pgcReports")->setCurrentIndex(0);
        Child<QPushButton>(w, "BitBtn1")->click();
        QCOMPARE(tableRows(Child<QTableWidget>(w, "sgdCredit")),
            (QStringList { "Alpha Parts|250.00", QString(kBeta) + "|80.00", "Cero Motor|-18.00" }));
        QCOMPARE(Child<QLabel>(w, "lblTotalCredit")->text(), QString("RM 312.00"));
        QCOMPARE(chartBars(w, "chtCredit"),
            (QStringList { "Alpha Parts|250.00", QString(kBeta) + "|80.00", "Cero Motor|-18.00" }));
        QCOMPARE(Child<QComboBox>(w, "cbxCreditPage")->count(), 1);
        Child<QTabWidget>(w, "pgcReports")->setCurrentIndex(1);
        grab(w, "customer-reports-credit");
        Child<QTabWidget>(w, "pgcReports")->setCurrentIndex(0);
        QTest::qWait(100);
        grab(w, "customer-reports-sales");
        Child<QCheckBox>(w, "ckbCustomerSales3D")->click();
        grab(w, "customer-reports-sales-flat");
        QCOMPARE(messages->texts(), QStringList());
        Child<QPushButton>(w, "btnClose")->click();
        QCoreApplication::processEvents();
        QVERIFY(zo::test::VisibleWindows("frmCustomerReports").isEmpty());
    }

    // Thousands in the total, every amount and caption whole in its column, amounts right.
    void windowShowsFiguresWhole()
    {
        ZO_CM(ShowCusReports, qApp);
        QWidget* w = zo::test::VisibleWindows("frmCustomerReports").value(0);
        QVERIFY(w);
        Child<QDateEdit>(w, "dtpFrom")->setDate(QDate(2030, 2, 15));
        Child<QDateEdit>(w, "dtpTo")->setDate(QDate(2030, 4, 1));
        Child<QTabWidget>(w, "pgcPlot")->setCurrentIndex(1);
        Child<QPushButton>(w, "btnRefresh")->click();
        QCOMPARE(Child<QLabel>(w, "lblTotal")->text(), QString("RM 3,456.50"));
        auto* customer = Child<QComboBox>(w, "cbxCustomer");
        customer->setCurrentIndex(customer->findText("Cash"));
        Child<QPushButton>(w, "bbnShow")->click();
        Child<QPushButton>(w, "BitBtn1")->click();
        QTest::qWait(50);
        for (const char* table : { "sgdSales", "sgdCustomerSale", "sgdCredit" })
            QCOMPARE(cutColumns(Child<QTableWidget>(w, table)), QStringList());
        QCOMPARE(Child<QLabel>(w, "lblTotalCredit")->text(), QString("RM 312.00"));
        zo::test::CloseWindow(w);
    }

    // Cero's purchases of May at the window's size: the value axis's title whole, every bar's
    // name and day whole, no two value boxes over each other.
    void customerSalesChartReadsWhole()
    {
        ZO_CM(ShowCusReports, qApp);
        QWidget* w = zo::test::VisibleWindows("frmCustomerReports").value(0);
        QVERIFY(w);
        QTRY_VERIFY(Child<QComboBox>(w, "cbxCustomer")->count() > 0); // this month read on opening
        Child<QDateEdit>(w, "dtpFrom")->setDate(QDate(2030, 5, 1));
        Child<QDateEdit>(w, "dtpTo")->setDate(QDate(2030, 5, 31));
        Child<QPushButton>(w, "btnRefresh")->click();
        Child<QTabWidget>(w, "pgcPlot")->setCurrentIndex(2);
        auto* customer = Child<QComboBox>(w, "cbxCustomer");
        customer->setCurrentIndex(customer->findText("Cero Motor"));
        QTest::qWait(50);
        grab(w, "customer-reports-customer-sales-unread");
        Child<QPushButton>(w, "bbnShow")->click();
        QTest::qWait(100);
        grab(w, "customer-reports-customer-sales");
        auto* chart = Child<QWidget>(w, "chtPersonalSale");
        const QChart* c = chart->findChild<QChartView*>()->chart();
        QStringList expected { "Sales Value (RM)" };
        for (const QString& bar : chartBars(w, "chtPersonalSale"))
            expected << bar.section('|', 0, 0);
        QCOMPARE(expected.size(), 11);
        QVERIFY(expected.contains("Brake fluid DOT4 1 litre 2030-05-02"));
        QVERIFY(expected.contains("Brake fluid DOT4 1 litre 2030-05-20"));
        // What the chart writes turned: the title and the bars' names and days, whole and inside.
        QStringList drawn;
        for (QGraphicsItem* item : c->scene()->items(Qt::AscendingOrder))
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
                text && text->isVisible() && text->rotation() != 0 && !text->toPlainText().isEmpty()) {
                QString plain = text->toPlainText();
                plain.replace(QChar::LineSeparator, ' ').replace(QChar::ParagraphSeparator, ' ');
                drawn << plain.replace('\n', ' ');
                QVERIFY2(c->rect().contains(text->mapRectToItem(c, text->boundingRect())), qPrintable(plain));
            }
        drawn.sort();
        expected.sort();
        QCOMPARE(drawn, expected);
        // Every value written, inside the chart, none over another.
        QList<QRectF> boxes;
        QVERIFY(QMetaObject::invokeMethod(chart, "markBoxes", Q_RETURN_ARG(QList<QRectF>, boxes)));
        QCOMPARE(boxes.size(), 10);
        for (int i = 0; i < boxes.size(); ++i) {
            QVERIFY(c->rect().contains(boxes[i]));
            for (int j = i + 1; j < boxes.size(); ++j)
                QVERIFY2(!boxes[i].intersects(boxes[j]),
                    qPrintable(QStringLiteral("marks %1 and %2").arg(i).arg(j)));
        }
        zo::test::CloseWindow(w);
    }

    // One command, one access key, on whichever tab it stands.
    void oneAccessKeyPerCommand()
    {
        ZO_CM(ShowCusReports, qApp);
        QWidget* w = zo::test::VisibleWindows("frmCustomerReports").value(0);
        QVERIFY(w);
        const QList<QStringList> commands { { "btnRefresh", "BitBtn1" }, { "btnPrint", "btnPrintCustSales" },
            { "btnExport", "btnExportCustSales", "btnExportCredit" },
            { "ckbCustomerSales3D", "ckbCredit3D" } };
        for (const QStringList& same : commands)
            for (const QString& name : same)
                QCOMPARE(
                    Child<QAbstractButton>(w, name)->text(), Child<QAbstractButton>(w, same.first())->text());
        QStringList pages;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->buddy() == Child<QWidget>(w, "cbxPage")
                || l->buddy() == Child<QWidget>(w, "cbxCreditPage"))
                pages << l->text();
        QCOMPARE(pages, (QStringList { "Pa&ge", "Pa&ge" }));
        zo::test::CloseWindow(w);
    }

    // Stop (Esc) during a refresh keeps the rows, the totals and the customers shown before.
    void stoppedRefreshKeepsWhatWasShown()
    {
        QWidget* w = showTheWeekOfSales();
        QVERIFY(w);
        auto* sales = Child<QTableWidget>(w, "sgdSales");
        const QStringList before = tableRows(sales);
        QCOMPARE(before.size(), 5);
        Child<QDateEdit>(w, "dtpFrom")->setDate(QDate(2030, 2, 15));
        Child<QDateEdit>(w, "dtpTo")->setDate(QDate(2030, 4, 1));
        zo::test::EscOnWait esc;
        qApp->installEventFilter(&esc);
        Child<QPushButton>(w, "btnRefresh")->click();
        qApp->removeEventFilter(&esc);
        QCOMPARE(esc.pressed, 1);
        QCOMPARE(tableRows(sales), before);
        QCOMPARE(Child<QLabel>(w, "lblTotal")->text(), QString("RM 442.75"));
        QCOMPARE(Child<QComboBox>(w, "cbxCustomer")->count(), 4);
        QVERIFY(Child<QPushButton>(w, "btnRefresh")->isEnabled());

        // The credit status likewise, a customer added meanwhile.
        Child<QPushButton>(w, "BitBtn1")->click();
        auto* credit = Child<QTableWidget>(w, "sgdCredit");
        const QStringList creditBefore = tableRows(credit);
        QCOMPARE(creditBefore.size(), 3);
        const int added = AddCustomer("Delta Auto");
        qApp->installEventFilter(&esc);
        Child<QPushButton>(w, "BitBtn1")->click();
        qApp->removeEventFilter(&esc);
        db().execute("DELETE FROM CUSTOMER WHERE ID = ?", { added });
        QCOMPARE(esc.pressed, 2);
        QCOMPARE(tableRows(credit), creditBefore);
        QCOMPARE(Child<QLabel>(w, "lblTotalCredit")->text(), QString("RM 312.00"));
        QCOMPARE(messages->texts(), QStringList());
        zo::test::CloseWindow(w);
    }
    // From 1900-01-01 to the pickers' last day, 9999-12-31: every sale of the shop, once each.
    void theWidestRangeThroughTheWindow()
    {
        ZO_CM(ShowCusReports, qApp);
        QWidget* w = zo::test::VisibleWindows("frmCustomerReports").value(0);
        QVERIFY(w);
        QTRY_VERIFY(Child<QComboBox>(w, "cbxCustomer")->count() > 0); // this month read on opening
        Child<QTabWidget>(w, "pgcPlot")->setCurrentIndex(0);
        Child<QDateEdit>(w, "dtpFrom")->setDate(QDate(1900, 1, 1));
        Child<QDateEdit>(w, "dtpTo")->setDate(QDate(9999, 12, 31));
        QCOMPARE(Child<QDateEdit>(w, "dtpTo")->date(), QDate(9999, 12, 31));
        Child<QPushButton>(w, "btnRefresh")->click();
        QCOMPARE(tableRows(Child<QTableWidget>(w, "sgdSales")),
            (QStringList { "Cash|3027.50", "Alpha Parts|134.00", QString(kBeta) + "|300.00",
                "Cero Motor|18261.30", "Unknown|7.00", "TOTAL|21729.80" }));
        QCOMPARE(Child<QLabel>(w, "lblTotal")->text(), QString("RM 21,729.80"));
        QCOMPARE(Child<QComboBox>(w, "cbxCustomer")->count(), 5);
        // Refreshed out of sight, the table fits its columns as its page is shown.
        Child<QTabWidget>(w, "pgcPlot")->setCurrentIndex(1);
        QCOMPARE(cutColumns(Child<QTableWidget>(w, "sgdSales")), QStringList());
        QCOMPARE(messages->texts(), QStringList());
        zo::test::CloseWindow(w);
    }

    // Stop pressed while the one statement of a long read runs: the statement is cancelled, the
    // refresh ends within 0.3 s of the press, long before the statement would have ended, and
    // the window keeps what it showed.
    void stopEndsTheRunningStatement()
    {
        QVERIFY(addSalesOf2040());
        const QDate from(2040, 1, 1), to(2040, 12, 31);
        // How long the read takes, not stopped, once its pages are in the cache.
        QString error;
        QVERIFY2(ReadSalesByCustomer(db(), from, to, false, {}, {}, &error), qPrintable(error));
        QElapsedTimer clock;
        clock.start();
        const auto whole = ReadSalesByCustomer(db(), from, to, false, {}, {}, &error);
        const qint64 readMs = clock.elapsed();
        QVERIFY2(whole, qPrintable(error));
        QCOMPARE(whole->rows.size(), 2000);
        QCOMPARE(whole->total, m("250000.00"));
        QVERIFY2(
            readMs >= 100, qPrintable(QString("the read took only %1 ms: too quick to stop").arg(readMs)));

        QWidget* w = showTheWeekOfSales();
        QVERIFY(w);
        auto* sales = Child<QTableWidget>(w, "sgdSales");
        const QStringList before = tableRows(sales);
        QCOMPARE(before.size(), 5);
        Child<QDateEdit>(w, "dtpFrom")->setDate(from);
        Child<QDateEdit>(w, "dtpTo")->setDate(to);
        // Pressed early in the read: the names are read by then, the sales' statement runs. The
        // please-wait window lets events through at every question.
        qputenv("ZENTORO_WAIT_PACE", "0");
        const qint64 pressAt = 20;
        bool pressed = false;
        QTimer press;
        press.setSingleShot(true);
        press.setTimerType(Qt::PreciseTimer);
        connect(&press, &QTimer::timeout, [&] { pressed = zo::test::PressWaitStop() || pressed; });
        press.start(int(pressAt));
        clock.restart();
        Child<QPushButton>(w, "btnRefresh")->click();
        const qint64 afterPress = clock.elapsed() - pressAt;
        qunsetenv("ZENTORO_WAIT_PACE");
        QVERIFY(pressed);
        QVERIFY2(afterPress < 300 && afterPress < readMs / 3,
            qPrintable(QString("the refresh ended %1 ms after Stop, the whole read takes %2 ms")
                           .arg(afterPress)
                           .arg(readMs)));
        QCOMPARE(tableRows(sales), before);
        QCOMPARE(Child<QLabel>(w, "lblTotal")->text(), QString("RM 442.75"));
        QVERIFY(Child<QPushButton>(w, "btnRefresh")->isEnabled());
        QCOMPARE(messages->texts(), QStringList());
        zo::test::CloseWindow(w);
    }

    // A stop that reaches the statement as it ends, while the database sorts its rows, leaves
    // nothing behind: the next read reads. The stop comes at the n-th question once the sales'
    // statement runs (one every 20 ms), n = 2, 3, ... up to the statement's end.
    void aStopAsTheStatementEndsLeavesNoCancelBehind()
    {
        QVERIFY(addSalesOf2040());
        int stopped = 0;
        for (int n = 2; n <= 16; ++n) {
            bool salesRun = false;
            int questions = 0;
            QString error;
            const auto r = ReadSalesByCustomer(
                db(), QDate(2040, 1, 1), QDate(2040, 12, 31), false,
                [&](int done, int) { salesRun = done == 1; }, [&] { return salesRun && ++questions >= n; },
                &error);
            QVERIFY2(r || error.isEmpty(), qPrintable(error));
            stopped += r ? 0 : 1;
            const auto next = ReadSalesByCustomer(db(), kFrom, kTo, false, {}, {}, &error);
            QVERIFY2(next, qPrintable(QString("after a stop at question %1: %2").arg(n).arg(error)));
            QCOMPARE(next->total, m("442.75"));
            if (r)
                break; // the statement ended before the question
        }
        QVERIFY(stopped > 0);
    }
};

QTEST_MAIN(TestCustomerReports)
#include "tst_customerreports.moc"
