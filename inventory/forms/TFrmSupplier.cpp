/*
 * Runs the Supplier Manager window: a list of suppliers with their count on the left and one
 * supplier's form on the right. Moving to a supplier in the list loads it into the form through
 * listClicked. Edits set m_changed and enable Update, which calls save to insert (when m_new) or
 * update, and Delete removes the supplier on screen. m_filling keeps programmatic fills from
 * counting as edits, and askToSavePending offers to save unsaved edits before another supplier is
 * shown or the window closes. The shared date separator and short date format are switched for the
 * window's lifetime and restored when it is destroyed.
 */
#include "inventory/forms/TFrmSupplier.h"

#include "foundation/General.h"
#include "foundation/ui/FormCommon.h"
#include "inventory/InventoryModule.h"
#include "inventory/core/ListReaders.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::inv;
using namespace zo::ui;

namespace { } // namespace

TFrmSupplier::TFrmSupplier(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    SetUpModuleWindow(this, QStringLiteral("FrmSupplier"), QStringLiteral("Supplier"));

    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* totalRow = new QHBoxLayout;
    // The returned label shows the supplier count that refreshList writes.
    lblTotalSupplier = AddTotalCount(
        totalRow, this, QStringLiteral("Total Suppliers:"), QStringLiteral("lblTotalSupplier"));
    left->addLayout(totalRow);
    lbExploreList = new QListWidget(this);
    lbExploreList->setObjectName(QStringLiteral("lbExploreList"));
    // A long company name wraps onto a second line instead of hiding behind a scroll bar.
    lbExploreList->setWordWrap(true);
    lbExploreList->setResizeMode(QListView::Adjust);
    lbExploreList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    left->addWidget(lbExploreList);
    root->addLayout(left, 2);

    auto* form = new QGridLayout;
    int row = 0;
    // An edit with its caption (the caption's buddy) at column col; a wide one spans the three
    // columns right of its caption.
    auto edit = [&](const QString& label, const char* name, int maxLength, int col = 0, bool wide = false) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // The second and third address lines pass no caption, so their caption cell stays empty.
        if (!label.isEmpty())
            form->addWidget(CaptionLabel(label, this, e), row, col);
        // A maxLength of 0, as for Code, leaves the edit's default limit.
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        form->addWidget(e, row, col + 1, 1, wide ? 3 : 1);
        // Each input goes into m_inputs, which enableControls, clearControls and the change
        // tracking all walk.
        m_inputs << e;
        return e;
    };
    edtCompanyName = edit(QStringLiteral("Com&pany Name:"), "edtCompanyName", 255, 0, true);
    ++row;
    edtCode = edit(QStringLiteral("Code:"), "edtCode", 0);
    ++row;
    edtAddress1 = edit(QStringLiteral("Addr&ess:"), "edtAddress1", 255, 0, true);
    ++row;
    edtAddress2 = edit(QString(), "edtAddress2", 255, 0, true);
    ++row;
    edtAddress3 = edit(QString(), "edtAddress3", 255, 0, true);
    ++row;
    edtCity = edit(QStringLiteral("C&ity:"), "edtCity", 255);
    // A col of 2 puts the caption in column 2 and the field in column 3, the right half.
    edtPostalZipCode = edit(QStringLiteral("Postal / &Zip Code:"), "edtPostalZipCode", 10, 2);
    ++row;
    edtStateProvince = edit(QStringLiteral("&State / Province:"), "edtStateProvince", 255);
    // The country combo is placed by hand because the edit lambda makes only line edits; it still
    // joins m_inputs.
    cbCountry = new QComboBox(this);
    cbCountry->setObjectName(QStringLiteral("cbCountry"));
    form->addWidget(CaptionLabel(QStringLiteral("Countr&y:"), this, cbCountry), row, 2);
    form->addWidget(cbCountry, row, 3);
    m_inputs << cbCountry;
    ++row;
    edtEmail = edit(QStringLiteral("E&mail:"), "edtEmail", 100);
    edtWebsite = edit(QStringLiteral("&Website"), "edtWebsite", 100, 2);
    ++row;
    edtPhone = edit(QStringLiteral("Ph&one:"), "edtPhone", 20);
    edtFax = edit(QStringLiteral("&Fax:"), "edtFax", 20, 2);
    ++row;
    edtMobilePhone = edit(QStringLiteral("Mo&bile Phone:"), "edtMobilePhone", 20);
    edtContactPerson = edit(QStringLiteral("Contact Pe&rson:"), "edtContactPerson", 255, 2);
    ++row;
    edtDeliveryTerm = edit(QStringLiteral("Deli&very Term:"), "edtDeliveryTerm", 255);
    edtPaymentTerm = edit(QStringLiteral("Payment &Term:"), "edtPaymentTerm", 255, 2);
    ++row;
    mmoRemark = new QPlainTextEdit(this);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    form->addWidget(CaptionLabel(QStringLiteral("Remar&k:"), this, mmoRemark), row, 0, Qt::AlignTop);
    form->addWidget(mmoRemark, row, 1, 1, 3);
    m_inputs << mmoRemark;
    ++row;

    auto* buttons = new QHBoxLayout;
    bbNewUser = AddButton(buttons, this, QStringLiteral("&New"), "bbNewUser");
    bbDelete = AddButton(buttons, this, QStringLiteral("&Delete"), "bbDelete");
    bbUpdate = AddButton(buttons, this, QStringLiteral("&Update"), "bbUpdate");
    buttons->addStretch();
    bbHelp = AddButton(buttons, this, QStringLiteral("&Help"), "bbHelp");
    bbClose = AddButton(buttons, this, QStringLiteral("&Close"), "bbClose");
    // Delete and Update start disabled, since no supplier is shown and nothing has changed.
    bbDelete->setEnabled(false);
    bbUpdate->setEnabled(false);
    form->addLayout(buttons, row, 0, 1, 4);
    root->addLayout(form, 5);

    // textEdited fires only for typing, not for setText in showRecord or clearControls, so these
    // handlers need no m_filling check.
    for (QWidget* w : m_inputs) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            connect(e, &QLineEdit::textEdited, this, [this] {
                m_changed = true;
                bbUpdate->setEnabled(true);
            });
        }
    }
    // textChanged also fires for programmatic changes, so m_filling filters out the fills from
    // showRecord and clearControls.
    connect(mmoRemark, &QPlainTextEdit::textChanged, this, [this] {
        if (m_filling)
            return;
        m_changed = true;
        bbUpdate->setEnabled(true);
    });
    // activated fires only for a user's choice, so SelectComboValue in showRecord does not count
    // as an edit.
    connect(cbCountry, &QComboBox::activated, this, [this] {
        m_changed = true;
        bbUpdate->setEnabled(true);
    });
    // The form shows the list's current supplier, however the row was reached (mouse or keys).
    connect(lbExploreList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        // A null current item, as when refreshList clears the list, is ignored.
        if (current)
            listClicked();
    });
    connect(bbNewUser, &QPushButton::clicked, this, &TFrmSupplier::newSupplier);
    connect(bbUpdate, &QPushButton::clicked, this, &TFrmSupplier::save);
    connect(bbDelete, &QPushButton::clicked, this, &TFrmSupplier::deleteSupplier);
    connect(bbClose, &QPushButton::clicked, this, &TFrmSupplier::closeClicked);
    connect(bbHelp, &QPushButton::clicked, this, &TFrmSupplier::help);

    LogEvent(QStringLiteral("Supplier Manager started."), QStringLiteral("Security"), 1);
    // The separator and format are shared settings: they are saved here, set to '.' and
    // "yyyy.mm.dd" while the window exists, and put back by the destructor.
    m_oldDateSeparator = DateSeparator;
    m_oldShortDateFormat = ShortDateFormat;
    DateSeparator = '.';
    ShortDateFormat = QStringLiteral("yyyy.mm.dd");
    // refreshList disables and empties the form; the countries come after it, with none chosen.
    refreshList();
    for (const IdName& country : ReadCountries(m_db))
        cbCountry->addItem(country.name, country.id);
    cbCountry->setCurrentIndex(-1);
}

TFrmSupplier::~TFrmSupplier()
{
    DateSeparator = m_oldDateSeparator;
    ShortDateFormat = m_oldShortDateFormat;
}

void TFrmSupplier::refreshList()
{
    // clear() reports a null current item, which the currentItemChanged handler ignores.
    lbExploreList->clear();
    const IdNameList suppliers = ReadSuppliers(m_db);
    for (const IdName& s : suppliers) {
        auto* item = new QListWidgetItem(s.name, lbExploreList);
        item->setData(Qt::UserRole, s.id);
    }
    lblTotalSupplier->setText(QString::number(suppliers.size()));
    // No supplier is chosen until the user moves to one (the list does not pick its first row on
    // taking the focus).
    lbExploreList->setCurrentIndex(QModelIndex());
    // The form stays disabled and empty until a supplier is chosen or New is pressed.
    enableControls(false);
    clearControls();
}

void TFrmSupplier::enableControls(bool on)
{
    for (QWidget* w : m_inputs)
        w->setEnabled(on);
}

void TFrmSupplier::clearControls()
{
    // m_filling is set while clearing so that the memo's textChanged does not count as an edit.
    m_filling = true;
    for (QWidget* w : m_inputs)
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->clear();
    cbCountry->setCurrentIndex(-1);
    mmoRemark->clear();
    m_filling = false;
}

void TFrmSupplier::showRecord(const SupplierRecord& s)
{
    // m_filling covers the whole fill, so loading a record does not mark it as changed.
    m_filling = true;
    edtCompanyName->setText(s.companyName);
    edtCode->setText(s.code);
    edtAddress1->setText(s.address1);
    edtAddress2->setText(s.address2);
    edtAddress3->setText(s.address3);
    edtCity->setText(s.city);
    edtPostalZipCode->setText(s.postalZipCode);
    edtStateProvince->setText(s.stateProvince);
    SelectComboValue(cbCountry, s.countryId);
    edtEmail->setText(s.email);
    edtWebsite->setText(s.website);
    edtPhone->setText(s.phone);
    edtFax->setText(s.fax);
    edtMobilePhone->setText(s.mobilePhone);
    edtContactPerson->setText(s.contactPerson);
    edtDeliveryTerm->setText(s.deliveryTerm);
    edtPaymentTerm->setText(s.paymentTerm);
    SetMemoText(mmoRemark, s.remark);
    m_filling = false;
}

SupplierRecord TFrmSupplier::record() const
{
    SupplierRecord s;
    s.companyName = edtCompanyName->text();
    s.code = edtCode->text();
    s.address1 = edtAddress1->text();
    s.address2 = edtAddress2->text();
    s.address3 = edtAddress3->text();
    s.city = edtCity->text();
    s.postalZipCode = edtPostalZipCode->text();
    s.stateProvince = edtStateProvince->text();
    s.countryId = ComboValue(cbCountry);
    s.email = edtEmail->text();
    s.website = edtWebsite->text();
    s.phone = edtPhone->text();
    s.fax = edtFax->text();
    s.mobilePhone = edtMobilePhone->text();
    s.contactPerson = edtContactPerson->text();
    s.deliveryTerm = edtDeliveryTerm->text();
    s.paymentTerm = edtPaymentTerm->text();
    s.remark = MemoText(mmoRemark);
    return s;
}

bool TFrmSupplier::askToSavePending(const QString& what)
{
    // Returns true when nothing is pending, or when the user answers No, which drops the edits and
    // clears the flag. On Yes it returns save's result, so it is false only when the save fails or
    // a check refuses it.
    if (!m_changed)
        return true;
    const int answer = SoundMessageDlg("You did not save the changes to the previous " + what
            + " details.\n"
              "Do you want to update the changes?",
        MsgKind::Confirmation, mbYes | mbNo);
    if (answer == mrYes)
        return save();
    m_changed = false;
    return true;
}

void TFrmSupplier::listClicked()
{
    QListWidgetItem* clicked = lbExploreList->currentItem();
    // A missing current item gives -1, which only sets the Update button's caption to "&Add".
    const int clickedId = clicked ? clicked->data(Qt::UserRole).toInt() : -1;
    // The inputs are disabled while loading and enabled again at the end on every path except the
    // refused save, which enables them itself.
    enableControls(false);
    {
        zo::ui::BusyCursor busy;
        if (clickedId < 0) {
            bbUpdate->setText(QStringLiteral("&Add"));
        } else {
            // Pending edits of the previous supplier are dealt with before loading; a save of a
            // new supplier refreshes the list, which is why clickedId was read beforehand.
            if (!askToSavePending(QStringLiteral("supplier"))) {
                // The save was refused: the edits stay on screen with the supplier they belong to.
                QSignalBlocker block(lbExploreList);
                // Signals are blocked while the row goes back to m_supplierId's row, or to none
                // for a new supplier, so the change does not call listClicked again.
                lbExploreList->setCurrentRow(m_new ? -1 : ListRowOf(lbExploreList, m_supplierId));
                enableControls(true);
                return;
            }
            bbUpdate->setText(QStringLiteral("&Update"));
            m_new = false;
            bbDelete->setEnabled(true);
            // A save of a new supplier refreshed the list: find the clicked supplier again.
            if (const int clickedRow = ListRowOf(lbExploreList, clickedId); clickedRow >= 0) {
                QSignalBlocker block(lbExploreList);
                lbExploreList->setCurrentRow(clickedRow);
            }
            // When LoadSupplier yields nothing, the form is emptied, m_supplierId becomes -1 and
            // Delete is disabled.
            if (const auto s = LoadSupplier(m_db, clickedId)) {
                m_supplierId = clickedId;
                showRecord(*s);
                // Update stays disabled until the user edits the loaded record.
                bbUpdate->setEnabled(false);
            } else {
                m_supplierId = -1;
                clearControls();
                bbDelete->setEnabled(false);
            }
        }
    }
    enableControls(true);
}

void TFrmSupplier::newSupplier()
{
    // With no current row, the handler receives null and does nothing, so no supplier is loaded
    // over the cleared form.
    lbExploreList->setCurrentRow(-1);
    lbExploreList->clearSelection();
    enableControls(true);
    clearControls();
    // m_new makes save insert rather than update, and makes the name check compare against every
    // supplier.
    m_new = true;
    bbUpdate->setText(QStringLiteral("&Add"));
    edtCompanyName->setFocus();
    bbDelete->setEnabled(false);
}

bool TFrmSupplier::save()
{
    // The inputs and the list are disabled during the save so that no click reaches listClicked
    // midway.
    enableControls(false);
    lbExploreList->setEnabled(false);
    bool saved = false;
    QWidget* focus = nullptr;
    {
        zo::ui::BusyCursor busy;
        const SupplierRecord s = record();
        // The checks run in order, and the first one that fails shows its message and names the
        // field to focus.
        if (s.companyName.isEmpty()) {
            SoundMessageDlg(QStringLiteral("Company Name cannot be blank!"), MsgKind::Warning, mbOK);
            focus = edtCompanyName;
        } else if (!IsValidSupplierEmail(s.email)) {
            SoundMessageDlg(QStringLiteral("Invalid Email format!"), MsgKind::Warning, mbOK);
            focus = edtEmail;
        } else if (SupplierNameTaken(m_db, s.companyName, m_new ? -1 : m_supplierId)) {
            SoundMessageDlg(QStringLiteral("Company Name already exists!"), MsgKind::Warning, mbOK);
            focus = edtCompanyName;
        } else if (m_new) {
            QString error;
            // The supplier is inserted with today's date; a negative result means failure, and
            // m_changed then stays set.
            if (InsertSupplier(m_db, s, QDate::currentDate(), &error) < 0) {
                LogEvent(
                    QStringLiteral("Error while adding Supplier details."), QStringLiteral("Security"), 3);
                SoundMessageDlg(
                    QStringLiteral("Error occurred while adding Supplier details!"), MsgKind::Error, mbOK);
            } else {
                LogEvent("New Supplier '" + s.companyName + "' added.", QStringLiteral("Security"), 3);
                SoundMessageDlg("New Supplier '" + s.companyName + "' added!", MsgKind::Information, mbOK);
                m_changed = false;
                bbUpdate->setEnabled(false);
                // After an insert, refreshList reloads the list so the new name appears, and it
                // empties and disables the form.
                refreshList();
                saved = true;
            }
        } else {
            QString error;
            if (!UpdateSupplier(m_db, m_supplierId, s, &error)) {
                LogEvent(
                    QStringLiteral("Error while updating Supplier details."), QStringLiteral("Security"), 3);
                SoundMessageDlg(
                    QStringLiteral("Error occurred while updating Supplier details!"), MsgKind::Error, mbOK);
            } else {
                LogEvent(
                    "Supplier details of '" + s.companyName + "' updated.", QStringLiteral("Security"), 1);
                SoundMessageDlg(
                    "Supplier details of '" + s.companyName + "' updated!", MsgKind::Information, mbOK);
                m_changed = false;
                bbUpdate->setEnabled(false);
                saved = true;
            }
        }
    }
    // The focus moves only after the inputs are enabled again, since a disabled widget cannot take
    // the focus.
    enableControls(true);
    lbExploreList->setEnabled(true);
    if (focus)
        focus->setFocus();
    QApplication::processEvents();
    return saved;
}

void TFrmSupplier::deleteSupplier()
{
    // Delete acts on the supplier on screen.
    QListWidgetItem* item = m_new ? nullptr : lbExploreList->item(ListRowOf(lbExploreList, m_supplierId));
    // With no supplier on screen the name is empty, and whatever the answer, nothing is deleted.
    const QString name = item ? item->text() : QString();
    if (SoundDestructiveDlg("Are you sure you want to delete this Supplier '" + name + "'?",
            MsgKind::Confirmation, mbYes | mbCancel)
        != mrYes)
        return;
    if (!item)
        return;
    QString error;
    // The id comes from the list entry's data, which equals m_supplierId.
    if (!DeleteSupplier(m_db, item->data(Qt::UserRole).toInt(), &error)) {
        LogEvent(QStringLiteral("Error while deleting Supplier."), QStringLiteral("Security"), 3);
        SoundMessageDlg(QStringLiteral("Error occurred while deleting Supplier!"), MsgKind::Error, mbOK);
        return;
    }
    LogEvent("Supplier '" + name + "' deleted.", QStringLiteral("Security"), 1);
    SoundMessageDlg("Supplier '" + name + "' has been deleted!", MsgKind::Information, mbOK);
    // The change flag and id are reset before the reload, so no pending edits are offered for the
    // removed supplier.
    m_changed = false;
    m_supplierId = -1;
    refreshList();
    bbDelete->setEnabled(false);
}

void TFrmSupplier::closeClicked()
{
    if (!askToSavePending(QStringLiteral("Supplier")))
        return; // the save was refused: stay open with the edits
    close();
}

void TFrmSupplier::help()
{
    // Opens the help page's "supplier" section through the desktop's handler for local files.
    QUrl url = QUrl::fromLocalFile(AppFolder + "/help/index.html");
    url.setFragment(QStringLiteral("supplier"));
    QDesktopServices::openUrl(url);
}
