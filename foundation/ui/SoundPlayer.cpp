/*
 * Plays a sound file in the background through a QSoundEffect parented to the application, which
 * deletes itself once playback stops.
 */
#include "foundation/ui/SoundPlayer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSoundEffect>
#include <QUrl>

namespace zo::ui {

void PlaySoundAsync(const QString& file)
{
    // Empty names, missing files and processes without a GUI application stay silent.
    if (file.isEmpty() || !QFileInfo::exists(file) || !qobject_cast<QGuiApplication*>(qApp))
        return;
    auto* effect = new QSoundEffect(qApp);
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(file));
    effect->play();
}

} // namespace zo::ui
