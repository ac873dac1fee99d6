/*
 * Lets the user delete event-log records in one of three ways chosen by radio button: all of them,
 * the first N, or those within a day range. No choice is checked at the start, so Purge and every
 * input stay disabled until a radio button is clicked, and enableChoice then enables only the
 * input that choice uses. Purge locks the whole form, calls the matching purge function, reports
 * its result and unlocks the form. Opening the dialog and leaving it through Close are both
 * written to the log as text events.
 */
#include "security/forms/TfrmEventLogPurge.h"

#include "foundation/General.h"
#include "security/core/EventLogic.h"
#include "security/core/ScGeneral.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace zo;
using namespace zo::sc;

TfrmEventLogPurge::TfrmEventLogPurge(ZoConnection& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmEventLogPurge"));
    setWindowTitle(QStringLiteral("Purge Event Log"));
    // Generic helper that names a widget of any type and hands back the same pointer with its type
    // kept.
    auto make = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    rbAll = make(new QRadioButton(QStringLiteral("All Records"), this), "rbAll");
    rbFirstRecords = make(new QRadioButton(QStringLiteral("First records of"), this), "rbFirstRecords");
    rbDates = make(new QRadioButton(QStringLiteral("Records from"), this), "rbDates");
    // The field starts at 0, which Purge refuses, so a count has to be typed.
    edtFirstRecordNo = make(new QLineEdit(QStringLiteral("0"), this), "edtFirstRecordNo");
    // Digits only; nine of them keep the sum with the smallest id inside the id range.
    edtFirstRecordNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtFirstRecordNo));
    dtpFrom = make(new QDateEdit(QDate::currentDate(), this), "dtpFrom");
    dtpTo = make(new QDateEdit(QDate::currentDate(), this), "dtpTo");
    for (QDateEdit* d : { dtpFrom, dtpTo }) {
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
        d->setCalendarPopup(true);
    }
    bbPurge = make(new QPushButton(QStringLiteral("&Purge"), this), "bbPurge");
    bbClose = make(new QPushButton(QStringLiteral("&Close"), this), "bbClose");
    bbHelp = make(new QPushButton(QStringLiteral("&Help"), this), "bbHelp");

    auto* grid = new QGridLayout;
    grid->addWidget(rbAll, 0, 0);
    grid->addWidget(rbFirstRecords, 1, 0);
    grid->addWidget(edtFirstRecordNo, 1, 1);
    grid->addWidget(rbDates, 2, 0);
    grid->addWidget(dtpFrom, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("to"), this), 2, 2);
    grid->addWidget(dtpTo, 2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbPurge);
    buttons->addWidget(bbClose);
    buttons->addWidget(bbHelp);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    // Nothing is chosen yet, so the Purge button and all three inputs start disabled.
    bbPurge->setEnabled(false);
    edtFirstRecordNo->setEnabled(false);
    dtpFrom->setEnabled(false);
    dtpTo->setEnabled(false);

    for (QRadioButton* rb : { rbAll, rbFirstRecords, rbDates })
        connect(rb, &QRadioButton::clicked, this, [this] {
            enableChoice();
            bbPurge->setEnabled(true);
        });
    // Changing From copies the date into To, so the range defaults to a single day; To can still
    // be changed on its own afterwards.
    connect(dtpFrom, &QDateEdit::dateChanged, dtpTo, &QDateEdit::setDate);
    connect(bbPurge, &QPushButton::clicked, this, &TfrmEventLogPurge::bbPurgeClick);
    connect(bbClose, &QPushButton::clicked, this, &TfrmEventLogPurge::bbCloseClick);

    WriteEventText(m_db, QStringLiteral("Event Log Purge Dialog opened."));
}

void TfrmEventLogPurge::enableChoice()
{
    edtFirstRecordNo->setEnabled(rbFirstRecords->isChecked());
    dtpFrom->setEnabled(rbDates->isChecked());
    dtpTo->setEnabled(rbDates->isChecked());
}

// Re-enabling goes through enableChoice, so only the chosen option's input comes back; disabling
// turns every input off.
void TfrmEventLogPurge::setAllEnabled(bool on)
{
    for (QWidget* w :
        std::initializer_list<QWidget*> { rbAll, rbFirstRecords, rbDates, bbPurge, bbClose, bbHelp })
        w->setEnabled(on);
    if (on) {
        enableChoice();
    } else {
        edtFirstRecordNo->setEnabled(false);
        dtpFrom->setEnabled(false);
        dtpTo->setEnabled(false);
    }
}

void TfrmEventLogPurge::bbPurgeClick()
{
    // The form is locked first, and processEvents lets the disabled state and the wait cursor
    // paint before the purge call blocks.
    setAllEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    QWidget* focusAfter = nullptr;
    auto report = [](bool ok, const QString& done) {
        if (ok)
            SoundMessageDlg(done, MsgKind::Information, mbOK, 0);
        else
            SoundMessageDlg(QStringLiteral("Error occurred while purging records from Event Log!"),
                MsgKind::Error, mbOK, 0);
    };
    if (rbAll->isChecked()) {
        report(PurgeAllEvents(m_db), QStringLiteral("Records purged from Event Log."));
    } else if (rbFirstRecords->isChecked()) {
        // toLongLong on an empty string gives 0, so the blank test also catches an empty field;
        // the validator caps input at nine digits, for example 999999999.
        const qint64 n = edtFirstRecordNo->text().toLongLong();
        if (edtFirstRecordNo->text().isEmpty() || n == 0) {
            SoundMessageDlg(QStringLiteral("Number of first records to be purged cannot be blank or zero!"),
                MsgKind::Warning, mbOK, 0);
            focusAfter = edtFirstRecordNo;
        } else {
            report(PurgeFirstEvents(m_db, n), QStringLiteral("Records purged from Event Log."));
        }
    } else if (rbDates->isChecked()) {
        const QDate from = dtpFrom->date();
        const QDate to = dtpTo->date();
        // Equal dates are allowed; only a To date earlier than From is refused.
        if (to < from) {
            SoundMessageDlg(
                QStringLiteral("Date From must be earlier than Date To!"), MsgKind::Warning, mbOK, 0);
            focusAfter = dtpFrom;
        } else {
            report(PurgeEventsBetween(m_db, from, to),
                QStringLiteral("Records from %1 to %2 purged from Event Log.")
                    .arg(PurgeDateText(from), PurgeDateText(to)));
        }
    }
    // Focus moves only after the form is re-enabled, because a disabled widget cannot take focus.
    setAllEnabled(true);
    QApplication::restoreOverrideCursor();
    if (focusAfter)
        focusAfter->setFocus();
}

// Only Close logs the closing event; leaving through Esc or the window button goes through reject
// and writes nothing.
void TfrmEventLogPurge::bbCloseClick()
{
    WriteEventText(m_db, QStringLiteral("Event Log Purge Dialog closed."));
    accept();
}
