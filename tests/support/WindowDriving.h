#pragma once
// Driving windows from a suite: acting on a window once it shows (a modal dialog holds the suite
// in its event loop), pressing a named button and scanning a stock id into the POS screen.

#include <QString>
#include <QWidget>

#include <functional>

namespace zo::test {

// Runs fn once a visible top-level window whose object name or class name is name shows
// (looked for every 10 ms). When none shows within 10 s, fn gets nullptr after a warning, so
// the suite fails where it expected the window.
void WhenShown(const QString& name, std::function<void(QWidget*)> fn);

// Clicks the button named name under w; a warning names a button that is not there.
void Click(QWidget* w, const QString& name);

// Types text into the POS screen's edit (the stock id by default) and presses Enter, as a
// scanner does.
void Scan(QWidget* pos, const QString& text, const QString& edit = QStringLiteral("edtStockID"));
// Scans the stock id of one unit of the product, times times.
void Scan(QWidget* pos, int productId, int times = 1);

} // namespace zo::test
