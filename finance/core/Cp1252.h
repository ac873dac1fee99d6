#pragma once
// Windows-1252, the character set the accounting packages read and write. Qt's converters do not
// carry it, so it is encoded here: ASCII and U+00A0..U+00FF map to themselves, and the 27
// characters the code page places in 0x80..0x9F (the euro sign, curly quotes, dashes, Š, Œ, Ž,
// ...) to their bytes. Anything else has no byte and is refused, never written as '?'.

#include <QByteArray>
#include <QString>

#include <optional>

namespace zo::fin {

// The text in Windows-1252; nothing when a character has no byte there, with *bad (when given)
// set to the first such character.
std::optional<QByteArray> EncodeCp1252(const QString& text, QString* bad = nullptr);
// The same, appended to out; false (out as it was) when a character has no byte.
bool AppendCp1252(QByteArray& out, const QString& text, QString* bad = nullptr);

// The Windows-1252 bytes as text (the five unassigned bytes read as U+FFFD).
QString DecodeCp1252(const QByteArray& bytes);

} // namespace zo::fin
