// The comment marks of every highlighter: each of the 46 has its row, and
// a line commented with its marks is what its own lexer shows as a comment.
// With folding asked for, the lexers said to fold give fold levels.

#include "comment_marks.h"
#include "highlighter.h"
#include "highlighter_table.h"
#include "lexer_catalog.h"
#include "line_comments.h"
#include "style_dump.h"
#include "zp_opt_values.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QHash>
#include <gtest/gtest.h>

namespace {
// Text a language needs before code is code (PHP outside "<?php" is HTML).
const QHash<QString, QByteArray> kPrefixes = {
    {QStringLiteral("syPhp"), "<?php\n"},
};

// Blocks for the languages whose editor sample has none.
const QHash<QString, QByteArray> kFoldSamples = {
    {QStringLiteral("sySQL"), "CREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\nEND;\n"},
    // These give no fold levels even with blocks: no margin is offered.
    {QStringLiteral("sysSML"), "structure S =\nstruct\n  val x = 1\nend\n"},
    {QStringLiteral("syBaan"), "function main()\n{\n    long count\n    if count then\n        count = 1\n    endif\n}\n"},
    {QStringLiteral("syProgress"), "DO:\n  DISPLAY \"x\".\nEND.\nPROCEDURE p:\n  RETURN.\nEND PROCEDURE.\n"},
};
} // namespace

TEST(CommentMarks, EveryHighlighterCommentsLinesTheWayItsLexerReads)
{
    ASSERT_EQ(highlighterTable().size(), kHighlighterCount);
    for (const HighlighterEntry &entry : highlighterTable()) {
        const QString component = QLatin1String(entry.component);
        ASSERT_TRUE(HasCommentMarksEntry(component)) << entry.component;
        const CommentMarks marks = CommentMarksOf(component);
        if (component == QLatin1String("syURI")) {
            EXPECT_FALSE(marks.available()) << "plain text has no comments";
            continue;
        }
        ASSERT_TRUE(marks.available()) << entry.component;
        EXPECT_TRUE(marks.line.isEmpty() || marks.blockOpen.isEmpty()) << entry.component;

        const zv::CommentDelimiters delimiters{marks.line, marks.blockOpen, marks.blockClose};
        const QStringList commented = zv::ToggleLineComments({QStringLiteral("  zz yy")}, delimiters);
        ASSERT_EQ(commented.size(), 1);
        const QByteArray prefix = kPrefixes.value(component);
        const QByteArray text = prefix + "a\n" + commented.first().toUtf8() + "\nb\n";

        THighlighter highlighter(component, QString::fromUtf8(entry.displayName), QString(), 0, nullptr);
        ASSERT_TRUE(highlighter.lexer()) << entry.component;
        QsciLexer *lexer = highlighter.createLexer(nullptr);
        const QList<int> styles = lexWhole(lexer, text);
        delete lexer;
        const qsizetype at = text.indexOf("zz");
        ASSERT_LT(at, styles.size());
        EXPECT_EQ(highlighter.attributeOfStyle(styles.at(at)), QStringLiteral("Comment"))
            << entry.component << " " << text.constData();
        EXPECT_EQ(zv::ToggleLineComments(commented, delimiters), QStringList{QStringLiteral("  zz yy")});
    }
}

// A lexer said to fold marks a block header in its sample; the others
// give no fold levels, so no margin is offered for them.
TEST(CommentMarks, FoldingLexersGiveFoldLevels)
{
    for (const HighlighterEntry &entry : highlighterTable()) {
        const QString component = QLatin1String(entry.component);
        THighlighter highlighter(component, QString::fromUtf8(entry.displayName), QString(), 0, nullptr);
        QsciScintilla editor;
        editor.setLexer(highlighter.createLexer(&editor));
        editor.setFolding(QsciScintilla::BoxedTreeFoldStyle, 2);
        editor.SendScintilla(QsciScintilla::SCI_SETPROPERTY, "fold", "1");
        const QByteArray sample = kFoldSamples.value(component, highlighterSample(component).toUtf8());
        editor.SendScintilla(QsciScintilla::SCI_SETTEXT, sample.constData());
        editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
        bool header = false;
        for (int line = 0; line < editor.lines() && !header; ++line)
            header = editor.SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, line) & QsciScintilla::SC_FOLDLEVELHEADERFLAG;
        EXPECT_EQ(header, lexerFolds(component)) << entry.component;
        editor.setLexer(nullptr);
    }
}
