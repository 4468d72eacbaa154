#pragma once
// The main window's command table: every action with its component name,
// German caption, shortcut, hint, category and icon, and the menus and
// toolbars that show them. Plain data, so it is read without a window.
//
// Invariants:
// - Component names are unique; every name a menu or toolbar lists is an
//   action of the table, a separator "-", a submenu "*<objectName>" of
//   MenuTable(), or a widget "#<objectName>" the window builds itself.
// - Shortcuts use QKeySequence's portable text form.

#include <QString>
#include <span>
#include <vector>

struct TActionDef
{
    const char *name;     // component name, also the QAction's objectName
    const char *caption;  // with its "&" accelerator
    const char *shortcut; // "" for none
    const char *hint;     // status tip; "" for none
    const char *category;
    const char *icon;     // freedesktop icon name; "" for none
    bool checkable;
};

struct TMenuDef
{
    const char *name;    // objectName of the QMenu
    const char *caption;
    std::vector<const char *> items;
};

struct TToolbarDef
{
    const char *name;    // objectName of the QToolBar
    const char *caption; // window title, also shown in the layout menu
    std::vector<const char *> items;
};

std::span<const TActionDef> ActionTable();
const TActionDef *FindActionDef(const QString &name);

// Top-level menus first, in menu bar order, then every submenu.
const std::vector<TMenuDef> &MenuTable();
// The number of leading MenuTable() entries that are top-level menus.
int TopLevelMenuCount();

// The six toolbars of the top dock below the menu bar, in dock order.
const std::vector<TToolbarDef> &ToolbarTable();
