// The Debit Note, Request List and Stock Purchase tabs of the Inventory Reports window.

#include "inventory/forms/TfrmInventoryReports.h"

#include "foundation/General.h"
#include "foundation/ui/FormCommon.h"
#include "inventory/core/StockIds.h"
#include "inventory/forms/ReportLists.h"
#include "report/ListviewPrinter.h"
#include "report/ReportLaunch.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace zo;
using namespace zo::inv;

namespace {

enum RequestColumn { reqStockId, reqVendorPart, reqBrand, reqDescription, reqFrequency };
enum PurchaseColumn { purDate, purSupplier, purInvoices, purAmount };

QDateEdit* dateEdit(QWidget* parent, const char* name, const QDate& date)
{
    QDateEdit* edit = ui::DatePicker(parent, name);
    edit->setDate(date);
    return edit;
}

QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = ui::Named(new QLabel(parent), name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

QWidget* TfrmInventoryReports::buildDebitNoteTab()
{
    auto* page = new QWidget(this);
    cbxDNYear = ui::Named(new QComboBox(page), "cbxDNYear");
    cbxDNMonth = ui::Named(new QComboBox(page), "cbxDNMonth");
    ui::FillYearMonthLists(cbxDNYear, cbxDNMonth, QDate::currentDate().month());
    btnShow = ui::Named(new QPushButton(QStringLiteral("&Show"), page), "btnShow");
    lbxDebit = ui::Named(new QListWidget(page), "lbxDebit");
    lbxDebit->setMaximumWidth(120);

    auto* details = ui::Named(new QGroupBox(QStringLiteral("Details"), page), "gbxDetails");
    lblDNDate = valueLabel(details, "lblDNDate");
    lblDNPerson = valueLabel(details, "lblDNPerson");
    lblDNSupplier = valueLabel(details, "lblDNSupplier");
    lblDNRemark = valueLabel(details, "lblDNRemark");
    lblDNRemark->setWordWrap(true);
    lblDNTotal = valueLabel(details, "lblDNTotal");
    lvwReturnedItems = MakeReportList(details, "lvwReturnedItems",
        { QStringLiteral("No."), QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Value"),
            QStringLiteral("Amount") },
        { 3, 4 });
    lvwReturnedItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwReturnedItems->setColumnWidth(0, 56);
    lvwReturnedItems->setColumnWidth(1, 300);
    ui::WidenToCaptions(lvwReturnedItems->header());
    btnPrintNote = ui::Named(new QPushButton(QStringLiteral("&Print"), details), "btnPrintNote");
    btnPrintNote->setEnabled(false);
    auto* grid = new QGridLayout(details);
    int row = 0;
    const std::pair<const char*, QLabel*> values[] = { { "Date / Time:", lblDNDate },
        { "Person In-charge:", lblDNPerson }, { "Supplier:", lblDNSupplier }, { "Remark:", lblDNRemark } };
    for (const auto& [caption, label] : values) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), details), row, 0);
        grid->addWidget(label, row++, 1, 1, 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("Items:"), details), row, 0, Qt::AlignTop);
    grid->addWidget(lvwReturnedItems, row++, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Total:"), details), row, 0);
    grid->addWidget(lblDNTotal, row, 1);
    grid->addWidget(btnPrintNote, row, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(ui::CaptionLabel(QStringLiteral("Year:"), page, cbxDNYear));
    top->addWidget(cbxDNYear);
    top->addWidget(ui::CaptionLabel(QStringLiteral("Month:"), page, cbxDNMonth));
    top->addWidget(cbxDNMonth);
    top->addWidget(btnShow);
    top->addStretch();
    auto* notes = new QVBoxLayout;
    notes->addWidget(ui::CaptionLabel(QStringLiteral("Debit Note:"), page, lbxDebit));
    notes->addWidget(lbxDebit, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(notes);
    body->addWidget(details, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    ui::SetTabOrder({ cbxDNYear, cbxDNMonth, btnShow, lbxDebit, lvwReturnedItems, btnPrintNote });

    connect(btnShow, &QPushButton::clicked, this, &TfrmInventoryReports::showDebitNotes);
    connect(lbxDebit, &QListWidget::currentRowChanged, this, &TfrmInventoryReports::showDebitNote);
    connect(btnPrintNote, &QPushButton::clicked, this, &TfrmInventoryReports::printDebitNote);
    return page;
}

void TfrmInventoryReports::showDebitNotes()
{
    QString error;
    const auto ids = DebitNotesOfMonth(
        m_db, cbxDNYear->currentData().toInt(), cbxDNMonth->currentData().toInt(), &error);
    {
        // Filled and its first note chosen quietly: the note is read once, below.
        const QSignalBlocker block(lbxDebit);
        lbxDebit->clear();
        if (ids)
            for (int id : *ids)
                lbxDebit->addItem(QString::number(id));
        lbxDebit->setCurrentRow(lbxDebit->count() > 0 ? 0 : -1);
    }
    if (!ids)
        SoundMessageDlg(error, MsgKind::Error, mbOK);
    showDebitNote();
}

void TfrmInventoryReports::showDebitNote()
{
    // No pending event runs meanwhile: a click on another note is handled after this one shows.
    ui::BusyCursor busy(ui::BusyCursor::PendingEvents::Wait);
    lvwReturnedItems->clear();
    m_note.reset();
    QString error;
    if (QListWidgetItem* item = lbxDebit->currentItem()) {
        m_note = ReadDebitNote(m_db, item->text().toInt(), &error);
        if (!m_note && !error.isEmpty())
            SoundMessageDlg(error, MsgKind::Error, mbOK);
    }
    btnPrintNote->setEnabled(m_note.has_value());
    lblDNDate->setText(m_note ? m_note->created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString());
    lblDNPerson->setText(m_note ? m_note->userId : QString());
    lblDNSupplier->setText(m_note ? m_note->supplier : QString());
    lblDNRemark->setText(m_note ? m_note->remark : QString());
    lblDNTotal->setText(m_note ? m_note->total.toText() : QString());
    if (!m_note)
        return;
    QList<QTreeWidgetItem*> items;
    for (const DebitNoteItem& i : m_note->items) {
        auto* row = new ReportItem(QStringList { QString::number(i.position), i.item, QString::number(i.qty),
            i.value.toText(), i.amount().toText() });
        row->setData(0, kSortRole, i.position);
        row->setData(2, kSortRole, i.qty);
        row->setData(3, kSortRole, i.value.cents());
        row->setData(4, kSortRole, i.amount().cents());
        for (int col : { 3, 4 })
            row->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        items << row;
    }
    lvwReturnedItems->addTopLevelItems(items);
    FitColumnsToContents(lvwReturnedItems);
    KeepFiguresInView(lvwReturnedItems, 1);
}

void TfrmInventoryReports::printDebitNote()
{
    if (!m_note)
        return;
    ReportLaunch r(&m_db, QStringLiteral("debitnote.fr3"));
    r.setStockIdFunction(
        [this](int id, const QString& cat, const QString& brand) { return StockIdOf(m_db, id, cat, brand); });
    r.setVariable(QStringLiteral("DebitNoteID"), m_note->id);
    r.setVariable(QStringLiteral("SupplierName"), lblDNSupplier->text());
    r.setVariable(QStringLiteral("PersonInCharge"), lblDNPerson->text());
    r.setVariable(QStringLiteral("Remark"), lblDNRemark->text());
    r.preview(this);
}

QWidget* TfrmInventoryReports::buildRequestTab()
{
    auto* page = new QWidget(this);
    cbxReqYear = ui::Named(new QComboBox(page), "cbxReqYear");
    cbxReqMonth = ui::Named(new QComboBox(page), "cbxReqMonth");
    ui::FillYearMonthLists(cbxReqYear, cbxReqMonth, QDate::currentDate().month());
    btnShowRequest = ui::Named(new QPushButton(QStringLiteral("&Show"), page), "btnShowRequest");
    lvwRequestList = MakeReportList(page, "lvwRequestList",
        { QStringLiteral("Stock ID"), QStringLiteral("Vendor Part ID"), QStringLiteral("Brand"),
            QStringLiteral("Description"), QStringLiteral("Requested Frequency") },
        { reqFrequency }, reqFrequency);
    lvwRequestList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwRequestList->setColumnWidth(reqDescription, 260);
    ui::WidenToCaptions(lvwRequestList->header());
    auto* top = new QHBoxLayout;
    top->addWidget(ui::CaptionLabel(QStringLiteral("Year:"), page, cbxReqYear));
    top->addWidget(cbxReqYear);
    top->addWidget(ui::CaptionLabel(QStringLiteral("Month:"), page, cbxReqMonth));
    top->addWidget(cbxReqMonth);
    top->addWidget(btnShowRequest);
    top->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(lvwRequestList, 1);
    ui::SetTabOrder({ cbxReqYear, cbxReqMonth, btnShowRequest, lvwRequestList });
    connect(btnShowRequest, &QPushButton::clicked, this, &TfrmInventoryReports::showRequests);
    return page;
}

void TfrmInventoryReports::showRequests()
{
    lvwRequestList->clear();
    QString error;
    const auto rows = ReadRequestList(
        m_db, cbxReqYear->currentData().toInt(), cbxReqMonth->currentData().toInt(), &error);
    if (!rows) {
        SoundMessageDlg(error, MsgKind::Error, mbOK);
        return;
    }
    QList<QTreeWidgetItem*> items;
    for (const RequestRow& r : *rows) {
        auto* item = new ReportItem(QStringList {
            r.stockId, r.vendorPartId, r.brandCode, r.description, QString::number(r.frequency) });
        item->setData(reqFrequency, kSortRole, r.frequency);
        item->setTextAlignment(reqFrequency, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    lvwRequestList->addTopLevelItems(items);
    FitColumnsToContents(lvwRequestList);
}

QWidget* TfrmInventoryReports::buildPurchaseTab()
{
    auto* page = new QWidget(this);
    const QDate today = QDate::currentDate();
    dtpFrom = dateEdit(page, "dtpFrom", QDate(today.year(), today.month(), 1));
    dtpTo = dateEdit(page, "dtpTo", today);
    btnStockPurchaseRefresh
        = ui::Named(new QPushButton(QStringLiteral("&Refresh"), page), "btnStockPurchaseRefresh");
    btnPrintStockPurchase
        = ui::Named(new QPushButton(QStringLiteral("&Print"), page), "btnPrintStockPurchase");
    lvwStockPurchase = MakeReportList(page, "lvwStockPurchase",
        { QStringLiteral("Date"), QStringLiteral("Supplier"), QStringLiteral("Invoices (Debit Note)"),
            QStringLiteral("Amount (RM)") },
        { purAmount });
    lvwStockPurchase->setColumnWidth(purDate, 100);
    lvwStockPurchase->setColumnWidth(purSupplier, 300);
    lvwStockPurchase->setColumnWidth(purInvoices, 200);
    lvwStockPurchase->setColumnWidth(purAmount, 100);
    ui::WidenToCaptions(lvwStockPurchase->header());
    auto* top = new QHBoxLayout;
    top->addWidget(ui::CaptionLabel(QStringLiteral("From:"), page, dtpFrom));
    top->addWidget(dtpFrom);
    top->addWidget(ui::CaptionLabel(QStringLiteral("To:"), page, dtpTo));
    top->addWidget(dtpTo);
    top->addWidget(btnStockPurchaseRefresh);
    top->addStretch();
    top->addWidget(btnPrintStockPurchase);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(lvwStockPurchase, 1);
    ui::SetTabOrder({ dtpFrom, dtpTo, btnStockPurchaseRefresh, btnPrintStockPurchase, lvwStockPurchase });
    connect(btnStockPurchaseRefresh, &QPushButton::clicked, this, &TfrmInventoryReports::refreshPurchases);
    connect(btnPrintStockPurchase, &QPushButton::clicked, this, &TfrmInventoryReports::printPurchases);
    return page;
}

void TfrmInventoryReports::refreshPurchases()
{
    lvwStockPurchase->clear();
    QString error;
    const auto rows = ReadStockPurchases(m_db, dtpFrom->date(), dtpTo->date(), &error);
    if (!rows) {
        SoundMessageDlg(error, MsgKind::Error, mbOK);
        return;
    }
    QList<QTreeWidgetItem*> items;
    for (const PurchaseRow& r : *rows) {
        auto* item = new ReportItem(QStringList { r.moment.date().toString(QStringLiteral("yyyy-MM-dd")),
            r.supplier, r.invoices, r.amount.toGroupedText() });
        item->setData(purDate, kSortRole, r.moment.date());
        item->setData(purAmount, kSortRole, r.amount.cents());
        item->setTextAlignment(purAmount, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    lvwStockPurchase->addTopLevelItems(items);
    FitColumnsToContents(lvwStockPurchase);
    KeepFiguresInView(lvwStockPurchase, purInvoices);
}

void TfrmInventoryReports::printPurchases()
{
    PrintListview(*lvwStockPurchase, QStringLiteral("Stock Purchase Report"), this);
}
