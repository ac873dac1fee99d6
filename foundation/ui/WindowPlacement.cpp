#include "foundation/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zo::ui {

namespace {

// The title bar and borders the window system draws around a window's client area.
QMargins framesOf(const QWidget* w)
{
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    return { client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
        frame.bottom() - client.bottom() };
}

// The frame the window will have: its own once shown, else its owner's (the window system draws
// them alike); none for a window without one.
QMargins expectedFrame(const QWidget* w, const QWidget* owner)
{
    if (w->windowFlags() & (Qt::FramelessWindowHint | Qt::ToolTip | Qt::SplashScreen))
        return {};
    if (w->isVisible())
        return framesOf(w);
    if (owner && owner->window()->isVisible())
        return framesOf(owner->window());
    return {};
}

// A range of length size wanted at start, kept within [low, low + room): moved the least, and
// starting at low when it is longer than room.
int keptWithin(int start, int size, int low, int room)
{
    return std::max(low, std::min(start, low + room - size));
}

// The free area of the screen the window belongs to: its owner's; without an owner, the screen
// at the point given, else the window's own.
QRect freeArea(const QWidget* w, const QWidget* owner, const QPoint* at)
{
    QScreen* screen = owner ? owner->window()->screen() : nullptr;
    if (!screen && at)
        screen = QGuiApplication::screenAt(*at);
    if (!screen)
        screen = w->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void placeWithin(QWidget* w, const QPoint& topLeft, const QWidget* owner, const QRect& free)
{
    const QSize frame = w->size().grownBy(expectedFrame(w, owner));
    w->move(free.isValid() ? KeptWithin(QRect(topLeft, frame), free) : topLeft);
}

} // namespace

QPoint KeptWithin(const QRect& wanted, const QRect& free)
{
    return { keptWithin(wanted.left(), wanted.width(), free.left(), free.width()),
        keptWithin(wanted.top(), wanted.height(), free.top(), free.height()) };
}

void PlaceWindow(QWidget* w, const QPoint& topLeft, const QWidget* owner)
{
    placeWithin(w, topLeft, owner, freeArea(w, owner, &topLeft));
}

void CentreWindow(QWidget* w, const QWidget* owner)
{
    const QRect free = freeArea(w, owner, nullptr);
    const QRect on = owner ? owner->window()->frameGeometry() : free;
    const QSize frame = w->size().grownBy(expectedFrame(w, owner));
    const QPoint topLeft
        = on.topLeft() + QPoint((on.width() - frame.width()) / 2, (on.height() - frame.height()) / 2);
    placeWithin(w, topLeft, owner, free);
}

void CentreOnScreen(QWidget* w)
{
    CentreWindow(w, nullptr);
}

} // namespace zo::ui
