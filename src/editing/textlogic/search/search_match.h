#pragma once
// Where a search found its text, in bytes of the searched text.

#include <QList>
#include <QTypeInfo>
#include <QtGlobal>

namespace zv {

struct SearchMatch
{
    qint64 start = 0;
    qint64 end = 0; // exclusive
    // A regular expression's groups 1 to 9 as begin/end pairs, -1 for a group
    // that took no part; empty for a plain search.
    QList<qint64> groups{};

    // A match is its place; the groups are what it captured there.
    friend bool operator==(const SearchMatch &a, const SearchMatch &b)
    {
        return a.start == b.start && a.end == b.end;
    }
};

} // namespace zv

// A list of a million matches grows by moving memory, not element by element.
Q_DECLARE_TYPEINFO(zv::SearchMatch, Q_RELOCATABLE_TYPE);
