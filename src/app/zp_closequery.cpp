/*
 * Decides whether closing may go on by asking about the changed documents and saving the chosen
 * ones.
 */
#include "zp_closequery.h"

namespace zv {

bool QueryCloseDocuments(const QStringList &changedNames, const CloseQuery &query)
{
    if (changedNames.isEmpty())
        return true;
    if (changedNames.size() == 1) {
        // Closing goes on after a 6 only if the save succeeds; an answer other than 6 or 7 keeps
        // the document open.
        switch (query.askOne(changedNames.first())) {
        case 6: return query.save(0);
        case 7: return true;
        default: return false;
        }
    }
    QList<int> ticked;
    QList<int> toSave;
    switch (query.askSeveral(changedNames, ticked)) {
    case SeveralAnswer::Cancel:
        return false;
    case SeveralAnswer::SaveNone:
        return true;
    case SeveralAnswer::SaveAll:
        for (int i = 0; i < changedNames.size(); ++i)
            toSave << i;
        break;
    case SeveralAnswer::SaveTicked:
        toSave = ticked;
        break;
    }
    for (int index : toSave) {
        // Positions outside the list are skipped: with two names, a ticked 2 saves nothing.
        if (index < 0 || index >= changedNames.size())
            continue;
        // After the first failure nothing further is saved and nothing closes.
        if (!query.save(index))
            return false;
    }
    return true;
}

} // namespace zv
