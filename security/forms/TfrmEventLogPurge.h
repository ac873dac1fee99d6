#pragma once
// Purge Event Log: all records, the first records, or the records of a range of days.

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ZoConnection;

class TfrmEventLogPurge : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEventLogPurge(ZoConnection& db, QWidget* parent = nullptr);

private:
    void enableChoice();
    void setAllEnabled(bool on);
    void bbPurgeClick();
    void bbCloseClick();

    ZoConnection& m_db;
    QRadioButton* rbAll;
    QRadioButton* rbFirstRecords;
    QRadioButton* rbDates;
    QLineEdit* edtFirstRecordNo;
    QDateEdit* dtpFrom;
    QDateEdit* dtpTo;
    QPushButton* bbPurge;
    QPushButton* bbClose;
    QPushButton* bbHelp;
};
