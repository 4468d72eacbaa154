#pragma once
// The layout of a main window's toolbars and dock panels in the settings
// file: one section "Toolbar_<objectName>" per bar or panel with the keys
// Rev, Visible, DockedTo, LastDock, DockRow, DockPos, FloatLeft, FloatTop
// (panels add DockedWidth and DockedHeight), and Qt's own layout blob in
// "Toolbar_<window objectName>"/State so positions come back exactly.
//
// Invariants:
// - The Visible key is authoritative: it is applied after the blob, so a
//   bar stays hidden or shown as the file says.
// - Visibility is read with isHidden(), so a layout written while the
//   window itself is already hidden still records the bars' own state.

#include <QList>
#include <QString>

class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;
class TzvIniFile;

namespace zv {
QString toolbarSection(const QString &objectName);

// `bars` are QToolBar, QDockWidget or QMenuBar children of the window.
void SaveToolbarLayout(TzvIniFile &ini, const QMainWindow &window, const QList<QWidget *> &bars);
// True when Qt's layout blob was found and applied.
bool LoadToolbarLayout(const TzvIniFile &ini, QMainWindow &window, const QList<QWidget *> &bars);

// Fills `menu` with one checkable item per toolbar (caption, toolbar) that
// toggles it; opening the menu marks each item exactly when its toolbar is
// shown.
void FillToolbarMenu(QMenu &menu, const QList<QPair<QString, QToolBar *>> &items);
} // namespace zv
