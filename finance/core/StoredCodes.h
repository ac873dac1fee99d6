#pragma once
// The account codes and batch numbers an accounting package's window keeps between exports: each
// in a SETTINGS item of its own, which fills one field of the package's codes when the window
// opens. Both packages keep them the same way; each lists its own items.

#include "foundation/SharedSettings.h"

#include <QPair>
#include <QString>
#include <cstddef>

class ZoConnection;

namespace zo::fin {

template <typename Codes> struct StoredCode {
    const char* item;
    QString Codes::*code;
};

// The codes as stored; the cash-in-hand code is the credit note's cash sale code, as the windows
// show it.
template <typename Codes, std::size_t N>
Codes ReadStoredCodes(ZoConnection& c, const StoredCode<Codes> (&settings)[N])
{
    Codes k;
    for (const StoredCode<Codes>& s : settings)
        k.*s.code = GetSetting(c, QString::fromLatin1(s.item));
    k.cashInHandCode = k.cnCashSaleCode;
    return k;
}

// The item to store: the setting's own code, or the given one where two edits share an item.
template <typename Codes> QPair<QString, QString> StoredItem(const StoredCode<Codes>& s, const Codes& k)
{
    return { QString::fromLatin1(s.item), k.*s.code };
}
template <typename Codes> QPair<QString, QString> StoredItem(const StoredCode<Codes>& s, const QString& value)
{
    return { QString::fromLatin1(s.item), value };
}

} // namespace zo::fin
