#pragma once
// The cells of the character map and the forms of a character code.
//
// Invariants:
// - The grid covers the codes 32 … 255, each in exactly one cell, in both
//   layouts: 32 columns × 7 rows (docked at the top or bottom) and
//   7 columns × 32 rows (docked at the left or right). Codes run row by row.
// - A code stands for the character of the editor's mode: through CP850 in
//   OEM mode, through Windows-1252 otherwise.

#include <QChar>
#include <QString>

enum class TCharmapLayout { Wide, Tall };

namespace charmap {

constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;

int Columns(TCharmapLayout layout);
int Rows(TCharmapLayout layout);
// The code of a cell; -1 outside the grid.
int CodeAt(int column, int row, TCharmapLayout layout);
// The cell of a code as (column, row); (-1, -1) for a code outside 32 … 255.
int ColumnOf(int code, TCharmapLayout layout);
int RowOf(int code, TCharmapLayout layout);

QChar CharOf(int code, bool oem);
// "#228", "$E4" and the HTML form of the character ("&auml;").
QString DecimalForm(int code);
QString HexForm(int code);
QString HtmlForm(int code, bool oem);
// What a double click on the decimal or hexadecimal field inserts.
QString DecimalDigits(int code);
QString HexDigits(int code);

} // namespace charmap
