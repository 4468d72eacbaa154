// The commands the main window serves itself: the edit and bookmark
// commands on the active tab's editor, the panel toggles, the focus
// commands and the exit command.

#include "zp_main.h"

#include <QAction>
#include <QDockWidget>
#include <QTabWidget>

namespace {
// Commands that connectOwnCommands marks as available in one go. Each name needs a slot connected
// there or in connectEditCommands, or the user gets an enabled command that does nothing. The
// bookmark commands are not listed because their loop enables them itself.
const char *const kOwnCommands[] = {
    "acTerminate",      "acViewFileManager", "acViewMultiPanel", "acViewFocusFilemanager", "acViewFocusEditor",
    "acEditUndo",       "acEditRedo",        "acEditCut",        "acEditCopy",             "acEditPaste",
    "acEditSelectAll",
};
} // namespace

// Asks the provider afresh on each call, so the answer follows the active tab. The result is null
// without a provider or when the provider has no target; callers test it before use.
IEditCommandTarget *TwZevrinPadMain::editTarget() const
{
    return FEditTargetProvider ? FEditTargetProvider() : nullptr;
}

// Call this once: a second call would connect every slot again, and a toggle such as
// acViewFileManager would then flip twice and seem dead.
void TwZevrinPadMain::connectOwnCommands()
{
    connect(Action(QStringLiteral("acTerminate")), &QAction::triggered, this, &QWidget::close);
    connect(Action(QStringLiteral("acViewFileManager")), &QAction::triggered, this,
            [this] { SetShowFileManager(!ShowFileManager()); });
    connect(Action(QStringLiteral("acViewMultiPanel")), &QAction::triggered, this, [this] {
        if (FPreviewShown)
            return;
        // isHidden() reports the panel's own state, whereas isVisible() is also false while a
        // parent window is not shown.
        dpMessages->setVisible(dpMessages->isHidden());
        UpdateItems();
    });
    connect(Action(QStringLiteral("acViewFocusFilemanager")), &QAction::triggered, this, [this] {
        QWidget *page = Page(QStringLiteral("tsFileManager"));
        // The panel is shown first, since a list that is not visible fails the test below and
        // would get no focus.
        ShowFileManagerPanel(page);
        // The file manager's frame names its file list as the page's focus proxy.
        if (QWidget *list = page->focusProxy(); list && list->isEnabled() && list->isVisible())
            list->setFocus(Qt::ShortcutFocusReason);
    });
    connect(Action(QStringLiteral("acViewFocusEditor")), &QAction::triggered, this, [this] {
        if (!FTabStateProvider)
            return;
        const TTabKind kind = FTabStateProvider().kind;
        if (kind != TTabKind::Text && kind != TTabKind::Hex)
            return;
        if (IEditCommandTarget *target = editTarget())
            target->FocusEditor();
    });
    connectEditCommands();
    for (const char *name : kOwnCommands)
        setActionAvailable(QLatin1String(name), true);
}

void TwZevrinPadMain::connectEditCommands()
{
    // The target is looked up when the command is triggered, not when it is connected, so one
    // connection serves whichever tab is active then.
    const auto onTarget = [this](const char *name, auto &&command) {
        connect(Action(QLatin1String(name)), &QAction::triggered, this, [this, command] {
            if (IEditCommandTarget *target = editTarget())
                command(*target);
        });
    };
    // Only a read-only text view blocks undo and redo; in the hex view the call goes through
    // whatever IsReadOnly() says.
    onTarget("acEditUndo", [](IEditCommandTarget &t) {
        if (t.IsHexView() || !t.IsReadOnly())
            t.Undo();
    });
    onTarget("acEditRedo", [](IEditCommandTarget &t) {
        if (t.IsHexView() || !t.IsReadOnly())
            t.Redo();
    });
    // Cut and paste change the text, so they need a text view that is writable; copy needs just
    // the text view.
    onTarget("acEditCut", [](IEditCommandTarget &t) {
        if (!t.IsHexView() && !t.IsReadOnly())
            t.CutToClipboard();
    });
    onTarget("acEditCopy", [](IEditCommandTarget &t) {
        if (!t.IsHexView())
            t.CopyToClipboard();
    });
    onTarget("acEditPaste", [](IEditCommandTarget &t) {
        if (!t.IsHexView() && !t.IsReadOnly())
            t.PasteFromClipboard();
    });
    onTarget("acEditSelectAll", [](IEditCommandTarget &t) { t.SelectAll(); });

    // For b = 3 this connects acGotoBookmark3 and acSetBookmark3; b is captured by value, so each
    // slot keeps its own number.
    for (int b = 0; b <= 9; ++b) {
        const QString go = QStringLiteral("acGotoBookmark%1").arg(b);
        const QString set = QStringLiteral("acSetBookmark%1").arg(b);
        connect(Action(go), &QAction::triggered, this, [this, b] {
            if (IEditCommandTarget *target = editTarget())
                target->GotoBookmark(b);
        });
        connect(Action(set), &QAction::triggered, this, [this, b] {
            if (IEditCommandTarget *target = editTarget())
                ToggleBookmarkAtCaret(*target, b);
        });
        setActionAvailable(go, true);
        setActionAvailable(set, true);
    }
}
