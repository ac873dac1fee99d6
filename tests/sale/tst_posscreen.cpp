// The POS screen through zoSale.so, as ZOApp opens it: scanning adds lines at their price,
// the stock and duplicate rules, removing a line renumbers the rest, the last-price prompt,
// the combos' search, the pole display's bytes, and the frame exports.

#include "PosSuite.h"
#include "foundation/SharedSettings.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoSlHeader.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using namespace saletest;
using namespace zo::test;

// Qt runs these slots in declaration order against one POS screen and one sale, so each test
// starts from what the earlier ones left. For example, vendorPartIdAndRemovingALine expects the
// oil line of quantity 2 from scanningAddsLinesWithinStock, and sideBarOpensThePosBesideIt uses
// the side bar left open by closeSaleNeedsTheWindowsClosed.
class TestPosScreen : public PosSuite {
    Q_OBJECT

    int m_cat = 0, m_sub = 0, m_b1 = 0, m_b2 = 0, m_oil = 0, m_pad = 0, m_none = 0, m_cust = 0;

    // Reads the text of one sgdSale cell. The scan test shows the column order: 0 line number, 1
    // stock id, 2 description, 3 quantity, 4 adjustment, 5 unit price, 6 amount.
    QString cell(int row, int col) { return w<QTableWidget>("sgdSale")->item(row, col)->text(); }
    // A fresh POS screen, active so that its keys reach it.
    void reopenPos()
    {
        PosSuite::reopenPos();
        activatePos();
    }
    void activatePos()
    {
        pos()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pos()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        openShopWithPole();
        // Everything below needs the shop and the pole opened by openShopWithPole, so a failed
        // setup stops here rather than adding rows to nothing.
        if (QTest::currentTestFailed())
            return;
        m_cat = AddCategory("Engine", "EN");
        // Brakes is a sub-category of Engine. The category search later returns its products under
        // Engine, and the category combo never lists it at the top.
        m_sub = AddCategory("Brakes", "BR", m_cat);
        m_b1 = AddBrand("Zeta", "ZE");
        m_b2 = AddBrand("Alpha", "AL");
        // The line takes 100.00 as its price. The adjustment test clamps that price between 90.00
        // and 120.00, the pole shows the 120.00, and the remark "OEM" follows the name on the
        // pole.
        m_oil = AddProduct({ "Oil filter", m_cat, m_b1, "OF-1", ";1-1", "100.00", "90.00", "120.00", "OEM" });
        m_pad = AddProduct({ "Disc pad", m_sub, m_b2, "PAD-1", {}, "100.00", "90.00", "120.00" });
        // Cap gets no units, so it is the out-of-stock hit (quantity "0") in categoryCombosSearch.
        m_none = AddProduct({ "Cap", m_cat, m_b2, "CAP-1" });
        // The twin shares vendor part id PAD-1 and gets no units. Its past sale to the customer at
        // 95.00 is the price lastPricePrompt expects after PAD-1 is scanned.
        const int twin = AddProduct({ "Disc pad (box)", m_sub, m_b2, "PAD-1" });
        // Two units of oil: the third scan is refused, and the quantity spin box stops at 2.
        AddUnits(m_oil, 2);
        AddUnits(m_pad, 3);
        m_cust = AddCustomer("O'Neil Motors");
        AddPastSale(m_cust, twin, "95.00", "2024-03-01T09:30:00");
        // The bindings load after the rows exist, and all ZO_IN and ZO_SL calls below go through
        // them.
        zoIn::binding().load();
        zoSl::binding().load();
        // Setup may record messages, and every later test compares the recorder's whole list.
        m_messages->clear();
    }

    void showPosOpensOneWindowAt1_88()
    {
        ZO_SL(ShowPos, qApp);
        QWidget* p = pos();
        QVERIFY(p);
        QCOMPARE(p->windowTitle(), QStringLiteral("Sale Transaction"));
        QCOMPARE(p->pos(), QPoint(1, 88));
        // The window is moved before the second ShowPos to prove that the call reuses the open
        // screen: one window, still at the moved position.
        p->move(40, 120);
        ZO_SL(ShowPos, qApp);
        QCOMPARE(zo::test::VisibleWindows("TSaleInvoiceFrm").size(), 1);
        QCOMPARE(pos()->pos(), QPoint(40, 120));
        // The banner went to the pole when the screen opened.
        QCOMPARE(m_pty->readAll(), esc("(1 Hello\n\r") + esc(")0141"));
        // Later tests send key clicks, so the screen is made active again after the banner check.
        activatePos();
    }

    void scanningAddsLinesWithinStock()
    {
        const QString oilId = ZO_IN(GetStockID, m_oil, "", "");
        scan(oilId);
        QCOMPARE(lines(), 1);
        // A successful scan empties the stock id field, ready for the next scan.
        QCOMPARE(w<QLineEdit>("edtStockID")->text(), QString());
        const QStringList row0 { cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3), cell(0, 4), cell(0, 5),
            cell(0, 6) };
        QCOMPARE(row0, (QStringList { "1", oilId, "Oil filter", "1", "0.00", "100.00", "100.00" }));
        QCOMPARE(w<QLabel>("pnlTotal")->text(), QStringLiteral("100.00"));
        QVERIFY(w<QPushButton>("bbnCloseSale")->isEnabled());
        // Each item on the pole is cleared first, then written as name plus remark on line one and
        // the price on line two.
        QCOMPARE(m_pty->readAll(),
            esc("%0") + esc(":") + kWrite + "Oil filter OEM\n\r" + kWrite + "Price: RM 120.00");

        scan(oilId);
        QCOMPARE(cell(0, 3), QStringLiteral("2"));
        QVERIFY(m_messages->texts().isEmpty());
        // With two units, a third scan is refused. The quantity stays 2 and the total stays 2 ×
        // 100.00 = 200.00.
        scan(oilId);
        QCOMPARE(m_messages->texts(), QStringList { "No more stock available!" });
        QCOMPARE(cell(0, 3), QStringLiteral("2"));
        QCOMPARE(w<QLabel>("pnlTotal")->text(), QStringLiteral("200.00"));
        m_messages->clear();

        // The list path refuses a product already in the sale.
        auto* list = w<QTreeWidget>("lvwResult");
        // The last scan leaves its product as the only list hit. Pressing Return on that hit is
        // refused, where a repeated scan would raise the quantity.
        QCOMPARE(list->topLevelItemCount(), 1);
        list->setCurrentItem(list->topLevelItem(0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(m_messages->texts(), QStringList { "The selected item is already added!" });
        QCOMPARE(cell(0, 3), QStringLiteral("2"));
        m_messages->clear();

        // A stock id of no product adds nothing, and never the previous hit.
        scan(QStringLiteral("XX-NOTHING"));
        // The failed lookup also empties lvwResult, so the earlier oil hit cannot be added by
        // mistake.
        QCOMPARE(lines(), 1);
        QCOMPARE(list->topLevelItemCount(), 0);
    }

    void vendorPartIdAndRemovingALine()
    {
        // The lower-case text finds the product stored as PAD-1.
        scan(QStringLiteral("pad-1"), "edtVendorPartID"); // kept in upper case
        QCOMPARE(lines(), 2);
        QCOMPARE(cell(1, 2), QStringLiteral("Disc pad"));
        // 200.00 for two oils plus 100.00 for one pad.
        QCOMPARE(w<QLabel>("pnlTotal")->text(), QStringLiteral("300.00"));
        // Drains the pole bytes of this scan so later reads start clean.
        m_pty->readAll();

        // Quantity 0 on line 1 removes it; the other line becomes line 1.
        auto* grid = w<QTableWidget>("sgdSale");
        grid->setFocus();
        grid->setCurrentCell(0, 3);
        auto* qty = w<QSpinBox>("speQty");
        QTRY_VERIFY(qty->isVisible());
        // The editor's maximum is the line's stock, which is the oil's two units.
        QCOMPARE(qty->maximum(), 2);
        qty->selectAll();
        QTest::keyClick(qty, Qt::Key_0);
        QTest::keyClick(qty, Qt::Key_Return);
        QTRY_COMPARE(lines(), 1);
        QCOMPARE(cell(0, 0), QStringLiteral("1"));
        QCOMPARE(cell(0, 2), QStringLiteral("Disc pad"));
        // Only the pad's 100.00 remains.
        QCOMPARE(w<QLabel>("pnlTotal")->text(), QStringLiteral("100.00"));
    }

    // A vendor part id longer than its column is answered plainly, not with the database's
    // truncation error, and adds nothing.
    void overlongVendorPartIdIsRefusedClearly()
    {
        const int before = lines();
        m_messages->clear();
        // The reply names both the typed length and the limit of 255.
        scan(QString(10000, QLatin1Char('A')), "edtVendorPartID");
        QCOMPARE(m_messages->texts(),
            QStringList { "The Vendor Part ID has 10000 characters: a vendor part id has at most "
                          "255. Please check the Vendor Part ID." });
        QCOMPARE(lines(), before);
        // Clears the long text so it cannot reach the next scan through this field.
        w<QLineEdit>("edtVendorPartID")->clear();
        m_messages->clear();
    }

    void adjustmentIsPulledIntoItsBounds()
    {
        auto* grid = w<QTableWidget>("sgdSale");
        auto* adj = w<QLineEdit>("edtDiscount");
        // Each tuple holds the typed adjustment, the kept adjustment and the resulting unit price
        // for the pad (100.00, kept within 90.00–120.00). For example, -15 is cut to -10.00,
        // giving 90.00; 30 is cut to 20.00, giving 120.00; 0 restores 100.00.
        for (auto [typed, kept, price] : { std::tuple { "-15", "-10.00", "90.00" },
                 std::tuple { "30", "20.00", "120.00" }, std::tuple { "0", "0.00", "100.00" } }) {
            grid->setFocus();
            // Starting from column 0 makes the move to column 4 a real cell change on every pass,
            // so the editor opens each time.
            grid->setCurrentCell(0, 0);
            grid->setCurrentCell(0, 4);
            QTRY_VERIFY(adj->isVisible());
            adj->selectAll();
            QTest::keyClicks(adj, QString::fromLatin1(typed));
            QTest::keyClick(adj, Qt::Key_Return);
            QTRY_VERIFY(!adj->isVisible());
            QCOMPARE(cell(0, 4), QString::fromLatin1(kept));
            QCOMPARE(cell(0, 5), QString::fromLatin1(price));
        }
    }

    void voidStartsANewSale()
    {
        // Queues the Yes answer for the confirmation, which the recorder gives in place of a real
        // dialog.
        m_messages->answers << zo::mrYes;
        w<QPushButton>("bbnVoid")->click();
        QCOMPARE(m_messages->texts(), QStringList { "Are you sure you want to void this sale?" });
        QCOMPARE(m_messages->messages.first().defaultButton, zo::MsgButtons(zo::mbCancel)); // Enter keeps it
        QCOMPARE(lines(), 0);
        QCOMPARE(w<QLabel>("pnlTotal")->text(), QStringLiteral("0.00"));
        QVERIFY(!w<QPushButton>("bbnCloseSale")->isEnabled());
        // Voiding clears the pole and sends the banner again, as on opening.
        QCOMPARE(m_pty->readAll(), esc(":") + esc("(1 Hello\n\r") + esc(")0141"));
        m_messages->clear();
    }

    void lastPricePrompt_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("customerIndex");
        QTest::addColumn<bool>("prompted");
        // An absent setting behaves as enabled. Index 0 of the customer combo is a blank entry and
        // -1 selects nothing; neither counts as a customer.
        QTest::newRow("setting absent, customer") << QString() << 1 << true;
        QTest::newRow("setting 0") << "0" << 1 << false;
        QTest::newRow("blank customer") << "1" << 0 << false;
        QTest::newRow("no customer") << "1" << -1 << false;
    }

    void lastPricePrompt()
    {
        QFETCH(QString, setting);
        QFETCH(int, customerIndex);
        QFETCH(bool, prompted);
        // Removes the setting so the "absent" row really has none and no row leaks its value into
        // the next.
        db().execute("DELETE FROM SETTINGS WHERE ITEM = 'AUTO_PROMPT_CUSTOMER_LAST_PRICE'");
        if (!setting.isNull())
            QVERIFY(zo::SetSetting(db(), "AUTO_PROMPT_CUSTOMER_LAST_PRICE", setting));
        // Each row starts with a fresh screen and an empty sale, so lines() is 1 after the single
        // scan.
        reopenPos();
        w<QComboBox>("cbxCustomer")->setCurrentIndex(customerIndex);
        m_messages->clear();
        // When the prompt appears, Yes takes the last price: 95.00, shown as an adjustment of
        // 95.00 − 100.00 = -5.00.
        m_messages->answers << zo::mrYes;
        scan(QStringLiteral("PAD-1"), "edtVendorPartID");
        QCOMPARE(lines(), 1);
        QCOMPARE(m_messages->texts().size(), prompted ? 1 : 0);
        QCOMPARE(cell(0, 5), QString::fromLatin1(prompted ? "95.00" : "100.00"));
        QCOMPARE(cell(0, 4), QString::fromLatin1(prompted ? "-5.00" : "0.00"));
        m_messages->clear();
    }

    // A top-level category may be stored with an empty parent instead of none; a sub-category
    // is never offered at the top.
    void topLevelCategoryWithEmptyParent()
    {
        AddCategory("Body", "BO", QString(""));
        reopenPos();
        auto* cat = w<QComboBox>("cbxCategory");
        // Greater than 0, not just found, because index 0 holds the "-" entry.
        QVERIFY(cat->findText("Body") > 0);
        QVERIFY(cat->findText("Engine") > 0);
        QCOMPARE(cat->findText("Brakes"), -1);
    }

    void categoryCombosSearch()
    {
        reopenPos();
        auto* cat = w<QComboBox>("cbxCategory");
        // The "-" entry stands for no criterion.
        QCOMPARE(cat->itemText(0), QStringLiteral("-"));
        const int i = cat->findText("Engine");
        cat->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, and the screen reacts to activated, so the test
        // emits it by hand.
        Q_EMIT cat->activated(i);
        QVERIFY(w<QComboBox>("cbxSubcategory")->isEnabled());
        QCOMPARE(w<QComboBox>("cbxBrand")->count(), 3); // "-", Alpha, Zeta of the category itself
        w<QPushButton>("bbnSearch")->click();
        auto* list = w<QTreeWidget>("lvwResult");
        // Engine's search includes the products of its sub-category Brakes: the oil filter, Cap,
        // the disc pad and its twin. They are sorted by brand, so the three Alpha items come
        // before Zeta.
        QCOMPARE(list->topLevelItemCount(), 4);
        QStringList brands;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            brands << list->topLevelItem(r)->text(4);
        QCOMPARE(brands, (QStringList { "Alpha", "Alpha", "Alpha", "Zeta" }));
        QCOMPARE(list->topLevelItem(0)->text(5), QStringLiteral("Cap"));
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("0"));
        // A search this quick leaves the screen as it was: nothing disabled, Search not Stop.
        QCOMPARE(w<QPushButton>("bbnSearch")->text(), QStringLiteral("&Search"));
        for (const char* name : { "edtStockID", "cbxCategory", "cbxBrand", "lvwResult", "bbnClose" })
            QVERIFY2(w<QWidget>(name)->isEnabled(), name);

        // An item out of stock offers the request list and adds nothing.
        m_messages->answers << zo::mrNo;
        list->setCurrentItem(list->topLevelItem(0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(m_messages->texts(),
            QStringList { "The selected item is out of stock!\n\nDo you want to add to Request List?" });
        QCOMPARE(lines(), 0);
        m_messages->clear();

        // No criterion: the Search button does nothing.
        cat->setCurrentIndex(0);
        Q_EMIT cat->activated(0);
        w<QPushButton>("bbnSearch")->click();
        QVERIFY(m_messages->texts().isEmpty());
    }

    void closeSaleNeedsTheWindowsClosed()
    {
        // Each ShowSale call opens its own side bar, unlike ShowPos.
        ZO_SL(ShowSale, qApp);
        ZO_SL(ShowSale, qApp);
        const QList<QWidget*> bars = zo::test::VisibleWindows("TfrmSaleSideBar");
        QCOMPARE(bars.size(), 2);
        for (QWidget* b : bars)
            QCOMPARE(b->pos(), QPoint(1, 85));
        // CloseSale fails while the POS screen is still open.
        QVERIFY(!ZO_SL(CloseSale));
        QCOMPARE(m_messages->texts(),
            QStringList { "Please close all Sale windows first to quit from Sale module!" });
        w<QPushButton>("bbnClose")->click();
        QTRY_VERIFY(!pos());
        // The last two bytes sent on closing are the pole's clear sequence.
        QCOMPARE(m_pty->readAll().right(2), esc(":")); // the pole is cleared when the screen goes
        QVERIFY(ZO_SL(CloseSale));
        // After CloseSale succeeds, the test waits until one side bar is left visible; the next
        // test uses it.
        QTRY_COMPARE(zo::test::VisibleWindows("TfrmSaleSideBar").size(), 1);
    }

    // The side bar's POS button opens the screen beside the bar, once.
    void sideBarOpensThePosBesideIt()
    {
        QWidget* bar = zo::test::VisibleWindows("TfrmSaleSideBar").value(0);
        QVERIFY(bar);
        QVERIFY(!pos());
        auto* btnPos = bar->findChild<QToolButton*>("btnPos");
        btnPos->click();
        QVERIFY(pos());
        // The screen's left edge is the bar's right edge (its x plus its frame width), at the
        // bar's y.
        QCOMPARE(pos()->pos(), QPoint(bar->x() + bar->frameGeometry().width(), bar->y()));
        // A second click reuses the open screen.
        btnPos->click();
        QCOMPARE(zo::test::VisibleWindows("TSaleInvoiceFrm").size(), 1);
        w<QPushButton>("bbnClose")->click();
        QTRY_VERIFY(!pos());
    }
};

// QTEST_MAIN, unlike the GUI-less tests, because this suite shows real widgets.
QTEST_MAIN(TestPosScreen)
#include "tst_posscreen.moc"
