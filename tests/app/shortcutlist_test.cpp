// "Tastenkürzel": every key bound in the program stands in the list next to
// its command — the menu bar's, the toolbars', the commands of no menu, the
// tools' own keys, the keys the document views handle themselves and the
// editor component's key map.

#include "dialog_answers.h"
#include "document_keys.h"
#include "test_util.h"
#include "win_shortcut.h"
#include "zp_class.h"
#include "zp_program.h"
#include "zp_shortcuts.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {
QString plain(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    if (caption.endsWith(QStringLiteral("...")))
        caption.chop(3);
    return caption;
}

class ShortcutList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        program = std::make_unique<TZevrinProgram>();
        TEditorTool *tool = program->FileManager().Favourites().Tools.Add();
        tool->Title = QStringLiteral("Übersetzen mit gcc");
        tool->ShortCut = zv::kShortCutCtrl | zv::kShortCutAlt | 'B';
        dialogs.on<TwShortcutList>([this](TwShortcutList &dialog) {
            listed = dialog.ShownText();
            dialog.setFilterText(filter);
            filtered = dialog.ShownText();
            shownCount = dialog.ShownCount();
            if (auto *copy = dialog.findChild<QPushButton *>(QStringLiteral("btCopy")))
                copy->click();
            return int(QDialog::Accepted);
        });
    }

    QString show()
    {
        QAction *action = program->Window().Action(QStringLiteral("acHelpShortcuts"));
        EXPECT_TRUE(action && action->isEnabled());
        if (action)
            action->trigger();
        return listed;
    }

    // The list has a row with this command and these keys.
    void expectRow(const QString &command, const QString &keys, const QString &from)
    {
        const QStringList lines = listed.split(QLatin1Char('\n'));
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
            const QStringList cells = line.split(QLatin1Char('\t'));
            return cells.size() == 3 && cells.at(1) == command && cells.at(2) == keys;
        });
        EXPECT_TRUE(found) << qPrintable(from + ": " + command + " / " + keys);
    }

    void expectActionsOf(const QList<QAction *> &actions, const QString &from)
    {
        for (QAction *action : actions) {
            if (action->menu()) {
                expectActionsOf(action->menu()->actions(), from + " › " + plain(action->menu()->title()));
                continue;
            }
            if (action->isSeparator() || !program->Window().Actions().contains(action))
                continue;
            expectRow(plain(action->text()), ShortcutText(action->shortcuts()), from);
        }
    }

    QTemporaryDir dir;
    zvtest::TemporaryHome home{dir};
    DialogAnswers dialogs;
    std::unique_ptr<TZevrinProgram> program;
    QString filter;
    QString listed;
    QString filtered;
    int shownCount = -1;
};
} // namespace

TEST_F(ShortcutList, EveryBoundKeyStandsNextToItsCommand)
{
    show();
    ASSERT_FALSE(listed.isEmpty());
    expectActionsOf(program->Window().menuBar()->actions(), QStringLiteral("Menü"));
    for (const QToolBar *bar : program->Window().findChildren<QToolBar *>())
        expectActionsOf(bar->actions(), bar->windowTitle());
    // Commands of no menu or toolbar (panel buttons, the focus keys) too.
    expectActionsOf(program->Window().Actions(), QStringLiteral("Befehle"));
    expectRow(QStringLiteral("Übersetzen mit gcc"), QKeySequence(QStringLiteral("Ctrl+Alt+B")).toString(QKeySequence::NativeText),
              QStringLiteral("Werkzeuge"));
    for (const TDocumentKey &key : DocumentKeys())
        expectRow(QString::fromUtf8(key.command), DocumentKeyText(key), QStringLiteral("Dokument"));
    TZevrinSynEdit editor;
    int componentKeys = 0;
    for (const QsciCommand *command : editor.standardCommands()->commands()) {
        QList<QKeySequence> keys;
        for (const int key : {command->key(), command->alternateKey()})
            if (key != 0)
                keys << QKeySequence(key);
        if (keys.isEmpty())
            continue;
        ++componentKeys;
        expectRow(command->description(), ShortcutText(keys), QStringLiteral("Editor"));
    }
    EXPECT_GT(componentKeys, 0);

    // The document keys name what the views really bind.
    for (const char *key : {"Ctrl+Tab", "Ctrl+Shift+Tab", "Ctrl+Return", "Esc"})
        EXPECT_TRUE(listed.contains(QKeySequence(QLatin1String(key)).toString(QKeySequence::NativeText)))
            << key;
}

TEST_F(ShortcutList, TheFilterFindsCommandsAndKeysAndTheCopyIsWhatIsShown)
{
    filter = QStringLiteral("vergrößern");
    show();
    EXPECT_GE(shownCount, 1);
    EXPECT_TRUE(filtered.contains(QStringLiteral("Vergrößern")));
    EXPECT_FALSE(filtered.contains(QStringLiteral("Speichern unter")));
    EXPECT_EQ(QApplication::clipboard()->text(), filtered);

    const QString key = QKeySequence(QStringLiteral("Ctrl+Shift+S")).toString(QKeySequence::NativeText);
    filter = key;
    show();
    EXPECT_TRUE(filtered.contains(QStringLiteral("Speichern unter")));
    for (const QString &line : filtered.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1))
        EXPECT_TRUE(line.contains(key, Qt::CaseInsensitive)) << qPrintable(line);
}
