/*
 * Paints the program's pictures with QPainter onto transparent square pixmaps. One gear routine
 * serves both the product picture and the Admin icon, and each toolbar icon is drawn on a 30-pixel
 * canvas chosen by a switch on its image kind.
 */
#include "app/AppArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace zo::app {

namespace {

// Builds the outline from teeth*2 equal sectors that alternate between the full radius (even
// sectors, the teeth) and 0.78 of it (odd sectors, the gaps). Each sector is a straight chord, and
// the line to the next sector's start makes the radial step; with 10 teeth the sectors are 18
// degrees apart. The centre circle, at 0.3 of the radius, becomes a hole under the odd-even fill
// rule.
void drawGear(QPainter& p, QPointF centre, qreal radius, int teeth, const QColor& colour)
{
    QPainterPath path;
    const qreal inner = radius * 0.78;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a0 = (2 * M_PI * i) / (teeth * 2);
        const qreal a1 = (2 * M_PI * (i + 1)) / (teeth * 2);
        const qreal r = (i % 2 == 0) ? radius : inner;
        const QPointF from = centre + QPointF(r * std::cos(a0), r * std::sin(a0));
        const QPointF to = centre + QPointF(r * std::cos(a1), r * std::sin(a1));
        if (i == 0)
            path.moveTo(from);
        else
            path.lineTo(from);
        path.lineTo(to);
    }
    path.closeSubpath();
    path.addEllipse(centre, radius * 0.3, radius * 0.3);
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// The transparent fill keeps the corners outside each round shape see-through.
QPixmap canvas(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

} // namespace

QPixmap ProductPicture(int size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size / 2.0, size / 2.0);
    // With size 360 the centre is (180, 180), the tyre radius is 169.2, the rim 115.1 and the gear
    // 93.1, so the rim shows through the gear's hole.
    const qreal r = size * 0.47;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 48));
    p.drawEllipse(c, r, r); // tyre
    p.setBrush(QColor(190, 194, 200));
    p.drawEllipse(c, r * 0.68, r * 0.68); // rim
    drawGear(p, c, r * 0.55, 10, QColor(200, 60, 30));
    return pm;
}

// Each kind is drawn with the dark-blue 2.2-pixel outline unless its case replaces the pen.
// Customer and User share one figure in two colours, and About and Help share one circle with an i
// or a question mark.
QIcon ToolIcon(ToolImage image)
{
    const int s = 30;
    QPixmap pm = canvas(s);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(30, 60, 120), 2.2);
    p.setPen(pen);
    switch (image) {
    case ToolImage::Sale: // a till: body and display
        p.setBrush(QColor(120, 170, 230));
        p.drawRect(4, 14, 22, 12);
        p.drawRect(9, 5, 12, 7);
        break;
    case ToolImage::Inventory: // stacked boxes
        p.setBrush(QColor(215, 170, 100));
        p.drawRect(4, 15, 10, 10);
        p.drawRect(16, 15, 10, 10);
        p.drawRect(10, 4, 10, 10);
        break;
    case ToolImage::Customer: // a person
    case ToolImage::User:
        p.setBrush(image == ToolImage::User ? QColor(150, 200, 150) : QColor(230, 190, 150));
        p.drawEllipse(QPointF(15, 9), 5, 5);
        p.drawRoundedRect(6, 16, 18, 11, 5, 5);
        break;
    case ToolImage::Finance: // coins
        p.setBrush(QColor(235, 200, 60));
        p.drawEllipse(QPointF(11, 18), 7, 7);
        p.drawEllipse(QPointF(19, 12), 7, 7);
        break;
    case ToolImage::Admin:
        drawGear(p, QPointF(15, 15), 12, 8, QColor(90, 90, 110));
        break;
    case ToolImage::Exit: // a door and an arrow
        p.setBrush(QColor(200, 80, 70));
        p.drawRect(5, 4, 12, 22);
        p.drawLine(14, 15, 27, 15);
        p.drawLine(22, 10, 27, 15);
        p.drawLine(22, 20, 27, 15);
        break;
    case ToolImage::About:
    case ToolImage::Help: {
        p.setBrush(QColor(90, 150, 220));
        p.drawEllipse(QPointF(15, 15), 12, 12);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(16);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, s, s), Qt::AlignCenter,
            image == ToolImage::Help ? QStringLiteral("?") : QStringLiteral("i"));
        break;
    }
    }
    return QIcon(pm);
}

} // namespace zo::app
