/*
 * Turns styled text into HTML in one pass over its runs. ExportHtml first prepares an opening tag
 * for each look, then writes the head or the fragment's pre element, then each run's escaped text
 * inside its tag. Run lengths are in bytes and runs follow each other without gaps, so a running
 * offset finds the text. Both forms share the same declarations and differ only in where these
 * stand.
 */
#include "html_export.h"

namespace zv {
namespace {

QByteArray colorName(const QColor &color)
{
    return color.name(QColor::HexRgb).toLatin1();
}

bool isPlain(const TExportLook &look, const TStyledText &text)
{
    // Such a look adds nothing to what the surrounding pre element already sets.
    return look.fore == text.fontColor && !look.bold && !look.italic && !look.underline;
}

QByteArray declarations(const TExportLook &look)
{
    QByteArray css = "color: " + colorName(look.fore) + ';';
    if (look.bold)
        css += " font-weight: bold;";
    if (look.italic)
        css += " font-style: italic;";
    if (look.underline)
        css += " text-decoration: underline;";
    return css;
}

QByteArray baseDeclarations(const TStyledText &text)
{
    QByteArray family = text.fontFamily.toUtf8();
    // The name stands in single quotes, and in a fragment inside a double-quoted attribute, so
    // either quote would end it early; a '<' could disturb the style element.
    family.replace('\'', "");
    family.replace('"', "");
    family.replace('<', "");
    return "font-family: '" + family + "', monospace; font-size: " + QByteArray::number(text.pointSize)
           + "pt; color: " + colorName(text.fontColor) + ';';
}

// Escapes text and turns CR LF, CR and LF into "\n"; afterCr carries a CR
// at the end of one run over to an LF at the start of the next.
void appendBody(QByteArray &out, const char *data, qsizetype length, bool &afterCr)
{
    // Marks the first byte not yet written. With "a\r" and "\nb" as two runs, the first writes the
    // line break and the second starts at 1, so the pair gives one break.
    qsizetype start = 0;
    if (afterCr && length > 0 && data[0] == '\n')
        start = 1;
    afterCr = false;
    for (qsizetype i = start; i < length; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\0')
            continue;
        // Writes the stretch before the special byte; a NUL then adds nothing, a CR adds a line
        // break.
        appendHtmlEscaped(out, data + start, i - start);
        if (c == '\r') {
            out += '\n';
            // Steps onto the LF so that the next stretch starts behind both characters.
            if (i + 1 < length && data[i + 1] == '\n')
                ++i;
            else if (i + 1 == length)
                afterCr = true;
        }
        start = i + 1;
    }
    appendHtmlEscaped(out, data + start, length - start);
}

} // namespace

// Works byte by byte even on UTF-8, because the bytes of a multi-byte character are all 0x80 or
// above and never match these four. Unchanged stretches are copied whole: "a<b" goes out as "a",
// "&lt;" and "b".
void appendHtmlEscaped(QByteArray &out, const char *data, qsizetype length)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const char *entity;
        switch (data[i]) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        // Continues the for loop, so an ordinary byte just lengthens the current stretch.
        default: continue;
        }
        out.append(data + start, i - start);
        out.append(entity);
        start = i + 1;
    }
    out.append(data + start, length - start);
}

QByteArray ExportHtml(const TStyledText &text, bool fragment)
{
    // The element that opens each look, computed once.
    QList<QByteArray> opening(text.looks.size());
    for (qsizetype i = 0; i < text.looks.size(); ++i) {
        const TExportLook &look = text.looks[i];
        // The entry stays empty, and an empty entry later means neither a style rule nor a span.
        if (isPlain(look, text))
            continue;
        opening[i] = fragment ? "<span style=\"" + declarations(look) + "\">"
                              : "<span class=\"s" + QByteArray::number(i) + "\">";
    }

    QByteArray out;
    out.reserve(text.text.size() + text.text.size() / 2 + 1024);
    if (fragment) {
        out += "<pre style=\"" + baseDeclarations(text) + "\">";
    } else {
        out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
        const QByteArray title = text.title.toUtf8();
        appendHtmlEscaped(out, title.constData(), title.size());
        out += "</title>\n<style>\npre { " + baseDeclarations(text) + " }\n";
        // The class number is the look's index, the same one used in the span, so "s2" always
        // refers to looks[2].
        for (qsizetype i = 0; i < text.looks.size(); ++i)
            if (!opening[i].isEmpty())
                out += ".s" + QByteArray::number(i) + " { " + declarations(text.looks[i]) + " }\n";
        out += "</style>\n</head>\n<body>\n<pre>";
    }

    const char *data = text.text.constData();
    qsizetype at = 0;
    // Lives outside the loop so that a CR LF split between two runs is recognised.
    bool afterCr = false;
    for (const TStyledRun &run : text.runs) {
        // run.look is used as an index and must lie within text.looks.
        const QByteArray &open = opening[run.look];
        if (!open.isEmpty())
            out += open;
        appendBody(out, data + at, run.length, afterCr);
        if (!open.isEmpty())
            out += "</span>";
        at += run.length;
    }

    out += fragment ? "</pre>" : "</pre>\n</body>\n</html>\n";
    return out;
}

} // namespace zv
