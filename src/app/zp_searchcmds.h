#pragma once
// The search commands of the main window: find and replace through the
// dialog, repeated and word searches, the extended search that lists every
// match in the multipanel page "Suche", and go to line. Owns the search
// state of the program's run (nothing of it is saved).
//
// Invariants:
// - Only the replace command and a repeat of it (F3/Shift+F3) replace; a
//   repeat after "replace all" asks before each replacement. Word searches
//   and the result list's buttons only find.
// - Every replacement, however many matches, is one undo step.
// - A failed search leaves caret and selection as they were.

#include "search_options.h"
#include "search_result_model.h"
#include "zl_frdlg.h"
#include "zp_tabs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QTableView>

class TFileCommands;
class TwZevrinPadMain;
class TZevrinSynEdit;

class TSearchCommands : public QObject
{
    Q_OBJECT
public:
    TSearchCommands(TwZevrinPadMain &window, TFileCommands &files);
    ~TSearchCommands() override;

    QString FindText;
    QString ReplaceText;
    zv::TSearchOptions SearchOptions = zv::ssoPrompt;
    TZvFindDialog dFind;
    TZvReplaceDialog dReplace;

    void Find();
    void Replace();
    void ExecuteSearch();
    void SearchAgain(bool backwards, zv::SearchAgainKind kind = zv::SearchAgainKind::Repeat);
    void FindWord(bool backwards);
    void SimpleSearch(const QString &findText, zv::TSearchOptions options);

    // The buttons of the page "Suche": a new text starts a new extended
    // search, the same text finds the next match.
    void FindExtended(bool backwards);
    void ClearExtendedSearch();
    // Selects the match of a list row in its tab; positions are kept inside
    // the text as it is now.
    void JumpToResult(int row);

    void GotoLine();
    void GotoFromEdit();
    void GotoFromButton();

    zv::SearchResultModel &Results() { return m_results; }
    TEditorTabSheet *LastExtendedSearchEditorTabSheet() const { return m_lastSheet; }
    QTableView *stSearchResult() const { return m_resultView; }
    QComboBox *cbFindText() const { return m_findCombo; }
    QCheckBox *cbFindTextMatchCase() const { return m_matchCase; }
    QCheckBox *cbFindTextWholeWord() const { return m_wholeWord; }
    QCheckBox *cbFindTextRegex() const { return m_regex; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Outcome
    {
        bool found = false;
        qint64 count = 0;
    };
    Outcome SearchReplace(TZevrinSynEdit &editor, const QString &findText, const QString &replaceText,
                          zv::TSearchOptions options);
    int askReplace(TZevrinSynEdit &editor, const QString &findText, const QString &replaceText);
    void reportNotFound(bool replacing) const;
    // False, after telling the user where, when the text is a regular
    // expression that does not compile.
    bool patternUsable(const QString &findText, zv::TSearchOptions options) const;
    // The hex view's byte search: the find dialog with its hex options, the
    // search itself, and the repeat from after the selection.
    void findInHexView();
    void executeHexSearch();
    void hexSearchAgain();
    void rememberFindText();
    void gotoLine(int line);
    void connectActions();
    void buildSearchPage();

    TwZevrinPadMain &FWindow;
    TFileCommands &FFiles;
    zv::SearchResultModel m_results;
    QPointer<TEditorTabSheet> m_lastSheet;
    QPointer<QTableView> m_resultView;
    QPointer<QComboBox> m_findCombo;
    QPointer<QCheckBox> m_matchCase;
    QPointer<QCheckBox> m_wholeWord;
    QPointer<QCheckBox> m_regex;
    QString m_lastGotoText;
};
