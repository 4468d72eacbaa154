/*
 * Connects eight window actions to commands that toggle two dock panels between a reduced and an
 * expanded size, or change those two limits. The limits live in the window's fields, not here, so
 * each command reads them when it is triggered and writes both back as a pair. Changing limits
 * does not resize a panel; the new values take effect at the next expand command.
 */
#include "zp_panelcmds.h"

#include "zp_main.h"
#include "zp_panelsizes.h"

#include <QAction>
#include <QDockWidget>

namespace {
constexpr zv::PanelLimits kFileManagerDefaults{190, 444};
constexpr zv::PanelLimits kMultipanelDefaults{100, 250};
} // namespace

TPanelCommands::TPanelCommands(TwZevrinPadMain &window)
    : QObject(&window)
    , FWindow(window)
{
    // These helpers capture only this, so the command lambdas can copy them and outlive the
    // constructor.
    auto fileManagerWidth = [this] { return FWindow.FileManagerPanel()->width(); };
    auto multipanelHeight = [this] { return FWindow.MultiPanel()->height(); };
    auto setFileManager = [this](zv::PanelLimits l) {
        FWindow.FileManagerMinWidth = l.minimum;
        FWindow.FileManagerMaxWidth = l.maximum;
    };
    auto setMultipanel = [this](zv::PanelLimits l) {
        FWindow.MultiPanelMinHeight = l.minimum;
        FWindow.MultiPanelMaxHeight = l.maximum;
    };
    auto fileManagerLimits = [this] {
        return zv::PanelLimits{FWindow.FileManagerMinWidth, FWindow.FileManagerMaxWidth};
    };
    auto multipanelLimits = [this] {
        return zv::PanelLimits{FWindow.MultiPanelMinHeight, FWindow.MultiPanelMaxHeight};
    };

    const struct
    {
        const char *name;
        std::function<void()> run;
    } commands[] = {
        {"acViewExpandFilemanager", [this] { ExpandFileManager(); }},
        {"acViewExpandMultipanel", [this] { ExpandMultipanel(); }},
        {"acViewSetFilemanagerMinWidth", [=] { setFileManager(zv::withMinimumFrom(fileManagerWidth(), fileManagerLimits())); }},
        {"acViewSetFilemanagerMaxWidth", [=] { setFileManager(zv::withMaximumFrom(fileManagerWidth(), fileManagerLimits())); }},
        {"acViewRestoreFilemanagerWidths", [=] { setFileManager(kFileManagerDefaults); }},
        {"acViewSetMultipanelMinHeight", [=] { setMultipanel(zv::withMinimumFrom(multipanelHeight(), multipanelLimits())); }},
        {"acViewSetMultipanelMaxHeight", [=] { setMultipanel(zv::withMaximumFrom(multipanelHeight(), multipanelLimits())); }},
        {"acViewRestoreMultipanelHeights", [=] { setMultipanel(kMultipanelDefaults); }},
    };
    for (const auto &command : commands) {
        const QString name = QLatin1String(command.name);
        if (QAction *action = window.Action(name)) {
            // The connection keeps its own copy of run, since the table ends with the constructor.
            connect(action, &QAction::triggered, this, command.run);
            window.setActionAvailable(name, true);
        }
    }
    window.UpdateItems();
}

void TPanelCommands::ExpandFileManager()
{
    QDockWidget *panel = FWindow.FileManagerPanel();
    // A hidden panel keeps its size.
    if (!panel->isVisible())
        return;
    // With the default limits a width of 300 grows to 444, and 444 shrinks to 190.
    const int size = zv::expandOrReduce(panel->width(), {FWindow.FileManagerMinWidth, FWindow.FileManagerMaxWidth});
    FWindow.resizeDocks({panel}, {size}, Qt::Horizontal);
}

void TPanelCommands::ExpandMultipanel()
{
    QDockWidget *panel = FWindow.MultiPanel();
    if (!panel->isVisible())
        return;
    // At exactly the maximum the panel shrinks: with the defaults 250 becomes 100, while 249
    // becomes 250.
    const int size = zv::expandOrReduce(panel->height(), {FWindow.MultiPanelMinHeight, FWindow.MultiPanelMaxHeight});
    FWindow.resizeDocks({panel}, {size}, Qt::Vertical);
}
