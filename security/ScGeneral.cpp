/*
 * Shared helpers of the security library: the login session, module name, language texts, database
 * connection and event writing.
 */
#include "security/ScGeneral.h"

#include "dataaccess/Connection.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoLgHeader.h"
#include "security/EventLogic.h"

namespace zo::sc {

Session& session()
{
    static Session s;
    return s;
}

// Logged in means the session holds a non-empty user id.
bool LoggedIn() { return !session().userId.isEmpty(); }

QString& ModuleName()
{
    static QString name = QStringLiteral("Security");
    return name;
}

void ReadModuleName() { ModuleName() = LangText(3000); }

QString LangText(int id)
{
    // A missing language library leaves every text empty, without a message per text.
    if (!zoLg::binding().address("LoadLanguageText"))
        return {};
    // Each text is cut to at most 255 characters.
    return ZO_LG(LoadLanguageText, id).left(255);
}

ZoConnection* Db() { return ZO_DA(GetConnection); }

bool WriteEvent(int textId, int eventType) { return WriteEventText(LangText(textId), eventType); }

bool WriteEventText(const QString& text, int eventType)
{
    return InsertEvent(text, ModuleName(), eventType);
}

}  // namespace zo::sc
