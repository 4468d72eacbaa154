/*
 * Builds the lower-case and delimiter tables for Windows-1252 bytes, UTF-8 bytes and UTF-16 units,
 * and converts between the code page and Unicode. The byte tables are derived through the same
 * conversion functions that callers use, so both agree on every character.
 */
#include "fold_tables.h"

#include "codepage.h"

#include <QChar>

namespace zv::findfiles {

namespace {

FoldTables buildTables()
{
    FoldTables t;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const char16_t u = ansiToUnicode(byte);
        const QChar ch(u);
        t.byteIdentity[b] = byte;
        // A character whose lower-case form is missing from the code page keeps its own byte.
        t.byteLower[b] = unicodeToAnsi(ch.toLower().unicode()).value_or(byte);
        t.byteDelimiter[b] = ch.isLetterOrNumber() ? 0 : 1;
        t.utf8Lower[b] = (b >= 'A' && b <= 'Z') ? static_cast<std::uint8_t>(b + 32) : byte;
    }
    t.wideLower.resize(65536);
    t.wideDelimiter.resize(65536);
    // The counter is an int because a char16_t would wrap after 65535 and the loop would never
    // end.
    for (int u = 0; u < 65536; ++u) {
        const QChar ch(static_cast<char16_t>(u));
        t.wideLower[u] = ch.toLower().unicode();
        t.wideDelimiter[u] = ch.isLetterOrNumber() ? 0 : 1;
    }
    return t;
}

} // namespace

const FoldTables &foldTables()
{
    static const FoldTables tables = buildTables();
    return tables;
}

char16_t ansiToUnicode(std::uint8_t byte)
{
    return zv::CodePage::windows1252().toUnicode(byte);
}

std::optional<std::uint8_t> unicodeToAnsi(char16_t unit)
{
    const int byte = zv::CodePage::windows1252().fromUnicode(unit);
    if (byte < 0)
        return std::nullopt;
    return static_cast<std::uint8_t>(byte);
}

// Gives up at the first character without a byte. An empty text yields an empty vector, not
// nullopt.
std::optional<std::vector<std::uint8_t>> toAnsiBytes(const QString &text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        const auto b = unicodeToAnsi(ch.unicode());
        if (!b)
            return std::nullopt;
        bytes.push_back(*b);
    }
    return bytes;
}

} // namespace zv::findfiles
