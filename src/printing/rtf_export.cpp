/*
 * Writes styled text as an RTF document. ExportRtf first gathers the colours and a group opening
 * for each look, because the colour table must precede the text that refers to it. It then walks
 * the runs by byte offset, copying ASCII, translating line breaks and tabs, and sending other
 * characters through decodeUtf8 and appendUnicode. Looks equal to the base font get no group and
 * keep the settings made at the head.
 */
#include "rtf_export.h"

#include <QList>

namespace zv {
namespace {

void appendUnicode(QByteArray &out, char32_t code)
{
    auto escape = [&out](quint16 unit) {
        out += "\\u";
        out += QByteArray::number(qint16(unit));
        out += '?';
    };
    // Characters above U+FFFF go out as two surrogates: U+1F600 becomes D83D and DE00, written as
    // -10179 and -8704.
    if (code >= 0x10000) {
        code -= 0x10000;
        escape(quint16(0xD800 + (code >> 10)));
        escape(quint16(0xDC00 + (code & 0x3FF)));
    } else {
        escape(quint16(code));
    }
}

// Decodes one UTF-8 sequence at data[i]; i advances past it.
char32_t decodeUtf8(const uchar *data, qsizetype length, qsizetype &i)
{
    const uchar lead = data[i];
    int extra;
    char32_t code;
    char32_t minimum;
    // The lead byte gives the number of following bytes and the smallest value that needs this
    // length. C0, C1 and F5 upwards can start no valid sequence and fall to the last branch.
    if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        code = lead & 0x07;
        minimum = 0x10000;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        code = lead & 0x1F;
        minimum = 0x80;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text costs one byte per U+FFFD, so E2 82 at the end
    // gives two of them.
    if (i + extra >= length) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const uchar next = data[i + k];
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        code = (code << 6) | (next & 0x3F);
    }
    // Rejects values written longer than needed, values past the Unicode range and encoded
    // surrogates.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return code;
}

QByteArray controlWords(const TExportLook &look, int colorIndex)
{
    QByteArray words = "\\cf" + QByteArray::number(colorIndex);
    if (look.bold)
        words += "\\b";
    if (look.italic)
        words += "\\i";
    if (look.underline)
        words += "\\ul";
    // The space ends the last control word and is not shown; without it, a text starting with 5
    // after \cf2 would read as \cf25.
    return words + ' ';
}

} // namespace

QByteArray ExportRtf(const TStyledText &text)
{
    // Colour 1 is the base font colour; each other colour once.
    QList<QColor> colors{text.fontColor};
    QList<QByteArray> opening(text.looks.size());
    for (qsizetype i = 0; i < text.looks.size(); ++i) {
        const TExportLook &look = text.looks[i];
        if (look.fore == text.fontColor && !look.bold && !look.italic && !look.underline)
            continue;
        qsizetype color = colors.indexOf(look.fore);
        if (color < 0) {
            colors.append(look.fore);
            color = colors.size() - 1;
        }
        // RTF counts colours from 1 here because the table begins with an empty entry 0, so list
        // index 1 is \cf2. The brace opens a group, and closing it after the run restores the base
        // look.
        opening[i] = '{' + controlWords(look, int(color) + 1);
    }

    QByteArray out;
    out.reserve(text.text.size() + text.text.size() / 2 + 1024);
    QByteArray family = text.fontFamily.toLatin1();
    // Backslash and braces are RTF syntax and the semicolon ends a font entry, so none may remain
    // in the name.
    family.replace('\\', "").replace('{', "").replace('}', "").replace(';', "");
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fmodern\\fcharset0 " + family + ";}}\n{\\colortbl;";
    for (const QColor &c : colors)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
               + QByteArray::number(c.blue()) + ';';
    // RTF measures font sizes in half points: 10 pt is \fs20.
    out += "}\n\\f0\\fs" + QByteArray::number(text.pointSize * 2) + "\\cf1 ";

    const auto *data = reinterpret_cast<const uchar *>(text.text.constData());
    const qsizetype total = text.text.size();
    qsizetype at = 0;
    bool afterCr = false;
    for (const TStyledRun &run : text.runs) {
        const QByteArray &open = opening[run.look];
        if (!open.isEmpty())
            out += open;
        const qsizetype end = at + run.length;
        qsizetype i = at;
        // The CR that ended the previous run has already produced the paragraph, so its LF is
        // skipped.
        if (afterCr && i < end && data[i] == '\n')
            ++i;
        afterCr = false;
        while (i < end) {
            const uchar c = data[i];
            if (c >= 0x20 && c < 0x80) {
                // A stretch of plain ASCII goes out in one piece.
                qsizetype j = i;
                while (j < end && data[j] >= 0x20 && data[j] < 0x80 && data[j] != '\\' && data[j] != '{'
                       && data[j] != '}')
                    ++j;
                // Nothing was copied only if c itself is a backslash or brace; it then needs a
                // backslash in front.
                if (j > i) {
                    out.append(reinterpret_cast<const char *>(data + i), j - i);
                    i = j;
                    continue;
                }
                out += '\\';
                out += char(c);
                ++i;
            } else if (c == '\r' || c == '\n') {
                out += "\\par\n";
                ++i;
                if (c == '\r') {
                    // CR LF counts as one break. When the CR is the run's last byte, afterCr
                    // leaves the decision to the next run.
                    if (i < end && data[i] == '\n')
                        ++i;
                    else if (i == end)
                        afterCr = true;
                }
            } else if (c == '\t') {
                out += "\\tab ";
                ++i;
            } else if (c < 0x20) {
                // Other control characters, NUL among them, are dropped.
                ++i;
            } else {
                // Sequences never cross the end of the text; a run boundary
                // inside one only happens with malformed input.
                const char32_t code = decodeUtf8(data, total, i);
                appendUnicode(out, code);
            }
        }
        // A sequence decoded across the run's end moves the next run's start.
        if (!open.isEmpty())
            out += '}';
        at = qMax(end, i);
    }
    out += "}\n";
    return out;
}

} // namespace zv
