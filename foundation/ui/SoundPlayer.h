#pragma once
// The sound player every window shares: message sounds and the toolbar's click.

#include <QString>

namespace zo::ui {

// Starts playing a WAV file without waiting; a missing file, audio device or application object
// is silent.
void PlaySoundAsync(const QString& file);

} // namespace zo::ui
