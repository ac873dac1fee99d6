/*
 * Reads and writes one text value per SETTINGS item through the caller's connection; reading an
 * item that has no row creates its row through SetSetting.
 */
#include "foundation/SharedSettings.h"

#include "dataaccess/Connection.h"

namespace zo {

QString GetSetting(ZoConnection& db, const QString& item)
{
    auto ds = db.query(QStringLiteral("SELECT SETTING_VALUE FROM SETTINGS WHERE ITEM = ?"), { item });
    if (!ds->isEmpty())
        return ds->field(QStringLiteral("SETTING_VALUE")).asString();
    // Only a query that succeeded but found no row creates the row, with a null value; a failed
    // read inserts nothing.
    if (ds->lastError().isEmpty())
        SetSetting(db, item, QString());
    return {};
}

SettingWrite SetSetting(ZoConnection& db, const QString& item, const QString& value)
{
    if (item.isEmpty())
        return { QStringLiteral("Setting name cannot be blank!") };
    auto existing = db.query(QStringLiteral("SELECT SETTING_VALUE FROM SETTINGS WHERE ITEM = ?"), { item });
    if (existing->recordCount() != 0) {
        // A value already stored as it stands is not written again: no commit for nothing.
        const ZoField stored = existing->field(QStringLiteral("SETTING_VALUE"));
        // A null on either side never counts as equal, so it always reaches the UPDATE.
        if (!stored.isNull() && !value.isNull() && stored.asString() == value)
            return {};
        // An execute result of -1 means the write failed; the returned text names the item.
        if (db.execute(
                QStringLiteral("UPDATE SETTINGS SET SETTING_VALUE = ? WHERE ITEM = ?"), { value, item })
            == -1)
            return { "'" + item + QStringLiteral("' setting update failed!") };
        return {};
    }
    if (db.execute(
            QStringLiteral("INSERT INTO SETTINGS (ITEM, SETTING_VALUE) VALUES (?, ?)"), { item, value })
        == -1)
        return { "'" + item + QStringLiteral("' setting insert failed!") };
    return {};
}

} // namespace zo
