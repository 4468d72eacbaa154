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
}

} // namespace
