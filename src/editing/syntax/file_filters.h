#pragma once
// File filters derived from the highlighter table, and the choice of a
// highlighter by file extension. Pure functions over the table; which
// highlighters are active is passed in, so the settings file is not needed.

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

using ActivePredicate = std::function<bool(const QString &component)>;

// The text before the first "|", or the whole filter when it has none.
QString filterDescription(const QString &filter);

// The key of a file name is the upper-cased text after the first dot of the
// name without its folder; a mask yields the upper-cased text after its first
// dot. The file matches when one mask equals the key exactly: wildcards are
// not interpreted ("*.*" yields "*" and matches nothing), a filter without
// "|" matches nothing.
bool filterMatchesFile(const QString &filter, const QString &fileName);

// Component chosen for a file: the first active component in declaration
// order whose filter matches; "syURI" when none does (active or not).
QString componentForFile(const QString &fileName, const ActivePredicate &isActive);

// "|"-joined filters of the active highlighters with non-empty filters, in list
// order, without the leading "|". An open/save dialog filter string.
QString activeFilters(const ActivePredicate &isActive);
// One more than the number of entries in activeFilters() (counts from 1).
int activeFilterCount(const ActivePredicate &isActive);

// Descriptions of the active highlighters with their list index; empty
// descriptions are skipped.
QList<QPair<QString, int>> fileFilterDescriptions(const ActivePredicate &isActive);
// Display names of the active highlighters with their list index.
QList<QPair<QString, int>> activeHighlighterNames(const ActivePredicate &isActive);
