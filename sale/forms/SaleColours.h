#pragma once
// The colours the sale windows share.

#include "foundation/ui/FormCommon.h"

#include <QColor>

namespace zo::sale {

// The sale grid, the total, and a balance the cash received covers, are zo::ui::kSkyBlue.
using zo::ui::kSkyBlue;
// A balance still owed.
inline const QColor kOwedRed(Qt::red);
// The result list's alternate rows and its text.
inline const QColor kResultRowTint(0xDE, 0xD7, 0x9E);
inline const QColor kResultText(0, 0, 128);
// The pick list's item grid.
inline const QColor kMoneyGreen(192, 220, 192);
// The hover card's background (colour value 14024703: red 255, green 255, blue 213).
inline const QColor kCardCream(0xFF, 0xFF, 0xD5);

} // namespace zo::sale
