/*
 * Runs the real main window against a settings file that is deleted around each test. Most tests
 * seed that file or plug in a provider for the tab state or the editor, build the window, trigger
 * actions by name, and then look at the widgets, the recorded editor calls or the file. What a
 * window stores is read back after its scope has ended, and a second window shows what survives a
 * restart. The state provider is a callback, so a test that changes the state afterwards calls
 * UpdateItems() where it expects the actions to follow.
 */
#include "zl_ini.h"
#include "zp_main.h"
#include "zp_syn.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {
const QString kEditor = QStringLiteral("Editor");
const QString kOptions = QStringLiteral("Options");

// Each test starts without a settings file, so a value it has not written itself comes from the
// window's defaults. A value left behind by one test would otherwise change the next one.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path is taken from the settings object, so the fixture deletes the very file the
        // tests read and write.
        m_settingsFile = settings()->FileName();
        QFile::remove(m_settingsFile);
    }
    void TearDown() override { QFile::remove(m_settingsFile); }

    // Each call returns a new object owned by the caller. In a line such as
    // settings()->WriteBool(...) it dies at the end of the statement, and the next call has to
    // find the value again.
    static std::unique_ptr<TzvIniFile> settings() { return TzvIniFile::TakeOverOldSettingsFiles(); }

    QString m_settingsFile;
};

// Finds an entry of the toolbars menu by its full caption, including the '&' of the mnemonic;
// "Suche" would not match "S&uche". Returns null if there is none, so a caller should assert
// before using the result.
QAction *toolbarMenuItem(TwZevrinPadMain &w, const QString &caption)
{
    QMenu *menu = w.Menu(QStringLiteral("miToolbars"));
    // Stands in for the user opening the menu, so that whatever the window does at that moment has
    // happened before the entries are read.
    emit menu->aboutToShow();
    for (QAction *action : menu->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

// Sets the kind alone. The other fields keep their defaults, and a test switches on just what it
// needs.
TActiveTabState tabOf(TTabKind kind)
{
    TActiveTabState s;
    s.kind = kind;
    return s;
}

// An editor that records what the commands do to it.
class FakeEditor : public IEditCommandTarget
{
public:
    bool hex = false;
    bool readOnly = false;
    QStringList calls;
    TCaretPos caret;
    // Indexed directly by the bookmark number, without a range check, so 0 to 9 are the valid
    // numbers. An empty optional means the bookmark is not set.
    std::optional<TCaretPos> marks[10];

    bool IsHexView() const override { return hex; }
    bool IsReadOnly() const override { return readOnly; }
    void Undo() override { calls << QStringLiteral("undo"); }
    void Redo() override { calls << QStringLiteral("redo"); }
    void CutToClipboard() override { calls << QStringLiteral("cut"); }
    void CopyToClipboard() override { calls << QStringLiteral("copy"); }
    void PasteFromClipboard() override { calls << QStringLiteral("paste"); }
    void SelectAll() override { calls << QStringLiteral("selectAll"); }
    TCaretPos CaretPos() const override { return caret; }
    std::optional<TCaretPos> Bookmark(int number) const override { return marks[number]; }
    void SetBookmark(int number, TCaretPos pos) override { marks[number] = pos; }
    void ClearBookmark(int number) override { marks[number].reset(); }
    void GotoBookmark(int number) override { calls << QStringLiteral("goto%1").arg(number); }
    void FocusEditor() override { calls << QStringLiteral("focus"); }
};
} // namespace

// Qt fires neither of two enabled actions that share a key, so for every
// kind of tab and recorder state at most one enabled action may own a key.
TEST_F(MainWindowTest, NoTwoEnabledActionsShareAShortcut)
{
    // Availability is granted to every action first, so that the state rule alone decides what is
    // enabled. An action switched off for want of a handler could hide a clash.
    TwZevrinPadMain w;
    for (QAction *action : w.Actions())
        w.setActionAvailable(action->objectName(), true);
    for (TTabKind kind : {TTabKind::Text, TTabKind::Hex, TTabKind::Find, TTabKind::DBase, TTabKind::Compare,
                          TTabKind::Browser, TTabKind::None}) {
        for (TMacroState macro : {TMacroState::Stopped, TMacroState::Recording}) {
            // Setting the provider has to bring the actions up to date by itself, since their
            // enabled state is read right below without a call to UpdateItems(). The lambda copies
            // kind and macro, so it stays valid after the loop has moved on.
            w.setActiveTabStateProvider([=] {
                TActiveTabState s = tabOf(kind);
                s.canUndo = s.canRedo = s.canPaste = s.hasSelection = true;
                s.macroState = macro;
                s.macroRecorded = true;
                return s;
            });
            // Maps each key to the enabled actions that own it. An action with several shortcuts
            // is entered under each of them, and one without a shortcut is not entered at all.
            QHash<QString, QStringList> owners;
            for (QAction *action : w.findChildren<QAction *>())
                if (action->isEnabled())
                    for (const QKeySequence &key : action->shortcuts())
                        owners[key.toString(QKeySequence::PortableText)] << action->objectName();
            for (auto it = owners.cbegin(); it != owners.cend(); ++it)
                EXPECT_EQ(it->size(), 1) << "kind " << int(kind) << " key " << qPrintable(it.key()) << ": "
                                         << qPrintable(it->join(QStringLiteral(", ")));
        }
    }
}

// Record and stop deliberately share one key, which works because the state rule does not enable
// both at once. The uppercase command must stay without a shortcut here.
TEST_F(MainWindowTest, MacroRecordingOwnsCtrlShiftR)
{
    TwZevrinPadMain w;
    EXPECT_EQ(w.Action(QStringLiteral("acMacroRecord"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+R")));
    EXPECT_EQ(w.Action(QStringLiteral("acMacroStop"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+R")));
    EXPECT_TRUE(w.Action(QStringLiteral("acFormatUppercase"))->shortcut().isEmpty());
}

TEST_F(MainWindowTest, HiddenToolbarStaysHiddenAfterRestart)
{
    {
        TwZevrinPadMain w;
        w.show();
        QAction *search = toolbarMenuItem(w, QStringLiteral("S&uche"));
        ASSERT_NE(search, nullptr);
        EXPECT_TRUE(search->isChecked());
        // The entry is checked at this point, so triggering it hides the toolbar.
        search->trigger();
        EXPECT_TRUE(w.Toolbar(QStringLiteral("tbFindToolbar"))->isHidden());
        w.close();
    }
    // Read after the first window is gone, when its layout must be in the file.
    const auto ini = settings();
    // The default passed to each read differs from the expected value. A key that was not written
    // at all therefore fails instead of passing by accident.
    EXPECT_FALSE(ini->ReadBool(QStringLiteral("Toolbar_tbFindToolbar"), QStringLiteral("Visible"), true));
    EXPECT_TRUE(ini->ReadBool(QStringLiteral("Toolbar_tbFileToolbar"), QStringLiteral("Visible"), false));
    EXPECT_EQ(ini->ReadString(QStringLiteral("Toolbar_tbFileToolbar"), QStringLiteral("DockedTo"), QString()),
              QStringLiteral("tbDockTop"));
    EXPECT_EQ(ini->ReadString(QStringLiteral("Toolbar_dpFileManager"), QStringLiteral("DockedTo"), QString()),
              QStringLiteral("tbDockLeft"));
    EXPECT_EQ(ini->ReadInteger(QStringLiteral("Toolbar_dpMessages"), QStringLiteral("Rev"), 0), 2000);

    // The second window has the file as its only source for the hidden state. The standard toolbar
    // is checked as well, so that hiding everything would not pass.
    TwZevrinPadMain again;
    again.show();
    EXPECT_TRUE(again.Toolbar(QStringLiteral("tbFindToolbar"))->isHidden());
    EXPECT_FALSE(again.Toolbar(QStringLiteral("tbFileToolbar"))->isHidden());
    EXPECT_FALSE(toolbarMenuItem(again, QStringLiteral("S&uche"))->isChecked());
    EXPECT_TRUE(toolbarMenuItem(again, QStringLiteral("&Standard"))->isChecked());
}

TEST_F(MainWindowTest, WindowPositionIsWrittenOnlyWithSaveWindowPos)
{
    const QStringList keys = {"Left", "Top", "Width", "Height", "Maximized"};
    for (bool save : {false, true}) {
        QFile::remove(m_settingsFile);
        settings()->WriteBool(kOptions, QStringLiteral("SaveWindowPos"), save);
        // Width is seeded in both rounds. Without SaveWindowPos it must neither size the window,
        // which opens at 768 x 694, nor be overwritten when the window goes away.
        settings()->WriteInteger(kEditor, QStringLiteral("Width"), 300);
        {
            TwZevrinPadMain w;
            if (!save) {
                EXPECT_EQ(w.size(), QSize(768, 694)) << "stored bounds are ignored without SaveWindowPos";
            }
            w.show();
            // The window is not closed explicitly; leaving the scope has to be enough to store the
            // bounds.
            w.setGeometry(20, 30, 500, 400);
        }
        const auto ini = settings();
        // With saving off, Width exists because it was seeded and the other four keys must be
        // absent. With saving on, all five exist and Width changes from 300 to 500.
        for (const QString &key : keys)
            EXPECT_EQ(ini->ValueExists(kEditor, key), save || key == QLatin1String("Width"))
                << qPrintable(key) << " save=" << save;
        if (save)
            EXPECT_EQ(ini->ReadInteger(kEditor, QStringLiteral("Width"), 0), 500);
        else
            EXPECT_EQ(ini->ReadInteger(kEditor, QStringLiteral("Width"), 0), 300);
    }
}

TEST_F(MainWindowTest, StoredPositionOutsideEveryScreenIsPulledBack)
{
    // This object is still open when the window is built, so the test relies on the values being
    // readable through another settings object by then.
    const auto ini = settings();
    ini->WriteInteger(kEditor, QStringLiteral("Left"), 5000);
    ini->WriteInteger(kEditor, QStringLiteral("Top"), -4000);
    ini->WriteInteger(kEditor, QStringLiteral("Width"), 600);
    ini->WriteInteger(kEditor, QStringLiteral("Height"), 400);
    TwZevrinPadMain w;
    w.show();
    // The position has to change but the size must not: 600 x 400 is kept, which needs a test
    // screen with at least that much free space.
    const QRect available = w.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(w.geometry())) << w.geometry().x() << "," << w.geometry().y();
    EXPECT_EQ(w.size(), QSize(600, 400));
}

TEST_F(MainWindowTest, PreviewRestoresExactlyThePanelsAndToolbarsShownBefore)
{
    TwZevrinPadMain w;
    w.show();
    // The multipanel is visible at first, so this trigger hides it. With the macro toolbar that
    // makes two bars that were hidden before the preview starts.
    w.Action(QStringLiteral("acViewMultiPanel"))->trigger();
    w.Toolbar(QStringLiteral("tbMacroToolbar"))->hide();
    ASSERT_TRUE(w.MultiPanel()->isHidden());

    // The order matters: expected[] further down refers to these widgets by position.
    const QList<QWidget *> seven = {w.FileManagerPanel(),
                                    w.Toolbar(QStringLiteral("tbFileToolbar")),
                                    w.Toolbar(QStringLiteral("tbHighlighterToolbar")),
                                    w.Toolbar(QStringLiteral("tbFindToolbar")),
                                    w.MultiPanel(),
                                    w.Toolbar(QStringLiteral("tbMacroToolbar")),
                                    w.Toolbar(QStringLiteral("tbProjectToolbar"))};
    // The preview hides all seven, whatever their state. It must remember the earlier state first,
    // or leaving the preview could not tell the bars it hid from those the user had hidden.
    w.SetPreviewShown(true);
    for (QWidget *bar : seven)
        EXPECT_FALSE(bar->isVisible()) << qPrintable(bar->objectName());
    EXPECT_FALSE(w.menuBar()->isVisible());
    EXPECT_TRUE(w.Toolbar(QStringLiteral("tbPreviewBar"))->isVisible());
    EXPECT_EQ(w.nbMainWidget()->currentIndex(), 1);
    EXPECT_TRUE(w.Toolbars[0]) << "the preview's own hiding keeps the remembered value";

    w.SetPreviewShown(false);
    // Positions 4 and 5 are the multipanel and the macro toolbar, hidden before the preview, so
    // they must not come back with the others.
    const bool expected[] = {true, true, true, true, false, false, true};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(seven[i]->isVisible(), expected[i]) << qPrintable(seven[i]->objectName());
    EXPECT_TRUE(w.menuBar()->isVisible());
    EXPECT_FALSE(w.Toolbar(QStringLiteral("tbPreviewBar"))->isVisible());
    EXPECT_EQ(w.nbMainWidget()->currentIndex(), 0);
}

// An action is enabled when two things agree: it has been made available, and the last decision of
// the state rule was on. The rule may also decide nothing for a kind of tab, and then the earlier
// decision stands.
TEST_F(MainWindowTest, CommandsStayOffUntilAvailableAndKeepUnchangedCells)
{
    TwZevrinPadMain w;
    TActiveTabState state = tabOf(TTabKind::Text);
    state.canUndo = true;
    // The lambda holds state by reference. Assigning to it changes nothing in the window until
    // UpdateItems() asks the provider again.
    w.setActiveTabStateProvider([&] { return state; });
    QAction *save = w.Action(QStringLiteral("acFileSave"));
    QAction *undo = w.Action(QStringLiteral("acEditUndo"));
    EXPECT_FALSE(save->isEnabled()) << "nobody serves saving yet";
    w.setActionAvailable(QStringLiteral("acFileSave"), true);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(undo->isEnabled());

    state = tabOf(TTabKind::Compare);
    w.UpdateItems();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(undo->isEnabled()) << "a compare tab leaves undo as it was";

    // A find tab does decide undo, and switches it off. The step to no tab then shows the same
    // keeping as above, this time for a disabled action.
    state = tabOf(TTabKind::Find);
    w.UpdateItems();
    EXPECT_FALSE(undo->isEnabled());
    state = tabOf(TTabKind::None);
    w.UpdateItems();
    EXPECT_FALSE(undo->isEnabled()) << "no tab leaves undo as it was";
    // Turning availability off and on again must bring back the last decision, which was off, and
    // not simply enable the action.
    w.setActionAvailable(QStringLiteral("acEditUndo"), false);
    w.setActionAvailable(QStringLiteral("acEditUndo"), true);
    EXPECT_FALSE(undo->isEnabled()) << "availability does not override the last decision";
}

// Setting a bookmark where it already stands removes it. Line and column must both match for that:
// with the mark at {5, 7} and the caret at {5, 2} it moves instead.
TEST_F(MainWindowTest, SetBookmarkClearsAtTheCaretAndMovesOtherwise)
{
    struct Case
    {
        std::optional<TCaretPos> before;
        TCaretPos caret;
        std::optional<TCaretPos> after;
    };
    const Case cases[] = {
        {std::nullopt, {5, 2}, TCaretPos{5, 2}},
        {TCaretPos{5, 2}, {5, 2}, std::nullopt},
        {TCaretPos{5, 7}, {5, 2}, TCaretPos{5, 2}}, // same line, other column: moved
        {TCaretPos{1, 1}, {9, 0}, TCaretPos{9, 0}},
    };
    TwZevrinPadMain w;
    FakeEditor editor;
    w.setEditCommandTargetProvider([&] { return &editor; });
    w.setActiveTabStateProvider([] { return tabOf(TTabKind::Text); });
    for (const Case &c : cases) {
        // Each case overwrites both the mark and the caret, so one window and one editor serve all
        // cases.
        editor.marks[3] = c.before;
        editor.caret = c.caret;
        w.Action(QStringLiteral("acSetBookmark3"))->trigger();
        EXPECT_EQ(editor.marks[3], c.after);
    }
    // The digit in the action name has to reach the editor as the bookmark number.
    w.Action(QStringLiteral("acGotoBookmark7"))->trigger();
    EXPECT_EQ(editor.calls.last(), QStringLiteral("goto7"));
}

TEST_F(MainWindowTest, EditCommandsRespectReadOnlyAndHexView)
{
    struct Case
    {
        bool hex, readOnly;
        QStringList expected; // calls after undo, cut, copy, paste, select all
    };
    // Read-only text refuses undo, cut and paste and still allows copying. The hex view refuses
    // cut, copy and paste, but undo goes through there even when the editor is read-only.
    const Case cases[] = {
        {false, false, {"undo", "cut", "copy", "paste", "selectAll"}},
        {false, true, {"copy", "selectAll"}},
        {true, true, {"undo", "selectAll"}},
    };
    for (const Case &c : cases) {
        // A new window and editor for each case, so that calls starts out empty.
        TwZevrinPadMain w;
        FakeEditor editor;
        editor.hex = c.hex;
        editor.readOnly = c.readOnly;
        w.setEditCommandTargetProvider([&] { return &editor; });
        w.setActiveTabStateProvider([&] {
            TActiveTabState s = tabOf(c.hex ? TTabKind::Hex : TTabKind::Text);
            s.canUndo = s.canPaste = s.hasSelection = true;
            return s;
        });
        for (const char *name : {"acEditUndo", "acEditCut", "acEditCopy", "acEditPaste", "acEditSelectAll"}) {
            QAction *action = w.Action(QLatin1String(name));
            // Cut, copy and paste are off in the hex view; call them anyway
            // to show the handler itself refuses.
            action->setEnabled(true);
            // trigger() does nothing on a disabled action. Had it stayed disabled, a missing check
            // in the handler would go unnoticed.
            action->trigger();
        }
        // The whole list is compared, so an extra call such as "focus" or a different order fails
        // too.
        EXPECT_EQ(editor.calls, c.expected) << "hex=" << c.hex << " readOnly=" << c.readOnly;
    }
}

TEST_F(MainWindowTest, ToolShortcutHookSeesKeysOnlyInTextTabs)
{
    TwZevrinPadMain w;
    TTabKind kind = TTabKind::Text;
    w.setActiveTabStateProvider([&] { return tabOf(kind); });
    QList<QKeySequence> seen;
    w.setToolShortcutHandler([&](const QKeySequence &key) {
        seen << key;
        return true;
    });
    w.show();
    QTest::keyClick(w.pcEditorWidget(), Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first(), QKeySequence(QStringLiteral("Ctrl+F2")));
    // The test does not call UpdateItems() after this change, so the window has to notice the new
    // kind without being told. The count then stays at 1.
    kind = TTabKind::Browser;
    QTest::keyClick(w.pcEditorWidget(), Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(seen.size(), 1);
}

TEST_F(MainWindowTest, PanelLimitsKeepMinimumBelowMaximumAndAreWrittenBack)
{
    // Minimum and maximum are seeded the wrong way round. The window has to swap them to 300 and
    // 500 and store them like that. The limits of the multipanel are not seeded, so 100 and 250
    // are its defaults.
    settings()->WriteInteger(kEditor, QStringLiteral("FileManagerMin"), 500);
    settings()->WriteInteger(kEditor, QStringLiteral("FileManagerMax"), 300);
    {
        TwZevrinPadMain w;
        EXPECT_EQ(w.FileManagerMinWidth, 300);
        EXPECT_EQ(w.FileManagerMaxWidth, 500);
        EXPECT_EQ(w.MultiPanelMinHeight, 100);
        EXPECT_EQ(w.MultiPanelMaxHeight, 250);
    }
    const auto ini = settings();
    EXPECT_EQ(ini->ReadInteger(kEditor, QStringLiteral("FileManagerMin"), 0), 300);
    EXPECT_EQ(ini->ReadInteger(kEditor, QStringLiteral("FileManagerMax"), 0), 500);
    EXPECT_EQ(ini->ReadInteger(kEditor, QStringLiteral("MultiPanelMax"), 0), 250);
    EXPECT_EQ(ini->ReadInteger(kEditor, QStringLiteral("FileManagerDivider"), 0), 44);
}

TEST_F(MainWindowTest, SaveDesktopOffErasesTheTabsSection)
{
    settings()->WriteBool(kOptions, QStringLiteral("SaveDesktop"), false);
    // Seeded so that there is something to erase; in an empty file the check below would pass even
    // if the window did nothing.
    settings()->WriteInteger(QStringLiteral("Tabs"), QStringLiteral("Count"), 2);
    { TwZevrinPadMain w; }
    EXPECT_FALSE(settings()->SectionExists(QStringLiteral("Tabs")));
}

TEST_F(MainWindowTest, ViewMenuHoldsItsItemsInOrder)
{
    TwZevrinPadMain w;
    QStringList captions;
    for (QAction *action : w.Menu(QStringLiteral("miView"))->actions())
        if (!action->isSeparator())
            captions << action->text();
    const QStringList expected = {"&Dateimanager", "&Multipanel", "&Symbolleisten",
                                  "&Thema", "He&xeditor", "&Zeilenumbruch",
                                  "&Leerzeichen anzeigen", "Zeilen&enden anzeigen", "&Vergrößern",
                                  "Ver&kleinern", "&Originalgröße", "Alle einkla&ppen", "Alle a&usklappen",
                                  "Sit&zung speichern...", "Sitzung &wiederherstellen...", "&Aktualisieren"};
    EXPECT_EQ(captions, expected);
    // actions() also returns hidden entries, so the order checked above does not say what the user
    // sees. The theme submenu keeps its place in the menu but must not be shown.
    EXPECT_FALSE(w.Menu(QStringLiteral("miTheme"))->menuAction()->isVisible());
}

TEST_F(MainWindowTest, ShowMultipanelRevealsAHiddenPageAndActivatesIt)
{
    TwZevrinPadMain w;
    w.show();
    w.MultiPanel()->hide();
    auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("pcMessages"));
    QWidget *search = w.Page(QStringLiteral("tsMessagesSearch"));
    // The page must start out hidden, or the call below would have nothing to reveal.
    ASSERT_FALSE(tabs->isTabVisible(tabs->indexOf(search)));
    // One call has to open the panel, show the tab and make it current. The check mark of the
    // panel's action must follow, though the action itself was not triggered.
    w.ShowMultipanel(search);
    EXPECT_TRUE(w.MultiPanel()->isVisible());
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(search)));
    EXPECT_EQ(tabs->currentWidget(), search);
    EXPECT_TRUE(w.Action(QStringLiteral("acViewMultiPanel"))->isChecked());
}

TEST_F(MainWindowTest, HighlighterSelectorListsTheActiveHighlightersWithEntryZeroSelected)
{
    TdmEditModule registry;
    const THighlighter *second = registry.GetHighlighter(1);
    // Switches one highlighter off, under its component name, before the window fills its
    // selector. The registry was built earlier, yet its list of active highlighters is read after
    // this write and has to reflect it.
    settings()->WriteBool(QStringLiteral("Filter"), second->componentName(), false);
    TwZevrinPadMain w;
    QComboBox *selector = w.HighlighterSelector();
    ASSERT_EQ(selector->count(), registry.ActiveHighlighters().size());
    EXPECT_EQ(selector->currentIndex(), 0);
    EXPECT_EQ(selector->itemText(0), registry.GetHighlighter(0)->displayName());
    // The item data holds the index in the registry, not the row. With index 1 left out, rows 0
    // and 1 carry 0 and 2, so code that used the row as an index would pick the wrong highlighter.
    EXPECT_EQ(selector->itemData(1).toInt(), 2) << "the switched-off second highlighter is left out";
    EXPECT_EQ(selector->findText(second->displayName()), -1);
}
