/*
 * Keeps the process-wide session, the module name and the language texts in function statics; the
 * module name reads "Security" until ReadModuleName replaces it, and every event written here
 * carries it.
 */
#include "security/core/ScGeneral.h"

#include "foundation/binding/zoLgHeader.h"
#include "security/core/EventLogic.h"

namespace zo::sc {

Session& session()
{
    static Session s;
    return s;
}

bool LoggedIn()
{
    // Logged in means only that the session user id is non-empty.
    return !session().userId.isEmpty();
}

QString& ModuleName()
{
    static QString name = QStringLiteral("Security");
    return name;
}

void ReadModuleName()
{
    ModuleName() = LangText(3000);
}

QString LangText(int id)
{
    // A missing language library leaves every text empty, without a message per text.
    if (!zoLg::binding().address("LoadLanguageText"))
        return {};
    return ZO_LG(LoadLanguageText, id).left(255);
}

bool WriteEvent(ZoConnection& db, int textId, int eventType)
{
    return WriteEventText(db, LangText(textId), eventType);
}

bool WriteEventText(ZoConnection& db, const QString& text, int eventType)
{
    return InsertEvent(db, text, ModuleName(), eventType);
}

} // namespace zo::sc
