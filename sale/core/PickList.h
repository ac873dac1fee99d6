#pragma once
// Pick lists: a sale parked under a number so that its goods can be collected and verified
// before it is completed. Parking writes the list and its items in one transaction; recalling
// removes the verified items (and the list once nothing is left) in one transaction.

#include "foundation/Money.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class ZoConnection;

namespace zo::sale {

class SaleState;

// One line of a parked sale as it is written to PICKLIST_ITEMS.
struct ParkedLine {
    int productId = 0;
    QString stockId;
    int qty = 0;
    zo::Money adjustment;
};

// Parks the lines under a new pick list for the customer (-1 none shown, 0 the blank item).
// Returns the new pick list's id, or -1 when nothing was written (error in *error): the list and
// its items are written together or not at all.
int ParkSale(ZoConnection& c, int customerId, const QVector<ParkedLine>& lines, QString* error = nullptr);
// The lines of the sale being built, as they are parked.
QVector<ParkedLine> ParkedLines(const SaleState& sale);
// The customer id a pick list or request list stores: -1 when no customer is shown, else the
// shown item's id (0 for the blank item).
int ShownCustomerId(const SaleState& sale);
QString ParkedMessage(int pickListId);

struct PickListEntry {
    int id = 0;
    QDateTime created;
    // The list box text: the id, three blanks, the date and time.
    QString caption() const;
};
// Every pick list, oldest first.
QVector<PickListEntry> ReadPickLists(ZoConnection& c);

// One item of a pick list as the Pick List window shows and verifies it.
struct PickItem {
    int itemId = 0; // PICKLIST_ITEMS.ID
    int productId = 0;
    QString stockId; // the product's stock id now
    QString description;
    int qty = 0;
    zo::Money discount; // the parked per-unit adjustment
    zo::Money unitPrice; // the product's unit price now + discount
    int qtyVerified = 0;

    zo::Money amount() const { return unitPrice * qty; }
    bool verified() const { return qtyVerified >= qty; }
};
// The items of the pick list, each with its current stock id and price.
QVector<PickItem> ReadPickItems(ZoConnection& c, int pickListId);

// One unit of every item whose stock id equals text exactly is verified (never beyond its
// quantity). True when an item is now fully verified.
bool VerifyPickItem(QVector<PickItem>& items, const QString& text);

// Removes the verified items from the pick list, and the pick list itself when every item was
// verified, in one transaction. False with nothing removed on a fault (error in *error).
bool RemoveVerifiedItems(
    ZoConnection& c, int pickListId, const QVector<PickItem>& items, QString* error = nullptr);
// Deletes the pick list and its items in one transaction.
bool DeletePickList(ZoConnection& c, int pickListId, QString* error = nullptr);

// Adds a recalled line to the sale: the product's description and prices read through c, the
// quantity and per-unit adjustment as parked. No stock check: closing the sale checks it.
// False when the sale is full or the product is gone.
bool RecallLine(SaleState& sale, ZoConnection& c, int productId, int qty, zo::Money adjustment);

} // namespace zo::sale
