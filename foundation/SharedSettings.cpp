#include "foundation/SharedSettings.h"

#include "foundation/General.h"
#include "foundation/binding/zoDaHeader.h"

namespace zo {

QString GetSetting(const QString& item)
{
    ZoConnection* c = ZO_DA(GetConnection);
    if (!c)
        return {};
    auto ds = c->query("SELECT SETTING_VALUE FROM SETTINGS WHERE ITEM = ?", { item });
    if (!ds->isEmpty())
        return ds->field("SETTING_VALUE").asString();
    if (ds->lastError().isEmpty())
        SetSetting(item, QString());
    return {};
}

bool SetSetting(const QString& item, const QString& value)
{
    if (item.isEmpty()) {
        SoundMessageDlg("Setting name cannot be blank!", MsgKind::Warning, mbOK, 0);
        return false;
    }
    ZoConnection* c = ZO_DA(GetConnection);
    if (!c)
        return false;
    auto existing = c->query("SELECT ITEM FROM SETTINGS WHERE ITEM = ?", { item });
    if (existing->recordCount() != 0) {
        if (c->execute("UPDATE SETTINGS SET SETTING_VALUE = ? WHERE ITEM = ?", { value, item }) == -1) {
            SoundMessageDlg("'" + item + "' setting update failed!", MsgKind::Warning, mbOK, 0);
            return false;
        }
        return true;
    }
    if (c->execute("INSERT INTO SETTINGS (ITEM, SETTING_VALUE) VALUES (?, ?)", { item, value }) == -1) {
        SoundMessageDlg("'" + item + "' setting insert failed!", MsgKind::Warning, mbOK, 0);
        return false;
    }
    return true;
}

} // namespace zo
