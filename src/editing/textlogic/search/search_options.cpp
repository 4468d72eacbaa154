/*
 * One table links the dialog's flags to the engine's, and both conversions walk it, so a pair
 * added there works in both directions. OptionsForSearchAgain() then derives a repeat's options
 * from a stored engine set.
 */
#include "search_options.h"

#include <array>
#include <utility>

namespace zv {
namespace {

// The two sets number their bits differently, so a cast will not do: 0x20 is froReplaceAll in one
// and ssoReplace in the other.
constexpr std::array<std::pair<TZvFindReplaceOption, SearchOption>, 8> kOptionTable = {{
    {froBackwards, ssoBackwards},
    {froMatchCase, ssoMatchCase},
    {froWholeWord, ssoWholeWord},
    {froEntireScope, ssoEntireScope},
    {froSelectedOnly, ssoSelectedOnly},
    {froPrompt, ssoPrompt},
    {froReplaceAll, ssoReplaceAll},
    {froRegex, ssoRegex},
}};

} // namespace

TSearchOptions SearchOptionsFromDialog(TZvFindReplaceOptions options, bool forReplace)
{
    // ssoReplace is not in the table, so the result lacks it even when forReplace is true.
    TSearchOptions result;
    for (const auto &[fro, sso] : kOptionTable) {
        if (fro == froReplaceAll && !forReplace)
            continue;
        if (options.testFlag(fro))
            result |= sso;
    }
    return result;
}

TZvFindReplaceOptions DialogOptionsFromSearch(TSearchOptions options)
{
    TZvFindReplaceOptions result;
    for (const auto &[fro, sso] : kOptionTable) {
        if (options.testFlag(sso))
            result |= fro;
    }
    return result;
}

TSearchOptions OptionsForSearchAgain(TSearchOptions stored, bool backwards, SearchAgainKind kind)
{
    TSearchOptions result = stored & ~TSearchOptions(ssoSelectedOnly | ssoEntireScope | ssoBackwards);
    if (backwards)
        result |= ssoBackwards;
    if (kind == SearchAgainKind::FindOnly) {
        result &= ~TSearchOptions(ssoReplace | ssoReplaceAll | ssoPrompt);
    } else if (result.testFlag(ssoReplace)) {
        // A stored 0x61 (match case, replace, replace all) repeats as 0xA1, with the prompt in
        // place of replace all; FindOnly leaves 0x01.
        result &= ~TSearchOptions(ssoReplaceAll);
        result |= ssoPrompt;
    }
    return result;
}

QString ExpandLineBreakMacro(const QString &text, const QString &lineBreak)
{
    QString out = text;
    // A doubled backslash is no escape: of two backslashes before "n", the first stays and the
    // second becomes part of the break.
    out.replace(QLatin1String("\\n"), lineBreak);
    return out;
}

} // namespace zv
