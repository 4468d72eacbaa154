#pragma once
// The commands whose feature is not built yet. They stay in the menus so the
// layout is complete, but show disabled with the tooltip "Noch nicht
// verfügbar"; a command leaves this list in the change that makes it work.

#include <QStringList>

class TwZevrinPadMain;

const QStringList &UnbuiltActions();

// Disables every unbuilt action of the window and gives it the tooltip.
void MarkUnbuiltActions(TwZevrinPadMain &window);
