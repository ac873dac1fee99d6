#pragma once
// The Account Statement window: one customer's month in the monthly view (balance brought
// forward, invoices, receipts and a running balance), the sales behind an invoice, the post-dated
// cheques received in the month, the printed statement with ageing, and the revert of the
// customer's newest month closing.

#include "finance/core/StatementLogic.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class ZoConnection;

class TfrmStatement : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStatement(ZoConnection& db, QWidget* parent = nullptr);

    QComboBox* cbxCustomer = nullptr;
    QComboBox* cbxYear = nullptr;
    QComboBox* cbxMonth = nullptr;
    QPushButton* btnShow = nullptr;
    QPushButton* btnStatement = nullptr;
    QPushButton* btnRevert = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnPostDatedCheques = nullptr;
    QTreeWidget* lvwHistory = nullptr;
    QLabel* lblTotal = nullptr;
    QTreeWidget* lvwDetails = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void cbxCustomerChange();
    void btnShowClick();
    void lvwHistorySelectItem();
    void btnPostDatedChequesClick();
    void btnStatementClick();
    void btnRevertClick();
    zo::fin::LedgerMonth chosenMonth() const;

    ZoConnection& m_db;
    zo::fin::DocumentPrefixes m_prefixes;
    std::optional<zo::fin::Statement> m_statement; // the statement shown
    bool m_shownOnce = false;
};
