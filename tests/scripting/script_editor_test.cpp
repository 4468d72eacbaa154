// The script editor frame against editors of a fake window: the default
// script, SetBuffer over selections, compile and run-time errors, Esc, undo,
// closing while a script runs, files and settings. Offscreen.

#include "dialog_answers.h"
#include "test_util.h"
#include "zl_ini.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_scred.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Runs scripts in a TfrScriptEditor whose surroundings are a FakeWindow: the frame asks it for the
// current editor, for new tabs and for a place to show messages, and the fake notes what was
// asked. A test sets the script with SetScriptText, calls Execute, which returns once the script
// has ended, and then reads the tab's bytes, the messages and the counters. Input during a run has
// to come from timers started before Execute. The host is shared by the frame and the test, so
// changing current, hexView or tabs changes what the next run sees.
class FakeWindow : public IScriptEditorHost
{
public:
    // Owns the editors. Pointers from addTab stay good when the vector grows, since the editors
    // sit on the heap, but they die with tabs.clear().
    std::vector<std::unique_ptr<TZevrinSynEdit>> tabs;
    int current = -1;
    bool hexView = false;
    QStringList messages;
    int messageShows = 0;
    int pageShows = 0;
    // Kept for comparing identities and their order; the editors belong to tabs.
    QList<TZevrinSynEdit *> copiedTo;

    TZevrinSynEdit *addTab(const QString &text)
    {
        tabs.push_back(std::make_unique<TZevrinSynEdit>());
        tabs.back()->setTextBytes(text.toUtf8());
        // The new tab becomes the current one: the first gets index 0. This also repairs an index
        // left over from before tabs.clear().
        current = int(tabs.size()) - 1;
        return tabs.back().get();
    }
    TZevrinSynEdit *ScriptEditor() override
    {
        // In hex view there is no text editor to hand out, which looks to the frame like having no
        // tab. The test for current comes first, so -1 is not used as an index.
        return current >= 0 && !hexView ? tabs[size_t(current)].get() : nullptr;
    }
    void ScriptNewTab() override { addTab(QString()); }
    void ShowScriptMessages(const QStringList &lines) override
    {
        messages = lines;
        ++messageShows;
    }
    void ShowScriptEditorPage() override { ++pageShows; }
    void ScriptCopiedToEditor(TZevrinSynEdit *editor) override { copiedTo << editor; }
};

QString text(TZevrinSynEdit *editor)
{
    return QString::fromUtf8(editor->textBytes());
}

class ScriptEditorTest : public ::testing::Test
{
protected:
    // The order of these members matters: top must exist before frame is built with it, and host,
    // destroyed last, outlives them both.
    FakeWindow host;
    std::unique_ptr<QWidget> top = std::make_unique<QWidget>();
    TfrScriptEditor *frame = new TfrScriptEditor(host, nullptr, nullptr, top.get());
};

TEST_F(ScriptEditorTest, StartsWithTheDefaultScriptOfTwentyFourLines)
{
    const QStringList lines = frame->ScriptText().split(QStringLiteral("\r\n"));
    // An ASSERT, because first() and last() need a list that isn't empty. A script joined with
    // bare LF would come out as a single line here.
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines.first(), QStringLiteral("var"));
    EXPECT_EQ(lines.last(), QStringLiteral("end."));
    frame->SetScriptText(QStringLiteral("begin end."));
    frame->NewScript();
    EXPECT_EQ(frame->ScriptText(), zvpascal::defaultScript());
    EXPECT_EQ(host.pageShows, 1);
}

TEST_F(ScriptEditorTest, ToolbarAndContextMenuInTheirOrder)
{
    // Makes one string of the order, with "|" for a separator, so a single comparison covers both
    // the commands and their grouping.
    auto names = [](const QList<QAction *> &actions) {
        QStringList result;
        for (QAction *a : actions)
            result << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
        return result.join(QLatin1Char(' '));
    };
    EXPECT_EQ(names(frame->Toolbar()->actions()),
              QStringLiteral("acScriptExecute | acScriptNew acScriptOpen acScriptSave | acScriptCopyFromTab "
                             "acScriptCopyToTab acScriptCopyToNewTab"));
    EXPECT_EQ(names(frame->ContextMenu()->actions()),
              QStringLiteral("acScriptExecute | acScriptNew acScriptOpen acScriptSave | acScriptCopyToTab "
                             "acScriptCopyToNewTab acScriptCopyFromTab | acToggleToolbar"));
    EXPECT_EQ(frame->ContextMenu()->defaultAction()->objectName(), QStringLiteral("acScriptExecute"));

    // The window's actions take the place of the frame's own four.
    QAction execute(QStringLiteral("Skript &ausführen"));
    execute.setObjectName(QStringLiteral("acScriptExecute"));
    frame->ShareCommands(&execute, nullptr, nullptr, nullptr);
    EXPECT_EQ(frame->Toolbar()->actions().first(), &execute);
    EXPECT_EQ(frame->ContextMenu()->defaultAction(), &execute);
    // The shared action has no parent, so a hit here would be the frame's own one, still alive
    // beside it and found under the same name.
    EXPECT_EQ(frame->findChildren<QAction *>(QStringLiteral("acScriptExecute")).size(), 0);
}

TEST_F(ScriptEditorTest, DefaultScriptCopiesTheSelectionIntoANewTab)
{
    TZevrinSynEdit *first = host.addTab(QStringLiteral("xx abc yy"));
    // Columns 3 up to, but not including, 6 of "xx abc yy" are "abc".
    first->selectRange(0, 3, 0, 6);
    frame->Execute();
    ASSERT_EQ(host.tabs.size(), 2u);
    EXPECT_EQ(host.messageShows, 0) << qPrintable(host.messages.join('\n'));
    const QString result = text(host.tabs[1].get());
    // The break at the end follows the new tab's line ending mode, so either form is accepted.
    EXPECT_TRUE(result == QStringLiteral("abc\r\n") || result == QStringLiteral("abc\n")) << qPrintable(result);
    EXPECT_EQ(text(first), QStringLiteral("xx abc yy"));
}

TEST_F(ScriptEditorTest, SetBufferReplacesTheSelectionOrTheWholeText)
{
    struct Case { int from, to; const char *expected; };
    for (const Case c : {Case{2, 5, "12x67"}, Case{0, 0, "x"}}) {
        host.tabs.clear();
        TZevrinSynEdit *editor = host.addTab(QStringLiteral("1234567"));
        // Clears the modified mark, so that isModified() below can only come from the script's
        // write.
        editor->setSavePoint();
        // Equal ends stand for no selection. With 2 and 5 the characters "345" are replaced,
        // giving "12x67"; with 0 and 0 the whole text goes, giving "x".
        if (c.from != c.to)
            editor->selectRange(0, c.from, 0, c.to);
        frame->SetScriptText(QStringLiteral("begin SetBuffer('x'); end."));
        frame->Execute();
        EXPECT_EQ(text(editor), QString::fromLatin1(c.expected));
        EXPECT_TRUE(editor->isModified());
    }
}

// Scripts join lines with CR LF; an LF or CR document must not end up with
// two kinds of break.
TEST_F(ScriptEditorTest, SetBufferAndStringListTextTakeTheDocumentsOwnBreak)
{
    struct Case { QsciScintilla::EolMode mode; const char *expected; };
    for (const Case c : {Case{QsciScintilla::EolUnix, "a\nb\nc\nd\n"}, Case{QsciScintilla::EolMac, "a\rb\rc\rd\r"},
                         Case{QsciScintilla::EolWindows, "a\r\nb\r\nc\r\nd\r\n"}}) {
        host.tabs.clear();
        TZevrinSynEdit *editor = host.addTab(QString());
        editor->setEolMode(c.mode);
        // Brings in breaks from three sources: sLineBreak, the literal #13#10 and the two that
        // L.Text puts after "c" and "d". Four breaks in all must take the document's form.
        frame->SetScriptText(QStringLiteral("var L: TStringList; begin L := TStringList.Create; L.Add('c'); "
                                            "L.Add('d'); SetBuffer('a' + sLineBreak + 'b' + #13#10 + L.Text); "
                                            "L.Free; end."));
        frame->Execute();
        EXPECT_EQ(host.messageShows, 0) << qPrintable(host.messages.join('\n'));
        EXPECT_EQ(editor->textBytes(), QByteArray(c.expected)) << int(c.mode);
    }
}

TEST_F(ScriptEditorTest, HexViewAndReadOnlyPanesAreLeftAlone)
{
    TZevrinSynEdit *editor = host.addTab(QStringLiteral("keep"));
    frame->SetScriptText(QStringLiteral("begin SetBuffer('x' + GetBuffer); end."));
    // ScriptEditor() now returns null, so GetBuffer and SetBuffer have no editor to work on; the
    // run still ends without a message.
    host.hexView = true;
    frame->Execute();
    EXPECT_EQ(text(editor), QStringLiteral("keep"));
    host.hexView = false;
    // The second half: the editor is there again but refuses changes. The count of 0 below covers
    // both runs.
    editor->setReadOnly(true);
    frame->Execute();
    EXPECT_EQ(text(editor), QStringLiteral("keep"));
    EXPECT_EQ(host.messageShows, 0);
}

TEST_F(ScriptEditorTest, ASyntaxErrorFillsTheMessagesAndLeavesTheText)
{
    TZevrinSynEdit *editor = host.addTab(QStringLiteral("text"));
    editor->setSavePoint();
    // The semicolon after the first call is absent. The script is compiled as a whole before it
    // runs, so not even SetBuffer('x') takes effect.
    frame->SetScriptText(QStringLiteral("begin\r\n  SetBuffer('x')\r\n  SetBuffer('y');\r\nend."));
    frame->Execute();
    EXPECT_EQ(host.messageShows, 1);
    ASSERT_FALSE(host.messages.isEmpty());
    // That prefix belongs to run-time errors; its absence shows that the message came from
    // compiling.
    EXPECT_FALSE(host.messages.first().startsWith(QStringLiteral("Fehler bei der Skriptausführung")));
    EXPECT_EQ(text(editor), QStringLiteral("text"));
    EXPECT_FALSE(editor->isModified());
}

TEST_F(ScriptEditorTest, ARunTimeErrorKeepsWhatWasWrittenBeforeIt)
{
    TZevrinSynEdit *editor = host.addTab(QStringLiteral("text"));
    // Dividing by a variable keeps the error out of the compile step. By then SetBuffer('x') has
    // already replaced the text, and it is not taken back.
    frame->SetScriptText(QStringLiteral("var I: Integer; begin SetBuffer('x'); I := 0; I := 1 div I; end."));
    frame->Execute();
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages.first().startsWith(QStringLiteral("Fehler bei der Skriptausführung: ")))
        << qPrintable(host.messages.first());
    EXPECT_EQ(text(editor), QStringLiteral("x"));
}

TEST_F(ScriptEditorTest, TheWholeRunIsOneUndoStep)
{
    TZevrinSynEdit *editor = host.addTab(QStringLiteral("start"));
    // GetBuffer sees the write just before it, so "a" grows to "ab". Two writes are made, yet one
    // undo returns to "start".
    frame->SetScriptText(QStringLiteral("begin SetBuffer('a'); SetBuffer(GetBuffer + 'b'); end."));
    frame->Execute();
    EXPECT_EQ(text(editor), QStringLiteral("ab"));
    editor->undo();
    EXPECT_EQ(text(editor), QStringLiteral("start"));
}

// Esc ends an endless loop long before the step budget would; other keys
// and clicks do not reach the window meanwhile.
TEST_F(ScriptEditorTest, EscStopsAnEndlessLoopAndOtherInputIsIgnored)
{
    top->show();
    TZevrinSynEdit *editor = host.addTab(QStringLiteral("text"));
    // Puts the editor inside the frame's window, so that the keys are sent to a widget of the
    // window that is running the script.
    editor->setParent(top.get());
    editor->show();
    editor->setFocus();
    frame->SetScriptText(QStringLiteral("begin SetBuffer('x'); while True do ; end."));
    // Fires while Execute is still looping, which works only because the run handles events. Q
    // goes first: had it got through, the text would be "xq" or the like.
    QTimer::singleShot(300, editor, [editor] {
        QTest::keyClick(editor, Qt::Key_Q);
        QTest::keyClick(editor, Qt::Key_Escape);
    });
    frame->Execute();
    // Must come before the first ASSERT that can leave the test. The tab list owns the editor, and
    // as a child of top it would be deleted a second time when the fixture is torn down.
    editor->setParent(nullptr);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages.first().contains(QStringLiteral("Das Skript wurde abgebrochen")))
        << qPrintable(host.messages.first());
    EXPECT_EQ(text(editor), QStringLiteral("x"));
}

TEST_F(ScriptEditorTest, ClosingTheWindowAsksToStopTheScriptFirst)
{
    top->show();
    host.addTab(QStringLiteral("text"));
    DialogAnswers dialogs;
    int asked = 0;
    // Answers No to the first question, so the script goes on, and Yes to the second, which ends
    // it.
    dialogs.on<TwZvMessage>([&](TwZvMessage &) {
        ++asked;
        return asked == 1 ? int(mrNo) : int(mrYes);
    });
    frame->SetScriptText(QStringLiteral("begin while True do ; end."));
    // Both timers are set before Execute, which blocks. The first close at 200 ms is refused; the
    // one at 400 ms stops the endless loop and lets Execute return.
    QTimer::singleShot(200, top.get(), [this] { top->close(); });
    QTimer::singleShot(400, top.get(), [this] { top->close(); });
    frame->Execute();
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages.first().contains(QStringLiteral("abgebrochen")));
    EXPECT_TRUE(top->isVisible()); // closes only once the run has ended
    // The close is carried out later from the event loop, so the check has to keep events running
    // until the window is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!top->isVisible(), 5000);
}

TEST_F(ScriptEditorTest, CopyToAndFromTabs)
{
    frame->SetScriptText(QStringLiteral("begin end."));
    frame->CopyToTab(); // no current editor: a new tab
    ASSERT_EQ(host.tabs.size(), 1u);
    EXPECT_EQ(text(host.tabs[0].get()), QStringLiteral("begin end."));
    // The copied script counts as unsaved text in the new tab.
    EXPECT_TRUE(host.tabs[0]->isModified());

    host.tabs[0]->setTextBytes("old");
    frame->CopyToTab();
    EXPECT_EQ(host.tabs.size(), 1u);
    EXPECT_EQ(text(host.tabs[0].get()), QStringLiteral("begin end."));

    frame->CopyToNewTab();
    ASSERT_EQ(host.tabs.size(), 2u);
    // The tab made for the first copy, the same tab overwritten, then the extra tab: a copy that
    // had to open its own tab is reported too.
    EXPECT_EQ(host.copiedTo, (QList<TZevrinSynEdit *>{host.tabs[0].get(), host.tabs[0].get(), host.tabs[1].get()}));

    host.tabs[1]->setTextBytes("from tab");
    frame->CopyFromTab();
    EXPECT_EQ(frame->ScriptText(), QStringLiteral("from tab"));
}

TEST_F(ScriptEditorTest, OpenAndSaveThroughTheirDialogsAndRememberTheFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("upper.pas"));
    DialogAnswers dialogs;
    QStringList titles, folders;
    // Answers both dialogs. The folder is read before selectFile, as choosing a path may move the
    // dialog to that path's folder.
    dialogs.on<QFileDialog>([&](QFileDialog &d) {
        titles << d.windowTitle();
        folders << d.directory().absolutePath();
        d.selectFile(path);
        return int(QDialog::Accepted);
    });
    // The umlaut checks that saving and opening use the same encoding.
    frame->SetScriptText(QStringLiteral("begin SetBuffer('ä'); end."));
    frame->SaveScript();
    frame->SetScriptText(QString());
    frame->OpenScript();
    EXPECT_EQ(frame->ScriptText(), QStringLiteral("begin SetBuffer('ä'); end."));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Skript speichern"), QStringLiteral("Skript-Datei öffnen")}));
    // With nothing remembered the first dialog starts in the program's folder; saving there to dir
    // makes the second one start in dir.
    EXPECT_EQ(folders.value(0), QCoreApplication::applicationDirPath());
    EXPECT_EQ(folders.value(1), QDir(dir.path()).absolutePath());
    EXPECT_EQ(frame->LastDir(), QDir(dir.path()).absolutePath());
}

TEST_F(ScriptEditorTest, SettingsKeepTheFolderAndTheToolbar)
{
    QTemporaryDir dir;
    const QString iniName = dir.filePath(QStringLiteral("zv.ini"));
    {
        // The block ends the first ini object before a second one opens the same file.
        TzvIniFile ini(iniName, {});
        // This folder is never created, so the stored value points nowhere and OpenScript has to
        // fall back to the program's folder.
        ini.WriteString(QStringLiteral("Scripts"), QStringLiteral("LastDir"), dir.filePath(QStringLiteral("gone")));
        ini.WriteBool(QStringLiteral("Scripts"), QStringLiteral("Toolbar"), false);
    }
    TzvIniFile ini(iniName, {});
    frame->LoadSettings(ini);
    // A child widget that has not been shown yet also counts as hidden, so the window is shown
    // first to make isHidden() speak for the setting.
    top->show();
    EXPECT_TRUE(frame->Toolbar()->isHidden());
    QAction *toggle = frame->findChild<QAction *>(QStringLiteral("acToggleToolbar"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isChecked());

    DialogAnswers dialogs;
    QString folder;
    dialogs.on<QFileDialog>([&](QFileDialog &d) {
        folder = d.directory().absolutePath();
        return int(QDialog::Rejected);
    });
    frame->OpenScript();
    EXPECT_EQ(folder, QCoreApplication::applicationDirPath());

    toggle->trigger();
    EXPECT_FALSE(frame->Toolbar()->isHidden());
    frame->SaveSettings(ini);
    // The default is false, so true can only come from what SaveSettings wrote.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Scripts"), QStringLiteral("Toolbar"), false));
}

} // namespace
