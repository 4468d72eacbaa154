/*
 * Drives TZevrinSynEdit through its public calls, raw Scintilla messages and simulated keys, then
 * reads the result back from the widget. The fixture gives each editor test a fresh highlighter
 * module and a shown 600 by 400 editor, so no text, bookmark or setting carries over. Settings
 * tests write a temporary ini file and pass it through the same reading and applying functions.
 * Where the editor does work later, in queued events or the background styling pass, the test runs
 * the event loop before it checks.
 */
#include "delphi_color.h"
#include "gutter_text.h"
#include "styling_scheduler.h"
#include "zl_ini.h"
#include "zp_class.h"
#include "zp_syn.h"

#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
TEST(GutterText, EveryFifthLineMode)
{
    QStringList texts;
    for (int line = 1; line <= 11; ++line)
        texts << GutterText(line, true);
    EXPECT_EQ(texts, QStringList({"1", "•", "•", "•", "5", "•", "•", "•", "•", "10", "•"}));
    EXPECT_EQ(GutterText(7, false), "7");
}

// Members are destroyed in reverse order, so the module declared first outlives the editor that
// uses its highlighters.
class SynEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.resize(600, 400);
        editor.show();
    }

    // Reads what Scintilla holds for the margin of a zero-based line, not what GutterText would
    // compute. The first call passes a null buffer and returns only the length; the second fills a
    // buffer of that size. A line with no margin text skips the second call and gives an empty
    // string.
    QString marginText(int line) const
    {
        const long length = editor.SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, line, (void *)nullptr);
        QByteArray text(int(length), '\0');
        if (length > 0)
            editor.SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, line, text.data());
        return QString::fromUtf8(text);
    }

    TdmEditModule module;
    TZevrinSynEdit editor;
};

TEST_F(SynEdit, FreshSettingsGiveTheDefaults)
{
    EXPECT_EQ(editor.tabWidth(), 2);
    EXPECT_EQ(editor.settings().ansiFont, "Courier New");
    EXPECT_EQ(editor.editorFont().pointSize(), 10);
    EXPECT_EQ(editor.edgeColumn(), 80);
    EXPECT_EQ(editor.edgeColor(), QColor(192, 192, 192));
    EXPECT_EQ(editor.edgeMode(), QsciScintilla::EdgeLine);
    EXPECT_FALSE(editor.SendScintilla(QsciScintillaBase::SCI_GETCARETLINEVISIBLE));
    EXPECT_GT(editor.marginWidth(0), 0);
    EXPECT_GT(editor.marginWidth(1), 0);
    EXPECT_FALSE(editor.indentationsUseTabs());
    EXPECT_TRUE(editor.autoIndent());
    // No notice after an insert or delete: QScintilla would count characters
    // from the start of the text for each.
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK),
              QsciScintillaBase::SC_MOD_CHANGEFOLD | QsciScintillaBase::SC_MOD_CHANGEMARKER
                  | QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE
                  | QsciScintillaBase::SC_MOD_CHANGESTYLE);
    // QScintilla binds these keys by default to upper-casing and to duplicating the selection. A
    // null result means that no editor command holds the key, so pressing it cannot change the
    // text.
    EXPECT_EQ(editor.standardCommands()->boundTo((Qt::CTRL | Qt::SHIFT | Qt::Key_U).toCombined()), nullptr);
    EXPECT_EQ(editor.standardCommands()->boundTo((Qt::CTRL | Qt::Key_D).toCombined()), nullptr);
}

// Each stored value differs from its default, so a setting that was not applied would show. The
// two font sizes also differ from each other, 9 against 14, which tells the modes apart.
TEST_F(SynEdit, SettingsFileIsAppliedAndOemModeTakesOemFont)
{
    QTemporaryDir dir;
    TzvIniFile ini(dir.filePath("zvpad3.ini"), TzvIniFile::TzvIniFileOptions{});
    ini.WriteInteger("Editor", "TabWidth", 4);
    ini.WriteInteger("Editor", "RightEdge", 100);
    // A fresh editor has no caret line highlight; storing a colour here is what turns it on.
    ini.WriteInteger("Editor", "ActiveLine", 0x00C0FFFF);
    ini.WriteInteger("Editor", "OemFontSize", 14);
    ini.WriteInteger("Editor", "AnsiFontSize", 9);
    ini.WriteBool("Editor", "ShowLineNumbers", false);
    editor.UpdateSettings(&ini);
    EXPECT_EQ(editor.tabWidth(), 4);
    EXPECT_EQ(editor.edgeColumn(), 100);
    EXPECT_TRUE(editor.SendScintilla(QsciScintillaBase::SCI_GETCARETLINEVISIBLE));
    EXPECT_EQ(editor.marginWidth(0), 0);
    EXPECT_EQ(editor.editorFont().pointSize(), 9);
    // The font changes at once from 9 to 14 points, without reading the settings again.
    editor.setOemMode(true);
    EXPECT_EQ(editor.editorFont().pointSize(), 14);
    ApplyEditorSettings(&editor, readEditorSettings(&ini));
    EXPECT_EQ(editor.editorFont().pointSize(), 14) << "the current mode is kept";
}

// A hand-edited settings file cannot give a 200-point editor: every value is
// read into the bounds the options dialog offers.
TEST_F(SynEdit, StoredValuesOutOfBoundsAreReadWithinTheDialogsBounds)
{
    // The member pointer names the field that a key ends up in, so one loop can check different
    // fields. The cases cover values below the lower bound and above the upper one: a tab width of
    // -1 becomes 1 and 500 becomes 20.
    struct Case { const char *key; int stored; int EditorSettings::*field; int expected; };
    const Case cases[] = {
        {"AnsiFontSize", 200, &EditorSettings::ansiFontSize, 72},
        {"OemFontSize", 0, &EditorSettings::oemFontSize, 6},
        {"TabWidth", -1, &EditorSettings::tabWidth, 1},
        {"TabWidth", 500, &EditorSettings::tabWidth, 20},
        {"RightEdge", -7, &EditorSettings::rightEdge, 0},
        {"RightEdge", 5000, &EditorSettings::rightEdge, 1000},
        {"BackgroundStylingLimit", 0, &EditorSettings::backgroundStylingLimitMB, 1},
    };
    // Each case has its own directory and file, so the two TabWidth cases cannot see each other's
    // value.
    for (const Case &c : cases) {
        QTemporaryDir dir;
        TzvIniFile ini(dir.filePath("zvpad3.ini"), TzvIniFile::TzvIniFileOptions{});
        ini.WriteInteger("Editor", QLatin1String(c.key), c.stored);
        EXPECT_EQ(readEditorSettings(&ini).*c.field, c.expected) << c.key << '=' << c.stored;
    }
    // The loop checks only the reading. This last part sends the oversized font through
    // UpdateSettings and checks the font the editor really uses.
    QTemporaryDir dir;
    TzvIniFile ini(dir.filePath("zvpad3.ini"), TzvIniFile::TzvIniFileOptions{});
    ini.WriteInteger("Editor", "AnsiFontSize", 200);
    editor.UpdateSettings(&ini);
    EXPECT_EQ(editor.editorFont().pointSize(), 72);
}

TEST_F(SynEdit, EveryFifthLineGutterShowsBulletsOnScreen)
{
    QByteArray text;
    for (int i = 0; i < 11; ++i)
        text += "line\n";
    // The final line break makes a twelfth, empty line; the loop checks the eleven lines that hold
    // text.
    editor.setTextBytes(text);
    editor.setGutterMod5(true);
    for (int line = 0; line < 11; ++line)
        EXPECT_EQ(marginText(line), GutterText(line + 1, true)) << line;
    // Lines inserted above shift the texts: they are filled again.
    editor.setCaret(0, 0);
    // With the caret at the start and nothing selected, this inserts a line at the top. Margin
    // texts that merely moved with their lines would leave "5" at index 5; after the refill it is
    // at index 4 again, the fifth line.
    editor.replaceSelectionBytes("new\n");
    // The margin texts are checked only after pending events have run, so the refill may be
    // queued.
    QApplication::processEvents();
    EXPECT_EQ(marginText(4), "5");
    EXPECT_EQ(marginText(5), "•");
}

// The signal stands for a real change: setting the same pointer twice gives one signal, and
// another highlighter gives the second.
TEST_F(SynEdit, SameHighlighterAgainAnnouncesNothing)
{
    QSignalSpy spy(&editor, &TZevrinSynEdit::OnChangeHighlighter);
    THighlighter *cpp = module.GetHighlighter(1);
    editor.setHighlighter(cpp);
    editor.setHighlighter(cpp);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(editor.Highlighter(), cpp);
    editor.setHighlighter(module.GetHighlighter(13));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(editor.Highlighter()->Tag(), 1);
}

// The caret as line and column, then the expected pair: first is the bracket at the caret, second
// its partner, and -1 means none. The texts are single ASCII lines, so positions and columns are
// the same numbers.
struct BracketCase
{
    const char *text;
    int line;
    int column;
    qint64 first;
    qint64 second;
};

class BracketMarking : public SynEdit, public ::testing::WithParamInterface<BracketCase>
{
};

TEST_P(BracketMarking, OnlySymbolBracketsAtTheCaret)
{
    const BracketCase c = GetParam();
    editor.setHighlighter(module.GetHighlighter(1));
    editor.setTextBytes(c.text);
    editor.setCaret(c.line, c.column);
    EXPECT_EQ(editor.markedBrackets(), qMakePair(c.first, c.second)) << c.text;
}

// In "f(a[1]);" the round brackets are at 1 and 6 and the square ones at 3 and 5. With the caret
// at 6 the pair is (6, 1), because the order follows the caret and not the text. In the string and
// comment cases the caret is right before a bracket, so only the styling can rule it out.
INSTANTIATE_TEST_SUITE_P(
    Cases, BracketMarking,
    ::testing::Values(BracketCase{"f(a[1]);", 0, 1, 1, 6},   // "(" and its ")"
                      BracketCase{"f(a[1]);", 0, 6, 6, 1},   // from the closing side
                      BracketCase{"f(a[1]);", 0, 3, 3, 5},   // "["
                      BracketCase{"f(a[1]);", 0, 0, -1, -1}, // not a bracket
                      BracketCase{"f(a;", 0, 1, 1, -1},      // no partner: only itself
                      BracketCase{"a < b;", 0, 2, -1, -1},   // angle brackets are not marked
                      BracketCase{"s = \"(\";", 0, 5, -1, -1}, // inside a string
                      BracketCase{"x(", 0, 5, -1, -1},       // caret past the line end
                      BracketCase{"// (x)", 0, 3, -1, -1})); // inside a comment

TEST_F(SynEdit, HighlighterKeepsGutterAndBracketColours)
{
    editor.setHighlighter(module.GetHighlighter(1));
    // Scintilla returns colours with red in the lowest byte: pure red comes back as 0x0000FF, and
    // the shifts turn it into QColor(255, 0, 0).
    const auto styleColor = [&](int message, int style) {
        const long bgr = editor.SendScintilla(message, style);
        return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    };
    EXPECT_EQ(styleColor(QsciScintillaBase::SCI_STYLEGETFORE, QsciScintillaBase::STYLE_BRACELIGHT),
              QColor(Qt::red));
    EXPECT_EQ(styleColor(QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::STYLE_LINENUMBER),
              zv::DelphiColor(editor.settings().gutterColor).toQColor());
    // Style 0 belongs to the text. If the gutter had the same background, the check above could
    // not tell a kept gutter colour from one the highlighter had set.
    EXPECT_NE(styleColor(QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::STYLE_LINENUMBER),
              styleColor(QsciScintillaBase::SCI_STYLEGETBACK, 0));
}

// Screen readers get the text of small documents; big ones get the plain
// interface that does not count characters on every update.
TEST_F(SynEdit, AccessibilityExposesTheTextOfSmallDocumentsOnly)
{
    // Looks the interface up afresh on each call, because which one the editor offers depends on
    // the size of its current text. Null means either no interface at all or one without text
    // support; the test tells these apart by also querying the accessible object directly.
    const auto textInterface = [this] {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&editor);
        return accessible ? accessible->textInterface() : nullptr;
    };
    const QByteArray small(1024, 'x');
    editor.setTextBytes(small);
    QAccessibleTextInterface *text = textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 1024);
    editor.setTextBytes(QByteArray(2 * 1024 * 1024, 'y'));
    EXPECT_NE(QAccessible::queryAccessibleInterface(&editor), nullptr);
    EXPECT_EQ(textInterface(), nullptr);
    // Going back to a small text checks that the switch works in both directions and is not final
    // once a big text was loaded.
    editor.setTextBytes(small);
    EXPECT_NE(textInterface(), nullptr);
}

// Settings built in memory must also work on a bare QsciScintilla, which has none of the members
// TZevrinSynEdit adds.
TEST(ApplyEditorSettings, ReachesAPlainEditorToo)
{
    QsciScintilla plain;
    EditorSettings settings;
    settings.tabWidth = 3;
    settings.rightEdge = 72;
    settings.wordWrap = true;
    ApplyEditorSettings(&plain, settings);
    EXPECT_EQ(plain.tabWidth(), 3);
    EXPECT_EQ(plain.edgeColumn(), 72);
    EXPECT_EQ(plain.wrapMode(), QsciScintilla::WrapWord);
}

// The caret is right before a bracket with a partner at 3, which would be marked under a
// highlighter. Without one the result is the "none" pair.
TEST_F(SynEdit, NoHighlighterMarksNoBrackets)
{
    editor.setTextBytes("f(a);");
    editor.setCaret(0, 1);
    EXPECT_EQ(editor.markedBrackets(), qMakePair(qint64(-1), qint64(-1)));
}

// One Tab gives two spaces, as the default tab width is 2 and tabs are not used for indentation.
// Return removes the three trailing spaces from the line being left.
TEST_F(SynEdit, TabInsertsSpacesAndEnterTrimsTrailingSpaces)
{
    editor.setFocus();
    QTest::keyClick(&editor, Qt::Key_Tab);
    EXPECT_EQ(editor.textBytes(), "  ");
    editor.setTextBytes("");
    QTest::keyClicks(&editor, "abc   ");
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(editor.lineBytes(0), "abc");
}

TEST_F(SynEdit, TextIsNulSafeAndColumnsCountCharacters)
{
    // The length is given because the literal holds a NUL, where a plain conversion would stop.
    // The seven bytes are three, a line break, two for one accented letter, and "x".
    const QByteArray bytes("a\0b\n\xc3\xa4x", 7);
    editor.setTextBytes(bytes);
    EXPECT_EQ(editor.textBytes(), bytes);
    EXPECT_EQ(editor.byteLength(), 7);
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(editor.lineCount(), 2);
    editor.setCaret(1, 1);
    EXPECT_EQ(editor.caretLine(), 1);
    // The caret is after the two-byte letter: column 1 in characters, though two bytes into the
    // line.
    EXPECT_EQ(editor.caretColumn(), 1);
    editor.selectRange(0, 0, 0, 3);
    EXPECT_EQ(editor.selectedBytes(), QByteArray("a\0b", 3));
    editor.replaceSelectionBytes(QByteArray("\0\0", 2));
    EXPECT_EQ(editor.lineBytes(0), QByteArray("\0\0", 2));
    EXPECT_TRUE(editor.isModified());
    editor.setSavePoint();
    EXPECT_FALSE(editor.isModified());
}

// The loaded text sits in a buffer with room to type; keys at the end and in
// the middle, then undo, give back the loaded bytes exactly.
TEST_F(SynEdit, UndoAfterTypingIntoABigDocumentRestoresItByteExact)
{
    QByteArray text;
    // One line in seven, starting with the first, ends in CR LF and the rest in LF, so any
    // conversion of line ends would break the byte comparison.
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i)
        text.append("line ").append(QByteArray::number(i)).append(i % 7 ? "\n" : "\r\n");
    editor.setTextBytes(text);
    editor.setFocus();
    editor.SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    QTest::keyClicks(&editor, "typed at the end");
    QTest::keyClick(&editor, Qt::Key_Return);
    editor.setCaret(editor.lineCount() / 2, 2);
    QTest::keyClicks(&editor, "middle");
    QTest::keyClick(&editor, Qt::Key_Backspace);
    // The typed phrase has 16 bytes and Return adds one, a single LF. "middle" adds six and
    // Backspace takes one away, which leaves 5.
    EXPECT_EQ(editor.byteLength(), text.size() + 16 + 1 + 5);
    // How many keys one undo step covers is up to Scintilla, so the loop runs until nothing is
    // left to undo. It must then be back at the save point, hence the unmodified check.
    while (editor.isUndoAvailable())
        editor.undo();
    EXPECT_EQ(editor.textBytes(), text);
    EXPECT_FALSE(editor.isModified());
}

// The event mask leaves out the notices sent after an insert or delete. These signals must still
// arrive, since listeners depend on them for the modified state and the caret position.
TEST_F(SynEdit, ModifiedAndCaretSignalsSurviveTheNarrowEventMask)
{
    editor.setTextBytes("abc\ndef\n");
    QSignalSpy modified(&editor, &QsciScintilla::modificationChanged);
    QSignalSpy caret(&editor, &QsciScintilla::cursorPositionChanged);
    editor.setFocus();
    // The move comes after the spies are set up, so it counts towards the caret signals but must
    // not count as a modification.
    editor.setCaret(1, 1);
    QTest::keyClick(&editor, Qt::Key_X);
    QApplication::processEvents();
    ASSERT_EQ(modified.count(), 1);
    EXPECT_TRUE(modified.first().first().toBool());
    EXPECT_GE(caret.count(), 1);
    editor.undo();
    EXPECT_EQ(modified.count(), 2);
    EXPECT_FALSE(editor.isModified());
}

// A bookmark is addressed by number, then line and column. The line follows inserted text, from 2
// to 3 here, while the column stays at 4. Setting a number again moves its bookmark, and
// GetBookMark returns false for a cleared or out-of-range number.
TEST_F(SynEdit, BookmarksKeepColumnAndFollowTheirLine)
{
    editor.setTextBytes("one\ntwo\nthree\n");
    editor.SetBookMark(3, 2, 4);
    editor.SetBookMark(10, 0, 0); // out of range: nothing
    int line = -1;
    int column = -1;
    ASSERT_TRUE(editor.GetBookMark(3, &line, &column));
    EXPECT_EQ(line, 2);
    EXPECT_EQ(column, 4);
    editor.setCaret(0, 0);
    editor.replaceSelectionBytes("zero\n");
    ASSERT_TRUE(editor.GetBookMark(3, &line, &column));
    EXPECT_EQ(line, 3);
    editor.GotoBookMark(3);
    EXPECT_EQ(editor.caretLine(), 3);
    EXPECT_EQ(editor.caretColumn(), 4);
    editor.SetBookMark(3, 1, 0); // moves it
    ASSERT_TRUE(editor.GetBookMark(3, &line, &column));
    EXPECT_EQ(line, 1);
    editor.ClearBookMark(3);
    EXPECT_FALSE(editor.GetBookMark(3, &line, &column));
    EXPECT_FALSE(editor.GetBookMark(10, &line, &column));
}

// The toggle compares both line and column: (1, 2) then (1, 1) moves the bookmark, and only a
// second call at (1, 1) clears it.
TEST_F(SynEdit, SettingABookmarkAtItsOwnPlaceClearsIt)
{
    editor.setTextBytes("one\ntwo\n");
    editor.setCaret(1, 2);
    editor.ToggleBookMarkAtCaret(7);
    int line = -1;
    int column = -1;
    ASSERT_TRUE(editor.GetBookMark(7, &line, &column));
    EXPECT_EQ(qMakePair(line, column), qMakePair(1, 2));
    editor.setCaret(1, 1); // same line, other column: moves it
    editor.ToggleBookMarkAtCaret(7);
    ASSERT_TRUE(editor.GetBookMark(7, &line, &column));
    EXPECT_EQ(column, 1);
    editor.ToggleBookMarkAtCaret(7);
    EXPECT_FALSE(editor.GetBookMark(7, &line, &column));
}

TEST_F(SynEdit, BigDocumentsAreStyledInTheBackgroundUpToTheLimit)
{
    // Scintilla's own idle styling would start from its last styled
    // position, through everything above what is shown.
    editor.setHighlighter(module.GetHighlighter(1));
    // This makes 299593 lines of 7 bytes, one byte short of 2 MiB, so the text is above the 1 MB
    // limit set below and under the later limit of 4.
    editor.setTextBytes(QByteArray("int x;\n").repeated((2 << 20) / 7));
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETIDLESTYLING),
              QsciScintillaBase::SC_IDLESTYLING_NONE);
    EXPECT_EQ(editor.styling().backgroundLimit(), qint64(200) << 20);

    // Above the background styling limit only what is shown is styled; the
    // limit follows the settings as they change.
    QTemporaryDir dir;
    TzvIniFile ini(dir.filePath("zvpad3.ini"), TzvIniFile::TzvIniFileOptions{});
    ini.WriteInteger("Editor", "BackgroundStylingLimit", 1);
    editor.UpdateSettings(&ini);
    editor.viewport()->repaint();
    QApplication::processEvents();
    // Above the limit the background pass counts as done although it has not covered the text; the
    // verified end staying short of the length shows the difference.
    EXPECT_TRUE(editor.styling().backgroundDone());
    EXPECT_TRUE(editor.styling().isStyled(0, 100));
    EXPECT_LT(editor.styling().record().verifiedEnd(), editor.byteLength());

    // Raising the limit must start the pass again for the text already loaded, without an edit or
    // a reload.
    ini.WriteInteger("Editor", "BackgroundStylingLimit", 4);
    editor.UpdateSettings(&ini);
    QElapsedTimer clock;
    clock.start();
    // The 30 second cap keeps a stalled pass from hanging the test; the check after the loop then
    // fails instead.
    while (!editor.styling().backgroundDone() && clock.elapsed() < 30000)
        QApplication::processEvents();
    EXPECT_EQ(editor.styling().record().verifiedEnd(), editor.byteLength());
}
} // namespace
