/*
 * Switches off by name the commands in a fixed list; the list is empty here, so the loop has no
 * effect until a name is added.
 */
#include "zp_unbuilt.h"

#include "zp_main.h"

#include <QAction>

const QStringList &UnbuiltActions()
{
    static const QStringList names = {
    };
    return names;
}

void MarkUnbuiltActions(TwZevrinPadMain &window)
{
    for (const QString &name : UnbuiltActions()) {
        window.setActionAvailable(name, false);
        if (QAction *action = window.Action(name)) {
            action->setToolTip(QStringLiteral("Noch nicht verfügbar"));
            action->setStatusTip(QStringLiteral("Noch nicht verfügbar"));
        }
    }
}
