// Every list the windows print, printed on the demo shop and read back from its PDF with the
// place of every word: each page carries its "Date: <today> Page: n / N" line and every column
// caption (no column printed alone), the amounts of a column end at one edge, no word runs into
// another or off the paper, and every cell is printed whole. The stock report's and the stock
// value's prints end with the total the window shows.
//
// ZENTORO_REPORT_PDF_DIR=<folder> keeps the printed files there to be looked at.

#include "AppTestUtil.h"
#include "foundation/binding/zoCmHeader.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoSlHeader.h"
#include "tests/support/PdfFolder.h"
#include "tests/support/PrintedList.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace zo;
using namespace zo::test;

namespace {

// The window the command opens.
QWidget* opened(const std::function<void()>& open)
{
    const QSet<QWidget*> before = VisibleTopLevels();
    open();
    QApplication::processEvents();
    for (QWidget* w : VisibleTopLevels())
        if (!before.contains(w))
            return w;
    return nullptr;
}

ListExpectation fromTable(const QTableView* t, int amountColumns)
{
    ListExpectation e;
    e.amountColumns = amountColumns;
    const QAbstractItemModel* model = t ? t->model() : nullptr;
    for (int c = 0; model && c < model->columnCount(); ++c)
        e.captions << model->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; model && r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row << model->data(model->index(r, c)).toString();
        e.rows << row;
    }
    return e;
}

ListExpectation fromList(const QTreeWidget* list, int amountColumns)
{
    ListExpectation e;
    e.amountColumns = amountColumns;
    for (int c = 0; list && c < list->columnCount(); ++c)
        e.captions << list->headerItem()->text(c);
    for (int r = 0; list && r < list->topLevelItemCount(); ++r) {
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c)
            row << list->topLevelItem(r)->text(c);
        e.rows << row;
    }
    return e;
}

void setDates(QWidget* w, const QDate& from, const QDate& to)
{
    Child<QDateEdit>(w, "dtpFrom")->setDate(from);
    Child<QDateEdit>(w, "dtpTo")->setDate(to);
}

} // namespace

class TestListPrints : public QObject {
    Q_OBJECT
    std::unique_ptr<MessageRecorder> m_messages;
    TestWorkspace m_workspace;
    QTemporaryDir m_pdfDir;
    QString m_folder;

    // The file the action prints.
    QString printed(const std::function<void()>& action)
    {
        const QStringList before = QDir(m_folder).entryList({ "*.pdf" });
        action();
        QApplication::processEvents();
        QStringList after = QDir(m_folder).entryList({ "*.pdf" });
        for (const QString& f : before)
            after.removeAll(f);
        return after.size() == 1 ? QDir(m_folder).filePath(after.first()) : QString();
    }

    void check(const QString& pdf, const ListExpectation& list, int leastRows = 1)
    {
        QVERIFY2(!pdf.isEmpty(), "nothing printed");
        QVERIFY2(list.rows.size() >= leastRows, qPrintable(QString("%1 rows listed").arg(list.rows.size())));
        const QStringList problems = ListPrintProblems(pdf, list);
        QVERIFY2(problems.isEmpty(), qPrintable(pdf + ":\n" + problems.join('\n')));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_messages = std::make_unique<MessageRecorder>();
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZENTORO_BIN_DIR")));
        if (qEnvironmentVariableIsEmpty("ZENTORO_REPORT_PDF_DIR"))
            qputenv("ZENTORO_REPORT_PDF_DIR", QFile::encodeName(m_pdfDir.path()));
        m_folder = qEnvironmentVariable("ZENTORO_REPORT_PDF_DIR");
        QDir().mkpath(m_folder);
        zoDa::binding().load();
        const QString demo = CreateDemoTestDatabase(m_workspace);
        QVERIFY(!demo.isEmpty());
        QVERIFY(ConnectShared(demo));
        QVERIFY(LogInAsAdmin());
        for (LibraryBinding* b : { &zoIn::binding(), &zoCm::binding(), &zoSl::binding() })
            QVERIFY((b->load(), b->isLoaded()));
    }

    // The daily sales of two months: six columns, four of them amounts, over more than one page.
    void dailySales()
    {
        QWidget* w = opened([] { ZO_SL(ShowSaleReport, qApp); });
        QVERIFY(w);
        setDates(w, QDate::currentDate().addDays(-60), QDate::currentDate());
        Click(w, "btnRefresh");
        const QString pdf = printed([&] { Click(w, "btnPrintDailySales"); });
        check(pdf, fromTable(Child<QTableView>(w, "sgdDailyTable"), 4), 40);
        QVERIFY(PdfWordPages(pdf).size() >= 2);
        CloseWindow(w);
    }

    void salesByCustomers()
    {
        QWidget* w = opened([] { ZO_CM(ShowCusReports, qApp); });
        QVERIFY(w);
        setDates(w, QDate(2000, 1, 1), QDate::currentDate());
        Click(w, "btnRefresh");
        const QString pdf = printed([&] { Click(w, "btnPrint"); });
        check(pdf, fromTable(Child<QTableView>(w, "sgdSales"), 1));
        CloseWindow(w);
    }

    void stockValueAndPurchases()
    {
        QWidget* w = opened([] { ZO_IN(ShowInvReports, qApp); });
        QVERIFY(w);
        Click(w, "BitBtn1");
        const QString value = printed([&] { Click(w, "btnPrintStockValue"); });
        check(value, fromTable(Child<QTableWidget>(w, "sgdReports"), 1));
        const QString overall = Child<QLabel>(w, "lblOverallTotal")->text().mid(3); // after "RM "
        QVERIFY2(PdfPages(value).join('\n').simplified().endsWith("Overall Total " + overall),
            qPrintable(overall + " not last in:\n" + PdfPages(value).join('\n')));

        setDates(w, QDate(2000, 1, 1), QDate::currentDate());
        Click(w, "btnStockPurchaseRefresh");
        check(printed([&] { Click(w, "btnPrintStockPurchase"); }),
            fromList(Child<QTreeWidget>(w, "lvwStockPurchase"), 1));
        CloseWindow(w);
    }

    // The stock report ends with the grand total the window shows under the list.
    void stockReportCarriesItsGrandTotal()
    {
        QWidget* w = opened([] { ZO_IN(ShowInvReports, qApp); });
        QVERIFY(w);
        Child<QComboBox>(w, "cbxCategory")->setCurrentIndex(1);
        Click(w, "btnRefreshStockStatus");
        const QString total = Child<QLabel>(w, "lblGrandTotal")->text();
        QVERIFY(total != "0.00");
        const QString pdf = printed([&] { Click(w, "btnPrintStockStatus"); });
        const QString text = PdfPages(pdf).join('\n').simplified();
        QVERIFY2(text.contains("Grand Total (RM) " + total), qPrintable(total + " not in:\n" + text));
        CloseWindow(w);
    }

    // The history of a product since the shop began (a modal window, printed while it shows).
    void stockHistory()
    {
        QWidget* stock = opened([] { ZO_IN(ShowStock, qApp); });
        QVERIFY(stock);
        auto* tree = Child<QTreeWidget>(stock, "tvwList");
        QTreeWidgetItem* leaf = nullptr;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            item->setExpanded(true);
            if (item->childCount() == 0 && !leaf)
                leaf = item;
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i));
        QVERIFY(leaf);
        tree->setCurrentItem(leaf);
        QApplication::processEvents();

        QString pdf;
        ListExpectation list;
        WhenShown(QStringLiteral("frmStockHistory"), [&](QWidget* history) {
            if (!history)
                return;
            Child<QDateEdit>(history, "dtpFrom")->setDate(QDate(2000, 1, 1));
            Click(history, "btnRefresh");
            list = fromList(Child<QTreeWidget>(history, "lvwHistory"), 0);
            pdf = printed([&] { Click(history, "btnPrint"); });
            history->close();
        });
        Click(stock, "btnStockHistory");
        check(pdf, list);
        CloseWindow(stock);
    }
};

QTEST_MAIN(TestListPrints)
#include "tst_listprints.moc"
