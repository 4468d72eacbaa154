// The saved macro text and its playback form.

#include "zp_macro_actions.h"

#include <gtest/gtest.h>

namespace {

TEST(MacroActions, ParsesTheSavedForm)
{
    bool ok = false;
    // The third number is the length of the text: \0a, x, \20 and the semicolon are 4 bytes, and
    // the closing \00 is not counted. With length 0 no text follows.
    const auto actions = ParseMacroText(QStringLiteral("2170 0 4 \\0ax\\20;\\00 2326 0 0 2025 7 0"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(actions, (QList<TMacroAction>{{2170, 0, QByteArray("\nx ;")}, {2326, 0, {}}, {2025, 7, {}}}));
    // Missing numbers, a text shorter than its length, half an escape, a word for a number and
    // wrong hex digits.
    for (const char *broken : {"2170 0", "2170 0 3 ab", "2170 0 2 \\4", "x 0 0", "2170 0 1 \\zz"}) {
        EXPECT_TRUE(ParseMacroText(QString::fromLatin1(broken), &ok).isEmpty()) << broken;
        EXPECT_FALSE(ok) << broken;
    }
    EXPECT_TRUE(ParseMacroText(QString(), &ok).isEmpty());
    // An empty macro is valid, so ok alone tells it from a broken one.
    EXPECT_TRUE(ok);
}

TEST(MacroActions, LineBreaksBecomeNewLineCommands)
{
    const TMacroAction newLine{kSciNewLine, 0, {}};
    struct Case { QByteArray typed; QList<TMacroAction> played; };
    const Case cases[] = {
        {"ab", {{kSciReplaceSel, 0, "ab"}}},
        {"\nx;", {newLine, {kSciReplaceSel, 0, "x;"}}},
        {"a\r\nb\rc\n", {{kSciReplaceSel, 0, "a"}, newLine, {kSciReplaceSel, 0, "b"}, newLine,
                         {kSciReplaceSel, 0, "c"}, newLine}},
        {"\n\n", {newLine, newLine}},
    };
    // A CRLF is one break, and no empty text is sent between breaks.
    for (const Case &c : cases)
        EXPECT_EQ(ActionsForPlayback({{kSciReplaceSel, 0, c.typed}}), c.played) << c.typed.constData();
    const TMacroAction other{2326, 0, {}};
    EXPECT_EQ(ActionsForPlayback({other}), QList<TMacroAction>{other});
}

} // namespace
