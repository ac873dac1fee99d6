/*
 * A frameless top-level window of fixed size, 960 by 512. It is a white bordered panel with the
 * 360-pixel product picture on the left and the name, version and a loading note on the right.
 * showAndPaint puts it on screen at once, before start-up goes on to connect.
 */
#include "app/TFrmSplash.h"

#include "app/AppArt.h"
#include "foundation/ui/WindowPlacement.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFrmSplash::TFrmSplash(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmSplash"));
    setWindowTitle(QStringLiteral("Loading ... "));
    // Small enough for the smallest screen the shop uses (1024 x 768).
    setFixedSize(960, 512);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    // The selector matches this object name only, so the panel gets the white ground and border
    // and its labels keep their own.
    panel->setStyleSheet(QStringLiteral("#Panel1 { background: white; border: 1px solid #c0c0c0; }"));

    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(zo::app::ProductPicture(360));

    auto* name = new QLabel(QStringLiteral("Zentoro"), panel);
    name->setObjectName(QStringLiteral("lblProduct"));
    QFont big = name->font();
    big.setPointSize(54);
    big.setBold(true);
    name->setFont(big);

    auto* version = new QLabel(QStringLiteral("Ver 3.0"), panel);
    version->setObjectName(QStringLiteral("lblVersion"));
    QFont mid = version->font();
    mid.setPointSize(18);
    version->setFont(mid);

    auto* loading = new QLabel(QStringLiteral("Loading..."), panel);
    loading->setObjectName(QStringLiteral("lblLoading"));

    // The two stretches centre the name and version vertically and keep the loading note at the
    // bottom of the column.
    auto* text = new QVBoxLayout;
    text->addStretch();
    text->addWidget(name);
    text->addWidget(version);
    text->addStretch();
    text->addWidget(loading);

    auto* inner = new QHBoxLayout(panel);
    inner->setContentsMargins(48, 48, 48, 32);
    inner->addWidget(picture);
    inner->addSpacing(40);
    inner->addLayout(text, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
}

// repaint() paints at once and processEvents lets the window system show the result, so the window
// is visible before the connection attempts begin; user input is left queued meanwhile.
void TFrmSplash::showAndPaint()
{
    zo::ui::CentreOnScreen(this);
    show();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
