/*
 * Collects commands and their keys into one flat list of entries and shows it in a dialog.
 * WindowShortcuts walks menus, toolbars and finally all remaining actions through a Collector that
 * lists each action at the first place it is met. DocumentShortcuts adds keys that are no window
 * actions. TShortcutListCommand joins both with the user's tools each time the dialog opens, so
 * the list shows the keys bound at that moment.
 */
#include "zp_shortcutlist.h"

#include "document_keys.h"
#include "win_shortcut.h"
#include "zl_modal.h"
#include "zp_class.h"
#include "zp_fmancmds.h"
#include "zp_main.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QToolBar>

namespace {
const QString kPathSeparator = QStringLiteral(" › ");

// Turns a caption into readable text: "&Suchen && Ersetzen..." becomes "Suchen & Ersetzen". The
// first step removes every "&" not followed by another one, which already reduces a lone "&&" to
// "&".
QString plainText(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (caption.endsWith(QStringLiteral("...")))
        caption.chop(3);
    return caption;
}

struct Collector
{
    const QSet<QAction *> commands;
    QSet<QAction *> listed;
    QList<TShortcutEntry> entries;

    void add(QAction *action, const QString &area)
    {
        // Actions that are not commands of the window are ignored, and one already listed keeps
        // its first area. The order of the passes therefore decides where a command appears.
        if (!commands.contains(action) || listed.contains(action))
            return;
        listed.insert(action);
        entries.append({area, plainText(action->text()), ShortcutText(action->shortcuts())});
    }

    void walk(const QMenu *menu, const QString &path)
    {
        // A hidden menu is skipped with everything below it. Its commands are not marked as
        // listed, so a later pass can still add them.
        if (!menu->menuAction()->isVisible())
            return;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            if (const QMenu *sub = action->menu())
                walk(sub, path + kPathSeparator + plainText(sub->title()));
            else
                add(action, path);
        }
    }
};
} // namespace

QList<TShortcutEntry> WindowShortcuts(const TwZevrinPadMain &window)
{
    const QList<QAction *> actions = window.Actions();
    // The set only answers membership; the last pass uses the list itself to keep the order of the
    // actions.
    Collector collector{QSet<QAction *>(actions.begin(), actions.end()), {}, {}};
    if (const QMenuBar *bar = window.menuBar())
        for (QAction *top : bar->actions())
            if (const QMenu *menu = top->menu())
                collector.walk(menu, plainText(menu->title()));
    for (const QToolBar *bar : window.findChildren<QToolBar *>())
        for (QAction *action : bar->actions())
            collector.add(action, QStringLiteral("Symbolleiste „%1“").arg(bar->windowTitle()));
    // Commands of the panels' own buttons and context menus.
    for (QAction *action : actions)
        collector.add(action, action->property("category").toString());
    return collector.entries;
}

QList<TShortcutEntry> DocumentShortcuts()
{
    QList<TShortcutEntry> entries;
    for (const TDocumentKey &key : DocumentKeys())
        entries.append({QString::fromUtf8(key.area), QString::fromUtf8(key.command), DocumentKeyText(key)});
    // The component's key map as a text tab has it, after the window's
    // commands took the keys they need.
    TZevrinSynEdit probe;
    for (const QsciCommand *command : probe.standardCommands()->commands()) {
        QList<QKeySequence> keys;
        // A key of 0 means that the command has none. Commands without a main or an alternate key
        // are left out.
        for (const int key : {command->key(), command->alternateKey()})
            if (key != 0)
                keys << QKeySequence(key);
        if (!keys.isEmpty())
            entries.append({QStringLiteral("Editor"), command->description(), ShortcutText(keys)});
    }
    return entries;
}

TShortcutListCommand::TShortcutListCommand(TwZevrinPadMain &window, TFileManagerCommands &fileManager)
    : QObject(&window)
    , FWindow(window)
    , FFileManager(fileManager)
{
    if (QAction *action = FWindow.Action(QStringLiteral("acHelpShortcuts"))) {
        connect(action, &QAction::triggered, this, &TShortcutListCommand::ShowShortcutList);
        FWindow.setActionAvailable(action->objectName(), true);
    }
}

TShortcutListCommand::~TShortcutListCommand()
{
    FWindow.setActionAvailable(QStringLiteral("acHelpShortcuts"), false);
}

QList<TShortcutEntry> TShortcutListCommand::Entries() const
{
    QList<TShortcutEntry> entries = WindowShortcuts(FWindow);
    const TEditorToolList &tools = FFileManager.Favourites().Tools;
    for (int i = 0; i < tools.Count(); ++i) {
        const TEditorTool *tool = tools.Items(i);
        const QKeySequence key = zv::shortCutToKeySequence(tool->ShortCut);
        // Tools without a key are omitted, whereas window commands are listed even when no key is
        // bound.
        if (!key.isEmpty())
            entries.append({QStringLiteral("Werkzeuge"), tool->Title, ShortcutText({key})});
    }
    entries += DocumentShortcuts();
    return entries;
}

void TShortcutListCommand::ShowShortcutList()
{
    TwShortcutList dialog(Entries(), &FWindow);
    ExecModal(dialog);
}
