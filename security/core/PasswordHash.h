#pragma once
// User passwords are kept as salted one-way hashes (libsodium's crypto_pwhash_str).

#include <QString>

namespace zo {

// The hash to store, or empty text when hashing failed.
QString HashPassword(const QString& password);
// True when password matches a stored hash.
bool VerifyPassword(const QString& password, const QString& storedHash);

} // namespace zo
