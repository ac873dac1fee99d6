#pragma once
// "Closing Previous Months": a small window that stays on top while the month before today's is
// closed for one customer or for all, naming each customer ("12 of 2,000: name") and each month
// as it is closed, and goes away when the closing is done.

#include <QWidget>

class QLabel;
class QMovie;
class ZoConnection;

class TfrmCloseAccount : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCloseAccount(ZoConnection& db, QWidget* parent = nullptr);

    QWidget* Animate1 = nullptr;
    QLabel* lblCustomer = nullptr;
    QLabel* lblMonth = nullptr;

    // Shows the window, closes the months of the customer (an id above 0), of every customer (0)
    // or of nobody (-1), reports the customers that could not be closed, and closes the window.
    void run(int customerId);

private:
    ZoConnection& m_db;
    QMovie* m_movie = nullptr;
};
