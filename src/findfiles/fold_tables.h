#pragma once
// Case-folding and word-delimiter tables shared by every content scan and
// by the wildcard matcher. Built once on first use (thread-safe), read-only
// afterwards, so each compared text unit costs two table look-ups.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zv::findfiles {

struct FoldTables {
    // Single-byte text in the ANSI code page (Windows-1252).
    std::array<std::uint8_t, 256> byteIdentity{};
    std::array<std::uint8_t, 256> byteLower{};     // 1252 lower-casing, byte to byte
    std::array<std::uint8_t, 256> byteDelimiter{}; // 1 where the character is no letter or digit
    // UTF-8 text is folded byte by byte; only ASCII bytes change, so a
    // continuation byte is never turned into another character's byte.
    std::array<std::uint8_t, 256> utf8Lower{};
    // UTF-16 units.
    std::vector<char16_t> wideLower;          // 65536 entries
    std::vector<std::uint8_t> wideDelimiter;  // 65536 entries; unit 0 is a delimiter
};

const FoldTables &foldTables();

// The ANSI code page (Windows-1252), byte by byte.
char16_t ansiToUnicode(std::uint8_t byte);
std::optional<std::uint8_t> unicodeToAnsi(char16_t unit);

// The phrase in the ANSI code page; empty when a character of it has no
// ANSI form (a replacement character would match unrelated text).
std::optional<std::vector<std::uint8_t>> toAnsiBytes(const QString &text);

} // namespace zv::findfiles
