// The tab strip's context menu acts on the tab that was clicked, which is
// not the active one here, through the same questions as the commands.

#include "dialog_answers.h"
#include "test_util.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_fman.h"
#include "zp_program.h"
#include "zp_tabmenu.h"
#include "desktop/desktop_file.h"
#include "paths.h"
#include "zl_ini.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class TabMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        program = std::make_unique<TZevrinProgram>();
        program->Window().show();
        for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
            const QString path = dir.filePath(QLatin1String(name));
            zvtest::writeBytes(path, "old\n");
            program->Files().LoadFile(path, false);
        }
        // b is changed and c is the active tab.
        tabs()->setCurrentIndex(1);
        program->Files().CurrentEditor()->setCaret(0, 0);
        QTest::keyClicks(program->Files().CurrentEditor(), QStringLiteral("new "));
        tabs()->setCurrentIndex(2);
        dialogs.on<TwZvMessage>([this](TwZvMessage &dlg) {
            asked << dlg.Headline();
            return answer;
        });
    }

    void TearDown() override
    {
        program.reset();
        dialogs.clear();
        asked.clear();
    }

    TzvDocumentTabs *tabs() { return program->Window().pcEditorWidget(); }
    QStringList captions()
    {
        QStringList result;
        for (int i = 0; i < tabs()->count(); ++i)
            result << tabs()->tabText(i);
        return result;
    }
    QAction *entry(int tab, const char *name)
    {
        QMenu *menu = program->Files().TabMenu()->MenuFor(tab);
        return menu ? menu->findChild<QAction *>(QLatin1String(name)) : nullptr;
    }

    QTemporaryDir dir;
    zvtest::TemporaryHome home{dir};
    DialogAnswers dialogs;
    std::unique_ptr<TZevrinProgram> program;
    QStringList asked;
    int answer = mrCancel;
};
} // namespace

TEST_F(TabMenu, ClosingActsOnTheClickedTabAndAsksAboutItsChanges)
{
    struct Case
    {
        const char *entry;
        int tab;
        int answer;
        QStringList captionsAfter;
        QStringList asked;
    };
    const QString closeOne = QStringLiteral("Der zu schließende Text wurde verändert.");
    const QString closeSeveral = QStringLiteral("Datei wurde verändert.");
    const Case cases[] = {
        {"acTabMenuClose", 1, mrNo, {"a.txt", "c.txt"}, {closeOne}},
        {"acTabMenuClose", 1, mrCancel, {"a.txt", "b.txt*", "c.txt"}, {closeOne}},
        {"acTabMenuClose", 0, mrCancel, {"b.txt*", "c.txt"}, {}},
        {"acTabMenuCloseOthers", 0, mrNo, {"a.txt"}, {closeSeveral}},
        {"acTabMenuCloseOthers", 0, mrCancel, {"a.txt", "b.txt*", "c.txt"}, {closeSeveral}},
        {"acTabMenuCloseOthers", 1, mrCancel, {"b.txt*"}, {}},
        {"acTabMenuCloseAll", 0, mrNo, {"Unbenannt 2"}, {closeSeveral}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " on tab " + std::to_string(c.tab));
        TearDown();
        SetUp();
        answer = c.answer;
        QAction *action = entry(c.tab, c.entry);
        ASSERT_TRUE(action);
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
        QApplication::processEvents();
        EXPECT_EQ(captions(), c.captionsAfter);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(zvtest::readBytes(dir.filePath("b.txt")), QByteArray("old\n"));
        asked.clear();
    }
}

TEST_F(TabMenu, SavingWritesTheClickedTab)
{
    QAction *save = entry(1, "acTabMenuSave");
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->isEnabled());
    save->trigger();
    EXPECT_EQ(zvtest::readBytes(dir.filePath("b.txt")), QByteArray("new old\n"));
    EXPECT_EQ(captions(), (QStringList{"a.txt", "b.txt", "c.txt"}));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(TabMenu, PathEntriesUseTheClickedFileAndAreOffWithoutOne)
{
    const QString a = dir.filePath("a.txt");
    QAction *copy = entry(0, "acTabMenuCopyPath");
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->isEnabled());
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QDir::toNativeSeparators(a));

    QAction *show = entry(0, "acTabMenuShowFolder");
    ASSERT_TRUE(show);
    ASSERT_TRUE(show->isEnabled());
    show->trigger();
    EXPECT_TRUE(program->Window().ShowFileManager());
    TfrFileManager *pane = program->FileManager().Pane();
    ASSERT_TRUE(pane);
    EXPECT_TRUE(zv::samePath(pane->Path(), QFileInfo(a).absolutePath())) << pane->Path().toStdString();
    const QDeadlineTimer deadline(5000);
    while (pane->FileList()->currentIndex().data().toString() != QLatin1String("a.txt") && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(pane->FileList()->currentIndex().data().toString(), QStringLiteral("a.txt"));
    EXPECT_EQ(tabs()->currentIndex(), 2); // the active tab stays

    program->Window().Action(QStringLiteral("acFileNew"))->trigger();
    const int untitled = tabs()->currentIndex();
    EXPECT_FALSE(entry(untitled, "acTabMenuCopyPath")->isEnabled());
    EXPECT_FALSE(entry(untitled, "acTabMenuShowFolder")->isEnabled());
    EXPECT_TRUE(entry(untitled, "acTabMenuSave")->isEnabled());
    EXPECT_FALSE(program->Files().TabMenu()->MenuFor(tabs()->count()));
}

// A desktop tab nobody has shown yet gives its path without reading its file.
TEST_F(TabMenu, PathOfATabNotReadYetComesWithoutReadingIt)
{
    zv::DesktopLayout layout;
    for (const char *name : {"d.txt", "e.txt"}) {
        zv::DesktopEntry desktopEntry;
        desktopEntry.fileName = dir.filePath(QLatin1String(name));
        zvtest::writeBytes(desktopEntry.fileName, "text\n");
        layout.entries << desktopEntry;
    }
    layout.active = 0;
    const QString session = dir.filePath("two.zpd");
    {
        TzvIniFile ini(session, {});
        zv::WriteDesktop(ini, layout);
    }
    program->Files().LoadDesktop(session, false);
    const int editors = int(program->Window().findChildren<TZevrinSynEdit *>().size());
    const int unread = tabs()->indexOf(program->Files().Sheets().last());
    entry(unread, "acTabMenuCopyPath")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QDir::toNativeSeparators(layout.entries[1].fileName));
    EXPECT_EQ(program->Window().findChildren<TZevrinSynEdit *>().size(), editors);
}
