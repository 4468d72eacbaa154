/*
 * Runs text and byte searches on the current editor and keeps the phrase, the replacement and the
 * options between runs. Commands and dialogs first store what they were given in FindText,
 * ReplaceText and SearchOptions (or dFind.Options) and then call ExecuteSearch or SearchAgain,
 * which read only that stored state. Text searches end in SearchReplace, or in a result list when
 * the extended search is on; the hex view has its own branch. The matching itself works on a byte
 * copy of the text, and the editor is changed afterwards from the result. Going to a line shares
 * nothing with the search state.
 */
#include "zp_searchcmds.h"

#include "replace_prompt.h"
#include "zl_msgbx.h"
#include "goto_line.h"
#include "hex_editor.h"
#include "zp_editselection.h"
#include "zp_filecmds.h"
#include "zp_main.h"

#include <QAction>
#include <QStatusBar>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zv;

namespace {

// The options the dialogs take over from the stored search options.
constexpr TZvFindReplaceOptions kCarriedToDialog = froBackwards | froMatchCase | froWholeWord | froEntireScope
                                                   | froPrompt | froRegex;

// The constructor makes these names available and the destructor takes them back, so both loops
// must run over the same list. Each name also needs its entry in the handler table of
// connectActions, or it is enabled and does nothing.
const char *const kSearchActions[] = {"acEditFind",          "acEditReplace",          "acEditFindAgain",
                                      "acEditFindBackwards", "acEditFindWord",         "acEditFindWordBackwards",
                                      "acEditFindExtendedDown", "acEditFindExtendedUp", "acEditFindExtendedClear",
                                      "acEditGoto"};

} // namespace

TSearchCommands::TSearchCommands(TwZevrinPadMain &window, TFileCommands &files)
    : QObject(&window)
    , FWindow(window)
    , FFiles(files)
{
    buildSearchPage();
    connectActions();
    // The list belongs to one tab. It is dropped when that tab closes, and also when m_lastSheet
    // is already null: the QPointer clears itself once the sheet is destroyed, and the rows would
    // then point into no text.
    connect(&files, &TFileCommands::searchResultsOwnerClosed, this, [this](TEditorTabSheet *sheet) {
        if (sheet == m_lastSheet || !m_lastSheet) {
            m_results.clear();
            m_lastSheet = nullptr;
        }
    });
    for (const char *name : kSearchActions)
        FWindow.setActionAvailable(QLatin1String(name), true);
}

TSearchCommands::~TSearchCommands()
{
    // The view belongs to the page while its model is a member of this object, so the view is
    // detached before the member goes away.
    if (m_resultView)
        m_resultView->setModel(nullptr);
    for (const char *name : kSearchActions)
        FWindow.setActionAvailable(QLatin1String(name), false);
}

void TSearchCommands::connectActions()
{
    const std::pair<const char *, std::function<void()>> handlers[] = {
        {"acEditFind", [this] { Find(); }},
        {"acEditReplace", [this] { Replace(); }},
        {"acEditFindAgain", [this] { SearchAgain(false); }},
        {"acEditFindBackwards", [this] { SearchAgain(true); }},
        {"acEditFindWord", [this] { FindWord(false); }},
        {"acEditFindWordBackwards", [this] { FindWord(true); }},
        {"acEditFindExtendedDown", [this] { FindExtended(false); }},
        {"acEditFindExtendedUp", [this] { FindExtended(true); }},
        {"acEditFindExtendedClear", [this] { ClearExtendedSearch(); }},
        {"acEditGoto", [this] { GotoLine(); }},
    };
    for (const auto &[name, handler] : handlers) {
        // A window without one of these actions is accepted; that handler is simply not connected.
        if (QAction *action = FWindow.Action(QLatin1String(name)))
            connect(action, &QAction::triggered, this, handler);
    }
    if (QLineEdit *edit = FWindow.GotoEdit()) {
        // The text found in the field at start is the first value GotoFromEdit can fall back to
        // when the input is no line number.
        m_lastGotoText = edit->text();
        edit->installEventFilter(this);
    }
    if (auto *button = FWindow.findChild<QToolButton *>(QStringLiteral("tbEditGoto")))
        connect(button, &QToolButton::clicked, this, &TSearchCommands::GotoFromButton);
}

void TSearchCommands::buildSearchPage()
{
    QWidget *page = FWindow.Page(QStringLiteral("tsMessagesSearch"));
    // Without the page, or when it already has a layout, nothing is built and the widget pointers
    // stay null. That is why the other methods test m_findCombo before they use it.
    if (!page || page->layout())
        return;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QToolBar(page);
    bar->setObjectName(QStringLiteral("tbSearchResult"));
    bar->setIconSize(QSize(16, 16));
    m_findCombo = new QComboBox(bar);
    m_findCombo->setObjectName(QStringLiteral("cbFindText"));
    m_findCombo->setEditable(true);
    // The combo must not add entries itself: rememberFindText fills the list from the dialog's
    // history, and that stays the only source.
    m_findCombo->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo completes inline by default. That would turn a short phrase into an older,
    // longer one from the history and search for that instead.
    m_findCombo->setCompleter(nullptr);
    m_findCombo->setMinimumWidth(145);
    m_findCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_findCombo->setMinimumContentsLength(18);
    // The combo hands its keys straight to its line edit, past any event
    // filter, so Enter is taken from the line edit's own signal.
    connect(m_findCombo->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        FindText = m_findCombo->currentText();
        ExecuteSearch();
    });
    bar->addWidget(m_findCombo);
    for (const char *name : {"acEditFindExtendedDown", "acEditFindExtendedUp", "acEditFindExtendedClear"}) {
        if (QAction *action = FWindow.Action(QLatin1String(name)))
            bar->addAction(action);
    }
    bar->addSeparator();
    m_matchCase = new QCheckBox(QStringLiteral("Groß-/Kleinschreibung"), bar);
    m_matchCase->setObjectName(QStringLiteral("cbFindTextMatchCase"));
    m_wholeWord = new QCheckBox(QStringLiteral("nur ganze Wörter"), bar);
    m_wholeWord->setObjectName(QStringLiteral("cbFindTextWholeWord"));
    m_regex = new QCheckBox(QStringLiteral("Reguläre Ausdrücke"), bar);
    m_regex->setObjectName(QStringLiteral("cbFindTextRegex"));
    bar->addWidget(m_matchCase);
    bar->addWidget(m_wholeWord);
    bar->addWidget(m_regex);
    // New options make the next button press a new search.
    for (QCheckBox *box : {m_matchCase.data(), m_wholeWord.data(), m_regex.data()})
        connect(box, &QCheckBox::clicked, this, [this] { FindText.clear(); });
    layout->addWidget(bar);

    m_resultView = new QTableView(page);
    m_resultView->setObjectName(QStringLiteral("stSearchResult"));
    m_resultView->setModel(&m_results);
    m_resultView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_resultView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_resultView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultView->setShowGrid(false);
    m_resultView->setWordWrap(false);
    m_resultView->setFrameShape(QFrame::NoFrame);
    // Fixed row heights and column widths: the view never measures its rows,
    // so hundreds of thousands of them cost nothing until drawn.
    QHeaderView *rows = m_resultView->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // One height for every row, taken from the font plus 4 pixels, lets the view compute positions
    // instead of asking the model for each row.
    rows->setDefaultSectionSize(m_resultView->fontMetrics().height() + 4);
    QHeaderView *columns = m_resultView->horizontalHeader();
    columns->setSectionResizeMode(SearchResultModel::ColumnLine, QHeaderView::Fixed);
    // Wide enough for an eight-digit line number with 12 pixels to spare; the last column takes
    // the rest.
    columns->resizeSection(SearchResultModel::ColumnLine,
                           m_resultView->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
    columns->setStretchLastSection(true);
    columns->setHighlightSections(false);
    connect(m_resultView, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { JumpToResult(index.row()); });
    layout->addWidget(m_resultView);
}

bool TSearchCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == FWindow.GotoEdit()) {
                GotoFromEdit();
                // Enter counts as handled even when the input was rejected, so it does not travel
                // on to the field or the window.
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// Prepares dFind from the stored state and, unless the extended search is on, lets the user edit
// it. With the extended search on no dialog opens: the page "Suche" is shown and its combo takes
// the phrase. A cancelled dialog or an empty phrase leaves FindText as it was.
void TSearchCommands::Find()
{
    TZevrinSynEdit *editor = FFiles.CurrentEditor();
    if (editor && FFiles.CurrentEditorInHexMode()) {
        findInHexView();
        return;
    }
    if (!editor)
        return;
    dFind.FindText = FindText;
    // Searching only in the selection can be chosen only while there is one. The option is also
    // missing from kCarriedToDialog, so it never comes back preset from an earlier search.
    dFind.DisabledOptions = editor->hasSelectedText() ? TZvFindReplaceOptions() : froSelectedOnly;
    dFind.Options = DialogOptionsFromSearch(SearchOptions) & kCarriedToDialog;
    if (FWindow.ExtendedSearch()) {
        FWindow.ShowMultipanel(FWindow.Page(QStringLiteral("tsMessagesSearch")));
        if (m_findCombo)
            m_findCombo->setFocus();
        return;
    }
    if (dFind.Execute(&FWindow) && !dFind.FindText.isEmpty()) {
        FindText = dFind.FindText;
        ExecuteSearch();
    }
}

// Expects FindText and dFind.Options to be set by the caller and makes those options the stored
// ones. An empty phrase does nothing at all.
void TSearchCommands::ExecuteSearch()
{
    TZevrinSynEdit *editor = FFiles.CurrentEditor();
    if (editor && FFiles.CurrentEditorInHexMode() && !FindText.isEmpty()) {
        executeHexSearch();
        return;
    }
    if (!editor || FFiles.CurrentEditorInHexMode() || FindText.isEmpty())
        return;
    SearchOptions = SearchOptionsFromDialog(dFind.Options, false);
    // A regular expression that does not compile still enters the history, so it can be picked
    // again and corrected.
    if (!patternUsable(FindText, SearchOptions)) {
        rememberFindText();
        return;
    }
    if (FWindow.ExtendedSearch() && FFiles.CurrentEditSheet()) {
        // The matches are collected into a local list and handed to the model only on success. A
        // search without a match therefore keeps the previous list together with the tab it
        // belongs to.
        const QByteArray text = editor->textBytes();
        SearchResultList list;
        const SearchPattern pattern(FindText, SearchOptions);
        const auto first = CollectSearchResults(text, pattern, EditorSelectionOf(*editor), SearchOptions, list);
        if (first) {
            SetEditorSelection(*editor, SelectionOfMatch(*first, SearchOptions.testFlag(ssoBackwards)));
            m_results.setResults(std::move(list));
            // Has to change together with the results, because JumpToResult applies their
            // positions to this tab.
            m_lastSheet = FFiles.CurrentEditSheet();
        } else {
            reportNotFound(false);
        }
    } else if (!SearchReplace(*editor, FindText, QString(), SearchOptions).found) {
        reportNotFound(false);
    }
    rememberFindText();
}

void TSearchCommands::rememberFindText()
{
    dFind.FindHistory().add(FindText);
    if (!m_findCombo)
        return;
    // clear() also empties the line edit, and adding items can select the first of them. The typed
    // text is saved before and put back last.
    const QString typed = m_findCombo->currentText();
    m_findCombo->clear();
    m_findCombo->addItems(dFind.FindHistory().items());
    m_findCombo->setEditText(typed);
}

void TSearchCommands::SearchAgain(bool backwards, SearchAgainKind kind)
{
    // In a find-in-files tab F3 steps through the matches of its preview,
    // with the tab's own phrase and options. The frame is reached through
    // its meta-object: the search commands do not build on the search frame.
    if (auto *sheet = qobject_cast<TFindFileTabSheet *>(FFiles.CurrentSheet())) {
        if (sheet->Frame() && !backwards && kind == SearchAgainKind::Repeat)
            QMetaObject::invokeMethod(sheet->Frame(), "FindNextMatch");
        // Leaves in every case, so in such a tab a backward repeat or a word search does nothing
        // rather than falling through to an editor.
        return;
    }
    TZevrinSynEdit *editor = FFiles.CurrentEditor();
    if (!editor)
        return;
    // Nothing to repeat yet, so the user is asked for a phrase. This comes before the hex branch
    // because Find itself chooses the right dialog for the hex view.
    if (FindText.isEmpty()) {
        Find();
        return;
    }
    if (FFiles.CurrentEditorInHexMode()) {
        hexSearchAgain();
        return;
    }
    // The stored options keep their replace flags for a later F3; a search
    // that only finds leaves them out for this one search.
    SearchOptions = OptionsForSearchAgain(SearchOptions, backwards, SearchAgainKind::Repeat);
    // Derived from the options just stored, but for this kind of search. With FindOnly the replace
    // flag is dropped here while SearchOptions keeps it, so F3 after a word search can still
    // repeat the replacement.
    const TSearchOptions options = OptionsForSearchAgain(SearchOptions, backwards, kind);
    if (!patternUsable(FindText, options))
        return;
    const bool replacing = options.testFlag(ssoReplace);
    if (!SearchReplace(*editor, FindText, ReplaceText, options).found)
        reportNotFound(replacing);
}

void TSearchCommands::FindWord(bool backwards)
{
    TZevrinSynEdit *editor = FFiles.CurrentEditor();
    if (!editor || FFiles.CurrentEditorInHexMode())
        return;
    // The word becomes the stored phrase, so a later F3 goes on with it. Should it be empty,
    // SearchAgain opens the find command instead.
    FindText = editor->wordAtLineIndex(editor->caretLine(), editor->caretColumn());
    // A word is text, not a pattern: a highlighter's word characters may
    // include "$" or ".".
    SearchOptions &= ~TSearchOptions(ssoRegex);
    SearchAgain(backwards, SearchAgainKind::FindOnly);
}

// Lets other code search as if the user had entered the phrase: the state is stored first, so
// later repeats continue this search. ReplaceText is emptied so that no replacement from an
// earlier command remains.
void TSearchCommands::SimpleSearch(const QString &findText, TSearchOptions options)
{
    FindText = findText;
    ReplaceText.clear();
    SearchOptions = options;
    SearchAgain(false);
}

void TSearchCommands::Replace()
{
    TZevrinSynEdit *editor = FFiles.CurrentEditor();
    // The hex view has no text to replace in; its hidden editor is not touched.
    if (!editor || FFiles.CurrentEditorInHexMode())
        return;
    dReplace.FindText = FindText;
    dReplace.ReplaceText = ReplaceText;
    // An editor without an edit sheet leaves the dialog's previous line break in place.
    if (TEditorTabSheet *sheet = FFiles.CurrentEditSheet())
        dReplace.LineBreak = QString::fromUtf8(lineBreakBytes(sheet->lineBreak()));
    dReplace.Options = froMacros | (DialogOptionsFromSearch(SearchOptions) & (kCarriedToDialog | froSelectedOnly));
    // An existing selection presets the option to stay inside it, whatever the last search used.
    // Without one the option is both disabled and removed, since the stored options may still
    // carry it.
    if (editor->hasSelectedText()) {
        dReplace.DisabledOptions = {};
        dReplace.Options |= froSelectedOnly;
    } else {
        dReplace.DisabledOptions = froSelectedOnly;
        dReplace.Options &= ~TZvFindReplaceOptions(froSelectedOnly);
    }
    if (!dReplace.Execute(&FWindow) || dReplace.FindText.isEmpty())
        return;
    FindText = dReplace.FindText;
    ReplaceText = dReplace.ReplaceText;
    // ssoReplace is stored along with the rest; it is what makes a following F3 replace again
    // instead of only finding.
    SearchOptions = ssoReplace | SearchOptionsFromDialog(dReplace.Options, true);
    if (!patternUsable(FindText, SearchOptions))
        return;
    const Outcome outcome = SearchReplace(*editor, FindText, ReplaceText, SearchOptions);
    if (!outcome.found)
        reportNotFound(true);
    else if (SearchOptions.testFlag(ssoReplaceAll))
        FWindow.statusBar()->showMessage(QStringLiteral("%1 Vorkommen ersetzt.").arg(outcome.count), 5000);
}

// Takes one of three ways: select the next match, replace all at once, or go through a
// ReplaceSession match by match. Each returns an empty Outcome before touching the selection when
// nothing is found. The count is 1 for a plain find, otherwise the number of replacements, which
// can be 0 if the user declined them all.
TSearchCommands::Outcome TSearchCommands::SearchReplace(TZevrinSynEdit &editor, const QString &findText,
                                                        const QString &replaceText, TSearchOptions options)
{
    const bool backwards = options.testFlag(ssoBackwards);
    const QByteArray text = editor.textBytes();
    const EditorSelection selection = EditorSelectionOf(editor);

    if (!options.testFlag(ssoReplace)) {
        const auto match = FindNext(text, SearchPattern(findText, options), selection, options);
        if (!match)
            return {};
        SetEditorSelection(editor, SelectionOfMatch(*match, backwards));
        editor.centreCaretLineWhenHidden();
        return {true, 1};
    }

    // Without questions the whole result is computed first and written as a single edit. With
    // ssoPrompt set, "replace all" takes the session below.
    if (options.testFlag(ssoReplaceAll) && !options.testFlag(ssoPrompt)) {
        const ReplaceEdit edit = ReplaceAll(text, SearchPattern(findText, options), replaceText.toUtf8(), selection,
                                            options);
        if (edit.count == 0)
            return {};
        ReplaceAsOneEdit(editor, edit.from, edit.to, edit.text);
        editor.setSelectionPositions(edit.caretAfter, edit.caretAfter);
        return {true, edit.count};
    }

    // Each accepted replacement shows before the next question; all of them
    // together stay one undo step. The session works on the text as it was,
    // the editor shows its edit so far.
    ReplaceSession session(text, findText, replaceText, selection, options);
    // The edit the editor currently shows; empty until the first replacement is accepted.
    std::optional<ReplaceEdit> shown;
    const auto showAccepted = [&] {
        const ReplaceEdit edit = session.edit();
        // An unchanged count means that the last answer replaced nothing, so the editor is already
        // up to date.
        if (edit.count == (shown ? shown->count : 0))
            return;
        // Edit positions refer to the original text, but the editor already holds the previous
        // edit, so the end has to move by what that edit added. If bytes 10 to 13 became 5 bytes,
        // grown is 5 - 3 = 2; a next edit ending at 23 must then replace up to 25 in the editor.
        // Replacements shorter than the match make it negative.
        const qint64 grown = shown ? qint64(shown->text.size()) - (shown->to - shown->from) : 0;
        editor.replaceRangeBytes(edit.from, edit.to + grown, edit.text);
        shown = edit;
    };
    // Must enclose the whole loop: every accepted answer writes to the editor, and only the group
    // turns these writes into one undo step.
    editor.beginUndoAction();
    while (session.pendingMatch()) {
        // The match is taken at its place in the result, not in the original text, because earlier
        // replacements have already shifted what the editor shows.
        SetEditorSelection(editor, SelectionOfMatch(*session.pendingMatchInResult(), backwards));
        session.answer(askReplace(editor, findText, replaceText));
        showAccepted();
    }
    editor.endUndoAction();
    if (!session.foundAny())
        return {};
    SetEditorSelection(editor, session.selectionAfter(selection));
    return {true, session.replacedCount()};
}

// Relies on the caller having selected the match, since the caret gives the place of the question.
// The return value is the pressed button, which goes unchanged to the session.
int TSearchCommands::askReplace(TZevrinSynEdit &editor, const QString &findText, const QString &replaceText)
{
    // Scrolling comes first; the screen point is computed from the caret, and a later scroll would
    // leave the dialog beside the wrong text.
    editor.centreCaretLineWhenHidden();
    const QPoint onScreen = editor.viewport()->mapToGlobal(editor.pointOfPosition(editor.caretPosition()));
    const QPoint at = ReplacePromptPosition(onScreen);
    return MessageDialogAt(QStringLiteral("Dieses Vorkommen von '%1' durch '%2' ersetzen?").arg(findText, replaceText),
                           mtConfirmation,
                           msgButton(mbYes) | msgButton(mbNo) | msgButton(mbCancel) | msgButton(mbYesToAll), 0,
                           at.x(), at.y());
}

void TSearchCommands::reportNotFound(bool replacing) const
{
    // Names the stored FindText, so callers have to set it before they search.
    QString text = QStringLiteral("Der Suchbegriff '%1' wurde nicht gefunden.").arg(FindText);
    if (replacing)
        text += QStringLiteral(" Es wurde daher kein Text ersetzt.");
    MessageDialog(QStringLiteral("Suche erfolglos."), text, mtInformation, mbOKOnly);
}

bool TSearchCommands::patternUsable(const QString &findText, TSearchOptions options) const
{
    // Plain text cannot be malformed and is accepted without building a pattern.
    if (!options.testFlag(ssoRegex))
        return true;
    const std::optional<RegexError> error = SearchPattern(findText, options).error();
    if (!error)
        return true;
    MessageDialog(QStringLiteral("Ungültiger regulärer Ausdruck."), error->message, mtError, mbOKOnly);
    return false;
}

void TSearchCommands::FindExtended(bool backwards)
{
    if (!FFiles.CurrentEditSheet() || FFiles.CurrentEditorInHexMode() || !m_findCombo)
        return;
    const QString text = m_findCombo->currentText();
    // Clicking an option box empties FindText, so the same words then count as new. With "abc" in
    // both places the next match is looked up; after such a click "abc" is compared with an empty
    // text and a new list is made.
    if (text != FindText) {
        // ExecuteSearch reads its options from dFind, so direction and boxes are copied there
        // first. Flags not named here keep the value the dialog last had.
        dFind.Options.setFlag(froBackwards, backwards);
        dFind.Options.setFlag(froMatchCase, m_matchCase->isChecked());
        dFind.Options.setFlag(froWholeWord, m_wholeWord->isChecked());
        dFind.Options.setFlag(froRegex, m_regex->isChecked());
        FindText = text;
        ExecuteSearch();
    } else {
        // FindOnly keeps these buttons from replacing when the last command was a replacement.
        SearchAgain(backwards, SearchAgainKind::FindOnly);
    }
}

void TSearchCommands::ClearExtendedSearch()
{
    // Only the list and the field are emptied. FindText stays, so F3 still repeats the last
    // search.
    m_results.clear();
    m_lastSheet = nullptr;
    if (m_findCombo)
        m_findCombo->clearEditText();
}

void TSearchCommands::JumpToResult(int row)
{
    if (row < 0 || row >= m_results.rowCount())
        return;
    // The tab has to be switched before the editor is fetched, as the positions are valid for that
    // tab's text only.
    if (m_lastSheet)
        FWindow.pcEditorWidget()->setCurrentWidget(m_lastSheet);
    TZevrinSynEdit *editor = FFiles.CurrentEditor();
    if (!editor)
        return;
    // The text may have become shorter since the search, so the stored range is limited to the
    // present length.
    SetEditorSelection(*editor, m_results.results().clampedSelection(row, editor->byteLength()));
    editor->setFocus();
}

void TSearchCommands::gotoLine(int line)
{
    if (TZevrinSynEdit *editor = FFiles.CurrentEditor()) {
        editor->setCaret(line - 1, 0);
        editor->setFocus();
    }
}

void TSearchCommands::GotoLine()
{
    TZevrinSynEdit *editor = FFiles.CurrentEditor();
    if (!editor || FFiles.CurrentEditorInHexMode())
        return;
    int line = editor->caretLine() + 1;
    // Zero and negative input lead to the first line. A cancelled dialog moves nothing.
    if (InputNumberDialog(QStringLiteral("Gehe zu..."), QStringLiteral("Geben Sie die gewünschte Zeilennummer ein."),
                          QStringLiteral("Zeile"), line))
        gotoLine(qMax(1, line));
}

void TSearchCommands::GotoFromEdit()
{
    QLineEdit *edit = FWindow.GotoEdit();
    TZevrinSynEdit *editor = FFiles.CurrentEditor();
    if (!edit || !editor)
        return;
    const auto line = GotoLineFromEdit(edit->text(), editor->lineCount());
    // Input that gives no line is replaced by the last accepted text, and the caret stays where it
    // is.
    if (!line) {
        edit->setText(m_lastGotoText);
        return;
    }
    // The field shows the line actually used, which then becomes the new fallback text.
    edit->setText(QString::number(*line));
    m_lastGotoText = edit->text();
    gotoLine(*line);
}

void TSearchCommands::GotoFromButton()
{
    QLineEdit *edit = FWindow.GotoEdit();
    TZevrinSynEdit *editor = FFiles.CurrentEditor();
    if (!edit || !editor)
        return;
    // Unlike Enter in the field, the button always gets a line to go to, and it changes neither
    // the field nor m_lastGotoText.
    gotoLine(GotoLineFromButton(edit->text(), editor->lineCount()));
}

// ------------------------------------------------------------ hex view search

namespace {
// The stored flags a hex search may overwrite. The others, such as ssoBackwards or ssoRegex, pass
// through untouched and are still there for the next text search.
constexpr TSearchOptions kHexSearchFlags = TSearchOptions(ssoMatchCase | ssoSelectedOnly | ssoEntireScope);
}

// Runs the find dialog for the hex view, whether or not the extended search is on. ExecuteSearch
// then leads back to executeHexSearch, because the view is still in hex mode.
void TSearchCommands::findInHexView()
{
    dFind.FindText = FindText;
    // The hex view compares bytes; regular expressions are for text.
    dFind.DisabledOptions = TZvFindReplaceOptions(froWholeWord | froBackwards | froRegex);
    dFind.Options = DialogOptionsFromSearch(SearchOptions) & (froMatchCase | froSelectedOnly | froEntireScope);
    if (dFind.Execute(&FWindow) && !dFind.FindText.isEmpty()) {
        FindText = dFind.FindText;
        ExecuteSearch();
    }
}

void TSearchCommands::executeHexSearch()
{
    THexEditor *hex = FFiles.CurrentHexEditor();
    if (!hex)
        return;
    SearchOptions = (SearchOptions & ~kHexSearchFlags)
                    | (SearchOptionsFromDialog(dFind.Options, false) & kHexSearchFlags);
    // By default the search runs from the selection's start to the end of the data. With bytes 100
    // to 200 selected out of 1000 that is 100 to 1000; limited to the selection it is 100 to 200,
    // over the entire scope 0 to 1000. "Selection only" without a selection falls through to the
    // other cases.
    qint64 from = hex->selectionStart();
    qint64 to = hex->dataSize();
    if (SearchOptions.testFlag(ssoSelectedOnly) && hex->hasSelection())
        to = hex->selectionEnd();
    else if (SearchOptions.testFlag(ssoEntireScope))
        from = 0;
    // The text becomes bytes through the view's table; a character the
    // table lacks cannot be in the data.
    if (!hex->findText(FindText, from, to, SearchOptions.testFlag(ssoMatchCase)))
        reportNotFound(false);
    rememberFindText();
}

void TSearchCommands::hexSearchAgain()
{
    THexEditor *hex = FFiles.CurrentHexEditor();
    if (!hex)
        return;
    // Starts behind the current match so that it is not found again: with 40 to 44 selected the
    // search begins at 44. Without a selection it begins one byte after the caret.
    const qint64 from = hex->hasSelection() ? hex->selectionEnd() : hex->caretPosition() + 1;
    if (!hex->findText(FindText, from, hex->dataSize(), SearchOptions.testFlag(ssoMatchCase)))
        reportNotFound(false);
}
