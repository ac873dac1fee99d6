/*
 * Manages users as employee records: a list of user IDs on the left and one user's details on
 * three tab pages, read from and saved to the connection through the user module's Read, Add,
 * Update and Delete calls. Loading happens on the first show. After that, choosing a row runs
 * userChosen, which goes through askToSaveChanges and then showUser. New switches to add mode, and
 * Update or Add builds a record with recordFromControls and saves it. The methods share several
 * pieces of state. m_loading makes markModified ignore changes made by code, and DetailsModified
 * moves together with the Update button's enabled state. NewUserMode chooses between adding and
 * updating, and PendingPassword holds a password set with Set Password until a save.
 */
#include "security/user/forms/TfrmUserManager.h"

#include "foundation/General.h"
#include "foundation/binding/zoScHeader.h"
#include "foundation/ui/FormCommon.h"
#include "security/user/UserModule.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::us;
using zo::ui::ComboValue;
using zo::ui::SelectComboValue;

namespace {

// Module name passed with every event that writeEvent logs from this dialog.
const QString kModule = QStringLiteral("Security");

// Logs through the exported NewEvent call and returns its result; type 1 is the default, and the
// save and delete failures in this file pass 3.
bool writeEvent(const QString& text, int type = 1)
{
    return ZO_SC(NewEvent, text, kModule, type);
}

} // namespace

// The connection is kept by reference, so it must outlive the dialog. Without the close button,
// the Close button and Escape both reach the overridden reject and its save prompt.
TfrmUserManager::TfrmUserManager(ZoConnection& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmUserManager"));
    setWindowTitle(QStringLiteral("Employee"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    buildControls();
    resize(701, 367);
}

// m_started makes the feature checks, the log entry and the loading run on the first show only,
// not each time the dialog is shown again. Each tab page is visible only when CheckFeatureAccess
// grants its feature code.
void TfrmUserManager::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_started)
        return;
    m_started = true;
    writeEvent(QStringLiteral("User Manager started."));
    pcUserDetails->setTabVisible(
        pcUserDetails->indexOf(tsGeneral), ZO_SC(CheckFeatureAccess, QStringLiteral("EMPLOYEE_GENERAL")));
    pcUserDetails->setTabVisible(
        pcUserDetails->indexOf(tsContact), ZO_SC(CheckFeatureAccess, QStringLiteral("EMPLOYEE_CONTACT")));
    pcUserDetails->setTabVisible(pcUserDetails->indexOf(tsEmployment),
        ZO_SC(CheckFeatureAccess, QStringLiteral("EMPLOYEE_EMPLOYMENT")));
    fillUserList();
    fillCombos();
}

// Blocking the list's signals keeps userChosen from running while rows are replaced. After a
// refill no user is shown: the details are cleared and disabled, and the total shows the count of
// IDs read.
void TfrmUserManager::fillUserList()
{
    const QSignalBlocker block(lbExploreList);
    lbExploreList->clear();
    const QStringList ids = ReadUserIds(m_db);
    lbExploreList->addItems(ids);
    // No user chosen, and none chosen for the user either: a list given the focus (as the window
    // is activated) otherwise makes its first row current, which loads that user's details.
    lbExploreList->setCurrentIndex(QModelIndex());
    lblTotalUser->setText(QString::number(ids.size()));
    setDetailsEnabled(false);
    clearDetails();
}

// Every combo is filled under m_loading, so markModified ignores whatever the fills raise.
void TfrmUserManager::fillCombos()
{
    m_loading = true;
    zo::ui::FillCombo(cbUserLevel, ReadLookup(m_db, "USER_LEVEL"));
    zo::ui::FillCombo(cbCountry, ReadLookup(m_db, "COUNTRY"));
    zo::ui::FillCombo(cbShift, ReadLookup(m_db, "SHIFT"));
    zo::ui::FillCombo(cbJobPosition, ReadLookup(m_db, "JOB_POSITION"));
    m_loading = false;
}

// Clears every line edit and resets every combo, including the blood type and superior combos, to
// no selection. Dates go to kNoDate, which is also the date editors' minimum. m_shownId and
// m_cardNo at -1 mean that no stored user is shown. m_loading keeps dateChanged and toggled from
// counting as edits.
void TfrmUserManager::clearDetails()
{
    m_loading = true;
    edtUserID->clear();
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    PendingPassword.clear();
    for (QComboBox* cb : findChildren<QComboBox*>())
        cb->setCurrentIndex(-1);
    dtpBirthDate->setDate(kNoDate);
    dtpJoinedDate->setDate(kNoDate);
    rbSexMale->setChecked(true);
    setPhoto({});
    edtSalary->setText(QStringLiteral("0.00"));
    edtLeaveTaken->setText(QStringLiteral("0.00"));
    m_shownId = -1;
    m_cardNo = -1;
    m_loading = false;
}

// Set Password also needs a User ID, and Clear also needs a photo. The edtUserID textChanged
// handler and setPhoto re-evaluate these two on their own.
void TfrmUserManager::setDetailsEnabled(bool on)
{
    pcUserDetails->setEnabled(on);
    cxDisabled->setEnabled(on);
    bbSetPwd->setEnabled(on && !edtUserID->text().isEmpty());
    bbClearPhoto->setEnabled(on && !m_photo.isEmpty());
}

// The bytes are kept even when they do not decode; the label is then left empty. A decoded picture
// is scaled into the label's fixed size with its aspect ratio kept.
void TfrmUserManager::setPhoto(const QByteArray& jpeg)
{
    m_photo = jpeg;
    QPixmap pm;
    if (!jpeg.isEmpty() && pm.loadFromData(jpeg))
        iPhoto->setPixmap(pm.scaled(iPhoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        iPhoto->clear();
    bbClearPhoto->setEnabled(pcUserDetails->isEnabled() && !m_photo.isEmpty());
}

// Only sets the unsaved state and never clears it. Changes made while m_loading is set are
// ignored.
void TfrmUserManager::markModified()
{
    if (m_loading)
        return;
    DetailsModified = true;
    bbUpdate->setEnabled(true);
}

// Switches to update mode with a read-only User ID. When ReadUser finds nothing, a default
// UserRecord fills the fields and the requested ID stays in User ID. The superior list is read
// again for each user. A blood type not in the list gives index -1, which means no selection. A
// sex of 1 checks male, and any other value checks female. Filling happens under m_loading, and
// the unsaved state is reset at the end.
void TfrmUserManager::showUser(const QString& userId)
{
    zo::ui::BusyCursor wait(zo::ui::BusyCursor::PendingEvents::Wait);
    bbUpdate->setText(QStringLiteral("&Update"));
    edtUserID->setReadOnly(true);
    NewUserMode = false;
    bbDelete->setEnabled(true);
    const std::optional<UserRecord> found = ReadUser(m_db, userId);
    const UserRecord u = found.value_or(UserRecord {});
    m_loading = true;
    zo::ui::FillCombo(cbSuperior, ReadSuperiors(m_db, userId));
    edtUserID->setText(found ? u.userId : userId);
    edtFullName->setText(u.fullName);
    edtICNo->setText(u.identityCardNo);
    SelectComboValue(cbUserLevel, u.userLevelId);
    dtpBirthDate->setDate(u.birthDate.isValid() ? u.birthDate : kNoDate);
    edtMarritalStatus->setText(u.maritalStatus);
    cbBloodType->setCurrentIndex(cbBloodType->findText(u.bloodType));
    edtRace->setText(u.race);
    edtReligion->setText(u.religion);
    (u.sex == 1 ? rbSexMale : rbSexFemale)->setChecked(true);
    edtAddress1->setText(u.address1);
    edtAddress2->setText(u.address2);
    edtAddress3->setText(u.address3);
    edtCity->setText(u.city);
    edtPostalZipCode->setText(u.postalZipCode);
    edtStateProvince->setText(u.stateProvince);
    SelectComboValue(cbCountry, u.countryId);
    edtEmail->setText(u.email);
    edtHomePhone->setText(u.homePhone);
    edtMobilePhone->setText(u.mobilePhone);
    edtEmpID->setText(u.employeeId);
    SelectComboValue(cbSuperior, u.superiorId);
    edtSalary->setText(u.salary);
    edtLeaveTaken->setText(u.leaveTaken);
    SelectComboValue(cbShift, u.shiftId);
    dtpJoinedDate->setDate(u.joinedDate.isValid() ? u.joinedDate : kNoDate);
    SelectComboValue(cbJobPosition, u.jobPositionId);
    edtEPFNo->setText(u.epfNo);
    edtIncomeTaxNo->setText(u.incomeTaxNo);
    edtSocsoNo->setText(u.socsoNo);
    cxDisabled->setChecked(u.accountDisabled);
    m_shownId = u.id;
    m_cardNo = u.cardNo;
    // The stored password is a one-way hash: nothing of it is shown, and it stays as it is
    // unless a new one is set.
    PendingPassword.clear();
    setDetailsEnabled(true);
    setPhoto(u.photo);
    m_loading = false;
    DetailsModified = false;
    bbUpdate->setEnabled(false);
}

// Returns whether Yes was answered. proceed turns false only when Yes was answered and the save
// then failed. For example, with a blank User ID the method returns true and proceed is false.
// DetailsModified is cleared on every path past the check, so callers that keep the details set it
// again.
bool TfrmUserManager::askToSaveChanges(bool* proceed)
{
    *proceed = true;
    if (!DetailsModified)
        return false;
    const int answer
        = SoundMessageDlg(QStringLiteral("You did not save the changes to the previous user details.\n"
                                         "Do you want to update the changes?"),
            MsgKind::Confirmation, mbYes | mbNo, 0);
    // bbUpdateClick follows NewUserMode, so in add mode answering Yes adds the user.
    if (answer == mrYes)
        *proceed = bbUpdateClick();
    DetailsModified = false;
    return answer == mrYes;
}

void TfrmUserManager::userChosen(QListWidgetItem* current, QListWidgetItem* previous)
{
    if (!current)
        return;
    // The texts are copied first: a save of a new user inside askToSaveChanges refills the list
    // and deletes both items.
    const QString chosen = current->text();
    const QString before = previous ? previous->text() : QString();
    bool proceed = true;
    // With signals blocked, the previous row is made current again, or no row when it has gone, so
    // that this handler does not run a second time.
    if (askToSaveChanges(&proceed) && !proceed) {
        // The previous details could not be saved: they stay on screen.
        DetailsModified = true;
        bbUpdate->setEnabled(true);
        const QSignalBlocker block(lbExploreList);
        const auto back = lbExploreList->findItems(before, Qt::MatchExactly);
        lbExploreList->setCurrentItem(back.isEmpty() ? nullptr : back.first());
        if (back.isEmpty())
            lbExploreList->setCurrentRow(-1);
        return;
    }
    {
        // A saved new user refills the list: choose the user again in the new list.
        const QSignalBlocker block(lbExploreList);
        // The row is looked up by text because a refill leaves the old item pointers invalid.
        const auto again = lbExploreList->findItems(chosen, Qt::MatchExactly);
        if (!again.isEmpty())
            lbExploreList->setCurrentItem(again.first());
    }
    showUser(chosen);
}

// Uses the same save prompt as choosing a row. The list loses its current row with signals
// blocked, so no user is loaded. Update becomes Add and stays disabled until an edit. User ID
// becomes editable and takes the focus, and Delete is disabled.
void TfrmUserManager::bbNewUserClick()
{
    bool proceed = true;
    if (askToSaveChanges(&proceed) && !proceed) {
        DetailsModified = true;
        bbUpdate->setEnabled(true);
        return;
    }
    {
        const QSignalBlocker block(lbExploreList);
        lbExploreList->setCurrentRow(-1);
        lbExploreList->clearSelection();
    }
    clearDetails();
    m_loading = true;
    zo::ui::FillCombo(cbSuperior, ReadSuperiors(m_db, QString()));
    m_loading = false;
    edtUserID->setReadOnly(false);
    setDetailsEnabled(true);
    NewUserMode = true;
    DetailsModified = false;
    bbUpdate->setText(QStringLiteral("&Add"));
    bbUpdate->setEnabled(false);
    edtUserID->setFocus();
    bbDelete->setEnabled(false);
}

void TfrmUserManager::bbSetPwdClick()
{
    // An empty result, for example on cancel, changes nothing. Otherwise the password lives only
    // in PendingPassword until a save and counts as an unsaved change.
    const std::optional<QString> password = AskNewPassword(this);
    if (!password)
        return;
    PendingPassword = *password;
    DetailsModified = true;
    bbUpdate->setEnabled(true);
    edtFullName->setFocus();
}

// A field on another page than the one in the focus: the focus goes to the tab bar first, so that
// the hiding page does not pass it along its focus chain into the user list, which would take it
// for a choice of its first user and show that user instead of the one being saved.
void TfrmUserManager::showRefusedField(QWidget* page, QWidget* field)
{
    if (QWidget* f = focusWidget(); f && pcUserDetails->currentWidget()->isAncestorOf(f))
        pcUserDetails->tabBar()->setFocus();
    pcUserDetails->setCurrentWidget(page);
    field->setFocus();
}

// id comes from m_shownId, which is -1 after clearDetails. A blood type is empty when no row is
// chosen. In add mode cardNo is always -1, whatever value is stored. The photo comes from m_photo,
// not from the label.
UserRecord TfrmUserManager::recordFromControls() const
{
    UserRecord u;
    u.id = m_shownId;
    u.userId = edtUserID->text();
    u.fullName = edtFullName->text();
    u.identityCardNo = edtICNo->text();
    u.userLevelId = ComboValue(cbUserLevel);
    u.birthDate = dtpBirthDate->date();
    u.maritalStatus = edtMarritalStatus->text();
    u.bloodType = cbBloodType->currentIndex() < 0 ? QString() : cbBloodType->currentText();
    u.race = edtRace->text();
    u.religion = edtReligion->text();
    u.sex = rbSexMale->isChecked() ? 1 : 0;
    u.address1 = edtAddress1->text();
    u.address2 = edtAddress2->text();
    u.address3 = edtAddress3->text();
    u.city = edtCity->text();
    u.postalZipCode = edtPostalZipCode->text();
    u.stateProvince = edtStateProvince->text();
    u.countryId = ComboValue(cbCountry);
    u.email = edtEmail->text();
    u.homePhone = edtHomePhone->text();
    u.mobilePhone = edtMobilePhone->text();
    u.employeeId = edtEmpID->text();
    u.superiorId = ComboValue(cbSuperior);
    u.salary = edtSalary->text();
    u.leaveTaken = edtLeaveTaken->text();
    u.shiftId = ComboValue(cbShift);
    u.joinedDate = dtpJoinedDate->date();
    u.jobPositionId = ComboValue(cbJobPosition);
    u.epfNo = edtEPFNo->text();
    u.incomeTaxNo = edtIncomeTaxNo->text();
    u.socsoNo = edtSocsoNo->text();
    u.cardNo = NewUserMode ? -1 : m_cardNo;
    u.accountDisabled = cxDisabled->isChecked();
    u.photo = m_photo;
    return u;
}

// Returns true only when the record was saved, which askToSaveChanges relies on. The blank ID and
// email checks run before any database call, and each shows the page of the field it refuses.
bool TfrmUserManager::bbUpdateClick()
{
    zo::ui::BusyCursor wait(zo::ui::BusyCursor::PendingEvents::Wait);
    const UserRecord u = recordFromControls();
    if (u.userId.isEmpty()) {
        SoundMessageDlg(QStringLiteral("User ID cannot be blank!"), MsgKind::Warning, mbOK, 0);
        showRefusedField(tsGeneral, edtUserID);
        return false;
    }
    if (!EmailAccepted(u.email)) {
        SoundMessageDlg(QStringLiteral("Invalid Email format!"), MsgKind::Warning, mbOK, 0);
        showRefusedField(tsContact, edtEmail);
        return false;
    }
    if (NewUserMode) {
        // In add mode the outcome comes from AddUser. Only the Failed case is logged; HashFailed
        // and IdTaken are only shown.
        switch (AddUser(m_db, u, PendingPassword)) {
        case UserSave::HashFailed:
            SoundMessageDlg(
                QStringLiteral("Error occurred while adding user details!"), MsgKind::Error, mbOK, 0);
            return false;
        case UserSave::IdTaken:
            SoundMessageDlg(QStringLiteral("User ID already exists!\nPlease use a different User ID"),
                MsgKind::Warning, mbOK, 0);
            return false;
        case UserSave::Failed:
            writeEvent(QStringLiteral("Error while adding user details."), 3);
            SoundMessageDlg(
                QStringLiteral("Error occurred while adding user details!"), MsgKind::Error, mbOK, 0);
            return false;
        case UserSave::Saved:
            break;
        }
        writeEvent(QStringLiteral("New user '%1' added.").arg(u.userId));
        SoundMessageDlg(QStringLiteral("New user '%1' added!").arg(u.userId), MsgKind::Information, mbOK, 0);
        DetailsModified = false;
        bbUpdate->setEnabled(false);
        NewUserMode = false;
        bbUpdate->setText(QStringLiteral("&Update"));
        edtUserID->setReadOnly(true);
        // The refill clears and disables the details (including PendingPassword), so after an add
        // no user is shown until one is chosen.
        fillUserList();
        return true;
    }
    // The guard outcome is checked before the save result; false tells AccountGuardMessage that
    // the change is an update.
    const AccountChange change = guarded([&](const AccountRetryHook& beforeRetry) {
        return UpdateUserGuarded(m_db, u, PendingPassword, ZO_SC(GetSessionUserID), beforeRetry);
    });
    if (change.guard != AccountGuard::Allowed) {
        SoundMessageDlg(AccountGuardMessage(change.guard, u.userId, false), MsgKind::Warning, mbOK, 0);
        return false;
    }
    switch (change.save) {
    case UserSave::HashFailed:
        SoundMessageDlg(
            QStringLiteral("Error occurred while updating user details!"), MsgKind::Error, mbOK, 0);
        return false;
    // On update, IdTaken is logged and shown in the same way as Failed.
    case UserSave::IdTaken:
    case UserSave::Failed:
        writeEvent(QStringLiteral("Error while updating user details."), 3);
        SoundMessageDlg(
            QStringLiteral("Error occurred while updating user details!"), MsgKind::Error, mbOK, 0);
        return false;
    case UserSave::Saved:
        break;
    }
    // The password is dropped only after a successful update, so a failed one keeps it for the
    // next try.
    PendingPassword.clear();
    writeEvent(QStringLiteral("User details of '%1' updated.").arg(u.userId));
    SoundMessageDlg(
        QStringLiteral("User details of '%1' updated!").arg(u.userId), MsgKind::Information, mbOK, 0);
    DetailsModified = false;
    bbUpdate->setEnabled(false);
    return true;
}

// The question uses the User ID text. Without a current list row the method returns silently after
// the answer. Success is judged by change.done(). true tells AccountGuardMessage that the change
// is a delete.
void TfrmUserManager::bbDeleteClick()
{
    const QString id = edtUserID->text();
    if (SoundDestructiveDlg(QStringLiteral("Are you sure you want to delete this user '%1'?").arg(id),
            MsgKind::Confirmation, mbYes | mbCancel)
        != mrYes)
        return;
    if (!lbExploreList->currentItem())
        return;
    const AccountChange change = guarded([&](const AccountRetryHook& beforeRetry) {
        return DeleteUserGuarded(m_db, id, ZO_SC(GetSessionUserID), beforeRetry);
    });
    if (change.guard != AccountGuard::Allowed) {
        SoundMessageDlg(AccountGuardMessage(change.guard, id, true), MsgKind::Warning, mbOK, 0);
        return;
    }
    if (!change.done()) {
        writeEvent(QStringLiteral("Error while deleting user."), 3);
        SoundMessageDlg(QStringLiteral("Error occurred while deleting user!"), MsgKind::Error, mbOK, 0);
        return;
    }
    writeEvent(QStringLiteral("User '%1' deleted.").arg(id));
    SoundMessageDlg(QStringLiteral("User '%1' has been deleted!").arg(id), MsgKind::Information, mbOK, 0);
    DetailsModified = false;
    // The refill clears the details and sets no current row, so Delete and Update are disabled as
    // well.
    fillUserList();
    bbDelete->setEnabled(false);
    bbUpdate->setEnabled(false);
}

// The title is saved before the change and set back afterwards whatever the outcome, because the
// wait hook is given the dialog and that title. The hook ignores its int argument.
AccountChange TfrmUserManager::guarded(const std::function<AccountChange(const AccountRetryHook&)>& change)
{
    const QString title = windowTitle();
    const AccountChange r
        = change([this, &title](int) { return zo::ui::WaitForOtherWorkstation(this, title); });
    setWindowTitle(title);
    return r;
}

void TfrmUserManager::loadPhoto()
{
    // A cancelled dialog gives an empty name and nothing changes.
    const QString file = QFileDialog::getOpenFileName(this, QString(), QString(),
        QStringLiteral("JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)"), nullptr,
        QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return;
    QFile f(file);
    QByteArray jpeg;
    if (f.open(QIODevice::ReadOnly))
        jpeg = f.readAll();
    QImage image;
    // A file that cannot be opened leaves jpeg empty, so it fails here like undecodable data.
    if (!image.loadFromData(jpeg)) {
        SoundMessageDlg(
            QStringLiteral("The picture '%1' could not be loaded!").arg(file), MsgKind::Error, mbOK, 0);
        return;
    }
    // Keep JPEG data whatever the file held.
    if (QImageReader::imageFormat(file) != "jpeg") {
        jpeg.clear();
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
    }
    setPhoto(jpeg);
    markModified();
}

// Reached by the Close button and by Escape. When a save fails the dialog stays open with the
// changes kept; answering No discards them and closes.
void TfrmUserManager::reject()
{
    bool proceed = true;
    if (askToSaveChanges(&proceed) && !proceed) {
        DetailsModified = true;
        bbUpdate->setEnabled(true);
        return;
    }
    QDialog::reject();
}
