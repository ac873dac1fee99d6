/*
 * Builds the "Closing Previous Months" window and runs the closing through CloseAccounts, whose
 * two callbacks write the month and the customer into the labels and let the window repaint after
 * each one. The window closes itself when the closing returns, and any failures are then shown
 * together in one message.
 */
#include "finance/forms/TfrmCloseAccount.h"

#include "finance/core/MonthClosing.h"
#include "foundation/General.h"
#include "foundation/ui/FormCommon.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMovie>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmCloseAccount::TfrmCloseAccount(ZoConnection& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmCloseAccount"));
    // Closing at the end of run also deletes the window, so nothing may use it after run returns.
    setAttribute(Qt::WA_DeleteOnClose);
    // No border icons; above the other windows while the closing runs.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Closing Previous Months"));

    // The animation: "Copy to SourceSafe.gif" of the application folder when there is one,
    // otherwise a busy bar.
    const QString gif = zo::AppFolder + QStringLiteral("/Copy to SourceSafe.gif");
    if (QFileInfo::exists(gif)) {
        auto* label = new QLabel(this);
        m_movie = new QMovie(gif, QByteArray(), this);
        label->setMovie(m_movie);
        Animate1 = label;
    } else {
        auto* busy = new QProgressBar(this);
        // A range of 0 to 0 turns the bar into a busy indicator with no value.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setMinimumWidth(260);
        Animate1 = busy;
    }
    Animate1->setObjectName(QStringLiteral("Animate1"));

    lblMonth = new QLabel(QStringLiteral("-"), this);
    lblMonth->setObjectName(QStringLiteral("lblMonth"));
    zo::ui::MakeBold(lblMonth);

    lblCustomer = new QLabel(QStringLiteral("-"), this);
    lblCustomer->setObjectName(QStringLiteral("lblCustomer"));

    auto* lines = new QGridLayout;
    lines->addWidget(new QLabel(QStringLiteral("Customer"), this), 0, 0);
    lines->addWidget(lblCustomer, 0, 1);
    lines->addWidget(new QLabel(QStringLiteral("Closing Month"), this), 1, 0);
    lines->addWidget(lblMonth, 1, 1);
    lines->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Animate1, 0, Qt::AlignHCenter);
    layout->addLayout(lines);
    resize(360, 130);
}

void TfrmCloseAccount::run(int customerId)
{
    show();
    if (m_movie)
        m_movie->start();
    // Paints the window before the closing blocks. User input stays excluded here and in both
    // callbacks, so no click can act while the closing runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QStringList failures = zo::fin::CloseAccounts(
        m_db, customerId, QDate::currentDate(),
        [this](const zo::fin::LedgerMonth& m) {
            lblMonth->setText(m.caption());
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        [this](int place, int customers, const QString& name) {
            // The English locale groups thousands, so 2000 customers reads as "2,000".
            lblCustomer->setText(QStringLiteral("%1 of %2: %3")
                                     .arg(QLocale(QLocale::English).toString(place),
                                         QLocale(QLocale::English).toString(customers), name));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }).failures;
    // Closed before the failure message, so the window, which stays on top, does not cover it.
    close();
    if (!failures.isEmpty())
        zo::SoundMessageDlg(failures.join(QStringLiteral("\n\n")), zo::MsgKind::Error, zo::mbOK);
}
