/*
 * Matches file names to highlighters by extension and builds filter strings and name lists for the
 * active ones. The filters read as a description, a bar and masks separated by semicolons. Nothing
 * is cached: each call walks the table again and asks the predicate afresh, so a changed
 * activation shows at once.
 */
#include "file_filters.h"

#include "highlighter_table.h"

#include <QFileInfo>

namespace {
// Text without a dot comes back whole, so a bare mask "pas" works like "*.pas".
QString afterFirstDot(const QString &text)
{
    const int dot = text.indexOf(u'.');
    return dot < 0 ? text : text.mid(dot + 1);
}

// Turns the negative index of an unlisted component into a null pointer, which callers must check.
const HighlighterEntry *entryOf(const QString &component)
{
    const int index = highlighterIndexOf(component);
    return index < 0 ? nullptr : &highlighterTable()[index];
}
} // namespace

QString filterDescription(const QString &filter)
{
    const int bar = filter.indexOf(u'|');
    return bar < 0 ? filter : filter.left(bar);
}

bool filterMatchesFile(const QString &filter, const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName().toUpper();
    const int dot = name.indexOf(u'.');
    // The cut is at the first dot, not the last: "a.tar.gz" gives "TAR.GZ", which "*.gz" does not
    // match. A name without a dot has an empty key.
    const QString key = dot < 0 ? QString() : name.mid(dot + 1);
    const int bar = filter.indexOf(u'|');
    if (bar < 0)
        return false;
    const QStringList masks = filter.mid(bar + 1).split(u';');
    for (const QString &mask : masks) {
        if (afterFirstDot(mask).toUpper() == key)
            return true;
    }
    return false;
}

QString componentForFile(const QString &fileName, const ActivePredicate &isActive)
{
    // Order decides when several filters share an extension: the first active match wins.
    for (const QString &component : componentDeclarationOrder()) {
        const HighlighterEntry *entry = entryOf(component);
        // syGeneral is declared but not listed; it has no filter.
        if (!entry || !isActive(component))
            continue;
        if (filterMatchesFile(QString::fromUtf8(entry->filter), fileName))
            return component;
    }
    return QStringLiteral("syURI");
}

QString activeFilters(const ActivePredicate &isActive)
{
    QString result;
    for (const HighlighterEntry &entry : highlighterTable()) {
        const QString filter = QString::fromUtf8(entry.filter);
        if (!filter.isEmpty() && isActive(QString::fromLatin1(entry.component)))
            result += u'|' + filter;
    }
    // Every entry was added with a bar in front, so one character is dropped; an empty result
    // stays empty.
    return result.mid(1);
}

int activeFilterCount(const ActivePredicate &isActive)
{
    int count = 1;
    for (const HighlighterEntry &entry : highlighterTable()) {
        // Reads the first character to test for emptiness, so a table filter may be empty but not
        // null.
        if (*entry.filter && isActive(QString::fromLatin1(entry.component)))
            ++count;
    }
    return count;
}

QList<QPair<QString, int>> fileFilterDescriptions(const ActivePredicate &isActive)
{
    QList<QPair<QString, int>> result;
    const auto &table = highlighterTable();
    for (int i = 0; i < table.size(); ++i) {
        const QString description = filterDescription(QString::fromUtf8(table[i].filter));
        // The stored number is the position in the full table, not in the result, so it still fits
        // after inactive entries are skipped.
        if (!description.isEmpty() && isActive(QString::fromLatin1(table[i].component)))
            result.append({description, i});
    }
    return result;
}

QList<QPair<QString, int>> activeHighlighterNames(const ActivePredicate &isActive)
{
    QList<QPair<QString, int>> result;
    const auto &table = highlighterTable();
    for (int i = 0; i < table.size(); ++i) {
        if (isActive(QString::fromLatin1(table[i].component)))
            result.append({QString::fromUtf8(table[i].displayName), i});
    }
    return result;
}
