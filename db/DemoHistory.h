#pragma once
// The demo shop's history: about three months of trading up to today, so that every report,
// statement and history opens with figures. Each event goes through the system's own saves
// (stock arrivals through the stock units, cash and account sales through WriteSale, payments by
// cash and cheque through RecordPayment, returns with their credit notes through RecordReturn
// (one in an earlier month, one today), returns to suppliers through RecordDebitNote, every past
// month invoiced through GenerateInvoice and closed through CloseMonth early in the next month,
// and today a sale that takes one product below its reorder level, a request list saved through
// RequestList and a pick list parked through ParkSale), in the order it happened; each save
// stamps its rows with the moment it runs, and the history then moves the rows it just wrote to
// the event's own moment (the month's end done today, the request and pick lists keep theirs).
// The same seed gives the same shop every time.

#include <QDate>
#include <QString>

class ZoConnection;

namespace zo {

struct DemoHistoryResult {
    bool ok = false;
    int sales = 0;
    int payments = 0;
    int creditNotes = 0;
    int debitNotes = 0;
    int invoices = 0;
    int closedMonths = 0;
    QString error; // what failed
};

// Writes the history of the 90 days before today, and a few sales of today, into the demo shop
// on c (its catalogue and customers loaded; its stock arrives in the history). Stops at the first
// save that fails.
DemoHistoryResult AddDemoHistory(ZoConnection& c, const QDate& today, const QString& userId);

} // namespace zo
