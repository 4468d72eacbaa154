/*
 * Checks the tables of actions, menus and toolbars against one another without building a window.
 * The tables refer to each other by plain strings, so a misspelt name still compiles; these tests
 * look the names up instead. The last test runs the state rule for each kind of tab, with and
 * without the preview, and looks up the commands it returns in the same way.
 */
#include "zp_actions.h"
#include "zp_updateitems.h"

#include <QKeySequence>
#include <QSet>
#include <gtest/gtest.h>

TEST(ActionTable, NamesAreUniqueAndEveryMenuAndToolbarItemResolves)
{
    QSet<QString> names;
    for (const TActionDef &def : ActionTable()) {
        EXPECT_FALSE(names.contains(QLatin1String(def.name))) << def.name;
        names.insert(QLatin1String(def.name));
    }
    QSet<QString> menus;
    for (const TMenuDef &menu : MenuTable())
        menus.insert(QLatin1String(menu.name));
    // Widgets that an item may name after '#'. The set is written out by hand, so a table item
    // naming another widget fails until it is added here.
    const QSet<QString> widgets = {QStringLiteral("eiEditGoto"), QStringLiteral("tbEditGoto"),
                                   QStringLiteral("cbHighlighters")};
    // The first character picks the set to search, and mid(1) drops it: "#tbEditGoto" is looked up
    // among the widgets as "tbEditGoto". A bare "-" names nothing.
    const auto check = [&](const char *item) {
        const QString text = QString::fromLatin1(item);
        if (text == QLatin1String("-"))
            return;
        if (text.startsWith(QLatin1Char('*')))
            EXPECT_TRUE(menus.contains(text.mid(1))) << item;
        else if (text.startsWith(QLatin1Char('#')))
            EXPECT_TRUE(widgets.contains(text.mid(1))) << item;
        else
            EXPECT_TRUE(names.contains(text)) << item;
    };
    for (const TMenuDef &menu : MenuTable())
        for (const char *item : menu.items)
            check(item);
    for (const TToolbarDef &bar : ToolbarTable())
        for (const char *item : bar.items)
            check(item);
}

TEST(ActionTable, TopLevelMenusStandInTheirOrder)
{
    const QStringList expected = {"&Datei", "&Bearbeiten", "&Suchen", "&Ansicht", "&Format",
                                  "&Projekt", "&Tools", "E&xtras", "&Hilfe"};
    QStringList captions;
    // The top-level menus must be the first entries of MenuTable(); a submenu placed among them
    // would shift the captions.
    for (int i = 0; i < TopLevelMenuCount(); ++i)
        captions << QString::fromUtf8(MenuTable()[size_t(i)].caption);
    EXPECT_EQ(captions, expected);
}

TEST(ActionTable, EveryShortcutParses)
{
    for (const TActionDef &def : ActionTable()) {
        if (!*def.shortcut)
            continue;
        // One key combination per action: "Ctrl+K, Ctrl+C" would parse to a count of 2 and fail.
        const QKeySequence key(QString::fromLatin1(def.shortcut), QKeySequence::PortableText);
        EXPECT_EQ(key.count(), 1) << def.name << " " << def.shortcut;
        EXPECT_NE(key[0].key(), Qt::Key_unknown) << def.name;
    }
}

// A misspelt name in the state rule would silently decide nothing.
TEST(ActionTable, EveryCommandUpdateItemsDecidesExists)
{
    TActiveTabState s;
    for (TTabKind kind : {TTabKind::Text, TTabKind::Hex, TTabKind::Find, TTabKind::DBase, TTabKind::Compare,
                          TTabKind::Browser, TTabKind::None}) {
        for (bool preview : {false, true}) {
            s.kind = kind;
            s.previewShown = preview;
            const TUpdateItemsResult r = UpdateItems(s);
            for (auto it = r.commands.cbegin(); it != r.commands.cend(); ++it)
                EXPECT_TRUE(FindActionDef(it.key()) || kUpdateItemsWidgets.contains(it.key())) << qPrintable(it.key());
        }
    }
}
