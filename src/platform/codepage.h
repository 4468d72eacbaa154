#pragma once
// Single-byte code pages as complete 256-entry tables.
//
// Invariants:
// - Every byte decodes to exactly one UTF-16 unit, and encoding that unit
//   through the same table gives the byte back: any byte sequence survives
//   decode + encode unchanged. Bytes a code page leaves undefined (0x81, 0x8D,
//   0x8F, 0x90, 0x9D in Windows-1252) stand for the C1 control of the same
//   number.
// - Bytes 0x00..0x7F are ASCII in every table here.
// - Encoding never drops a character silently: what the table cannot hold
//   becomes '?' and is reported to the caller, who decides whether to write.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace zv {

class CodePage
{
public:
    static const CodePage &windows1252();
    static const CodePage &cp850();
    // The table of a code page number (1252, 850), or nullptr when there is none.
    static const CodePage *byNumber(int number);
    // byNumber(number), falling back to the given table for unknown numbers.
    static const CodePage &byNumberOr(int number, const CodePage &fallback);

    int number() const { return m_number; }

    char16_t toUnicode(unsigned char byte) const
    {
        return byte < 0x80 ? char16_t(byte) : m_high[byte - 0x80];
    }
    // The byte for a character, or -1 when this code page cannot hold it.
    int fromUnicode(char32_t ch) const
    {
        if (ch < 0x80)
            return int(ch);
        return ch < m_reverse.size() ? m_reverse[ch] : -1;
    }
    bool canEncode(char32_t ch) const { return fromUnicode(ch) >= 0; }

    QString decode(QByteArrayView bytes) const;
    // Decodes straight to UTF-8 without a QString in between. Pure ASCII input
    // is returned as a shared copy of `bytes` (no allocation).
    QByteArray decodeToUtf8(const QByteArray &bytes) const;

    // Characters the table cannot hold become '?'; each distinct one is
    // appended once to *unencodable when given.
    QByteArray encode(QStringView text, QString *unencodable = nullptr) const;
    // The same for UTF-8 input; an invalid UTF-8 byte counts as U+FFFD.
    QByteArray encodeUtf8(QByteArrayView utf8, QString *unencodable = nullptr) const;

private:
    CodePage(int number, const std::array<char16_t, 128> &high);

    int m_number;
    const std::array<char16_t, 128> &m_high;
    // Reverse lookup indexed by UTF-16 unit; -1 where the page has no byte.
    std::array<int16_t, 0x2600> m_reverse;
    // The UTF-8 form of each byte 0x80..0xFF, for decodeToUtf8.
    struct Utf8Form
    {
        char bytes[3];
        unsigned char length;
    };
    std::array<Utf8Form, 128> m_utf8;
};

// Converts bytes of one code page into the bytes that show the same
// characters in another (ANSI <-> OEM). A character the target page lacks
// becomes '?'.
QByteArray convertCodePage(QByteArrayView bytes, const CodePage &from, const CodePage &to);

// Appends the UTF-8 form of a code point (at most U+10FFFF) to out.
void appendUtf8(QByteArray &out, char32_t ch);

// Decodes one UTF-8 sequence at data[i]; advances i. Returns U+FFFD and
// advances one byte for an invalid or truncated sequence.
char32_t nextUtf8(const char *data, qsizetype size, qsizetype &i);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(QByteArrayView bytes);
// True when any byte is 0x80 or above.
bool hasNonAscii(QByteArrayView bytes);

} // namespace zv
