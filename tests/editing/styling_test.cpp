// The editor control's styling: what is shown first, the background pass,
// and edits that stop restyling where the lexer states meet the old ones.
// Every case ends by comparing with one styling of the whole text.
#include "highlighter.h"
#include "styling_scheduler.h"
#include "zp_class.h"
#include "zp_syn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

namespace {

class Styling : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.resize(600, 400);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }

    void use(const char *component, const QByteArray &text)
    {
        editor.setHighlighter(module.highlighterByComponent(QString::fromLatin1(component)));
        ASSERT_NE(editor.Highlighter(), nullptr);
        editor.setTextBytes(text);
    }

    // A paint of the whole view now, as after a jump or a key.
    void paint() { editor.grab(); }

    // Lets the background pass run to its end.
    void finishBackground()
    {
        QElapsedTimer clock;
        clock.start();
        while (!editor.styling().backgroundDone() && clock.elapsed() < 30000)
            QApplication::processEvents();
        ASSERT_TRUE(editor.styling().backgroundDone());
    }

    // The styles one pass over the whole text gives, taken from a second
    // editor with the same highlighter.
    QByteArray wholeTextStyles()
    {
        TZevrinSynEdit reference;
        reference.setHighlighter(editor.Highlighter());
        reference.setTextBytes(editor.textBytes());
        reference.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0UL, 0xFFL);
        reference.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        return reference.styleBytes(0, reference.byteLength());
    }

    QByteArray shownStyles() const
    {
        const QPair<int, int> lines = editor.visibleLineRange();
        const qint64 from = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)lines.first);
        const qint64 to = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, (unsigned long)lines.second);
        return editor.styleBytes(from, to);
    }

    QByteArray shownStylesIn(const QByteArray &whole) const
    {
        const QPair<int, int> lines = editor.visibleLineRange();
        const qint64 from = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)lines.first);
        const qint64 to = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, (unsigned long)lines.second);
        return whole.mid(from, to - from);
    }

    void jumpTo(int line)
    {
        editor.setCaret(line, 0);
        editor.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, (unsigned long)std::max(0, line - 5));
        paint();
    }

    TdmEditModule module;
    TZevrinSynEdit editor;
};

QByteArray filler(int lines)
{
    return QByteArray("int value = compute(1, \"text\"); // note\n").repeated(lines);
}

struct LongConstruct
{
    const char *name;
    const char *component;
    QByteArray open;
    QByteArray inside;
    QByteArray close;
};

void PrintTo(const LongConstruct &construct, std::ostream *os)
{
    *os << construct.name;
}

class JumpIntoLongConstruct : public Styling, public ::testing::WithParamInterface<LongConstruct>
{
};

// With no known state near, a jump starts from a guessed one; inside a
// comment or string that guess is wrong, and the background pass must
// find that out and restyle what was shown.
TEST_P(JumpIntoLongConstruct, ShowsGuessedStylesFirstAndWholeTextStylesAfterTheBackgroundPass)
{
    const LongConstruct &c = GetParam();
    use(c.component, filler(2000) + c.open + c.inside.repeated(300) + c.close + filler(2000));
    editor.styling().setLookBack(0, 0);
    editor.styling().setBackgroundLimit(0);
    jumpTo(2150);
    const QByteArray whole = wholeTextStyles();
    EXPECT_GT(editor.styling().statistics().guessedStarts, 0);
    EXPECT_TRUE(editor.styling().isStyled(editor.caretPosition(), editor.caretPosition() + 1));
    EXPECT_NE(shownStyles(), shownStylesIn(whole)) << "the shown lines were not styled from a guess";

    editor.styling().setBackgroundLimit(qint64(1) << 30);
    finishBackground();
    EXPECT_EQ(editor.styleBytes(0, editor.byteLength()), whole);
    EXPECT_EQ(editor.styling().record().verifiedEnd(), editor.byteLength());
}

INSTANTIATE_TEST_SUITE_P(
    CppAndCustom, JumpIntoLongConstruct,
    ::testing::Values(
        LongConstruct{"CppComment", "syCpp", "/* start\n", "  comment text; int x = 2;\n", "*/\n"},
        LongConstruct{"CppRawString", "syCpp", "auto s = R\"x(\n", "  raw \"text\" // not a comment\n", ")x\";\n"},
        LongConstruct{"ModelicaComment", "syModelica", "/* start\n", "  comment text; Real x = 2;\n", "*/\n"},
        LongConstruct{"ModelicaString", "syModelica", "s = \"start\n", "  string text; Real x = 2;\n", "end\";\n"}),
    [](const ::testing::TestParamInfo<LongConstruct> &info) { return std::string(info.param.name); });

TEST_F(Styling, AKeyAtTheTopRestylesOnlyUntilTheStatesMeet)
{
    use("syCpp", filler(8000));
    editor.styleRange(0, editor.byteLength());
    editor.styling().resetStatistics();
    editor.setCaret(0, 3);
    paint();
    editor.replaceRangeBytes(3, 3, "x");
    paint();
    finishBackground();
    // The edited line and the one before, and at most a few more while
    // the slices grow.
    EXPECT_LT(editor.styling().statistics().styledBytes, 400);
    EXPECT_EQ(editor.styleBytes(0, editor.byteLength()), wholeTextStyles());
}

TEST_F(Styling, ACommentOpenedAtTheTopRestylesToTheEndAndClosingItConvergesAgain)
{
    use("syCpp", filler(8000));
    finishBackground();
    const qint64 length = editor.byteLength();
    editor.styling().resetStatistics();
    editor.replaceRangeBytes(0, 0, "/*");
    paint();
    // What is shown is a comment at once; the rest follows in the background.
    EXPECT_EQ(shownStyles(), shownStylesIn(wholeTextStyles()));
    finishBackground();
    EXPECT_GE(editor.styling().statistics().styledBytes, length);
    EXPECT_EQ(editor.styleBytes(0, editor.byteLength()), wholeTextStyles());

    editor.replaceRangeBytes(0, 2, "");
    paint();
    finishBackground();
    EXPECT_EQ(editor.styleBytes(0, editor.byteLength()), wholeTextStyles());
}

TEST_F(Styling, RemovingACommentOpenerBeforeThePassEndsConvergesWhereTheOldStylesBegin)
{
    use("syCpp", filler(8000));
    finishBackground();
    editor.replaceRangeBytes(0, 0, "/*");
    paint();
    editor.replaceRangeBytes(0, 2, "");
    editor.styling().resetStatistics();
    paint();
    finishBackground();
    // Only what the comment had reached is styled again.
    EXPECT_LT(editor.styling().statistics().styledBytes, editor.byteLength() / 2);
    EXPECT_EQ(editor.styleBytes(0, editor.byteLength()), wholeTextStyles());
}

TEST_F(Styling, PrintingAndExportStyleTheirRangeExactlyWhateverTheLimit)
{
    use("syCpp", filler(1000) + "/*\n" + filler(3000) + "*/\n" + filler(1000));
    editor.styling().setLookBack(0, 0);
    editor.styling().setBackgroundLimit(0);
    jumpTo(2500);
    const qint64 from = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 2500UL);
    const qint64 to = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 2520UL);
    editor.styleRange(from, to);
    EXPECT_EQ(editor.styleBytes(from, to), wholeTextStyles().mid(from, to - from));
}

} // namespace
