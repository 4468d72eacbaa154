/*
 * Builds a single menu for the tab strip and reuses it for each right click. popup looks up the
 * tab under the pointer, MenuFor stores its sheet in FClicked and enables the entries to match,
 * and the actions read FClicked when triggered, apart from closing all. Close and save work on the
 * active tab, so activateClicked first brings the clicked one forward.
 */
#include "zp_tabmenu.h"

#include "zp_doctabs.h"
#include "zp_filecmds.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>

TTabMenu::TTabMenu(TFileCommands &files, TzvDocumentTabs &tabs)
    : QObject(&files)
    , FFiles(files)
    , FTabs(tabs)
{
    FMenu = new QMenu(&tabs);
    FMenu->setObjectName(QStringLiteral("pmTabs"));
    const auto add = [this](const char *name, const QString &caption, auto run) {
        QAction *action = FMenu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    FClose = add("acTabMenuClose", QStringLiteral("Schließen"), [this] {
        if (activateClicked())
            FFiles.CloseActiveTab();
    });
    FCloseOthers = add("acTabMenuCloseOthers", QStringLiteral("Andere schließen"), [this] {
        if (FClicked)
            FFiles.CloseOthers(FClicked);
    });
    FCloseAll = add("acTabMenuCloseAll", QStringLiteral("Alle schließen"), [this] { FFiles.CloseAll(); });
    FMenu->addSeparator();
    FSave = add("acTabMenuSave", QStringLiteral("Speichern"), [this] {
        if (activateClicked())
            FFiles.SaveActive();
    });
    FMenu->addSeparator();
    FCopyPath = add("acTabMenuCopyPath", QStringLiteral("Pfad kopieren"), [this] {
        if (const QString name = clickedFileName(); !name.isEmpty())
            QApplication::clipboard()->setText(QDir::toNativeSeparators(name));
    });
    FShowFolder = add("acTabMenuShowFolder", QStringLiteral("Ordner im Dateimanager zeigen"), [this] {
        if (const QString name = clickedFileName(); !name.isEmpty() && FFiles.ShowInFileManager)
            FFiles.ShowInFileManager(name);
    });

    TzvDocumentTabBar *bar = FTabs.tabBar();
    // Without this policy Qt does not emit the signal connected below.
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, &TTabMenu::popup);
}

QMenu *TTabMenu::MenuFor(int index)
{
    // A click beside the tabs gives index -1, for which there is no widget, so no menu opens.
    auto *sheet = qobject_cast<TzvTabSheet *>(FTabs.widget(index));
    if (!sheet)
        return nullptr;
    // Has to be set before clickedFileName(), which reads it.
    FClicked = sheet;
    const bool text = sheet->SheetType() == tstEdit;
    const bool hasFile = !clickedFileName().isEmpty();
    FCloseOthers->setEnabled(FTabs.count() > 1);
    FSave->setEnabled(text);
    FCopyPath->setEnabled(hasFile);
    FShowFolder->setEnabled(hasFile && FFiles.ShowInFileManager);
    return FMenu;
}

void TTabMenu::popup(const QPoint &pos)
{
    TzvDocumentTabBar *bar = FTabs.tabBar();
    if (QMenu *menu = MenuFor(bar->tabAt(pos)))
        menu->popup(bar->mapToGlobal(pos));
}

bool TTabMenu::activateClicked()
{
    if (!FClicked || FTabs.indexOf(FClicked) < 0)
        return false;
    // Both are taken before the switch, because switching may delete the sheet; the QPointer then
    // turns null.
    const QPointer<TzvTabSheet> clicked = FClicked;
    const QString name = clickedFileName();
    FTabs.setCurrentWidget(clicked);
    // A desktop tab shown for the first time gives its place to the tab
    // with its text; one whose file is gone is no more.
    TzvTabSheet *current = FFiles.CurrentSheet();
    // If a new sheet took the clicked one's place, the pointers differ but the file names match,
    // and the command goes on. A different file, or a replaced tab without a name, gives false, so
    // close and save cannot hit a neighbour.
    return current && (current == clicked || (!name.isEmpty() && TFileCommands::TabFileName(current) == name));
}

QString TTabMenu::clickedFileName() const
{
    return FClicked ? TFileCommands::TabFileName(FClicked) : QString();
}
