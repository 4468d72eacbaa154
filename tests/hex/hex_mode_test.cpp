// Hex mode through the whole program offscreen: switching views, opening
// and saving bytes, new hex documents, desktops and the commands that must
// not reach the hidden text editor.

#include "dialog_answers.h"
#include "hex_editor.h"
#include "test_util.h"
#include "zl_ini.h"
#include "zl_frdlg.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_program.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using zvtest::readBytes;
using zvtest::writeBytes;

class HexMode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        program = std::make_unique<TZevrinProgram>();
        dialogs = std::make_unique<DialogAnswers>();
        dialogs->on<TwZvMessage>([this](TwZvMessage &dlg) {
            asked << dlg.Headline();
            if (!numberAnswer.isEmpty() && dlg.edParameter()) {
                dlg.edParameter()->setText(numberAnswer);
                return int(mrOk);
            }
            return answers.isEmpty() ? int(mrCancel) : answers.takeFirst();
        });
    }
    void TearDown() override
    {
        dialogs.reset();
        program.reset();
    }

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        writeBytes(path, bytes);
        return path;
    }
    TFileCommands &files() { return program->Files(); }
    TEditorTabSheet *sheet() { return files().CurrentEditSheet(); }
    THexEditor *hex() { return files().CurrentHexEditor(); }
    QAction *action(const char *name) { return program->Window().Action(QLatin1String(name)); }
    void trigger(const char *name)
    {
        QAction *a = action(name);
        ASSERT_TRUE(a) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
    QString panel(int i) { return program->Window().StatusPanel(i)->text(); }

    QTemporaryDir dir;
    zvtest::TemporaryHome home{dir}; // settings of its own
    std::unique_ptr<TZevrinProgram> program;
    std::unique_ptr<DialogAnswers> dialogs;
    QStringList asked;
    QList<int> answers;
    QString numberAnswer;
};

// A text file shown as bytes is exactly the file; back in text view the
// text, encoding and changed mark are as before, and a save writes the
// same file again.
TEST_F(HexMode, ToggleShowsTheFileBytesAndComesBackUnchanged)
{
    const QByteArray cases[] = {
        QByteArray("Gr\xFC\xDF" "e\r\nzwei\r\n"),          // ANSI, CR+LF
        QByteArray("\xEF\xBB\xBF" "\xE2\x82\xAC eins\nzwei"), // UTF-8 with mark, LF
        QByteArray("\xFF\xFE" "a\0\r\0\n\0\xE4\0", 10),     // UTF-16 LE
        QByteArray("\xFE\xFF\0a\0\r", 6),                   // UTF-16 BE, CR
        QByteArray("\xC3\xA4\xC3\xB6\n"),                   // UTF-8 without mark
    };
    int n = 0;
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(n);
        const QString path = file(QStringLiteral("datei%1.txt").arg(n++), bytes);
        files().LoadFile(path, false);
        ASSERT_TRUE(sheet());
        const QByteArray text = sheet()->Editor()->textBytes();
        trigger("acViewHex");
        ASSERT_TRUE(sheet()->HexEdit());
        EXPECT_TRUE(action("acViewHex")->isChecked());
        EXPECT_EQ(hex()->data().toHex(' '), bytes.toHex(' '));
        EXPECT_FALSE(sheet()->ContentChanged());
        trigger("acViewHex");
        ASSERT_FALSE(sheet()->HexEdit());
        EXPECT_EQ(sheet()->Editor()->textBytes(), text);
        EXPECT_FALSE(sheet()->ContentChanged());
        ASSERT_TRUE(sheet()->SaveFile());
        EXPECT_EQ(readBytes(path).toHex(' '), bytes.toHex(' '));
    }

    // A changed text stays changed through both switches.
    sheet()->Editor()->replaceSelectionBytes("x");
    ASSERT_TRUE(sheet()->ContentChanged());
    trigger("acViewHex");
    EXPECT_TRUE(sheet()->ContentChanged());
    EXPECT_EQ(panel(1), QStringLiteral("Geändert"));
    trigger("acViewHex");
    EXPECT_TRUE(sheet()->ContentChanged());
}

// The switches put the text into the editor again, which leaves the editor
// a save point of its own; an edit made after them and undone reaches that
// point, and the document must not count as saved there.
TEST_F(HexMode, ChangedMarkIsNotLostByUndoingToASwitchesSavePoint)
{
    const struct
    {
        const char *name;
        std::vector<const char *> commands;
    } cases[] = {
        {"hex on and off", {"acViewHex", "acViewHex"}},
        {"OEM", {"acFormatOem"}},
        {"OEM on and off", {"acFormatOem", "acFormatOem"}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The byte E4 reads differently through the ANSI and the OEM table.
        const QString path = file(QStringLiteral("mark%1.txt").arg(n++), "x\xE4y\n");
        files().LoadFile(path, false);
        ASSERT_TRUE(sheet());
        sheet()->Editor()->setCaret(0, 0);
        sheet()->Editor()->replaceSelectionBytes("A");
        ASSERT_TRUE(sheet()->ContentChanged());
        for (const char *command : c.commands)
            trigger(command);
        ASSERT_FALSE(sheet()->HexEdit());
        EXPECT_TRUE(sheet()->ContentChanged());
        sheet()->Editor()->replaceSelectionBytes("B");
        sheet()->Editor()->undo();
        EXPECT_TRUE(sheet()->ContentChanged());
        EXPECT_EQ(panel(1), QStringLiteral("Geändert"));
        EXPECT_TRUE(program->Window().pcEditorWidget()->tabText(program->Window().pcEditorWidget()->currentIndex()).endsWith('*'));
        // Saving makes the state saved again, and undo then leaves it.
        ASSERT_TRUE(sheet()->SaveFile());
        EXPECT_FALSE(sheet()->ContentChanged());
        sheet()->Editor()->replaceSelectionBytes("C");
        sheet()->Editor()->undo();
        EXPECT_FALSE(sheet()->ContentChanged());
    }
}

// A cancelled Save As marks the text changed; undo and redo cannot reach a
// state that counts as saved after that.
TEST_F(HexMode, ChangedMarkOfACancelledSaveAsSurvivesUndo)
{
    const QString path = file(QStringLiteral("cancel.txt"), "abc\n");
    files().LoadFile(path, false);
    sheet()->Editor()->replaceSelectionBytes("A");
    sheet()->Editor()->undo();
    ASSERT_FALSE(sheet()->ContentChanged());
    dialogs->on<QFileDialog>([](QFileDialog &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(sheet()->SaveFileAs());
    ASSERT_TRUE(sheet()->ContentChanged());
    sheet()->Editor()->redo();
    sheet()->Editor()->undo();
    EXPECT_TRUE(sheet()->ContentChanged());
}

TEST_F(HexMode, ATextTheEncodingCannotHoldIsAskedAboutNotCut)
{
    // A new document in ANSI, the choice the options offer beside UTF-8.
    program->Window().IniFile().WriteInteger(QStringLiteral("Editor"), QStringLiteral("NewFileEncoding"), 1);
    files().NewFile();
    sheet()->Editor()->replaceSelectionBytes("a\xCE\xA9"); // Omega, not in the ANSI table
    answers = {mrCancel};
    trigger("acViewHex");
    EXPECT_FALSE(sheet()->HexEdit());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(sheet()->Editor()->textBytes(), "a\xCE\xA9");
    answers = {mrYes};
    trigger("acViewHex");
    ASSERT_TRUE(sheet()->HexEdit());
    EXPECT_EQ(hex()->data(), "a\xCE\xA9");
}

// Opened in the hex view, every byte shows, nothing enters the history, and
// a save without edits writes an identical file.
TEST_F(HexMode, HexOpeningShowsAndSavesBytesUnchanged)
{
    QByteArray bytes("\0\x01\xFF\r\n\x1A text \0", 12);
    const QString path = file(QStringLiteral("bild.bin"), bytes);
    program->Hex().OpenHexFile(path);
    ASSERT_TRUE(sheet());
    ASSERT_TRUE(sheet()->HexEdit());
    EXPECT_EQ(hex()->data(), bytes);
    EXPECT_FALSE(files().FileHistory().Items().contains(path));
    EXPECT_EQ(panel(0), QStringLiteral("0-0"));
    EXPECT_EQ(panel(2), QStringLiteral("Überschreiben"));
    EXPECT_TRUE(sheet()->Editor()->textBytes().isEmpty());

    ASSERT_TRUE(sheet()->SaveFile());
    EXPECT_EQ(readBytes(path), bytes);

    hex()->setCaretPosition(2);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("4"));
    QApplication::sendEvent(hex(), &key);
    EXPECT_TRUE(sheet()->ContentChanged());
    EXPECT_TRUE(action("acEditUndo")->isEnabled());
    ASSERT_TRUE(sheet()->SaveFile());
    bytes[2] = char(0x4F);
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_FALSE(sheet()->ContentChanged());
    EXPECT_FALSE(sheet()->FileChanged());

    // Another program writes the file: the check sees it, a reload shows it.
    writeBytes(path, "neu");
    QFile touched(path);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    touched.close();
    EXPECT_TRUE(sheet()->FileChanged());
    files().ReloadFile();
    EXPECT_EQ(hex()->data(), "neu");
    EXPECT_TRUE(sheet()->HexEdit());
}

TEST_F(HexMode, NewHexDocumentsOfAChosenBoundedSize)
{
    const int before = files().Sheets().size();
    numberAnswer = QStringLiteral("1024");
    trigger("acFileNewHex");
    ASSERT_EQ(files().Sheets().size(), before + 1);
    ASSERT_TRUE(sheet()->HexEdit());
    EXPECT_EQ(hex()->data(), QByteArray(1024, '\0'));

    numberAnswer = QStringLiteral("0");
    trigger("acFileNewHex");
    EXPECT_EQ(files().Sheets().size(), before + 2);
    EXPECT_EQ(hex()->dataSize(), 0);

    for (const char *nonsense : {"-5", "2000000000"}) {
        asked.clear();
        numberAnswer = QLatin1String(nonsense);
        trigger("acFileNewHex");
        EXPECT_EQ(files().Sheets().size(), before + 2) << nonsense;
        EXPECT_EQ(asked.value(1), QStringLiteral("Die Größe ist ungültig.")) << nonsense;
    }
}

// In the hex view nothing writes into the hidden text editor and there is
// no clipboard; select all and undo act on the bytes.
TEST_F(HexMode, TextCommandsAndTheClipboardAreOffInTheHexView)
{
    const QString path = file(QStringLiteral("text.txt"), "abc");
    files().LoadFile(path, false);
    trigger("acViewHex");
    program->Window().UpdateItems();
    for (const char *name : {"acEditCut", "acEditCopy", "acEditPaste", "acFormatUppercase", "acEditInsertGUID",
                             "acFormatIndent", "acEditSortLines", "acViewWordWrap", "acEditFindWord"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    for (const char *name : {"acEditSelectAll", "acFileSave", "acFileSaveAs", "acFileReload", "acFormatOem",
                             "acEditFind", "acViewHex"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;

    trigger("acEditSelectAll");
    EXPECT_EQ(panel(0), QStringLiteral("0-2"));
    hex()->setCaretPosition(0);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("f"));
    QApplication::sendEvent(hex(), &key);
    EXPECT_EQ(hex()->data(), "\xF1" "bc");
    trigger("acEditUndo");
    EXPECT_EQ(hex()->data(), "abc");
    EXPECT_FALSE(sheet()->ContentChanged());
    // A replace has no text to act on here.
    program->Search().FindText = QStringLiteral("b");
    program->Search().ReplaceText = QStringLiteral("X");
    trigger("acEditReplace");
    EXPECT_EQ(hex()->data(), "abc");
    EXPECT_TRUE(sheet()->Editor()->textBytes().isEmpty());
}

// The search text becomes bytes through the tab's table: CP850 in OEM mode.
TEST_F(HexMode, ByteSearchUsesTheTabsCodePage)
{
    const QString path = file(QStringLiteral("oem.bin"), QByteArray("xx\x84y\x84Y\xE4", 7));
    program->Hex().OpenHexFile(path);
    ASSERT_TRUE(sheet()->HexEdit());
    program->Search().SimpleSearch(QStringLiteral("\u00E4"), {});
    EXPECT_EQ(panel(0), QStringLiteral("6-6")); // 1252: ä is 0xE4
    trigger("acFormatOem");
    ASSERT_TRUE(sheet()->OemEditor());
    hex()->setCaretPosition(0);
    program->Search().SimpleSearch(QStringLiteral("\u00E4y"), {});
    EXPECT_EQ(panel(0), QStringLiteral("2-3"));
    program->Search().SearchAgain(false);
    EXPECT_EQ(panel(0), QStringLiteral("4-5")); // without regard to case
    EXPECT_EQ(hex()->data(), QByteArray("xx\x84y\x84Y\xE4", 7));
}

// The hex view compares bytes: the regular expression box is off there and
// the byte search takes the text as it is.
TEST_F(HexMode, RegexBoxIsOffInTheHexView)
{
    const QString path = file(QStringLiteral("text.txt"), "a.c abc");
    files().LoadFile(path, false);
    trigger("acViewHex");
    program->Search().SearchOptions = zv::ssoRegex;
    bool boxEnabled = true;
    bool boxChecked = true;
    dialogs->on<TwZvSearchReplace>([&](TwZvSearchReplace &form) {
        boxEnabled = form.cbRegex->isEnabled();
        boxChecked = form.cbRegex->isChecked();
        form.cbFindText->setEditText(QStringLiteral("b"));
        form.rbTop->setChecked(true);
        return TwZvSearchReplace::ResultOk;
    });
    trigger("acEditFind");
    EXPECT_FALSE(boxEnabled);
    EXPECT_FALSE(boxChecked);
    EXPECT_EQ(panel(0), QStringLiteral("5-5"));
    EXPECT_TRUE(asked.isEmpty());
}

// A tab in the hex view is written as a hex entry without caret keys and
// opens in the hex view again.
TEST_F(HexMode, DesktopEntriesKeepTheHexView)
{
    const QString bin = file(QStringLiteral("daten.bin"), QByteArray("\0\1\2", 3));
    const QString text = file(QStringLiteral("notiz.txt"), "hallo");
    program->Hex().OpenHexFile(bin);
    files().LoadFile(text, false);
    const QString desktop = dir.filePath(QStringLiteral("sitzung.zpd"));
    files().SaveDesktop(desktop);
    {
        const TzvIniFile ini(desktop, {});
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Tabs"), QStringLiteral("Count"), -1), 2);
        EXPECT_EQ(ini.ReadString(QStringLiteral("Tabs"), QStringLiteral("0_Filename"), {}), bin);
        EXPECT_TRUE(ini.ReadBool(QStringLiteral("Tabs"), QStringLiteral("0_Hex"), false));
        EXPECT_FALSE(ini.ValueExists(QStringLiteral("Tabs"), QStringLiteral("0_Line")));
        EXPECT_FALSE(ini.ValueExists(QStringLiteral("Tabs"), QStringLiteral("0_Column")));
        EXPECT_FALSE(ini.ReadBool(QStringLiteral("Tabs"), QStringLiteral("1_Hex"), true));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Tabs"), QStringLiteral("1_Line"), -1), 1);
    }
    files().CloseAll();
    files().LoadDesktop(desktop, false);
    TEditorTabSheet *reopened = nullptr;
    for (TEditorTabSheet *edit : files().TextSheets()) // a tab not shown yet is read here
        if (edit->Filename() == bin)
            reopened = edit;
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->HexEdit());
    EXPECT_EQ(reopened->HexEditor()->data(), QByteArray("\0\1\2", 3));
}
