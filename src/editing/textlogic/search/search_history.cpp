/*
 * Recording a text removes its older entries first, then puts it in a new top row.
 */
#include "search_history.h"

namespace zv {

SearchHistory::SearchHistory(QObject *parent)
    : QStringListModel(parent)
{
}

void SearchHistory::add(const QString &text)
{
    if (text.isEmpty())
        return;
    // Runs from the bottom up, so a removal shifts no row still to be checked.
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (index(row).data().toString().compare(text, Qt::CaseInsensitive) == 0)
            removeRows(row, 1);
    }
    insertRows(0, 1);
    setData(index(0), text);
}

} // namespace zv
