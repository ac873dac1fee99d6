/*
 * Builds the customer manager window, with the customer names on the left and one customer's edit
 * form on the right, and drives add, update and delete through ReadCustomer, AddCustomer,
 * UpdateCustomer and DeleteCustomer. Four fields hold the form's state. m_currentCustomerId names
 * the customer shown, m_newCustomerMode marks a form that holds an unsaved new customer,
 * m_customerModified records user edits, and m_filling silences the edit signals while the code
 * itself writes to the boxes. Choosing another row, New and Close each pass through
 * askToSavePending first, which can keep the user on unsaved edits.
 */
#include "customer/forms/TfrmCustomer.h"

#include "dataaccess/Connection.h"
#include "finance/core/CustomerList.h"
#include "foundation/General.h"
#include "foundation/ui/FormCommon.h"
#include "inventory/core/ListReaders.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::cust;

namespace {

// Every message from this window goes to the log under the "Security" category, with the caller's
// type number passed through unchanged.
void logEvent(const QString& text, int type)
{
    ui::LogEvent(text, QStringLiteral("Security"), type);
}

} // namespace

TfrmCustomer::TfrmCustomer(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    ui::SetUpModuleWindow(this, QStringLiteral("frmCustomer"), QStringLiteral("Customer"), 470);

    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* totalRow = new QHBoxLayout;
    lblTotalCustomer = ui::AddTotalCount(
        totalRow, this, QStringLiteral("Total Customers:"), QStringLiteral("lblTotalCustomer"));
    left->addLayout(totalRow);
    lbExploreList = new QListWidget(this);
    lbExploreList->setObjectName(QStringLiteral("lbExploreList"));
    left->addWidget(lbExploreList);
    // Together with the 5 given to the form below, this splits spare width 2:5 between the list
    // and the form.
    root->addLayout(left, 2);

    auto* form = new QGridLayout;
    int row = 0;
    // A caption with its mnemonic moving to the control beside it.
    auto caption = [&](const QString& text, QWidget* buddy, int r, int col, Qt::Alignment align = {}) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        form->addWidget(l, r, col, align);
    };
    // Creates a captioned line edit at the current row. The caption goes in column col and the box
    // in col + 1, so col 2 fills the right-hand pair. The maximum length comes from the column's
    // size, or 32767 when ColumnSize gives 0 or less. Each edit joins m_inputs, so it is enabled,
    // cleared and watched for edits together with the rest.
    auto edit = [&](const QString& label, const char* name, const char* column, int col = 0, int span = 1) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(ColumnSize(column) > 0 ? ColumnSize(column) : 32767);
        if (!label.isEmpty())
            caption(label, e, row, col);
        form->addWidget(e, row, col + 1, 1, span);
        m_inputs << e;
        return e;
    };
    // A span of 3 stretches the box over columns 1 to 3, across the whole form.
    edtCompanyName = edit(QStringLiteral("Com&pany Name:"), "edtCompanyName", "COMPANY_NAME", 0, 3);
    ++row;
    edtCode = edit(QStringLiteral("Cod&e:"), "edtCode", "CUSTOMER_CODE");
    ++row;
    edtAddress1 = edit(QStringLiteral("Add&ress:"), "edtAddress1", "ADDRESS_LINE1", 0, 3);
    ++row;
    edtAddress2 = edit(QString(), "edtAddress2", "ADDRESS_LINE2", 0, 3);
    ++row;
    edtAddress3 = edit(QString(), "edtAddress3", "ADDRESS_LINE3", 0, 3);
    ++row;
    edtCity = edit(QStringLiteral("C&ity:"), "edtCity", "CITY");
    edtPostalZipCode = edit(QStringLiteral("Postal / &Zip Code:"), "edtPostalZipCode", "POSTAL_ZIP_CODE", 2);
    ++row;
    edtStateProvince = edit(QStringLiteral("&State / Province:"), "edtStateProvince", "STATE_PROVINCE");
    cbCountry = new QComboBox(this);
    cbCountry->setObjectName(QStringLiteral("cbCountry"));
    caption(QStringLiteral("Countr&y:"), cbCountry, row, 2);
    form->addWidget(cbCountry, row, 3);
    m_inputs << cbCountry;
    ++row;
    edtEmail = edit(QStringLiteral("E&mail:"), "edtEmail", "EMAIL1");
    edtWebsite = edit(QStringLiteral("&Website:"), "edtWebsite", "WEBSITE", 2);
    ++row;
    edtPhone = edit(QStringLiteral("P&hone:"), "edtPhone", "PHONE1");
    edtPhone2 = edit(QStringLiteral("Phone &2:"), "edtPhone2", "PHONE2", 2);
    ++row;
    edtFax = edit(QStringLiteral("&Fax:"), "edtFax", "FAX1");
    edtMobilePhone = edit(QStringLiteral("Mo&bile Phone:"), "edtMobilePhone", "MOBILE_PHONE", 2);
    ++row;
    edtContactPerson = edit(QStringLiteral("Contact Pers&on:"), "edtContactPerson", "CONTACT_PERSON", 0, 3);
    ++row;
    {
        edtCreditTerm = new QLineEdit(this);
        edtCreditTerm->setObjectName(QStringLiteral("edtCreditTerm"));
        // Nine characters, limited to digits by the key filter.
        edtCreditTerm->setMaxLength(9);
        ui::InstallKeyFilter(edtCreditTerm, ui::KeyFilterMode::Digits);
        caption(QStringLiteral("Credit &Term:"), edtCreditTerm, row, 0);
        auto* term = new QHBoxLayout;
        term->addWidget(edtCreditTerm, 1);
        term->addWidget(new QLabel(QStringLiteral("days"), this));
        form->addLayout(term, row, 1);
        m_inputs << edtCreditTerm;
        // Whatever length edit took from the empty column name, the next line replaces it with 16.
        edtCreditLimit = edit(QStringLiteral("Credit &Limit (RM):"), "edtCreditLimit", "", 2);
        edtCreditLimit->setMaxLength(16);
        ui::InstallKeyFilter(edtCreditLimit, ui::KeyFilterMode::DigitsOnePoint);
    }
    ++row;
    mmoRemark = new QPlainTextEdit(this);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    mmoRemark->setTabChangesFocus(true);
    caption(QStringLiteral("Remar&k:"), mmoRemark, row, 0, Qt::AlignTop);
    form->addWidget(mmoRemark, row, 1, 1, 3);
    // The remark row takes all extra height.
    form->setRowStretch(row, 1);
    m_inputs << mmoRemark;
    ++row;

    auto* buttons = new QHBoxLayout;
    bbNewUser = ui::AddButton(buttons, this, QStringLiteral("&New"), "bbNewUser");
    bbDelete = ui::AddButton(buttons, this, QStringLiteral("&Delete"), "bbDelete");
    bbUpdate = ui::AddButton(buttons, this, QStringLiteral("&Update"), "bbUpdate");
    buttons->addStretch();
    bbClose = ui::AddButton(buttons, this, QStringLiteral("&Close"), "bbClose");
    // Nothing is chosen or edited yet, so there is nothing to delete or save.
    bbDelete->setEnabled(false);
    bbUpdate->setEnabled(false);
    form->addLayout(buttons, row, 0, 1, 4);
    // Only the box columns 1 and 3 grow; the caption columns 0 and 2 keep their natural width.
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    root->addLayout(form, 5);

    // textEdited fires only on user typing, not on setText, so showRecord and ClearControls never
    // mark the line edits modified. QPlainTextEdit has only textChanged, which also fires on
    // programmatic changes, so the remark needs the m_filling guard.
    for (QWidget* w : std::as_const(m_inputs))
        if (auto* e = qobject_cast<QLineEdit*>(w))
            connect(e, &QLineEdit::textEdited, this, &TfrmCustomer::markModified);
    connect(mmoRemark, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            markModified();
    });
    // activated fires only on a user choice, not on setCurrentIndex.
    connect(cbCountry, &QComboBox::activated, this, &TfrmCustomer::markModified);
    // The form shows the list's current customer, however the row was reached (mouse or keys).
    connect(lbExploreList, &QListWidget::currentItemChanged, this, &TfrmCustomer::lbExploreListClick);
    connect(bbNewUser, &QPushButton::clicked, this, &TfrmCustomer::bbNewUserClick);
    connect(bbUpdate, &QPushButton::clicked, this, &TfrmCustomer::bbUpdateClick);
    connect(bbDelete, &QPushButton::clicked, this, &TfrmCustomer::bbDeleteClick);
    connect(bbClose, &QPushButton::clicked, this, &TfrmCustomer::bbCloseClick);

    logEvent(QStringLiteral("Customer Manager started."), 1);
    RefreshList();
    ui::FillCombo(cbCountry, inv::ReadCountries(m_db));
    // RefreshList already cleared the combo before it was filled; this removes whatever FillCombo
    // selected, so a blank form shows no country.
    cbCountry->setCurrentIndex(-1);
}

TfrmCustomer::~TfrmCustomer() = default;

void TfrmCustomer::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // m_shown limits the focus move to the first show; later re-shows keep the user's focus.
    if (!m_shown) {
        m_shown = true;
        lbExploreList->setFocus(); // the boxes stay disabled until a customer is chosen or New
    }
}

void TfrmCustomer::markModified()
{
    // The first user edit enables Update; askToSavePending relies on this flag.
    m_customerModified = true;
    bbUpdate->setEnabled(true);
}

void TfrmCustomer::RefreshList()
{
    lbExploreList->clear();
    const IdNameList customers = fin::ReadCustomers(m_db);
    for (const IdName& c : customers) {
        auto* item = new QListWidgetItem(c.name, lbExploreList);
        // The customer id stored in UserRole is what ListRowOf searches by when click, update and
        // delete find a customer's row.
        item->setData(Qt::UserRole, c.id);
    }
    lblTotalCustomer->setText(QString::number(customers.size()));
    // No customer is chosen until the user moves to one (the list does not pick its first row on
    // taking the focus).
    lbExploreList->setCurrentIndex(QModelIndex());
    // Boxes are disabled and emptied until a customer is picked or New is pressed.
    EnableControls(false);
    ClearControls();
}

void TfrmCustomer::EnableControls(bool enabled)
{
    // Only the boxes in m_inputs change; the list and buttons keep their state.
    for (QWidget* w : std::as_const(m_inputs))
        w->setEnabled(enabled);
}

void TfrmCustomer::ClearControls()
{
    // Clearing the remark fires textChanged; m_filling stops that from counting as an edit.
    // m_customerModified itself is left as it was.
    m_filling = true;
    for (QWidget* w : std::as_const(m_inputs))
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->clear();
    // The loop handles only line edits, so the combo and the remark are cleared here.
    cbCountry->setCurrentIndex(-1);
    mmoRemark->clear();
    m_filling = false;
}

void TfrmCustomer::showRecord(const CustomerRecord& r)
{
    // As in ClearControls, m_filling keeps the remark's textChanged from marking the record
    // modified.
    m_filling = true;
    edtCompanyName->setText(r.companyName);
    edtCode->setText(r.code);
    edtAddress1->setText(r.address1);
    edtAddress2->setText(r.address2);
    edtAddress3->setText(r.address3);
    edtCity->setText(r.city);
    edtPostalZipCode->setText(r.postalZipCode);
    edtStateProvince->setText(r.stateProvince);
    // The country is selected by its id, not by its text.
    ui::SelectComboValue(cbCountry, r.countryId);
    edtEmail->setText(r.email);
    edtWebsite->setText(r.website);
    edtPhone->setText(r.phone1);
    edtPhone2->setText(r.phone2);
    edtFax->setText(r.fax);
    edtMobilePhone->setText(r.mobilePhone);
    edtContactPerson->setText(r.contactPerson);
    edtCreditTerm->setText(r.creditTerm);
    edtCreditLimit->setText(r.creditLimit);
    ui::SetMemoText(mmoRemark, r.remark);
    m_filling = false;
}

// Credit term and limit are passed as text; AddCustomer and UpdateCustomer judge them, as the
// CreditTermInvalid and CreditLimitInvalid problems show.
CustomerRecord TfrmCustomer::record() const
{
    CustomerRecord r;
    r.companyName = edtCompanyName->text();
    r.code = edtCode->text();
    r.address1 = edtAddress1->text();
    r.address2 = edtAddress2->text();
    r.address3 = edtAddress3->text();
    r.city = edtCity->text();
    r.postalZipCode = edtPostalZipCode->text();
    r.stateProvince = edtStateProvince->text();
    r.countryId = ui::ComboValue(cbCountry);
    r.email = edtEmail->text();
    r.website = edtWebsite->text();
    r.phone1 = edtPhone->text();
    r.phone2 = edtPhone2->text();
    r.fax = edtFax->text();
    r.mobilePhone = edtMobilePhone->text();
    r.contactPerson = edtContactPerson->text();
    r.creditTerm = edtCreditTerm->text();
    r.creditLimit = edtCreditLimit->text();
    r.remark = ui::MemoText(mmoRemark);
    return r;
}

// Returns true when nothing is pending or the user answers No, which drops the edits by clearing
// the flag. On Yes the result is bbUpdateClick's. For example, with an invalid email the save is
// refused and false comes back, so the caller keeps the edits on screen.
bool TfrmCustomer::askToSavePending()
{
    if (!m_customerModified)
        return true;
    const int answer
        = SoundMessageDlg(QStringLiteral("You did not save the changes to the previous customer's "
                                         "details.\nDo you want to save the changes?"),
            MsgKind::Confirmation, mbYes | mbNo);
    if (answer == mrYes)
        return bbUpdateClick();
    m_customerModified = false;
    return true;
}

void TfrmCustomer::lbExploreListClick()
{
    // currentItemChanged also fires with no item, after a list reset or setCurrentRow(-1); that
    // case does nothing.
    QListWidgetItem* clicked = lbExploreList->currentItem();
    if (!clicked)
        return;
    // The id is taken now because saving a new customer below rebuilds the list, which deletes the
    // clicked item.
    const int clickedId = clicked->data(Qt::UserRole).toInt();
    EnableControls(false);
    {
        zo::ui::BusyCursor busy;
        if (!askToSavePending()) {
            // The save was refused: the edits stay on screen with the customer they belong to.
            QSignalBlocker block(lbExploreList);
            // Puts the highlight back on the customer whose edits are shown, or on no row in new
            // mode, because an unsaved customer has no row. The blocker keeps this from calling
            // the handler again.
            lbExploreList->setCurrentRow(
                m_newCustomerMode ? -1 : ui::ListRowOf(lbExploreList, m_currentCustomerId));
            EnableControls(true);
            return;
        }
        bbUpdate->setText(QStringLiteral("&Update"));
        m_newCustomerMode = false;
        bbDelete->setEnabled(true);
        // A save of a new customer refreshed the list: find the clicked customer again.
        if (const int clickedRow = ui::ListRowOf(lbExploreList, clickedId); clickedRow >= 0) {
            QSignalBlocker block(lbExploreList);
            lbExploreList->setCurrentRow(clickedRow);
        }
        // With no record the customer was deleted elsewhere: warn, rebuild the list and leave the
        // form disabled and blank.
        if (const auto r = ReadCustomer(m_db, clickedId)) {
            m_currentCustomerId = clickedId;
            showRecord(*r);
        } else {
            SoundMessageDlg(QStringLiteral("This customer no longer exists."), MsgKind::Warning, mbOK);
            m_currentCustomerId = -1;
            RefreshList();
            bbDelete->setEnabled(false);
            return;
        }
        // A freshly loaded record has no edits, so Update stays off until the user types.
        m_customerModified = false;
        bbUpdate->setEnabled(false);
    }
    EnableControls(true);
}

void TfrmCustomer::bbNewUserClick()
{
    if (!askToSavePending())
        return;
    // This fires currentItemChanged with no item, which lbExploreListClick ignores.
    lbExploreList->setCurrentRow(-1);
    lbExploreList->clearSelection();
    EnableControls(true);
    ClearControls();
    // In new mode Update reads "&Add" and bbUpdateClick calls AddCustomer instead of
    // UpdateCustomer.
    m_newCustomerMode = true;
    m_customerModified = false;
    bbUpdate->setText(QStringLiteral("&Add"));
    bbUpdate->setEnabled(false);
    edtCompanyName->setFocus();
    bbDelete->setEnabled(false);
}

QWidget* TfrmCustomer::fieldOf(const SaveOutcome& o) const
{
    // Picks the box the refusal is about so it can take the focus. Other problems return nullptr
    // and the focus stays where it was.
    switch (o.problem) {
    case SaveProblem::NameBlank:
    case SaveProblem::NameTaken:
        return edtCompanyName;
    case SaveProblem::CodeTaken:
        return edtCode;
    case SaveProblem::EmailInvalid:
        return edtEmail;
    case SaveProblem::CreditTermInvalid:
        return edtCreditTerm;
    case SaveProblem::CreditLimitInvalid:
        return edtCreditLimit;
    default:
        return nullptr;
    }
}

bool TfrmCustomer::bbUpdateClick()
{
    // The form and the list stay disabled while the save runs and its dialogs are open.
    EnableControls(false);
    lbExploreList->setEnabled(false);
    bool saved = false;
    QWidget* focus = nullptr;
    {
        zo::ui::BusyCursor busy;
        const CustomerRecord r = record();
        // A new customer is added with today's date.
        const SaveOutcome o = m_newCustomerMode ? AddCustomer(m_db, r, QDate::currentDate())
                                                : UpdateCustomer(m_db, m_currentCustomerId, r);
        const QString refusal = RefusalMessage(o);
        // A non-empty refusal means the customer logic rejected the data. Otherwise ok() tells a
        // database failure from a save.
        if (!refusal.isEmpty()) {
            SoundMessageDlg(refusal, MsgKind::Warning, mbOK);
            focus = fieldOf(o);
        } else if (!o.ok() && m_newCustomerMode) {
            logEvent(QStringLiteral("Error while adding Customer details."), 3);
            SoundMessageDlg(QStringLiteral("Error occurred while adding Customer details!\n\n") + o.dbError,
                MsgKind::Error, mbOK);
        } else if (!o.ok()) {
            logEvent(QStringLiteral("Error while updating Customer details."), 3);
            SoundMessageDlg(QStringLiteral("Error occurred while updating Customer details!\n\n") + o.dbError,
                MsgKind::Error, mbOK);
        } else if (m_newCustomerMode) {
            logEvent(QStringLiteral("New Customer '%1' added.").arg(r.companyName), 3);
            SoundMessageDlg(
                QStringLiteral("New Customer '%1' added!").arg(r.companyName), MsgKind::Information, mbOK);
            m_customerModified = false;
            bbUpdate->setEnabled(false);
            // The rebuilt list includes the new customer with no row selected. The form stays in
            // new mode and is re-enabled below, empty, for the next one.
            RefreshList();
            focus = edtCompanyName; // ready for the next customer
            saved = true;
        } else {
            logEvent(QStringLiteral("Customer details of '%1' updated.").arg(r.companyName), 1);
            SoundMessageDlg(QStringLiteral("Customer details of '%1' updated!").arg(r.companyName),
                MsgKind::Information, mbOK);
            m_customerModified = false;
            bbUpdate->setEnabled(false);
            // An update only renames its list row instead of rebuilding the list.
            // QListWidget::item gives nullptr when no row holds the id.
            if (QListWidgetItem* item
                = lbExploreList->item(ui::ListRowOf(lbExploreList, m_currentCustomerId)))
                item->setText(r.companyName);
            saved = true;
        }
    }
    EnableControls(true);
    lbExploreList->setEnabled(true);
    if (focus)
        focus->setFocus();
    QApplication::processEvents();
    return saved;
}

void TfrmCustomer::bbDeleteClick()
{
    // Delete acts on the customer on screen.
    QListWidgetItem* item = m_newCustomerMode
        ? nullptr
        : lbExploreList->item(ui::ListRowOf(lbExploreList, m_currentCustomerId));
    const QString name = item ? item->text() : edtCompanyName->text();
    if (SoundDestructiveDlg(QStringLiteral("Are you sure you want to delete this Customer '%1'?").arg(name),
            MsgKind::Confirmation, mbYes | mbCancel)
        != mrYes)
        return;
    // Without a list item nothing is deleted.
    if (!item)
        return;
    // The id comes from the list item's stored UserRole value.
    const DeleteOutcome o = DeleteCustomer(m_db, item->data(Qt::UserRole).toInt());
    switch (o.status) {
    // A customer with history or a failed delete stays on screen as it was.
    case DeleteOutcome::Status::HasHistory:
        SoundMessageDlg(DeleteRefusalMessage(name, o.history), MsgKind::Warning, mbOK);
        return;
    case DeleteOutcome::Status::Failed:
        logEvent(QStringLiteral("Error while deleting Customer."), 3);
        SoundMessageDlg(
            QStringLiteral("Error occurred while deleting Customer!\n\n") + o.dbError, MsgKind::Error, mbOK);
        return;
    // NotFound and Deleted both end the same way: the form is reset and the list reread.
    case DeleteOutcome::Status::NotFound:
        SoundMessageDlg(
            QStringLiteral("Customer '%1' no longer exists.").arg(name), MsgKind::Information, mbOK);
        break;
    case DeleteOutcome::Status::Deleted:
        logEvent(QStringLiteral("Customer '%1' deleted.").arg(name), 1);
        SoundMessageDlg(
            QStringLiteral("Customer '%1' has been deleted!").arg(name), MsgKind::Information, mbOK);
        break;
    }
    m_customerModified = false;
    m_currentCustomerId = -1;
    RefreshList();
    bbDelete->setEnabled(false);
    bbUpdate->setEnabled(false);
}

void TfrmCustomer::bbCloseClick()
{
    // askToSavePending returns false only when a save was wanted and refused.
    if (!askToSavePending())
        return; // the save was refused: stay open with the edits
    close();
}
