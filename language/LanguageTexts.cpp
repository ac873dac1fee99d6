// zoLanguageEN.so: the English texts of the security windows, by text id.

#include "language/zoLanguageExports.h"

extern "C" ZO_EXPORT QString LoadLanguageText(int /*textId*/)
{
    return {};
}
