#pragma once
// The Event Log window: every EVENTLOG row, oldest first, and the purge dialog.

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class ZoConnection;

class TfrmEventLog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEventLog(ZoConnection& db, QWidget* parent = nullptr);
    void refresh();

private:
    void bbPurgeClick();

    ZoConnection& m_db;
    QTableWidget* dbgEventLog;
    QLabel* lblTotalRec;
    QLabel* lblRecNo;
    QPushButton* bbPurge;
    QPushButton* bbClose;
    QPushButton* bbHelp;
};
