/*
 * Sorts the lines of a text by collation keys. SortText splits the text, SortLines reduces each
 * line to the part it is compared by, and SortOrder ranks those keys, so whole lines move even
 * when just a column range was compared. The functions share no state: options, locale and line
 * break come in as arguments.
 */
#include "zp_sort_core.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace zv {

QStringList SplitSortLines(const QString &text)
{
    QStringList lines;
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF is one break: stepping over the LF keeps "a\r\nb" at two lines instead of three.
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QString SortKey(const QString &line, const SortParameters &params)
{
    if (!params.column)
        return line;
    // Columns count from 1, string positions from 0: columns 3 to 5 of "abcdefg" start at 2 and
    // take 3 characters, "cde". mid() cuts a range that runs past the end of the line.
    const qsizetype first = qsizetype(params.startCol) - 1;
    if (first < 0 || params.endCol < params.startCol || first >= line.size())
        return QString();
    return line.mid(first, qsizetype(params.endCol) - params.startCol + 1);
}

QCollator SortCollator(bool matchCase, const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

std::vector<qsizetype> SortOrder(const QStringList &keys, bool matchCase, bool descending, const QLocale &locale)
{
    const QCollator collator = SortCollator(matchCase, locale);
    std::vector<QCollatorSortKey> sortKeys;
    sortKeys.reserve(keys.size());
    for (const QString &key : keys)
        sortKeys.push_back(collator.sortKey(key));

    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int result = sortKeys[a].compare(sortKeys[b]);
        // Both comparisons are strict, so equal keys count as not less and stable_sort keeps their
        // order. Reversing an ascending result would turn them round.
        return descending ? result > 0 : result < 0;
    });
    return order;
}

QStringList SortLines(const QStringList &lines, const SortParameters &params, const QLocale &locale)
{
    QStringList keys;
    keys.reserve(lines.size());
    for (const QString &line : lines)
        keys.append(SortKey(line, params));

    QStringList sorted;
    sorted.reserve(lines.size());
    for (const qsizetype i : SortOrder(keys, params.matchCase, params.descending, locale))
        sorted.append(lines.at(i));
    return sorted;
}

QString SortText(const QString &text, const SortParameters &params, const QString &lineBreak,
                 const QLocale &locale)
{
    const QStringList sorted = SortLines(SplitSortLines(text), params, locale);
    QString out;
    qsizetype size = 0;
    for (const QString &line : sorted)
        size += line.size() + lineBreak.size();
    out.reserve(size);
    for (const QString &line : sorted) {
        out += line;
        out += lineBreak;
    }
    return out;
}

} // namespace zv
