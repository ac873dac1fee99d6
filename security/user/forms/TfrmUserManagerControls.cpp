// The controls of the user manager and how they are laid out and wired.

#include "security/user/forms/TfrmUserManager.h"

#include "foundation/ui/FormCommon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

void TfrmUserManager::buildControls()
{
    // Named gives each control an object name; the rest of the form refers to the controls through
    // these members.
    lbExploreList = zo::ui::Named(new QListWidget(this), "lbExploreList");
    lblTotalUser = zo::ui::Named(new QLabel(this), "lblTotalUser");
    edtUserID = zo::ui::Named(new QLineEdit(this), "edtUserID");
    // User ID stays read-only until New makes it editable; showUser makes it read-only again.
    edtUserID->setReadOnly(true);
    bbSetPwd = zo::ui::Named(new QPushButton(QStringLiteral("&Set Password"), this), "bbSetPwd");
    bbSetPwd->setEnabled(false);
    cxDisabled = zo::ui::Named(new QCheckBox(QStringLiteral("Account Disa&bled"), this), "cxDisabled");
    // Starts checked; showUser sets it from the stored account flag.
    cxDisabled->setChecked(true);
    pcUserDetails = zo::ui::Named(new QTabWidget(this), "pcUserDetails");
    // The pages have no parent until addTab places them in the tab widget, which then owns them.
    tsGeneral = zo::ui::Named(new QWidget, "tsGeneral");
    tsContact = zo::ui::Named(new QWidget, "tsContact");
    tsEmployment = zo::ui::Named(new QWidget, "tsEmployment");
    pcUserDetails->addTab(tsGeneral, QStringLiteral("&General"));
    pcUserDetails->addTab(tsContact, QStringLiteral("C&ontact"));
    pcUserDetails->addTab(tsEmployment, QStringLiteral("&Employment"));

    // The helpers create a control on a page with a name. Dates use a calendar popup and have
    // kNoDate as their lowest value, which is how an empty date is shown.
    auto edit = [](QWidget* page, const char* name) { return zo::ui::Named(new QLineEdit(page), name); };
    auto combo = [](QWidget* page, const char* name) { return zo::ui::Named(new QComboBox(page), name); };
    auto date = [](QWidget* page, const char* name) {
        auto* d = zo::ui::Named(new QDateEdit(page), name);
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
        d->setCalendarPopup(true);
        d->setMinimumDate(TfrmUserManager::kNoDate);
        return d;
    };

    // General
    edtFullName = edit(tsGeneral, "edtFullName");
    edtICNo = edit(tsGeneral, "edtICNo");
    cbUserLevel = combo(tsGeneral, "cbUserLevel");
    dtpBirthDate = date(tsGeneral, "dtpBirthDate");
    edtMarritalStatus = edit(tsGeneral, "edtMarritalStatus");
    cbBloodType = combo(tsGeneral, "cbBloodType");
    // showUser matches the stored text against these entries, and recordFromControls saves the
    // text shown.
    cbBloodType->addItems({ "A+", "A-", "B+", "B-", "AB+", "AB-", "O+", "O-" });
    edtRace = edit(tsGeneral, "edtRace");
    edtReligion = edit(tsGeneral, "edtReligion");
    rbSexMale = zo::ui::Named(new QRadioButton(QStringLiteral("M&ale"), tsGeneral), "rbSexMale");
    rbSexFemale = zo::ui::Named(new QRadioButton(QStringLiteral("&Female"), tsGeneral), "rbSexFemale");
    rbSexMale->setChecked(true);
    iPhoto = zo::ui::Named(new QLabel(tsGeneral), "iPhoto");
    // setPhoto scales pictures to this fixed size.
    iPhoto->setFixedSize(120, 140);
    iPhoto->setFrameShape(QFrame::Box);
    iPhoto->setAlignment(Qt::AlignCenter);
    bbLoadPhoto = zo::ui::Named(new QPushButton(QStringLiteral("&Load"), tsGeneral), "bbLoadPhoto");
    bbClearPhoto = zo::ui::Named(new QPushButton(QStringLiteral("Clea&r"), tsGeneral), "bbClearPhoto");
    {
        // The form has no parent until it is added to the page layout, which then owns it.
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Full Name:"), edtFullName);
        form->addRow(QStringLiteral("IC No.:"), edtICNo);
        form->addRow(QStringLiteral("User Level:"), cbUserLevel);
        form->addRow(QStringLiteral("Birth Date:"), dtpBirthDate);
        form->addRow(QStringLiteral("Marital Status:"), edtMarritalStatus);
        form->addRow(QStringLiteral("Blood Type:"), cbBloodType);
        form->addRow(QStringLiteral("Race:"), edtRace);
        form->addRow(QStringLiteral("Religion:"), edtReligion);
        auto* sex = new QHBoxLayout;
        sex->addWidget(rbSexMale);
        sex->addWidget(rbSexFemale);
        form->addRow(QStringLiteral("Sex:"), sex);
        auto* photo = new QVBoxLayout;
        photo->addWidget(iPhoto);
        auto* photoButtons = new QHBoxLayout;
        photoButtons->addWidget(bbLoadPhoto);
        photoButtons->addWidget(bbClearPhoto);
        photo->addLayout(photoButtons);
        photo->addStretch();
        auto* page = new QHBoxLayout(tsGeneral);
        page->addLayout(form, 1);
        page->addLayout(photo);
    }
    // Contact
    edtAddress1 = edit(tsContact, "edtAddress1");
    edtAddress2 = edit(tsContact, "edtAddress2");
    edtAddress3 = edit(tsContact, "edtAddress3");
    edtCity = edit(tsContact, "edtCity");
    edtPostalZipCode = edit(tsContact, "edtPostalZipCode");
    edtStateProvince = edit(tsContact, "edtStateProvince");
    cbCountry = combo(tsContact, "cbCountry");
    edtEmail = edit(tsContact, "edtEmail");
    edtHomePhone = edit(tsContact, "edtHomePhone");
    edtMobilePhone = edit(tsContact, "edtMobilePhone");
    {
        auto* form = new QFormLayout(tsContact);
        form->addRow(QStringLiteral("Address:"), edtAddress1);
        // Rows with empty labels continue the address under the first line.
        form->addRow(QString(), edtAddress2);
        form->addRow(QString(), edtAddress3);
        form->addRow(QStringLiteral("City:"), edtCity);
        form->addRow(QStringLiteral("Postal/Zip Code:"), edtPostalZipCode);
        form->addRow(QStringLiteral("State/Province:"), edtStateProvince);
        form->addRow(QStringLiteral("Country:"), cbCountry);
        form->addRow(QStringLiteral("Email:"), edtEmail);
        form->addRow(QStringLiteral("Home Phone:"), edtHomePhone);
        form->addRow(QStringLiteral("Mobile Phone:"), edtMobilePhone);
    }
    // Employment
    edtEmpID = edit(tsEmployment, "edtEmpID");
    cbSuperior = combo(tsEmployment, "cbSuperior");
    edtSalary = edit(tsEmployment, "edtSalary");
    edtLeaveTaken = edit(tsEmployment, "edtLeaveTaken");
    cbShift = combo(tsEmployment, "cbShift");
    dtpJoinedDate = date(tsEmployment, "dtpJoinedDate");
    cbJobPosition = combo(tsEmployment, "cbJobPosition");
    edtEPFNo = edit(tsEmployment, "edtEPFNo");
    edtIncomeTaxNo = edit(tsEmployment, "edtIncomeTaxNo");
    edtSocsoNo = edit(tsEmployment, "edtSocsoNo");
    // For example, 1234567890123.45 is accepted, while a fourteenth whole digit or a third decimal
    // digit is refused; an empty text also matches.
    for (QLineEdit* e : { edtSalary, edtLeaveTaken }) {
        // Digits and one decimal point: the amount fits NUMERIC(15,2).
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,13}(\\.[0-9]{0,2})?")), e));
    }
    {
        auto* form = new QFormLayout(tsEmployment);
        form->addRow(QStringLiteral("Employee ID:"), edtEmpID);
        form->addRow(QStringLiteral("Superior:"), cbSuperior);
        form->addRow(QStringLiteral("Salary:"), edtSalary);
        form->addRow(QStringLiteral("Leave Taken:"), edtLeaveTaken);
        form->addRow(QStringLiteral("Shift:"), cbShift);
        form->addRow(QStringLiteral("Joined Date:"), dtpJoinedDate);
        form->addRow(QStringLiteral("Job Position:"), cbJobPosition);
        form->addRow(QStringLiteral("EPF No.:"), edtEPFNo);
        form->addRow(QStringLiteral("Income Tax No.:"), edtIncomeTaxNo);
        form->addRow(QStringLiteral("SOCSO No.:"), edtSocsoNo);
    }

    bbNewUser = zo::ui::Named(new QPushButton(QStringLiteral("&New"), this), "bbNewUser");
    bbDelete = zo::ui::Named(new QPushButton(QStringLiteral("&Delete"), this), "bbDelete");
    // Delete and Update stay disabled until a user is shown or edited.
    bbDelete->setEnabled(false);
    bbUpdate = zo::ui::Named(new QPushButton(QStringLiteral("&Update"), this), "bbUpdate");
    bbUpdate->setEnabled(false);
    bbClose = zo::ui::Named(new QPushButton(QStringLiteral("&Close"), this), "bbClose");

    auto* left = new QVBoxLayout;
    auto* total = new QHBoxLayout;
    total->addWidget(new QLabel(QStringLiteral("Total User:"), this));
    total->addWidget(lblTotalUser);
    total->addStretch();
    left->addLayout(total);
    left->addWidget(lbExploreList);
    auto* head = new QHBoxLayout;
    auto* userIdLabel = new QLabel(QStringLiteral("User &ID:"), this);
    // The buddy lets the label's shortcut move the focus to User ID.
    userIdLabel->setBuddy(edtUserID);
    head->addWidget(userIdLabel);
    head->addWidget(edtUserID);
    head->addWidget(bbSetPwd);
    head->addWidget(cxDisabled);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbNewUser);
    buttons->addWidget(bbDelete);
    buttons->addWidget(bbUpdate);
    buttons->addWidget(bbClose);
    auto* right = new QVBoxLayout;
    right->addLayout(head);
    right->addWidget(pcUserDetails);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    // The list takes one part of the width and the details take three.
    top->addLayout(left, 1);
    top->addLayout(right, 3);

    // Every line edit, User ID included, is limited to 255 characters. Each edit except User ID
    // then tracks edits made by the user.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (e->maxLength() > 255)
            e->setMaxLength(255);
        if (e == edtUserID)
            continue;
        // textEdited fires only for typing. DetailsModified takes the edited field's own modified
        // flag, which setText and clear reset.
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            if (m_loading)
                return;
            DetailsModified = e->isModified();
            bbUpdate->setEnabled(DetailsModified);
        });
    }
    // textChanged also fires on changes made by code, so Set Password follows every change of User
    // ID. Only typing in add mode counts as an unsaved change.
    connect(edtUserID, &QLineEdit::textChanged, this, [this](const QString& t) {
        bbSetPwd->setEnabled(!t.isEmpty() && pcUserDetails->isEnabled());
        if (!m_loading && NewUserMode) {
            DetailsModified = true;
            bbUpdate->setEnabled(true);
        }
    });
    // activated fires only when the user chooses an entry, so filling by code does not mark the
    // combos.
    for (QComboBox* cb : findChildren<QComboBox*>())
        connect(cb, &QComboBox::activated, this, &TfrmUserManager::markModified);
    // dateChanged also fires on dates set by code; markModified's m_loading check filters those
    // out.
    for (QDateEdit* d : { dtpBirthDate, dtpJoinedDate })
        connect(d, &QDateEdit::dateChanged, this, &TfrmUserManager::markModified);
    connect(cxDisabled, &QCheckBox::toggled, this, &TfrmUserManager::markModified);
    // Only the male button is connected: the two buttons are exclusive, so any change between them
    // toggles it.
    connect(rbSexMale, &QRadioButton::toggled, this, &TfrmUserManager::markModified);
    connect(bbLoadPhoto, &QPushButton::clicked, this, &TfrmUserManager::loadPhoto);
    connect(bbClearPhoto, &QPushButton::clicked, this, [this] {
        setPhoto({});
        markModified();
    });
    // A change of the current row loads that user through userChosen.
    connect(lbExploreList, &QListWidget::currentItemChanged, this, &TfrmUserManager::userChosen);
    connect(bbNewUser, &QPushButton::clicked, this, &TfrmUserManager::bbNewUserClick);
    connect(bbSetPwd, &QPushButton::clicked, this, &TfrmUserManager::bbSetPwdClick);
    // The clicked signal drops bbUpdateClick's result; only askToSaveChanges uses it.
    connect(bbUpdate, &QPushButton::clicked, this, &TfrmUserManager::bbUpdateClick);
    connect(bbDelete, &QPushButton::clicked, this, &TfrmUserManager::bbDeleteClick);
    // Close goes through reject and its save prompt.
    connect(bbClose, &QPushButton::clicked, this, &TfrmUserManager::reject);
}
