/*
 * Pins down the rules around searching: how dialog and engine flags map to each other, which flags
 * a repeated search keeps, how a line-break macro expands, where a typed line number leads and
 * where the replace prompt stands. Each test passes fixed values to free functions and shares no
 * state with the others.
 */
#include "search_options.h"

#include <gtest/gtest.h>

namespace {

using namespace zv;

TEST(SearchOptions, DialogAndEngineSetsMapBothWays)
{
    const TZvFindReplaceOptions dialog = froMatchCase | froWholeWord | froBackwards | froEntireScope
        | froSelectedOnly | froPrompt | froReplaceAll | froMacros;
    const TSearchOptions forReplace = SearchOptionsFromDialog(dialog, true);
    EXPECT_EQ(forReplace, ssoMatchCase | ssoWholeWord | ssoBackwards | ssoEntireScope | ssoSelectedOnly | ssoPrompt
                              | ssoReplaceAll);
    EXPECT_FALSE(SearchOptionsFromDialog(dialog, false).testFlag(ssoReplaceAll));
    // ssoReplace is added by hand because the conversion from the dialog does not set it, and it
    // leaves no trace on the way back. froMacros has no engine flag, so it is lost.
    EXPECT_EQ(DialogOptionsFromSearch(forReplace | ssoReplace), dialog & ~TZvFindReplaceOptions(froMacros));
    // Bit n is ordinal n: the set fits one byte.
    EXPECT_EQ(int(froMacros), 0x80);
}

TEST(SearchOptions, RepeatedSearchNeverReplacesWithoutAsking)
{
    struct Case
    {
        const char *name;
        TSearchOptions stored;
        bool backwards;
        SearchAgainKind kind;
        TSearchOptions expected;
    };
    // The stored direction gives way to the backwards argument, and scope flags and ssoReplaceAll
    // are dropped. Where ssoReplace survives, ssoPrompt is forced on; FindOnly strips both.
    const Case cases[] = {
        {"after a find", ssoMatchCase | ssoEntireScope | ssoSelectedOnly | ssoPrompt, true, SearchAgainKind::Repeat,
         ssoMatchCase | ssoPrompt | ssoBackwards},
        {"after a prompted replace", ssoReplace | ssoPrompt | ssoBackwards, false, SearchAgainKind::Repeat,
         ssoReplace | ssoPrompt},
        {"after a replace without prompt", TSearchOptions(ssoReplace), false, SearchAgainKind::Repeat,
         ssoReplace | ssoPrompt},
        {"after replace all", ssoReplace | ssoReplaceAll | ssoWholeWord, false, SearchAgainKind::Repeat,
         ssoReplace | ssoPrompt | ssoWholeWord},
        {"word search after a replace", ssoReplace | ssoReplaceAll | ssoPrompt | ssoMatchCase, true,
         SearchAgainKind::FindOnly, ssoMatchCase | ssoBackwards},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OptionsForSearchAgain(c.stored, c.backwards, c.kind), c.expected) << c.name;
}

TEST(SearchOptions, LineBreakMacro)
{
    EXPECT_EQ(ExpandLineBreakMacro(QStringLiteral("a\\nb")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(ExpandLineBreakMacro(QStringLiteral("\\\\nn\\")), QStringLiteral("\\\r\nn\\"));
    EXPECT_EQ(ExpandLineBreakMacro(QStringLiteral("a\\tb")), QStringLiteral("a\\tb"));
    // The document's own break: LF and CR documents get theirs.
    EXPECT_EQ(ExpandLineBreakMacro(QStringLiteral("a\\nb"), QStringLiteral("\n")), QStringLiteral("a\nb"));
    EXPECT_EQ(ExpandLineBreakMacro(QStringLiteral("a\\nb"), QStringLiteral("\r")), QStringLiteral("a\rb"));
}

} // namespace

#include "goto_line.h"
#include "replace_prompt.h"

namespace {

TEST(GotoLine, EditAndButtonRules)
{
    // Text without a number of at least 1 yields nothing, while one past the last line is cut to
    // 120, even if it overflows a 32-bit int.
    const std::pair<const char *, std::optional<int>> edit[] = {
        {"0", std::nullopt}, {"abc", std::nullopt}, {"-3", std::nullopt}, {"", std::nullopt},
        {"99999", 120},      {"7", 7},              {" 12 ", 12},         {"99999999999999", 120},
    };
    for (const auto &[text, expected] : edit)
        EXPECT_EQ(zv::GotoLineFromEdit(QString::fromUtf8(text), 120), expected) << text;

    // Unlike the edit, the button yields a line for bad text too: "abc" and "-2" both become 1.
    EXPECT_EQ(zv::GotoLineFromButton(QStringLiteral("abc"), 120), 1);
    EXPECT_EQ(zv::GotoLineFromButton(QStringLiteral("500"), 120), 120);
    EXPECT_EQ(zv::GotoLineFromButton(QStringLiteral("-2"), 120), 1);
    EXPECT_EQ(zv::GotoLineFromButton(QStringLiteral("33"), 120), 33);
}

TEST(ReplacePrompt, StandsBelowTheMatchOrAboveItLowOnTheScreen)
{
    // From y = 250 on the prompt moves up by 270, before that down by 20; 249 and 250 test both
    // sides of that limit.
    EXPECT_EQ(zv::ReplacePromptPosition(QPoint(40, 300)), QPoint(40, 30));
    EXPECT_EQ(zv::ReplacePromptPosition(QPoint(40, 100)), QPoint(40, 120));
    EXPECT_EQ(zv::ReplacePromptPosition(QPoint(0, 250)), QPoint(0, -20));
    EXPECT_EQ(zv::ReplacePromptPosition(QPoint(0, 249)), QPoint(0, 269));
}

} // namespace
