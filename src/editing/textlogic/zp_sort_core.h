#pragma once
// The sort of the lines of a selection or a whole document.
//
// Invariants:
// - The text is split at CR LF, CR and LF; a break at the very end adds no
//   empty line. Every sorted line is followed by `lineBreak`, the
//   document's own, so a sorted block never mixes break styles.
// - The order is stable: lines with equal keys keep their order, ascending
//   and descending alike, so "descending" is the exact reverse of
//   "ascending" only for distinct keys.
// - Keys compare through the collation of the given locale (German by
//   default), with or without regard to case.

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

namespace zv {

struct SortParameters
{
    bool descending = false;
    bool matchCase = false;
    bool column = false;
    int startCol = 1; // 1-based, inclusive; a tab counts as one character
    int endCol = 1;
};

constexpr int kSortColumnMin = 1;
constexpr int kSortColumnMax = 1024;

QStringList SplitSortLines(const QString &text);

// The key a line is compared by: the line, or its characters from startCol
// to endCol (empty when the line is shorter or the range is reversed).
QString SortKey(const QString &line, const SortParameters &params);

// The one comparison of sorted text (line sort, script string lists):
// the locale's collation, with or without regard to case, digits as text.
QCollator SortCollator(bool matchCase, const QLocale &locale = QLocale(QLocale::German, QLocale::Germany));

// The stable ascending (or descending) order of `keys` under SortCollator,
// as indexes into `keys`.
std::vector<qsizetype> SortOrder(const QStringList &keys, bool matchCase, bool descending,
                                 const QLocale &locale = QLocale(QLocale::German, QLocale::Germany));

QStringList SortLines(const QStringList &lines, const SortParameters &params,
                      const QLocale &locale = QLocale(QLocale::German, QLocale::Germany));

// Split, sort and join: the text that replaces the selection or document.
QString SortText(const QString &text, const SortParameters &params, const QString &lineBreak,
                 const QLocale &locale = QLocale(QLocale::German, QLocale::Germany));

} // namespace zv
