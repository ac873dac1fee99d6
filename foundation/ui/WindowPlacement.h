#pragma once
// Where the program puts the windows it places itself (a dialog centred on the window it belongs
// to or on the screen, a module window at its place on the desktop, a window opened beside
// another): always wholly on the free area of the screen of the window it belongs to (the screen
// less the desktop's panels), its title bar and borders included.

#include <QPoint>
#include <QRect>

class QWidget;

namespace zo::ui {

// The top-left corner for a window whose frame wants to lie at wanted, moved the least so that
// the frame lies wholly within free; a frame wider (higher) than free starts at free's left (top)
// edge, so that its title bar and its first controls show.
QPoint KeptWithin(const QRect& wanted, const QRect& free);

// Puts the window's frame at topLeft (desktop coordinates), kept on the free area of its owner's
// screen (without an owner, the screen at topLeft). Call once the window's size is set.
void PlaceWindow(QWidget* w, const QPoint& topLeft, const QWidget* owner = nullptr);

// Centres the window on its owner's window, kept on the free area of the owner's screen; without
// an owner, in the middle of the free area of the screen. Call once the window's size is set.
void CentreWindow(QWidget* w, const QWidget* owner = nullptr);

// Centres a dialog on the desktop (not over its parent): CentreWindow without an owner.
void CentreOnScreen(QWidget* w);

} // namespace zo::ui
