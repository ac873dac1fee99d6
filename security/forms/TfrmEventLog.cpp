/*
 * Shows the event log as a read-only table of whole rows, with kEventLogColumns columns and a
 * record count. The constructor logs its own opening and then loads the rows through refresh().
 * Purge opens the purge dialog through RunEventLogPurge and reloads afterwards, so the table
 * reflects whatever that dialog removed.
 */
#include "security/forms/TfrmEventLog.h"

#include "security/SecurityModule.h"
#include "security/core/EventLogic.h"
#include "security/core/ScGeneral.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zo::sc;

TfrmEventLog::TfrmEventLog(ZoConnection& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmEventLog"));
    setWindowFlags(
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint);
    dbgEventLog = new QTableWidget(this);
    dbgEventLog->setObjectName(QStringLiteral("dbgEventLog"));
    dbgEventLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgEventLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgEventLog->verticalHeader()->hide();
    dbgEventLog->setColumnCount(kEventLogColumns);
    lblTotalRec = new QLabel(this);
    lblTotalRec->setObjectName(QStringLiteral("lblTotalRec"));
    lblRecNo = new QLabel(this);
    lblRecNo->setObjectName(QStringLiteral("lblRecNo"));
    bbPurge = new QPushButton(this);
    bbPurge->setObjectName(QStringLiteral("bbPurge"));
    bbClose = new QPushButton(this);
    bbClose->setObjectName(QStringLiteral("bbClose"));
    bbHelp = new QPushButton(this);
    bbHelp->setObjectName(QStringLiteral("bbHelp"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblTotalRec);
    bottom->addWidget(lblRecNo);
    bottom->addStretch();
    bottom->addWidget(bbPurge);
    bottom->addWidget(bbClose);
    bottom->addWidget(bbHelp);
    auto* top = new QVBoxLayout(this);
    top->addWidget(dbgEventLog);
    top->addLayout(bottom);
    resize(800, 450);

    WriteEvent(m_db, 3211);
    setWindowTitle(LangText(3021));
    QStringList titles;
    // Column i takes text id 3022 + i, so column 0 uses 3022 and the last column uses 3022 +
    // kEventLogColumns - 1.
    for (int i = 0; i < kEventLogColumns; ++i)
        titles << LangText(3022 + i);
    dbgEventLog->setHorizontalHeaderLabels(titles);
    bbPurge->setText(LangText(3029));
    bbClose->setText(LangText(3030));
    bbHelp->setText(LangText(3031));
    bbClose->setToolTip(LangText(3032));
    lblTotalRec->setText(LangText(3033));

    connect(bbPurge, &QPushButton::clicked, this, &TfrmEventLog::bbPurgeClick);
    connect(bbClose, &QPushButton::clicked, this, &QDialog::accept);
    refresh();
}

void TfrmEventLog::refresh()
{
    // The wait cursor covers the read and the fill; it is pushed and popped once per call.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QList<QStringList> rows = ReadEventLogTexts(m_db);
    // setRowCount drops surplus rows left from a larger earlier load, and setItem replaces old
    // items, so a refresh after a purge shows no stale rows.
    dbgEventLog->setRowCount(rows.size());
    // A row shorter than kEventLogColumns fills its missing cells with empty text, because
    // QStringList::value returns an empty string past the end.
    for (int row = 0; row < rows.size(); ++row)
        for (int col = 0; col < kEventLogColumns; ++col)
            dbgEventLog->setItem(row, col, new QTableWidgetItem(rows[row].value(col)));
    dbgEventLog->resizeColumnsToContents();
    lblRecNo->setText(QString::number(rows.size()));
    QApplication::restoreOverrideCursor();
}

void TfrmEventLog::bbPurgeClick()
{
    // The refresh runs after the purge call returns, whether or not anything was purged.
    RunEventLogPurge(m_db, this);
    refresh();
}
