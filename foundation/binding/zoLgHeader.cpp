/*
 * Holds zoLanguageEN.so's binding, whose only operation is LoadLanguageText.
 */
#include "foundation/binding/zoLgHeader.h"

namespace zoLg {

zo::LibraryBinding& binding()
{
    static zo::LibraryBinding b(
        "zoLanguageEN.so", QStringLiteral("zoLanguageEN.so not loaded!"), { "LoadLanguageText" });
    return b;
}

} // namespace zoLg
