#pragma once
// The questions asked before several documents are closed, as logic: the
// window supplies how to ask and how to save, this decides what happens.

#include <QList>
#include <QStringList>
#include <functional>

namespace zv {

enum class SeveralAnswer { SaveTicked, Cancel, SaveAll, SaveNone };

struct CloseQuery
{
    // Asked for exactly one changed document; returns 6 (yes), 7 (no) or 2 (cancel).
    std::function<int(const QString &name)> askOne;
    // Asked for several; fills `ticked` with positions into names.
    std::function<SeveralAnswer(const QStringList &names, QList<int> &ticked)> askSeveral;
    // Saves the changed document at that position of names; false when it failed
    // or the user cancelled its Save As.
    std::function<bool(int index)> save;
};

// True when closing may go on.
bool QueryCloseDocuments(const QStringList &changedNames, const CloseQuery &query);

} // namespace zv
