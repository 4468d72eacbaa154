/*
 * Clamps a byte range, has it styled in the editor or in a hidden copy, and reduces its style
 * bytes to runs over the few looks that occur.
 */
#include "styled_range.h"

#include "zp_class.h"
#include "zp_print.h"

#include <array>

namespace zv {
namespace {

TStyledText readStyled(TZevrinSynEdit &editor, qint64 from, qint64 to)
{
    TStyledText result;
    editor.styleRange(from, to);
    result.text = editor.rangeBytes(from, to);
    const QByteArray styles = editor.styleBytes(from, to);

    std::array<bool, 256> used{};
    for (const char style : styles)
        used[uchar(style)] = true;
    // Styles that look alike share one index: if styles 0 and 5 are plain black and 11 is bold,
    // they map to 0, 0 and 1.
    QList<int> lookOfStyle(256, 0);
    for (int style = 0; style < 256; ++style) {
        if (!used[size_t(style)])
            continue;
        const TZevrinSynEdit::StyleLook look = editor.styleLook(style);
        TExportLook exported;
        exported.fore = look.fore;
        exported.bold = look.bold;
        exported.italic = look.italic;
        exported.underline = look.underline;
        lookOfStyle[style] = result.lookIndex(exported);
    }
    // An empty range uses no style, but look index 0 must still exist.
    if (result.looks.isEmpty())
        result.looks.append(TExportLook{});
    result.runs = runsFromStyleBytes(styles, lookOfStyle);
    mergeBlankRuns(result);
    return result;
}

} // namespace

TStyledText StyledRange(TZevrinSynEdit &editor, qint64 from, qint64 to, THighlighter *general)
{
    const qint64 length = editor.byteLength();
    // Clamping from first makes a reversed range empty: with length 100, the pair 120 and 50
    // becomes 100 and 100.
    from = qBound<qint64>(0, from, length);
    to = qBound<qint64>(from, to, length);
    if (!editor.Highlighter() && general) {
        const auto copy = TZevrinPrinter::offscreenCopy(editor, editor.rangeBytes(from, to));
        copy->setHighlighter(general);
        return readStyled(*copy, 0, copy->byteLength());
    }
    return readStyled(editor, from, to);
}

} // namespace zv
