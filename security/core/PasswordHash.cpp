/*
 * Hashes and verifies passwords with libsodium's crypto_pwhash_str at interactive limits; the
 * library is initialised once, on the first call of either function, and both refuse to work when
 * that failed.
 */
#include "security/core/PasswordHash.h"

#include <sodium.h>

namespace zo {

namespace {

bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// Interactive limits: a login answers in well under a second.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

} // namespace

QString HashPassword(const QString& password)
{
    if (!ready())
        return {};
    const QByteArray p = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The result is NUL-terminated ASCII within crypto_pwhash_STRBYTES, so fromLatin1 below stops
    // at the terminator.
    if (crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()), kOpsLimit, kMemLimit)
        != 0)
        return {};
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& password, const QString& storedHash)
{
    // An empty stored hash never matches, and libsodium is not called for it.
    if (!ready() || storedHash.isEmpty())
        return false;
    const QByteArray h = storedHash.toLatin1();
    const QByteArray p = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), p.constData(), static_cast<unsigned long long>(p.size()))
        == 0;
}

} // namespace zo
