#pragma once
// Running-key byte scrambler: every character becomes two upper-case hexadecimal digits, and each
// scrambled byte feeds the running state, so it depends on all the characters before it.
// Kept for the Encrypt/Decrypt exports; stored passwords are hashed (PasswordHash.h), never
// scrambled.

#include <QString>

#include <cstdint>

namespace zo {

inline constexpr std::uint16_t kScramblerKey = 47213;

QString EncryptWithKey(const QString& s, std::uint16_t key);
// Stops at the first piece that is not a hexadecimal number and returns what was decoded so far.
QString DecryptWithKey(const QString& s, std::uint16_t key);

} // namespace zo
