#pragma once
// Indent and outdent of whole lines, as the block commands of the editor do
// them: the caller hands in the lines the selection touches and puts the
// result back as one edit.

#include <QStringList>

namespace zv {

struct IndentSettings
{
    int width = 2;        // characters per step (the editor's tab width)
    bool useTabs = false; // one tab per step instead of `width` spaces
};

struct LineRange
{
    int first = 0; // 0-based, inclusive
    int last = 0;
};

// The lines a block command acts on: those of the selection, without a last
// line that the selection only touches at its column 0; the caret line when
// nothing is selected (begin == end).
LineRange BlockLineRange(int beginLine, int beginIndex, int endLine, int endIndex);

// Every non-empty line gains one step of indentation; empty lines stay empty
// so that no trailing blanks appear.
QStringList IndentLines(const QStringList &lines, const IndentSettings &settings);
// Every line loses one leading tab, or up to `width` leading spaces.
QStringList OutdentLines(const QStringList &lines, const IndentSettings &settings);

} // namespace zv
