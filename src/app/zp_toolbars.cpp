/*
 * Saves the window's toolbars, dock panels and menu bar to the ini file and restores them, and
 * fills a menu that shows or hides toolbars. Saving writes readable keys in a section per widget
 * and then Qt's own window state as one string. Loading tries that state first; only if it fails
 * are the dock panels placed from their keys, while the visibility comes from the keys in both
 * cases. Widgets and window are found again by object name, so names must be unique and stay the
 * same between runs.
 */
#include "zp_toolbars.h"

#include "zl_ini.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>
#include <map>

namespace {
const QString kRev = QStringLiteral("Rev");
const QString kVisible = QStringLiteral("Visible");
const QString kDockedTo = QStringLiteral("DockedTo");
const QString kLastDock = QStringLiteral("LastDock");
const QString kDockRow = QStringLiteral("DockRow");
const QString kDockPos = QStringLiteral("DockPos");
const QString kFloatLeft = QStringLiteral("FloatLeft");
const QString kFloatTop = QStringLiteral("FloatTop");
const QString kDockedWidth = QStringLiteral("DockedWidth");
const QString kDockedHeight = QStringLiteral("DockedHeight");
const QString kState = QStringLiteral("State");
// Given to both saveState and restoreState; Qt refuses a state stored under another number, and
// loading then falls back to the keys.
constexpr int kLayoutRevision = 2000;

struct DockName
{
    Qt::DockWidgetArea dockArea;
    Qt::ToolBarArea toolBarArea;
    const char *name;
};

// Searched in both directions, area to name when saving and name to area when loading, so each
// dock needs exactly one row here.
const DockName kDocks[] = {
    {Qt::TopDockWidgetArea, Qt::TopToolBarArea, "tbDockTop"},
    {Qt::LeftDockWidgetArea, Qt::LeftToolBarArea, "tbDockLeft"},
    {Qt::RightDockWidgetArea, Qt::RightToolBarArea, "tbDockRight"},
    {Qt::BottomDockWidgetArea, Qt::BottomToolBarArea, "tbDockBottom"},
};

QString dockName(Qt::ToolBarArea area)
{
    for (const DockName &d : kDocks)
        if (d.toolBarArea == area)
            return QLatin1String(d.name);
    // Reached for a toolbar that is in none of the four areas.
    return QStringLiteral("tbDockTop");
}

QString dockName(Qt::DockWidgetArea area)
{
    for (const DockName &d : kDocks)
        if (d.dockArea == area)
            return QLatin1String(d.name);
    return QStringLiteral("tbDockLeft");
}

std::optional<Qt::DockWidgetArea> dockAreaNamed(const QString &name)
{
    // An empty or unknown name gives no area, and the caller then leaves the panel where it is.
    for (const DockName &d : kDocks)
        if (name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
            return d.dockArea;
    return std::nullopt;
}

bool horizontal(Qt::ToolBarArea area)
{
    return area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
}

// Row and position of a toolbar inside its dock: rows are the distinct
// offsets across the dock, positions the offset along it.
QPair<int, int> rowAndPos(const QMainWindow &window, const QToolBar *bar)
{
    const Qt::ToolBarArea area = window.toolBarArea(bar);
    const bool horz = horizontal(area);
    // The map sorts by offset, which lets the loop below number the rows in order. Toolbars in the
    // top dock at y 0, 0 and 26 give two rows, 0 and 1; the one at y 26 and x 120 is stored as row
    // 1, position 120.
    std::map<int, int> rows;
    for (const QToolBar *other : window.findChildren<QToolBar *>(Qt::FindDirectChildrenOnly)) {
        // Hidden and floating toolbars take up no row in the dock, so their offsets must not add
        // one.
        if (other->isHidden() || other->isFloating() || window.toolBarArea(other) != area)
            continue;
        rows.emplace(horz ? other->y() : other->x(), 0);
    }
    int index = 0;
    for (auto &row : rows)
        row.second = index++;
    const int across = horz ? bar->y() : bar->x();
    const auto it = rows.find(across);
    // A hidden or floating toolbar was left out above, so its offset may be missing; it then
    // counts as row 0.
    return {it == rows.end() ? 0 : it->second, horz ? bar->x() : bar->y()};
}

void writeCommon(TzvIniFile &ini, const QString &section, bool visible, const QString &dockedTo,
                 const QString &lastDock, int row, int pos, QPoint floatPos)
{
    ini.WriteInteger(section, kRev, kLayoutRevision);
    ini.WriteBool(section, kVisible, visible);
    ini.WriteString(section, kDockedTo, dockedTo);
    ini.WriteString(section, kLastDock, lastDock);
    ini.WriteInteger(section, kDockRow, row);
    ini.WriteInteger(section, kDockPos, pos);
    ini.WriteInteger(section, kFloatLeft, floatPos.x());
    ini.WriteInteger(section, kFloatTop, floatPos.y());
}
} // namespace

namespace zv {
QString toolbarSection(const QString &objectName)
{
    return QStringLiteral("Toolbar_") + objectName;
}

void SaveToolbarLayout(TzvIniFile &ini, const QMainWindow &window, const QList<QWidget *> &bars)
{
    for (QWidget *widget : bars) {
        const QString section = toolbarSection(widget->objectName());
        if (auto *bar = qobject_cast<QToolBar *>(widget)) {
            // Stored as LastDock even while the toolbar floats, when DockedTo holds only "+"; the
            // dock would otherwise be lost.
            const QString dock = dockName(window.toolBarArea(bar));
            const auto [row, pos] = rowAndPos(window, bar);
            writeCommon(ini, section, !bar->isHidden(), bar->isFloating() ? QStringLiteral("+") : dock, dock, row,
                        pos, bar->isFloating() ? bar->pos() : QPoint());
        } else if (auto *panel = qobject_cast<QDockWidget *>(widget)) {
            const QString dock = dockName(window.dockWidgetArea(panel));
            writeCommon(ini, section, !panel->isHidden(), panel->isFloating() ? QStringLiteral("+") : dock, dock, 0,
                        0, panel->isFloating() ? panel->pos() : QPoint());
            ini.WriteInteger(section, kDockedWidth, panel->width());
            ini.WriteInteger(section, kDockedHeight, panel->height());
        } else if (qobject_cast<QMenuBar *>(widget)) {
            // The menu bar is always written as docked at the top, as Qt gives it no dock of its
            // own.
            writeCommon(ini, section, !widget->isHidden(), QStringLiteral("tbDockTop"), QStringLiteral("tbDockTop"),
                        0, 0, QPoint());
        }
    }
    // The state is binary, so it is stored as Base64 to fit into one ini line.
    ini.WriteString(toolbarSection(window.objectName()), kState,
                    QString::fromLatin1(window.saveState(kLayoutRevision).toBase64()));
}

bool LoadToolbarLayout(const TzvIniFile &ini, QMainWindow &window, const QList<QWidget *> &bars)
{
    const QByteArray state =
        QByteArray::fromBase64(ini.ReadString(toolbarSection(window.objectName()), kState, QString()).toLatin1());
    // An empty state is not tried at all; either way, false here opens the fallback for the dock
    // panels below.
    const bool restored = !state.isEmpty() && window.restoreState(state, kLayoutRevision);
    for (QWidget *widget : bars) {
        const QString section = toolbarSection(widget->objectName());
        // A widget that was never saved keeps its present place and visibility.
        if (!ini.SectionExists(section))
            continue;
        // After a successful restore this would undo Qt's finer arrangement, so it is skipped.
        // Toolbars have no such fallback and get only their visibility.
        if (auto *panel = qobject_cast<QDockWidget *>(widget); panel && !restored) {
            const QString dockedTo = ini.ReadString(section, kDockedTo, QString());
            if (dockedTo == QLatin1String("+")) {
                panel->setFloating(true);
                // Missing coordinates fall back to the panel's current position.
                panel->move(ini.ReadInteger(section, kFloatLeft, panel->x()),
                            ini.ReadInteger(section, kFloatTop, panel->y()));
            } else if (const auto area = dockAreaNamed(dockedTo)) {
                window.addDockWidget(*area, panel);
                const int width = ini.ReadInteger(section, kDockedWidth, 0);
                const int height = ini.ReadInteger(section, kDockedHeight, 0);
                // Only the size across the dock is applied, after the panel is docked: a panel 240
                // wide and 600 high in the left dock gets its width of 240, and the height is left
                // to the window.
                if (width > 0 && (*area == Qt::LeftDockWidgetArea || *area == Qt::RightDockWidgetArea))
                    window.resizeDocks({panel}, {width}, Qt::Horizontal);
                if (height > 0 && (*area == Qt::TopDockWidgetArea || *area == Qt::BottomDockWidgetArea))
                    window.resizeDocks({panel}, {height}, Qt::Vertical);
            }
        }
        // Runs last, so the saved flag wins over what the restored state or docking made visible.
        // isHidden() is used because isVisible() is also false while the window itself is not yet
        // shown.
        widget->setVisible(ini.ReadBool(section, kVisible, !widget->isHidden()));
    }
    return restored;
}

void FillToolbarMenu(QMenu &menu, const QList<QPair<QString, QToolBar *>> &items)
{
    QList<QPair<QAction *, QToolBar *>> entries;
    for (const auto &item : items) {
        QToolBar *bar = item.second; // a named copy: clang before 16 cannot capture structured bindings
        QAction *action = menu.addAction(item.first);
        action->setCheckable(true);
        // Goes by the toolbar's real state, not the check mark. With the toolbar as context, the
        // connection ends when it is deleted.
        QObject::connect(action, &QAction::triggered, bar, [bar] { bar->setVisible(bar->isHidden()); });
        entries.append({action, bar});
    }
    // Toolbars can be hidden by other means, so the marks are refreshed each time the menu opens.
    // The list is captured by value because the local one ends with this function; the toolbars
    // have to live as long as the menu.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [entries] {
        for (const auto &[action, bar] : entries)
            action->setChecked(!bar->isHidden());
    });
}
} // namespace zv
