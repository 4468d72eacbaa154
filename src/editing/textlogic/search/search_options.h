#pragma once
// Option sets of searching and replacing: the dialog's set and the search
// engine's set, and the rules that turn one into the other.

#include <QFlags>
#include <QString>

namespace zv {

// The search engine's options, as the main window keeps them between searches.
enum SearchOption : unsigned {
    ssoMatchCase = 0x01,
    ssoWholeWord = 0x02,
    ssoBackwards = 0x04,
    ssoEntireScope = 0x08,
    ssoSelectedOnly = 0x10,
    ssoReplace = 0x20,
    ssoReplaceAll = 0x40,
    ssoPrompt = 0x80,
    ssoRegex = 0x100, // the text is a regular expression (RegexPattern)
};
Q_DECLARE_FLAGS(TSearchOptions, SearchOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSearchOptions)

// The dialog's options; bit n is ordinal n.
enum TZvFindReplaceOption : unsigned {
    froMatchCase = 1u << 0,
    froWholeWord = 1u << 1,
    froBackwards = 1u << 2,
    froEntireScope = 1u << 3,
    froSelectedOnly = 1u << 4,
    froReplaceAll = 1u << 5,
    froPrompt = 1u << 6,
    froMacros = 1u << 7,
    froRegex = 1u << 8,
};
Q_DECLARE_FLAGS(TZvFindReplaceOptions, TZvFindReplaceOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZvFindReplaceOptions)

enum class TZvFindReplaceType { frtFind, frtReplace };

// Dialog -> engine. froMacros has no counterpart; froReplaceAll maps only
// when `forReplace` (a find never carries a replace flag).
TSearchOptions SearchOptionsFromDialog(TZvFindReplaceOptions options, bool forReplace);
// Engine -> dialog, the same table read backwards (ssoReplace has no
// counterpart).
TZvFindReplaceOptions DialogOptionsFromSearch(TSearchOptions options);

// How a repeated search treats the stored options.
enum class SearchAgainKind {
    Repeat,   // F3 / Shift+F3: a stored replace is repeated, always with its prompt
    FindOnly, // word search and the result list's buttons: never replace
};

// The options of a repeated search from the caret: never "entire scope" or
// "selected only"; the direction as given. A repeat after a replace asks
// before each replacement, also after "replace all"; FindOnly drops every
// replace flag.
TSearchOptions OptionsForSearchAgain(TSearchOptions stored, bool backwards, SearchAgainKind kind);

// Every backslash followed by "n" becomes CR LF, left to right.
QString ExpandLineBreakMacro(const QString &text, const QString &lineBreak = QStringLiteral("\r\n"));

} // namespace zv
