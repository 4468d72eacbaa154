/*
 * Maps character codes to grid cells and back, and writes a code as a character, a number or HTML.
 * CodeAt counts cells row by row, and ColumnOf and RowOf undo this with remainder and quotient, so
 * all three depend on the same Columns value. Nothing is stored between calls.
 */
#include "charmap_cells.h"

#include "codepage.h"
#include "zl_utils.h"

namespace charmap {

int Columns(TCharmapLayout layout)
{
    return layout == TCharmapLayout::Wide ? 32 : 7;
}

int Rows(TCharmapLayout layout)
{
    return layout == TCharmapLayout::Wide ? 7 : 32;
}

int CodeAt(int column, int row, TCharmapLayout layout)
{
    if (column < 0 || row < 0 || column >= Columns(layout) || row >= Rows(layout))
        return -1;
    // Wide layout, column 4, row 6: 32 * 6 + 4 + 32 = 228. In the tall layout the same code sits
    // in column 0, row 28, as 228 - 32 = 196 = 7 * 28.
    return Columns(layout) * row + column + kFirstCode;
}

int ColumnOf(int code, TCharmapLayout layout)
{
    return code < kFirstCode || code > kLastCode ? -1 : (code - kFirstCode) % Columns(layout);
}

int RowOf(int code, TCharmapLayout layout)
{
    return code < kFirstCode || code > kLastCode ? -1 : (code - kFirstCode) / Columns(layout);
}

QChar CharOf(int code, bool oem)
{
    if (code < 0 || code > 255)
        return {};
    const zv::CodePage &page = oem ? zv::CodePage::cp850() : zv::CodePage::windows1252();
    return QChar(page.toUnicode(static_cast<unsigned char>(code)));
}

QString DecimalDigits(int code)
{
    return QString::number(code);
}

QString HexDigits(int code)
{
    // Pads to two digits, so 5 becomes "05".
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

QString DecimalForm(int code)
{
    return QLatin1Char('#') + DecimalDigits(code);
}

QString HexForm(int code)
{
    return QLatin1Char('$') + HexDigits(code);
}

QString HtmlForm(int code, bool oem)
{
    return AnsiToHtml(QString(CharOf(code, oem)));
}

} // namespace charmap
