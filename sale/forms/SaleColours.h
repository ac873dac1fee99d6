#pragma once
// The colours the sale windows share.

#include <QColor>

namespace zo::sale {

// The sale grid, the total, and a balance the cash received covers.
inline const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
// A balance still owed.
inline const QColor kOwedRed(Qt::red);
// The result list's alternate rows and its text.
inline const QColor kResultRowTint(0xDE, 0xD7, 0x9E);
inline const QColor kResultText(0, 0, 128);

}  // namespace zo::sale
