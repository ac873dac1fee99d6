#pragma once
// zoLanguageEN.so serves the security windows' captions, event texts and messages by text id.

#include "foundation/ZoExport.h"

#include <QString>

extern "C" {
// The text with that id, or empty text when the library has none.
ZO_EXPORT QString LoadLanguageText(int textId);
}
