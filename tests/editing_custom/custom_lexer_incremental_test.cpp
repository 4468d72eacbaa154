// Styling restarts at any line with the state the line before ended in, so a
// document styled piecemeal while it is edited must end up styled exactly as
// the same text styled in one go.

#include "custom_lexer_fixture.h"

#include "custom_lexer_engine.h"
#include "custom_lexer_factory.h"
#include "custom_lexer_styling.h"

#include <Qsci/qscilexer.h>

#include <QSet>

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

namespace {

using zv::customlexer::compiledLanguage;
using zv::customlexer::LanguageSpec;

QByteArray styledWhole(const QString &component, const QByteArray &text)
{
    zvtest::LexedEditor fresh(component, text);
    fresh.styleAll();
    return fresh.styles();
}

// A position that does not split a UTF-8 sequence.
long charStart(const QByteArray &text, long pos)
{
    while (pos > 0 && pos < text.size() && (static_cast<unsigned char>(text.at(qsizetype(pos))) & 0xC0) == 0x80)
        --pos;
    return pos;
}

// The construct of the language that stays open over lines, and its end.
std::pair<QByteArray, QByteArray> openerAndCloser(const LanguageSpec &spec)
{
    if (!spec.regions.empty())
        return {QByteArray(spec.regions[0].open.data(), qsizetype(spec.regions[0].open.size())),
                QByteArray(spec.regions[0].close.data(), qsizetype(spec.regions[0].close.size()))};
    for (const auto &rule : spec.strings) {
        if (rule.multiLine)
            return {QByteArray(1, rule.delimiter), QByteArray(1, rule.delimiter)};
    }
    return {QByteArray("\""), QByteArray("\"")};
}

class CustomLexerIncremental : public ::testing::TestWithParam<QString>
{
};

TEST_P(CustomLexerIncremental, LineByLineEqualsWhole)
{
    const QString component = GetParam();
    const QByteArray sample = zvtest::sampleText(component);
    ASSERT_FALSE(sample.isEmpty());
    const QByteArray whole = styledWhole(component, sample);

    zvtest::LexedEditor lineWise(component, sample);
    lineWise.styleLineByLine();
    EXPECT_EQ(lineWise.styles(), whole);

    // The editor-free entry point runs the same tokeniser.
    EXPECT_EQ(zv::customLexerStyleBytes(component, sample), whole);
}

TEST_P(CustomLexerIncremental, EditsStyledPiecemealEqualWhole)
{
    const QString component = GetParam();
    const QByteArray sample = zvtest::sampleText(component);
    ASSERT_FALSE(sample.isEmpty());
    const auto [opener, closer] = openerAndCloser(compiledLanguage(component.toStdString())->spec());

    zvtest::LexedEditor lexed(component, sample);
    lexed.styleAll();
    auto styleThroughLineOf = [&](long pos) {
        const long line = lexed.editor().SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos);
        lexed.styleTo(lexed.lineStart(line + 1));
    };
    auto at = [&](double fraction) { return charStart(lexed.text(), long(double(lexed.length()) * fraction)); };

    // Break a line inside the first multi-line construct of the sample.
    const qsizetype inside = lexed.text().indexOf(opener);
    if (inside >= 0) {
        lexed.insert(inside + opener.size(), "x\ny ");
        styleThroughLineOf(inside);
    }
    // Open a construct in the middle and style only that line.
    long pos = at(0.5);
    lexed.insert(pos, opener);
    styleThroughLineOf(pos);
    // Remove the next closer, so the construct runs on.
    const qsizetype close = lexed.text().indexOf(closer, pos + opener.size());
    if (close >= 0)
        lexed.remove(close, closer.size());
    // Mixed line ends, styled up to somewhere in the middle only.
    lexed.insert(at(1.0 / 3), "\r\n");
    lexed.insert(at(0.2), "\r");
    lexed.styleTo(at(0.6));
    // Close again further down, and delete across a line end.
    pos = at(0.75);
    lexed.insert(pos, closer);
    styleThroughLineOf(pos);
    const long cut = at(0.25);
    lexed.remove(cut, std::min<long>(9, lexed.length() - cut));
    lexed.insert(0, "\n");

    lexed.styleLineByLine();
    const QByteArray edited = lexed.text();
    ASSERT_NE(edited, sample);
    EXPECT_EQ(lexed.styles(), styledWhole(component, edited));
}

TEST_P(CustomLexerIncremental, SampleUsesOnlyListedAttributes)
{
    const QString component = GetParam();
    zvtest::LexedEditor lexed(component, zvtest::sampleText(component));
    lexed.styleAll();
    const LexerAttributeList attributes = zv::customLexerAttributes(lexed.lexer());
    QSet<QString> names;
    QSet<int> listed;
    for (const LexerAttribute &attribute : attributes) {
        EXPECT_FALSE(names.contains(attribute.storageName)) << attribute.storageName.toStdString();
        names.insert(attribute.storageName);
        for (int style : attribute.styles) {
            EXPECT_FALSE(listed.contains(style)) << "style " << style << " in two attributes";
            listed.insert(style);
            EXPECT_EQ(lexed.lexer()->description(style), attribute.storageName);
        }
    }
    QSet<int> used;
    for (char style : lexed.styles())
        used.insert(static_cast<unsigned char>(style));
    for (int style : used)
        EXPECT_TRUE(listed.contains(style)) << "style " << style << " has no attribute";
    // A sample shows off its language: more than blanks and plain words.
    EXPECT_GE(used.size(), component == QLatin1String("syURI") ? 3 : 6);
}

// Random mixes of every language's delimiters, line ends, stray bytes and
// NULs: nothing crashes, and edits styled piecemeal still match the whole.
TEST_P(CustomLexerIncremental, RandomTextsAndEditsEqualWhole)
{
    const QString component = GetParam();
    static const char *const kPieces[] = {"/*", "*/", "{", "}", "(*", "*)", "( ", ")", "\"", "'", "\\",
                                          "\n", "\r\n", "\r", " ", "\t", "#", "x", "set", "1", "0x",
                                          "$", "%", ";", "//", "--", "!", "@", "*", ".", "http://a.b",
                                          "a@b.de", "\xC3\xA4", "\xFF", "#define"};
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    const auto pieceCount = std::uint32_t(std::size(kPieces));
    for (int round = 0; round < 12; ++round) {
        QByteArray text;
        while (text.size() < 300) {
            if (next(40) == 0)
                text += char(0);
            else
                text += kPieces[next(pieceCount)];
        }
        zvtest::LexedEditor lexed(component, text);
        EXPECT_EQ(zv::customLexerStyleBytes(component, text), styledWhole(component, text));
        lexed.styleAll();
        for (int edit = 0; edit < 6; ++edit) {
            const long pos = long(next(std::uint32_t(lexed.length())));
            if (next(2) == 0) {
                lexed.insert(pos, kPieces[next(pieceCount)]);
            } else {
                lexed.remove(pos, std::min<long>(long(next(6)) + 1, lexed.length() - pos));
            }
            // Requests may end anywhere, also inside a line.
            lexed.styleTo(long(next(std::uint32_t(lexed.length() + 1))));
        }
        lexed.styleLineByLine();
        ASSERT_EQ(lexed.styles(), styledWhole(component, lexed.text())) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, CustomLexerIncremental,
                         ::testing::ValuesIn(zv::customLexerComponents().toVector()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

// Asking for the first screen styles about that much, not the whole file,
// and an edit restyles from its own line on.
TEST(CustomLexerIncrementalRange, StylesOnlyWhatIsAsked)
{
    QByteArray text;
    for (int line = 0; line < 20000; ++line)
        text += "    set x=" + QByteArray::number(line) + " ; comment\n";
    zvtest::LexedEditor lexed(QStringLiteral("syCache"), text);

    lexed.styleTo(lexed.lineStart(100));
    EXPECT_GE(lexed.endStyled(), lexed.lineStart(100));
    EXPECT_LE(lexed.endStyled(), lexed.lineStart(101));

    const long editAt = lexed.lineStart(50) + 4;
    lexed.insert(editAt, "/*");
    EXPECT_LE(lexed.endStyled(), editAt);
    lexed.styleTo(lexed.lineStart(80));
    EXPECT_LE(lexed.endStyled(), lexed.lineStart(81));
    EXPECT_EQ(lexed.attributeAt(lexed.lineStart(79) + 6).toStdString(), "Comment");
}

} // namespace
