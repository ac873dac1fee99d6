/*
 * Reads and writes single values of the workstation settings file, loading it anew on every call
 * and passing sections, keys and values as UTF-8. A write checks the text, creates the config
 * folder and limits it to its owner, merges the value into the loaded file and replaces the file
 * through a temporary sibling. It also finds the folder of the binary holding this code, through
 * the dynamic linker or /proc/self/exe, and reads the login defaults from a file there.
 */
#include "foundation/IniFile.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <climits>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zo {

namespace {

bool loadIni(CSimpleIniA& ini, const QString& path)
{
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    // Unicode mode keeps the bytes as UTF-8, multi-key off keeps one value per key, and a negative
    // result from loading means failure.
    return ini.LoadFile(QFile::encodeName(path).constData()) >= 0;
}

QString readValue(const QString& path, const QString& section, const QString& key)
{
    CSimpleIniA ini;
    if (!QFileInfo::exists(path) || !loadIni(ini, path))
        return {};
    // A missing section or key gives the default "", and the null check keeps fromUtf8 off a null
    // pointer.
    const char* v = ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), "");
    return QString::fromUtf8(v ? v : "");
}

} // namespace

QString ConfigFolder()
{
    const QByteArray env = qgetenv("ZENTORO_CONFIG_DIR");
    // A variable that is set but empty counts as unset.
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/zentoro";
}

QString IniFilePath()
{
    return ConfigFolder() + "/kv7.ini";
}

QString ReadIniString(const QString& section, const QString& key)
{
    return readValue(IniFilePath(), section, key);
}

bool ReadIniBool(const QString& section, const QString& key)
{
    bool ok = false;
    // Only a whole number counts: "1" or "-3" is true, while "0", "yes" or a missing key is false.
    const qlonglong n = ReadIniString(section, key).trimmed().toLongLong(&ok);
    return ok && n != 0;
}

bool IniTextAccepted(const QString& text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    return true;
}

bool WriteIniString(const QString& section, const QString& key, const QString& value)
{
    if (!IniTextAccepted(section) || !IniTextAccepted(key) || !IniTextAccepted(value))
        return false;
    const QString folder = ConfigFolder();
    if (!QDir().mkpath(folder))
        return false;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const QString path = IniFilePath();
    CSimpleIniA ini;
    // A file that exists but fails to parse stops the write, so it is never replaced by one
    // holding only the new key.
    if (QFileInfo::exists(path) && !loadIni(ini, path))
        return false;
    ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(), value.toUtf8().constData());
    std::string text;
    if (ini.Save(text) < 0)
        return false;
    // Write a sibling file readable by the owner only, then move it over the old one.
    const QString temp = path + ".new";
    QFile out(temp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool written = out.write(text.data(), qint64(text.size())) == qint64(text.size()) && out.flush();
    ::fsync(out.handle());
    out.close();
    // The temporary lies in the same folder, so rename replaces the old file in one step; on any
    // failure the temporary is removed and the old file stays.
    if (!written || ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

bool WriteIniBool(const QString& section, const QString& key, bool value)
{
    return WriteIniString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString DeliverableFolder()
{
    // The file of the object holding this function: a library's own path as it was loaded; the
    // main program has no name of its own in the link map, and its file is /proc/self/exe. Nothing
    // here asks the dynamic linker for $ORIGIN, which it leaves unset for a program linked without
    // an $ORIGIN run path.
    Dl_info info {};
    void* object = nullptr;
    // With RTLD_DL_LINKMAP, dladdr1 fills object with the link map entry of the loaded object that
    // holds this function.
    if (dladdr1(reinterpret_cast<void*>(&DeliverableFolder), &info, &object, RTLD_DL_LINKMAP) && object) {
        const char* name = static_cast<const link_map*>(object)->l_name;
        if (name && name[0])
            return QFileInfo(QFile::decodeName(name)).absolutePath();
    }
    // readlink writes no terminator, so the length n bounds the text.
    char exe[PATH_MAX + 1] = {};
    const ssize_t n = ::readlink("/proc/self/exe", exe, PATH_MAX);
    if (n > 0)
        return QFileInfo(QFile::decodeName(QByteArray(exe, int(n)))).absolutePath();
    return QDir::currentPath();
}

static QString defaultsValue(const char* key)
{
    // Read afresh on each call; a missing file or key gives empty text.
    return readValue(DeliverableFolder() + "/zentoro-defaults.ini", "DATABASE", QString::fromLatin1(key));
}

QString DefaultDatabaseUser()
{
    return defaultsValue("DEFAULT_USER");
}
QString DefaultDatabasePassword()
{
    return defaultsValue("DEFAULT_PASSWORD");
}

} // namespace zo
