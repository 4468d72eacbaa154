/*
 * Connects the view actions to handlers that change the current text editor directly. Each handler
 * asks editor() afresh when it runs and does nothing if there is no text view. The commands are
 * available only for the lifetime of the object: the constructor switches them on, the destructor
 * off.
 */
#include "zp_viewcmds.h"

#include "zp_class.h"
#include "zp_filecmds.h"
#include "zp_main.h"

#include <QAction>

#include <functional>
#include <utility>

namespace {
// The destructor works from this list, so it must name the same actions as the constructor's
// handler table.
const char *const kViewActions[] = {"acViewZoomIn",       "acViewZoomOut",      "acViewZoomReset",
                                    "acViewShowWhitespace", "acViewShowLineEnds", "acViewFoldAll",
                                    "acViewUnfoldAll"};
} // namespace

TViewCommands::TViewCommands(TwZevrinPadMain &window, TFileCommands &files)
    : QObject(&window)
    , FWindow(window)
    , FFiles(files)
{
    const std::pair<const char *, std::function<void()>> handlers[] = {
        {"acViewZoomIn", [this] { ZoomIn(); }},
        {"acViewZoomOut", [this] { ZoomOut(); }},
        {"acViewZoomReset", [this] { ZoomReset(); }},
        {"acViewShowWhitespace", [this] { ToggleWhitespace(); }},
        {"acViewShowLineEnds", [this] { ToggleLineEnds(); }},
        {"acViewFoldAll", [this] { FoldAll(true); }},
        {"acViewUnfoldAll", [this] { FoldAll(false); }},
    };
    for (const auto &[name, handler] : handlers) {
        // Passing this as the context ends the connection together with the object, so no handler
        // runs with a dangling pointer.
        if (QAction *action = FWindow.Action(QLatin1String(name)))
            connect(action, &QAction::triggered, this, handler);
        FWindow.setActionAvailable(QLatin1String(name), true);
    }
}

TViewCommands::~TViewCommands()
{
    for (const char *name : kViewActions)
        FWindow.setActionAvailable(QLatin1String(name), false);
}

TZevrinSynEdit *TViewCommands::editor() const
{
    // The sheet is checked first, so the hex mode is asked for only when there is an edit sheet.
    return FFiles.CurrentEditSheet() && !FFiles.CurrentEditorInHexMode() ? FFiles.CurrentEditor() : nullptr;
}

void TViewCommands::ZoomIn()
{
    if (TZevrinSynEdit *e = editor())
        e->setZoom(e->zoom() + 1);
}

void TViewCommands::ZoomOut()
{
    if (TZevrinSynEdit *e = editor())
        e->setZoom(e->zoom() - 1);
}

void TViewCommands::ZoomReset()
{
    if (TZevrinSynEdit *e = editor())
        e->setZoom(0);
}

void TViewCommands::ToggleWhitespace()
{
    if (TZevrinSynEdit *e = editor()) {
        // Any mode other than invisible counts as shown, so blanks visible only after the indent
        // are hidden first.
        const bool shown = e->whitespaceVisibility() != QsciScintilla::WsInvisible;
        e->setWhitespaceVisibility(shown ? QsciScintilla::WsInvisible : QsciScintilla::WsVisible);
        // Recomputes the command states so that the check mark follows the new setting.
        FWindow.UpdateItems();
    }
}

void TViewCommands::ToggleLineEnds()
{
    if (TZevrinSynEdit *e = editor()) {
        e->setEolVisibility(!e->eolVisibility());
        FWindow.UpdateItems();
    }
}

void TViewCommands::FoldAll(bool folded)
{
    if (TZevrinSynEdit *e = editor())
        e->setAllFolded(folded);
}
