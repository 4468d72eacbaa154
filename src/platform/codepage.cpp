/*
 * Converts between single-byte code pages, UTF-16 and UTF-8. A page is built on first use: its
 * constructor derives a reverse table and ready-made UTF-8 forms from the 128 upper characters,
 * and the conversions then look these up. Decoding a page's bytes cannot fail, while encoding puts
 * a question mark for what the page lacks. encodeUtf8 and isValidUtf8 skip ASCII eight bytes at a
 * time and hand other sequences to nextUtf8, which moves on by at least one byte per call, so
 * their loops end.
 */
#include "codepage.h"

#include <cstring>

namespace zv {

namespace {
#include "codepage_tables.inc"

constexpr char kReplacement = '?';

// Does nothing without a list, so the encoders can call it unconditionally. The search keeps each
// character in the list once, however often it occurs in the text.
void noteUnencodable(QString *list, char32_t ch)
{
    if (!list)
        return;
    const QString s = QString::fromUcs4(&ch, 1);
    if (!list->contains(s))
        list->append(s);
}

// Eight bytes at a time: any byte with its high bit set?
bool wordHasHighBit(const char *p)
{
    // Copying avoids a misaligned read, as p may point anywhere in a buffer. The caller must make
    // sure that eight bytes are readable; the mask tests each byte alike, so byte order does not
    // matter.
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return (w & 0x8080808080808080ULL) != 0;
}
} // namespace

// Keeps a reference to the table, not a copy, so the array passed in must outlive the page.
CodePage::CodePage(int number, const std::array<char16_t, 128> &high)
    : m_number(number), m_high(high)
{
    // Must come first: whatever the two loops below do not overwrite stays marked as not
    // encodable.
    m_reverse.fill(-1);
    for (int i = 0; i < 0x80; ++i)
        m_reverse[i] = int16_t(i);
    for (int i = 0; i < 128; ++i) {
        // The character is used as an index, so a table may only hold characters below 0x2600, the
        // size of the reverse table. That also limits their UTF-8 form to the three bytes Utf8Form
        // has room for.
        Q_ASSERT(high[i] < m_reverse.size());
        m_reverse[high[i]] = int16_t(0x80 + i);
        QByteArray utf8;
        appendUtf8(utf8, high[i]);
        Q_ASSERT(utf8.size() <= 3);
        m_utf8[i].length = uchar(utf8.size());
        std::memcpy(m_utf8[i].bytes, utf8.constData(), size_t(utf8.size()));
    }
}

const CodePage &CodePage::windows1252()
{
    // A local static is built once, even if several threads call at the same time, and the
    // returned reference stays valid until the program ends.
    static const CodePage page(1252, kWindows1252High);
    return page;
}

const CodePage &CodePage::cp850()
{
    static const CodePage page(850, kCp850High);
    return page;
}

const CodePage *CodePage::byNumber(int number)
{
    switch (number) {
    case 1252:
        return &windows1252();
    case 850:
        return &cp850();
    default:
        return nullptr;
    }
}

const CodePage &CodePage::byNumberOr(int number, const CodePage &fallback)
{
    const CodePage *page = byNumber(number);
    return page ? *page : fallback;
}

QString CodePage::decode(QByteArrayView bytes) const
{
    // One byte gives one UTF-16 unit, so the final length is known and the loop overwrites the
    // whole uninitialized buffer.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = toUnicode(in[i]);
    return text;
}

QByteArray CodePage::decodeToUtf8(const QByteArray &bytes) const
{
    if (!hasNonAscii(bytes))
        return bytes;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();

    // Two passes: the exact size first, so that a 1 GB file is not held
    // twice over in a buffer that only grows.
    qsizetype outSize = size;
    // Starts from one output byte per input byte and adds the surplus of each upper one. In
    // Windows-1252 the bytes 61 E4 62 need 3 + (2 - 1) = 4, since E4 takes two bytes in UTF-8.
    for (qsizetype i = 0; i < size;) {
        if (i + 8 <= size && !wordHasHighBit(reinterpret_cast<const char *>(in + i))) {
            i += 8;
            continue;
        }
        if (in[i] >= 0x80)
            outSize += m_utf8[in[i] - 0x80].length - 1;
        ++i;
    }

    QByteArray out(outSize, Qt::Uninitialized);
    char *dst = out.data();
    // Has to count exactly as the first pass did, because dst is advanced without checking it
    // against the end of the buffer.
    for (qsizetype i = 0; i < size;) {
        if (i + 8 <= size && !wordHasHighBit(reinterpret_cast<const char *>(in + i))) {
            std::memcpy(dst, in + i, 8);
            dst += 8;
            i += 8;
            continue;
        }
        const unsigned char b = in[i++];
        if (b < 0x80) {
            *dst++ = char(b);
        } else {
            const Utf8Form &form = m_utf8[b - 0x80];
            std::memcpy(dst, form.bytes, form.length);
            dst += form.length;
        }
    }
    return out;
}

QByteArray CodePage::encode(QStringView text, QString *unencodable) const
{
    // A character yields one byte and takes one or two units, so the text's length is an upper
    // bound that truncate corrects at the end.
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ch = text[i].unicode();
        // Joins a surrogate pair so that it gives one question mark instead of two. A lone
        // surrogate stays as it is and also ends up as a question mark, being beyond the reverse
        // table.
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(char16_t(ch), text[i + 1].unicode());
            ++i;
        }
        const int b = fromUnicode(ch);
        if (b < 0)
            noteUnencodable(unencodable, ch);
        dst[n++] = b < 0 ? kReplacement : char(b);
    }
    out.truncate(n);
    return out;
}

QByteArray CodePage::encodeUtf8(QByteArrayView utf8, QString *unencodable) const
{
    // Each output byte uses up at least one input byte, so the input size is enough.
    QByteArray out(utf8.size(), Qt::Uninitialized);
    char *dst = out.data();
    qsizetype n = 0;
    const char *data = utf8.data();
    const qsizetype size = utf8.size();
    qsizetype i = 0;
    while (i < size) {
        if (i + 8 <= size && !wordHasHighBit(data + i)) {
            std::memcpy(dst + n, data + i, 8);
            n += 8;
            i += 8;
            continue;
        }
        if (static_cast<unsigned char>(data[i]) < 0x80) {
            dst[n++] = data[i++];
            continue;
        }
        // A cut-off sequence such as E2 82 at the end fails once per byte: it gives two question
        // marks, but U+FFFD is noted only once.
        const char32_t ch = nextUtf8(data, size, i);
        const int b = fromUnicode(ch);
        if (b < 0)
            noteUnencodable(unencodable, ch);
        dst[n++] = b < 0 ? kReplacement : char(b);
    }
    out.truncate(n);
    return out;
}

// Goes through Unicode byte by byte and keeps the length. Losses are not reported: the euro sign,
// 80 in Windows-1252, has no place in CP850 and becomes a question mark.
QByteArray convertCodePage(QByteArrayView bytes, const CodePage &from, const CodePage &to)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int b = to.fromUnicode(from.toUnicode(in[i]));
        out[i] = b < 0 ? kReplacement : char(b);
    }
    return out;
}

void appendUtf8(QByteArray &out, char32_t ch)
{
    char buf[4];
    int n;
    if (ch < 0x80) {
        buf[0] = char(ch);
        n = 1;
    } else if (ch < 0x800) {
        buf[0] = char(0xC0 | (ch >> 6));
        buf[1] = char(0x80 | (ch & 0x3F));
        n = 2;
    } else if (ch < 0x10000) {
        // U+20AC, for example, splits into 2, 02 and 2C and is written as E2 82 AC.
        buf[0] = char(0xE0 | (ch >> 12));
        buf[1] = char(0x80 | ((ch >> 6) & 0x3F));
        buf[2] = char(0x80 | (ch & 0x3F));
        n = 3;
    } else {
        buf[0] = char(0xF0 | (ch >> 18));
        buf[1] = char(0x80 | ((ch >> 12) & 0x3F));
        buf[2] = char(0x80 | ((ch >> 6) & 0x3F));
        buf[3] = char(0x80 | (ch & 0x3F));
        n = 4;
    }
    out.append(buf, n);
}

// The caller must pass an i below size, since the first byte is read unchecked.
char32_t nextUtf8(const char *data, qsizetype size, qsizetype &i)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const unsigned char c = p[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    int len;
    char32_t cp;
    char32_t min;
    // C0 and C1 could only start overlong forms, and F5 upwards would exceed U+10FFFF; like stray
    // continuation bytes, they fall through to the error branch.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2; cp = c & 0x1F; min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3; cp = c & 0x0F; min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4; cp = c & 0x07; min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    // Tested before the continuation bytes are read, so the loop below stays inside the data.
    if (i + len > size) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const unsigned char cc = p[i + k];
        // Skips only the lead byte, so the byte that broke the sequence is read afresh: E2 41 42
        // gives U+FFFD, then A and B.
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // The minimum catches overlong forms: E0 80 AF passes the loop but yields 2F, which is below
    // 0x800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

bool isValidUtf8(QByteArrayView bytes)
{
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        while (i + 8 <= size && !wordHasHighBit(data + i))
            i += 8;
        // The skip above can land exactly on the end, where data[i] must not be read.
        if (i >= size)
            break;
        if (static_cast<unsigned char>(data[i]) < 0x80) {
            ++i;
            continue;
        }
        // The distance moved tells the two cases apart: an error advances one byte, a genuine
        // U+FFFD three.
        const qsizetype at = i;
        const char32_t ch = nextUtf8(data, size, i);
        // U+FFFD itself is valid when it was really written as EF BF BD.
        if (ch == 0xFFFD && i - at != 3)
            return false;
    }
    return true;
}

bool hasNonAscii(QByteArrayView bytes)
{
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        if (wordHasHighBit(data + i))
            return true;
    }
    // Checks the up to seven bytes left after the last full word.
    for (; i < size; ++i) {
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return true;
    }
    return false;
}

} // namespace zv
