#include "fold_tables.h"

#include <QChar>

namespace zv::findfiles {

namespace {

// Bytes 0x80..0x9F of Windows-1252; the rest of the code page equals Latin-1.
constexpr char16_t kAnsiHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

FoldTables buildTables()
{
    FoldTables t;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const char16_t u = ansiToUnicode(byte);
        const QChar ch(u);
        t.byteIdentity[b] = byte;
        t.byteLower[b] = unicodeToAnsi(ch.toLower().unicode()).value_or(byte);
        t.byteDelimiter[b] = ch.isLetterOrNumber() ? 0 : 1;
        t.utf8Lower[b] = (b >= 'A' && b <= 'Z') ? static_cast<std::uint8_t>(b + 32) : byte;
    }
    t.wideLower.resize(65536);
    t.wideDelimiter.resize(65536);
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
    if (byte >= 0x80 && byte < 0xA0)
        return kAnsiHigh[byte - 0x80];
    return byte;
}

std::optional<std::uint8_t> unicodeToAnsi(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit < 0x100))
        return static_cast<std::uint8_t>(unit);
    for (int i = 0; i < 32; ++i) {
        if (kAnsiHigh[i] == unit)
            return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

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
