#include "security/forms/TfrmEventLog.h"

#include "dataaccess/Connection.h"
#include "security/core/ScGeneral.h"
#include "security/forms/TfrmEventLogPurge.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zo::sc;

namespace {

const char* const kColumns[] = { "ID", "DATE_TIME_CREATED", "EVENT", "MODULE", "EVENT_TYPE", "USER_ID", "COMPUTER" };

}  // namespace

TfrmEventLog::TfrmEventLog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEventLog"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint);
    dbgEventLog = new QTableWidget(this);
    dbgEventLog->setObjectName(QStringLiteral("dbgEventLog"));
    dbgEventLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgEventLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgEventLog->verticalHeader()->hide();
    dbgEventLog->setColumnCount(7);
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

    WriteEvent(3211);
    setWindowTitle(LangText(3021));
    QStringList titles;
    for (int i = 0; i < 7; ++i)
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
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto ds = Db()->query(QStringLiteral("SELECT * FROM EVENTLOG ORDER BY DATE_TIME_CREATED, ID"));
    dbgEventLog->setRowCount(ds->recordCount());
    int row = 0;
    for (ds->first(); !ds->eof(); ds->next(), ++row) {
        for (int col = 0; col < 7; ++col) {
            const ZoField f = ds->field(QLatin1String(kColumns[col]));
            const QString text = col == 1 && !f.isNull()
                ? f.asDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss"))
                : f.asString();
            dbgEventLog->setItem(row, col, new QTableWidgetItem(text));
        }
    }
    dbgEventLog->resizeColumnsToContents();
    lblRecNo->setText(QString::number(ds->recordCount()));
    QApplication::restoreOverrideCursor();
}

void TfrmEventLog::bbPurgeClick()
{
    {
        TfrmEventLogPurge dlg(this);
        dlg.exec();
    }
    refresh();
}
