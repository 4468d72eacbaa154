// The whole program as the user gets it: every command of the table either
// works or is marked as not built yet, and every enabled command, pressed in
// a window with a changed text tab, changes something the user can see or
// asks a question.

#include "dialog_answers.h"
#include "test_util.h"
#include "zl_about.h"
#include "zp_class.h"
#include "zp_filelist.h"
#include "zp_program.h"
#include "zp_unbuilt.h"

#include "zp_clipbrd.h"

#include <QComboBox>
#include <QListView>
#include <QPrintPreviewWidget>
#include <QLineEdit>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDockWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {
// Class and object name together identify the widget with the focus. A null pointer, when nothing
// has it, gives "-" and so still compares.
QString objectPath(const QWidget *w)
{
    return w ? QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(':') + w->objectName()
             : QStringLiteral("-");
}

// Everything a user could notice after a command, as one comparable text.
QString snapshot(TZevrinProgram &program)
{
    TwZevrinPadMain &w = program.Window();
    QStringList parts;
    TzvDocumentTabs *tabs = w.pcEditorWidget();
    // Tab count, current tab, window title, main page and visibility are taken first, as they
    // exist whether or not a text is open.
    parts << QString::number(tabs->count()) << QString::number(tabs->currentIndex())
          << w.windowTitle() << QString::number(w.nbMainWidget()->currentIndex())
          << QString::number(w.isVisible());
    for (int i = 0; i < tabs->count(); ++i)
        parts << tabs->tabText(i);
    // Without a current editor this whole part is missing from the text, so losing the editor
    // counts as a change as well.
    if (TZevrinSynEdit *ed = program.Files().CurrentEditor()) {
        // The hash stands for the text and keeps the snapshot short. It is only compared with
        // another one from the same run.
        parts << QString::fromLatin1(QCryptographicHash::hash(ed->textBytes(), QCryptographicHash::Md5).toHex())
              << QString::number(ed->caretPosition()) << QString::number(ed->anchorPosition())
              << QString::number(ed->isModified()) << QString::number(ed->isReadOnly())
              << QString::number(ed->wrapMode()) << QString::number(ed->columnSelection())
              << QString::number(ed->SendScintilla(QsciScintilla::SCI_GETZOOM))
              << QString::number(ed->oemMode()) << ed->editorFont().toString()
              << QString::number(ed->firstVisibleLine()) << QString::number(ed->isUndoAvailable())
              << QString::number(ed->isRedoAvailable());
        for (int n = 0; n < 10; ++n) {
            // Both start at -1, so a bookmark the call does not fill in appears as "-1:-1" and
            // setting it changes the snapshot.
            int line = -1, column = -1;
            ed->GetBookMark(n, &line, &column);
            parts << QStringLiteral("%1:%2").arg(line).arg(column);
        }
    }
    // Buttons that turn on or off are visible too (the recorder's, say).
    for (QAction *a : w.Actions())
        parts << a->objectName() + QString::number(a->isChecked()) + QString::number(a->isEnabled());
    // The size is noted along with the visibility, so a command that only widens or narrows a
    // panel is noticed.
    for (QDockWidget *dock : w.findChildren<QDockWidget *>())
        parts << dock->objectName() + QString::number(dock->isVisible()) + QString::number(dock->width())
                     + QLatin1Char('x') + QString::number(dock->height());
    for (QToolBar *bar : w.findChildren<QToolBar *>())
        parts << bar->objectName() + QString::number(bar->isVisible());
    for (QTabWidget *pages : w.findChildren<QTabWidget *>())
        if (static_cast<QWidget *>(pages) != tabs)
            parts << pages->objectName() + QString::number(pages->currentIndex());
    // The stored limits are noted themselves, because a command that sets one need not move
    // anything on the screen at once.
    parts << QStringLiteral("%1 %2 %3 %4")
                 .arg(w.FileManagerMinWidth)
                 .arg(w.FileManagerMaxWidth)
                 .arg(w.MultiPanelMinHeight)
                 .arg(w.MultiPanelMaxHeight);
    // Only the number of rows is compared, so a search that replaces results by equally many
    // others does not show here.
    parts << QString::number(program.Search().Results().rowCount());
    if (auto *clip = w.findChild<TfrClipboard *>())
        parts << QString::number(clip->History().rowCount());
    parts << QString::number(w.PreviewShown());
    if (w.PreviewShown())
        for (auto *preview : w.findChildren<QPrintPreviewWidget *>())
            parts << QString::number(preview->zoomMode()) << QString::number(preview->currentPage());
    parts << QString::number(w.statusBar()->isVisible()) << w.statusBar()->currentMessage();
    for (int i = 0; i < 8; ++i)
        if (QLabel *panel = w.StatusPanel(i))
            parts << panel->text();
    parts << w.messages().join(QLatin1Char('|'));
    // start() puts "clip" on the clipboard, so copying or cutting the selection gives a different
    // text.
    parts << QApplication::clipboard()->text();
    if (TfrFileManager *pane = program.FileManager().Pane())
        parts << pane->Path() << QString::number(pane->ListModel()->rowCount())
              << pane->SelectedFiles().join(QLatin1Char('|'));
    // The window's own focusWidget() names the child that has or would get the focus, so this also
    // works while the window is not active.
    parts << objectPath(w.focusWidget());
    parts << w.HighlighterSelector()->currentText();
    return parts.join(QLatin1Char('\n'));
}

class Program : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Questions are declined, file dialogs cancelled; each one is seen.
        dialogs.otherwise(QDialog::Rejected);
        // Mail goes to a stand-in that notes its arguments.
        QDir().mkpath(dir.filePath("bin"));
        // The script appends its arguments to mail.log in its own folder, so that the file's
        // existence tells a test that a mail was handed over.
        const QString fake = dir.filePath("bin/xdg-email");
        zvtest::writeBytes(fake, "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/mail.log\"\n");
        QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", dir.filePath("bin").toUtf8() + ':' + qgetenv("PATH"));
        // Web and mail addresses are noted, never handed to a real browser.
        zv::setUrlOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }
    // The opener must be taken away before the fixture is destroyed, since it writes into the
    // fixture's list.
    void TearDown() override { zv::setUrlOpener({}); }

    // Gives every caller the same start: a changed text, a selection over two lines, ten bookmarks
    // and a filled clipboard, so that the commands depending on them have something to work on.
    // The probe file is written again on each call, which undoes a save by an earlier command.
    std::unique_ptr<TZevrinProgram> start()
    {
        auto program = std::make_unique<TZevrinProgram>();
        program->Window().resize(1200, 850);
        program->Window().show();
        const QString path = dir.filePath("probe.txt");
        // Capitals, indentation, an umlaut and an entity in the selected lines,
        // so that every conversion has something to convert.
        zvtest::writeBytes(path, "alpha beta\n  G\xC3\xA4mma &auml; Delta\n  epsilon\nzeta eta\ntheta\n");
        program->Files().LoadFile(path, false);
        TZevrinSynEdit *ed = program->Files().CurrentEditor();
        ed->setCaret(1, 2);
        for (int n = 0; n < 10; ++n)
            ed->SetBookMark(n, n % 5, 1);
        ed->setCaret(2, 3);
        ed->selectRange(1, 0, 2, 4);
        ed->insertAt(QStringLiteral("x"), 4, 0);
        ed->selectRange(1, 0, 2, 4);
        QApplication::clipboard()->setText(QStringLiteral("clip"));
        QApplication::setActiveWindow(&program->Window());
        program->Window().GotoEdit()->setFocus();
        // Called once selection, clipboard and focus are as they should be, because the tests ask
        // right after start() which commands are enabled.
        program->Window().UpdateItems();
        QApplication::processEvents();
        return program;
    }

    QTemporaryDir dir;
    zvtest::TemporaryHome home{dir}; // settings of its own
    DialogAnswers dialogs;
    QStringList opened;
};
} // namespace

TEST_F(Program, EveryCommandWorksOrIsListedAsNotBuilt)
{
    // Every feature of the command table is built: nothing is listed.
    EXPECT_TRUE(UnbuiltActions().isEmpty()) << UnbuiltActions().join(QLatin1Char(' ')).toStdString();
    auto program = start();
    TwZevrinPadMain &w = program->Window();
    QStringList names;
    for (QAction *a : w.Actions())
        names << a->objectName();
    // The other direction: a name in the list that no command has would be a leftover or a typing
    // error. While the list is empty this loop has nothing to do.
    for (const QString &name : UnbuiltActions())
        EXPECT_TRUE(names.contains(name)) << name.toStdString() << " is no command";
    for (QAction *a : w.Actions()) {
        const QString name = a->objectName();
        const bool unbuilt = UnbuiltActions().contains(name);
        // Exactly one of the two must hold. Available and listed is wrong, and so is neither, and
        // the message names which of them happened.
        EXPECT_NE(w.isActionAvailable(name), unbuilt)
            << name.toStdString() << (unbuilt ? " works but is listed as not built" : " has no handler");
        if (unbuilt) {
            EXPECT_FALSE(a->isEnabled()) << name.toStdString();
            EXPECT_EQ(a->toolTip(), QStringLiteral("Noch nicht verfügbar")) << name.toStdString();
        }
    }
}

TEST_F(Program, EveryEnabledCommandChangesSomethingOrAsks)
{
    // Names are kept instead of actions, because the actions belong to a program that ends with
    // this block.
    QStringList names;
    {
        auto program = start();
        for (QAction *a : program->Window().Actions())
            names << a->objectName();
    }
    names.sort();
    int pressed = 0;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // A new program for each command, since one may close the window or the tab and would
        // leave the next with nothing to act on.
        auto program = start();
        QAction *action = program->Window().Action(name);
        ASSERT_NE(action, nullptr);
        // A command that acts on what an earlier command left gets that first.
        TwZevrinPadMain &w = program->Window();
        if (name == QLatin1String("acViewFocusEditor")) {
            QApplication::processEvents();
            // start() leaves the focus in the editor, where the command would change nothing, so
            // the focus is moved away first.
            w.HighlighterSelector()->setFocus();
        }
        if (name == QLatin1String("acEditSelectionNormal"))
            w.Action(QStringLiteral("acEditSelectionColumn"))->trigger();
        if (name.startsWith(QLatin1String("acClipboard"))) {
            auto *clip = w.findChild<TfrClipboard *>();
            ASSERT_NE(clip, nullptr);
            clip->History().Add(QStringLiteral("remembered"));
            // The entry is also made the current one, for commands that act on the chosen entry.
            // UpdateItems() has to follow, since the history was filled after start() had called
            // it.
            clip->List()->setCurrentIndex(clip->History().index(0, 0));
            w.UpdateItems();
        }
        if (name.startsWith(QLatin1String("acPreview"))) {
            w.Action(QStringLiteral("acFilePrintPreview"))->trigger();
            // The other zoom is set first, so that choosing the actual size is a change whatever
            // the preview starts with.
            if (name == QLatin1String("acPreviewZoomActual"))
                w.Action(QStringLiteral("acPreviewZoomWholePage"))->trigger();
            QApplication::processEvents();
        }
        if (name.startsWith(QLatin1String("acViewSetFilemanager")) || name == QLatin1String("acViewRestoreFilemanagerWidths")) {
            // Odd values that the commands should replace, so that setting or restoring a width
            // shows in the snapshot.
            w.FileManagerMinWidth = 101;
            w.FileManagerMaxWidth = 999;
        }
        // Asked only after the preparations above, which may be what enables the command.
        if (!action->isEnabled())
            continue;
        if (name == QLatin1String("acEditFindExtendedClear")) {
            // Clearing needs results that can go, so a search for "eta", which the probe text has
            // in several words, is run first.
            program->Window().SetExtendedSearch(true);
            program->Search().cbFindText()->setEditText(QStringLiteral("eta"));
            program->Window().Action(QStringLiteral("acEditFindExtendedDown"))->trigger();
        }
        // The file manager lists on a worker: a file made behind its back
        // shows after a refresh, once the listing arrived.
        TFileListModel *files = program->FileManager().Pane()->ListModel();
        const bool refresh = name == QLatin1String("acViewRefresh");
        if (refresh) {
            // At most 500 times 10 ms, about five seconds. The first listing must be finished
            // before the new file is made, or it could pick that file up and leave the refresh
            // nothing to show.
            for (int i = 0; i < 500 && files->isLoading(); ++i)
                QTest::qWait(10);
            zvtest::writeBytes(dir.filePath("neu.txt"), "neu");
        }
        // Taken after all preparations, so that their effects are not credited to the command.
        const QString before = snapshot(*program);
        // A question that is declined may leave everything as it was, so the number of dialogs
        // seen is compared as well.
        const qsizetype asked = dialogs.seen().size();
        action->trigger();
        // A short turn of the event loop lets effects that the command has queued reach the
        // window.
        QTest::qWait(1);
        // The mail script is a process of its own and may finish later. The result of the wait is
        // dropped because the log is looked for again below.
        if (name.startsWith(QLatin1String("acFileSend")))
            (void)QTest::qWaitFor([&] { return QFileInfo::exists(dir.filePath("bin/mail.log")); }, 5000);
        if (refresh)
            for (int i = 0; i < 500 && files->rowOf(QStringLiteral("neu.txt")) < 0; ++i)
                QTest::qWait(10);
        ++pressed;
        const bool changed = snapshot(*program) != before || QFileInfo::exists(dir.filePath("bin/mail.log"));
        // A log left behind would make every later command look as if it had done something.
        QFile::remove(dir.filePath("bin/mail.log"));
        EXPECT_TRUE(changed || dialogs.seen().size() > asked)
            << name.toStdString() << " did nothing visible";
    }
    // If all commands were disabled the loop would skip them all, and the test would pass without
    // having pressed one.
    EXPECT_GT(pressed, 0);
}
