// The "Product Sales" and "Credit Note" tabs of the sales reports window.

#include "foundation/General.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/ui/BatchedFill.h"
#include "foundation/ui/FormCommon.h"
#include "foundation/ui/WaitWindow.h"
#include "inventory/core/ListReaders.h"
#include "inventory/core/ProductLogic.h"
#include "report/ReportLaunch.h"
#include "sale/forms/TfrmSalesReports.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zo::sale;
using zo::ui::ComboValue;
using zo::ui::kNoId;

namespace {

// Builds a flat tree list used as a read-only table that selects whole rows. Sorting is off, so
// rows stay in the order they were added: report order for sales, and line order for credit-note
// items.
QTreeWidget* ReportList(QWidget* parent, const char* objectName, const QStringList& headers)
{
    auto* list = zo::ui::Named(new QTreeWidget(parent), objectName);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSortingEnabled(false);
    return list;
}

// Fills the combo with "-" and the list, "-" chosen.
void FillDashed(QComboBox* combo, const zo::IdNameList& items)
{
    zo::ui::FillCombo(combo, items, zo::ui::LeadEntry::Dash);
    // The blocker silences only the reset to index 0, so this step does not re-enter
    // categoryChosen, subCategoryChosen or brandChosen. FillCombo runs before the blocker and is
    // not covered by it.
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(0);
}

} // namespace

// Lays out the product-sales page. Grid columns 0–3 hold the four cascading filter combos, columns
// 4–5 the date range and column 6 Search. Column 7 stretches, which keeps the others packed to the
// left. Below the grid come the result list and the quantity and amount totals.
QWidget* TfrmSalesReports::buildProductTab()
{
    auto* page = zo::ui::Named(new QWidget(pgcReports), "tbsSalesByProduct");
    auto* box = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    cbxCategory
        = zo::ui::AddCaptioned<QComboBox>(grid, page, QStringLiteral("C&ategory"), "cbxCategory", 0, 0);
    cbxSubCat
        = zo::ui::AddCaptioned<QComboBox>(grid, page, QStringLiteral("&Subcategory"), "cbxSubCat", 0, 2);
    cbxBrand = zo::ui::AddCaptioned<QComboBox>(grid, page, QStringLiteral("&Brand"), "cbxBrand", 1, 0);
    cbxProduct = zo::ui::AddCaptioned<QComboBox>(grid, page, QStringLiteral("&Product"), "cbxProduct", 1, 2);
    for (QComboBox* c : { cbxCategory, cbxSubCat, cbxBrand, cbxProduct }) {
        zo::ui::MakeBold(c);
        c->setMinimumWidth(150);
    }
    dtpPFrom = zo::ui::DatePicker(page, "dtpPFrom");
    dtpPTo = zo::ui::DatePicker(page, "dtpPTo");
    // The default range runs from the first of the current month to today. For example, on 17
    // March, From is 1 March and To is 17 March.
    const QDate today = QDate::currentDate();
    dtpPFrom->setDate(QDate(today.year(), today.month(), 1));
    dtpPTo->setDate(today);
    grid->addWidget(zo::ui::CaptionLabel(QStringLiteral("&From"), page, dtpPFrom), 0, 4);
    grid->addWidget(dtpPFrom, 0, 5);
    grid->addWidget(zo::ui::CaptionLabel(QStringLiteral("&To"), page, dtpPTo), 1, 4);
    grid->addWidget(dtpPTo, 1, 5);
    bnProSearch = zo::ui::Named(new QPushButton(QStringLiteral("S&earch"), page), "bnProSearch");
    zo::ui::MakeBold(bnProSearch);
    grid->addWidget(bnProSearch, 1, 6);
    grid->setColumnStretch(7, 1);
    box->addLayout(grid);

    // The six columns must match the six texts that searchProductSales builds for each row, in the
    // same order.
    lvwResult = ReportList(page, "lvwResult",
        { QStringLiteral("Date/Time"), QStringLiteral("Stock ID"), QStringLiteral("Description"),
            QStringLiteral("Qty"), QStringLiteral("Price (RM)"), QStringLiteral("Amount (RM)") });
    for (const auto& [col, width] :
        { std::pair { 0, 130 }, { 1, 100 }, { 2, 250 }, { 3, 50 }, { 4, 100 }, { 5, 100 } })
        lvwResult->setColumnWidth(col, width);
    box->addWidget(lvwResult, 1);
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(zo::ui::BoldLabel(QStringLiteral("Total Quantity :"), page));
    lblQty = zo::ui::BoldLabel(QStringLiteral("0"), page, "lblQty");
    totals->addWidget(lblQty);
    totals->addSpacing(30);
    totals->addWidget(zo::ui::BoldLabel(QStringLiteral("Total Amount :"), page));
    lblAmount = zo::ui::BoldLabel(QStringLiteral("RM 0.00"), page, "lblAmount");
    totals->addWidget(lblAmount);
    box->addLayout(totals);

    // Only categories are read from the database here. Subcategory, brand and product start with
    // just "-" and stay disabled until categoryChosen enables them.
    FillDashed(cbxCategory, zo::inv::ReadCategories(m_db));
    for (QComboBox* c : { cbxSubCat, cbxBrand, cbxProduct }) {
        FillDashed(c, {});
        c->setEnabled(false);
    }
    // The product combo gets no handler; its value is only read when Search is clicked.
    connect(cbxCategory, &QComboBox::currentIndexChanged, this, &TfrmSalesReports::categoryChosen);
    connect(cbxSubCat, &QComboBox::currentIndexChanged, this, &TfrmSalesReports::subCategoryChosen);
    connect(cbxBrand, &QComboBox::currentIndexChanged, this, &TfrmSalesReports::brandChosen);
    connect(bnProSearch, &QPushButton::clicked, this, &TfrmSalesReports::searchProductSales);
    return page;
}

// Resets everything below the category. "-" (kNoId) disables subcategory and brand and leaves them
// holding only "-". Any other category fills both with that category's entries. The product combo
// is always emptied and disabled, because its list depends on a chosen brand.
void TfrmSalesReports::categoryChosen()
{
    const int category = ComboValue(cbxCategory);
    cbxSubCat->setEnabled(category != kNoId);
    cbxBrand->setEnabled(category != kNoId);
    FillDashed(cbxSubCat, category != kNoId ? zo::inv::ReadSubCategories(m_db, category) : zo::IdNameList {});
    FillDashed(
        cbxBrand, category != kNoId ? zo::inv::ReadBrandsOfCategory(m_db, category) : zo::IdNameList {});
    FillDashed(cbxProduct, {});
    cbxProduct->setEnabled(false);
}

// Going back to "-" leaves brand and product as they were. Choosing a subcategory reloads the
// brands with the subcategory id passed as the category, then resets product.
void TfrmSalesReports::subCategoryChosen()
{
    const int sub = ComboValue(cbxSubCat);
    if (sub == kNoId)
        return;
    FillDashed(cbxBrand, zo::inv::ReadBrandsOfCategory(m_db, sub));
    cbxBrand->setEnabled(true);
    FillDashed(cbxProduct, {});
    cbxProduct->setEnabled(false);
}

// Choosing "-" as the brand leaves the product combo as it was. Otherwise the products come from
// the most specific level chosen. The subcategory is used if one is picked, else the category.
// value(brand) then takes that brand's entry from the leaves read for that level.
void TfrmSalesReports::brandChosen()
{
    const int brand = ComboValue(cbxBrand);
    if (brand == kNoId)
        return;
    const int category = ComboValue(cbxSubCat) != kNoId ? ComboValue(cbxSubCat) : ComboValue(cbxCategory);
    zo::IdNameList products;
    for (const zo::inv::ProductLeaf& p : zo::inv::ReadProductLeaves(m_db, category).value(brand))
        products.append({ p.id, p.description });
    FillDashed(cbxProduct, products);
    cbxProduct->setEnabled(true);
}

// Only product, brand and subcategory go into the filter; the category alone is never sent.
// std::max turns any negative combo value into 0, so each id is either 0 or a value taken from the
// combo. Whether that is enough to search is decided by filter.searches(). When it is not, the
// click does nothing and shows no message.
void TfrmSalesReports::searchProductSales()
{
    ProductSalesFilter filter;
    filter.productId = std::max(0, ComboValue(cbxProduct));
    filter.brandId = std::max(0, ComboValue(cbxBrand));
    filter.subCategoryId = std::max(0, ComboValue(cbxSubCat));
    if (!filter.searches())
        return;
    runOnce(lvwResult, [this, filter] {
        ProductSalesReport report;
        {
            zo::RefreshWait wait(QStringLiteral("Product Sales History"), 1);
            // The list is emptied before the read, so rows from an earlier search never mix with
            // the new ones.
            lvwResult->clear();
            report = ReadProductSales(m_db, filter, dtpPFrom->date(), dtpPTo->date());
            // The factory builds item i from report.rows. Quantity is centred, and price and
            // amount are right-aligned to match the money columns.
            zo::ui::BatchedListFill fill(lvwResult, [&report](int i) {
                const ProductSaleRow& r = report.rows.at(i);
                auto* item = new QTreeWidgetItem(
                    { r.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), r.stockId, r.description,
                        QString::number(r.qty), r.price.toGroupedText(), r.amount().toGroupedText() });
                item->setTextAlignment(3, Qt::AlignCenter);
                item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
                item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
                return item;
            });
            // rowRead is called once per report row, in order, and finish follows. The fill's
            // indexes therefore run from 0 to rows − 1.
            for (int i = 0; i < report.rows.size(); ++i)
                fill.rowRead();
            fill.finish();
            // The totals come from the report whether or not it succeeded; a failure is reported
            // only after the wait ends.
            lblQty->setText(QString::number(report.quantity()));
            lblAmount->setText(QStringLiteral("RM ") + report.amount().toGroupedText());
            wait.step();
        }
        if (!report.ok())
            zo::SoundMessageDlg(report.error, zo::MsgKind::Error, zo::mbOK);
    });
}

// Lays out the credit-note page. The top row holds year, month and Show. The left column holds the
// list of note ids. The right side holds the Details box, the note's item list and Print. No items
// are added to the year combo here.
QWidget* TfrmSalesReports::buildCreditNoteTab()
{
    auto* page = zo::ui::Named(new QWidget(pgcReports), "tbsCreditNote");
    auto* box = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    cbxCNYear = zo::ui::Named(new QComboBox(page), "cbxCNYear");
    cbxCNMonth = zo::ui::Named(new QComboBox(page), "cbxCNMonth");
    // Months are stored as items 1 to 12, with the number as data, since showCreditNotes reads
    // currentData(). The name comes from MonthNames at index m − 1.
    for (int m = 1; m <= 12; ++m)
        cbxCNMonth->addItem(zo::MonthNames.value(m - 1), m);
    // Selects the current month, for example index 2 in March.
    cbxCNMonth->setCurrentIndex(QDate::currentDate().month() - 1);
    row->addWidget(zo::ui::CaptionLabel(QStringLiteral("&Year:"), page, cbxCNYear));
    row->addWidget(cbxCNYear);
    row->addWidget(zo::ui::CaptionLabel(QStringLiteral("&Month:"), page, cbxCNMonth));
    row->addWidget(cbxCNMonth);
    btnShow = zo::ui::AddButton(row, page, QStringLiteral("&Show"), "btnShow");
    row->addStretch(1);
    box->addLayout(row);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    lbxCredit = zo::ui::Named(new QListWidget(page), "lbxCredit");
    lbxCredit->setMaximumWidth(140);
    left->addWidget(zo::ui::CaptionLabel(QStringLiteral("Credit &Note:"), page, lbxCredit));
    left->addWidget(lbxCredit, 1);
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* details = new QGroupBox(QStringLiteral("Details"), page);
    auto* g = new QGridLayout(details);
    // Each call adds a captioned read-only label at row r, column c of the Details grid, at least
    // 150 px wide.
    auto value = [&](const QString& caption, const char* name, int r, int c) {
        auto* l = zo::ui::AddCaptioned<QLabel>(g, details, caption, name, r, c);
        l->setMinimumWidth(150);
        return l;
    };
    dbtDateTime = value(QStringLiteral("Date / Time:"), "dbtDateTime", 0, 0);
    dbtSaleID = value(QStringLiteral("Previous Sale ID:"), "dbtSaleID", 1, 0);
    dbtSalesPersonID = value(QStringLiteral("Sales Person ID:"), "dbtSalesPersonID", 2, 0);
    dbtCustomer = value(QStringLiteral("Customer:"), "dbtCustomer", 3, 0);
    dbtTotal = value(QStringLiteral("Total:"), "dbtTotal", 0, 2);
    dbtRefunded = value(QStringLiteral("Amount Refunded:"), "dbtRefunded", 1, 2);
    dbtCredited = value(QStringLiteral("Amount Credited:"), "dbtCredited", 2, 2);
    dbmRemark = zo::ui::Named(new QPlainTextEdit(details), "dbmRemark");
    dbmRemark->setReadOnly(true);
    dbmRemark->setFrameShape(QFrame::NoFrame);
    dbmRemark->setFocusPolicy(Qt::NoFocus);
    zo::ui::SetMemoLines(dbmRemark, 2);
    g->addWidget(zo::ui::CaptionLabel(QStringLiteral("Remark:"), details), 4, 0, Qt::AlignTop);
    // The remark spans three columns from column 1. Columns 1 and 3 stretch, so the two value
    // columns share the spare width.
    g->addWidget(dbmRemark, 4, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    right->addWidget(details);
    lvwSaleItems = ReportList(page, "lvwSaleItems",
        { QStringLiteral("No."), QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Discount"),
            QStringLiteral("Unit Price"), QStringLiteral("Amount") });
    // The sale-items list allows several rows to be selected, unlike the single-row default.
    lvwSaleItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const auto& [col, width] :
        { std::pair { 0, 40 }, { 1, 220 }, { 2, 45 }, { 3, 80 }, { 4, 90 }, { 5, 90 } })
        lvwSaleItems->setColumnWidth(col, width);
    right->addWidget(zo::ui::CaptionLabel(QStringLiteral("Sale &Items:"), page, lvwSaleItems));
    right->addWidget(lvwSaleItems, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnPrint = zo::ui::AddButton(buttons, page, QStringLiteral("&Print"), "btnPrint");
    // Print stays disabled until showCreditNote finds a note.
    btnPrint->setEnabled(false);
    right->addLayout(buttons);
    body->addLayout(right, 1);
    box->addLayout(body, 1);

    connect(btnShow, &QPushButton::clicked, this, &TfrmSalesReports::showCreditNotes);
    // currentRowChanged reports −1 when the list is emptied, and that case is skipped. Each item
    // carries its note id in Qt::UserRole.
    connect(lbxCredit, &QListWidget::currentRowChanged, this, [this](int current) {
        if (current >= 0)
            showCreditNote(lbxCredit->item(current)->data(Qt::UserRole).toInt());
    });
    connect(btnPrint, &QPushButton::clicked, this, &TfrmSalesReports::printCreditNote);
    return page;
}

// The year is the combo's text read as an int, and the month is the item data. Signals are blocked
// while the list is rebuilt, so clearing and adding items shows no note. Afterwards,
// setCurrentRow(0) fires currentRowChanged once, which shows the first note. With no ids,
// showCreditNote(0) blanks the details and disables Print instead. Any read error is shown before
// the first note is selected.
void TfrmSalesReports::showCreditNotes()
{
    QString error;
    const QList<int> ids = ReadCreditNoteIds(
        m_db, cbxCNYear->currentText().toInt(), cbxCNMonth->currentData().toInt(), &error);
    {
        const QSignalBlocker block(lbxCredit);
        lbxCredit->clear();
        for (int id : ids) {
            auto* item = new QListWidgetItem(QString::number(id), lbxCredit);
            item->setData(Qt::UserRole, id);
        }
    }
    if (!error.isEmpty())
        zo::SoundMessageDlg(error, zo::MsgKind::Error, zo::mbOK);
    if (ids.isEmpty()) {
        showCreditNote(0);
        return;
    }
    lbxCredit->setCurrentRow(0);
}

// An id of 0 or less skips the database and uses a default-constructed note. found then rests only
// on m_note.id > 0, which also covers a read that returned no valid note. m_note is kept for
// printCreditNote. Date and money fields are blanked when nothing is found. The text fields are
// shown as the note holds them. Item numbers start at 1.
void TfrmSalesReports::showCreditNote(int creditNoteId)
{
    zo::ui::BusyCursor busy(zo::ui::BusyCursor::PendingEvents::Wait);
    QString error;
    m_note = creditNoteId > 0 ? ReadCreditNote(m_db, creditNoteId, &error) : CreditNoteDetails {};
    const bool found = m_note.id > 0;
    // Money fields get an "RM " prefix when a note was found and are empty otherwise.
    auto rm = [found](zo::Money m) { return found ? QStringLiteral("RM ") + m.toText() : QString(); };
    dbtDateTime->setText(found ? m_note.created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString());
    dbtSaleID->setText(m_note.saleIdText());
    dbtSalesPersonID->setText(m_note.userId);
    dbtCustomer->setText(m_note.customer);
    dbmRemark->setPlainText(m_note.remark);
    dbtTotal->setText(rm(m_note.total));
    dbtRefunded->setText(rm(m_note.refunded));
    dbtCredited->setText(rm(m_note.credited()));
    lvwSaleItems->clear();
    int no = 0;
    for (const CreditNoteLine& l : m_note.lines) {
        auto* item = new QTreeWidgetItem(lvwSaleItems,
            { QString::number(++no), l.item, QString::number(l.qty), l.discount.toGroupedText(),
                l.unitPrice.toGroupedText(), l.amount.toGroupedText() });
        item->setTextAlignment(2, Qt::AlignCenter);
        for (int c = 3; c <= 5; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The read error is shown only after every field has been refreshed, so the form never shows a
    // mix of old and new note values.
    btnPrint->setEnabled(found);
    if (!error.isEmpty())
        zo::SoundMessageDlg(error, zo::MsgKind::Error, zo::mbOK);
}

void TfrmSalesReports::printCreditNote()
{
    if (m_note.id <= 0)
        return;
    zo::ReportLaunch launch(&m_db, QStringLiteral("creditnote.fr3"));
    launch.setStockIdFunction(zoIn::DocumentStockId);
    for (const auto& [name, value] : StoredCreditNoteVariables(m_note))
        launch.setVariable(name, value);
    if (!launch.preview(this))
        zo::SoundMessageDlg(launch.lastError(), zo::MsgKind::Error, zo::mbOK);
}
