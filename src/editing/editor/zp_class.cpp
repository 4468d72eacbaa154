/*
 * Implements the program's text editor widget on top of QScintilla, mostly through direct
 * Scintilla messages that work in UTF-8 byte positions. Fonts, colours, gutter, folding and the
 * styling limit pass through applySettings, which runs again when the settings, the font mode or
 * the highlighter change. Before each paint the styling scheduler styles the shown lines, and each
 * update notice refreshes the gutter and the marked brackets. A text is loaded by beginLoad, any
 * number of appendLoadBlock calls and finishLoad, in that order. The free functions at the end
 * give a plain QScintilla editor a similar look.
 */
#include "zp_class.h"

#include "delphi_color.h"
#include "gutter_text.h"
#include "highlighter.h"
#include "styling_scheduler.h"
#include "zp_syn.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>

#include <algorithm>
#include <limits>
#include <utility>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontDatabase>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPaintEvent>

namespace {
constexpr int kNumberMargin = 0;
constexpr int kBookmarkMargin = 1;
constexpr int kFoldMargin = 2;
// One bit for each bookmark marker, from bit 0 up; a count of 10 would give 0x3FF. The bookmark
// margin thus draws no other markers.
constexpr int kBookmarkMarkerMask = (1 << TZevrinSynEdit::kBookmarkCount) - 1;
// The smallest number of digits the gutter is measured for, so its width stays put until the text
// reaches 10000 lines.
constexpr int kGutterDigits = 4;

// QScintilla's accessibility object counts characters from the start of the
// document on every UI update; a plain widget interface keeps big files fast.
// Smaller documents keep QScintilla's text interface for screen readers.
constexpr qint64 kPlainAccessibleBytes = 1024 * 1024;

// Returning nullptr leaves the choice to the other accessibility factories. A text of exactly
// kPlainAccessibleBytes still gets QScintilla's own interface.
QAccessibleInterface *plainEditorAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String("TZevrinSynEdit") || !object || !object->isWidgetType())
        return nullptr;
    auto *editor = qobject_cast<QsciScintillaBase *>(object);
    if (!editor || editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) <= kPlainAccessibleBytes)
        return nullptr;
    return new QAccessibleWidget(editor, QAccessible::EditableText);
}

// The interface is chosen by the document's size when it is first asked for;
// a new text may need the other one.
void dropAccessible(QWidget *editor)
{
    // The query may itself create an interface; deleting it makes the next request choose again by
    // the size the text has then.
    if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(editor))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(accessible));
}

// A number that gives no valid colour yields the fallback, which is how the callers bring in
// palette colours.
QColor colorOf(qint32 number, const QColor &fallback)
{
    const QColor color = zv::DelphiColor(number).toQColor();
    return color.isValid() ? color : fallback;
}

// The colours of the editor's own parts: the settings' (system colours
// through the palette) in the standard theme; the dark theme's own, since
// colours chosen for a light look would be unreadable there. Whether the
// active line shows stays the user's choice.
zv::EditorThemeColors partColors(const EditorSettings &s, const QPalette &palette)
{
    const QColor activeLine = zv::DelphiColor(s.activeLine).toQColor();
    if (dmEditModule && dmEditModule->ColorTheme() == zv::ColorTheme::Dark) {
        zv::EditorThemeColors colors = zv::darkEditorColors();
        // An invalid colour is the sign for "no active line": applySettings hides the caret line
        // when it meets one, so the dark theme's own colour must not replace it.
        if (!activeLine.isValid())
            colors.activeLine = QColor();
        return colors;
    }
    zv::EditorThemeColors colors;
    colors.paper = colorOf(s.background, palette.color(QPalette::Base));
    colors.text = colorOf(s.foreground, palette.color(QPalette::Text));
    colors.margin = colorOf(s.gutterColor, palette.color(QPalette::Button));
    colors.marginText = palette.color(QPalette::ButtonText);
    colors.selection = palette.color(QPalette::Highlight);
    colors.selectedText = palette.color(QPalette::HighlightedText);
    colors.activeLine = activeLine;
    colors.edge = colorOf(s.rightEdgeColor, QColor(192, 192, 192));
    colors.brace = Qt::red;
    return colors;
}

// The settings name Windows fonts; when one is not installed, the nearest
// installed monospace font stands in.
QFont resolvedFont(const QString &family, int pointSize)
{
    QFont font;
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        font.setFamily(family);
    else if (QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Mono")))
        font.setFamily(QStringLiteral("DejaVu Sans Mono"));
    else
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    // Qt accepts only point sizes above zero, so a missing or negative setting becomes 10.
    font.setPointSize(pointSize > 0 ? pointSize : 10);
    return font;
}

// Shortcuts of the program's own commands that Scintilla's key map would
// otherwise take first.
const QList<QKeySequence> &programShortcuts()
{
    // Built once, at the first call, and shared by every editor after that.
    static const QList<QKeySequence> keys = [] {
        QList<QKeySequence> list;
        for (const char *k :
             {"Ctrl+Shift+U", "Ctrl+Shift+R", "Ctrl+Return", "Ctrl+Enter", "Ctrl+Tab",
              "Ctrl+Shift+Tab", "Ctrl+Shift+P", "Ctrl+W", "Ctrl+T", "Ctrl+Shift+X", "Ctrl+Shift+V",
              "Ctrl+Shift+S", "Ctrl+Shift+M", "Ctrl+Shift+K", "Ctrl+Shift+I", "Ctrl+Shift+G",
              "Ctrl+Shift+F", "Ctrl+Shift+D", "Ctrl+S", "Ctrl+R", "Ctrl+O", "Ctrl+N", "Ctrl+M",
              "Ctrl+G", "Ctrl+F", "Ctrl+D", "Ctrl+Alt+O", "Ctrl+Alt+N", "Ctrl+F3", "Ctrl+F4",
              "Ctrl+Shift+F3", "Shift+F3", "Shift+F6", "Shift+F7", "Shift+F8", "Ctrl++", "Ctrl+-",
              "Ctrl+Shift+C"})
            list.append(QKeySequence(QString::fromLatin1(k)));
        // Adds twenty more sequences, Ctrl and Ctrl+Shift with each digit.
        for (int digit = 0; digit <= 9; ++digit) {
            list.append(QKeySequence(QStringLiteral("Ctrl+%1").arg(digit)));
            list.append(QKeySequence(QStringLiteral("Ctrl+Shift+%1").arg(digit)));
        }
        return list;
    }();
    return keys;
}
} // namespace

TZevrinSynEdit::TZevrinSynEdit(QWidget *parent, const TzvIniFile *ini) : QsciScintilla(parent)
{
    QAccessible::installFactory(plainEditorAccessible);
    // Every change would otherwise make QScintilla count characters from the
    // start of the document; the notices before a change and after a style
    // change cost nothing and tell the styling what moved and what to repaint.
    SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_CHANGEFOLD | SC_MOD_CHANGEMARKER | SC_MOD_BEFOREINSERT
                                           | SC_MOD_BEFOREDELETE | SC_MOD_CHANGESTYLE);
    // Must exist before UpdateSettings below, because applySettings hands the styling limit to it.
    m_styling = new TStylingScheduler(this);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, m_styling,
            [this](int position, int type, const char *, int length) {
                m_styling->scintillaModified(type, position, length);
            });
    // A negative handle means that the bookmark is not set; GetBookMark and ClearBookMark test for
    // it.
    m_bookmarkHandles.fill(-1);
    m_bookmarkColumns.fill(0);
    applyConstructionDefaults();
    removeStolenKeys();
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &TZevrinSynEdit::onUpdateUi);
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &TZevrinSynEdit::onCharAdded);
    // The line numbers are measured in the zoomed font.
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, &TZevrinSynEdit::updateGutter);
    // Comes last because it uses the scheduler, the margins and the defaults set up above.
    UpdateSettings(ini);
}

TZevrinSynEdit::~TZevrinSynEdit()
{
    // Detaches the lexer while the editor is still whole, before the base classes are torn down.
    setLexer(nullptr);
}

// Sets what does not depend on the user's settings; it runs once, from the constructor, and
// applySettings lays the configurable part over it.
void TZevrinSynEdit::applyConstructionDefaults()
{
    // The methods that exchange bytes rely on this: the buffer holds UTF-8, so a byte position and
    // a character column differ as soon as a line has non-ASCII text.
    setUtf8(true);
    setAutoIndent(true);
    setIndentationsUseTabs(false);
    setTabIndents(false);
    setBackspaceUnindents(false);
    // Virtual space lets the caret stand past the end of a line and a rectangle run across short
    // lines. caretColumn counts it and setCaret can restore it.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS,
                  SCVS_USERACCESSIBLE | SCVS_RECTANGULARSELECTION);
    SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    setBraceMatching(NoBraceMatch);
    setMatchedBraceForegroundColor(Qt::red);
    setMarginType(kBookmarkMargin, SymbolMargin);
    setMarginMarkerMask(kBookmarkMargin, kBookmarkMarkerMask);
    setMarginMarkerMask(kNumberMargin, 0);
    // The marker number equals the bookmark number, and the symbol is its digit: marker 3 shows
    // '3'. SetBookMark relies on this numbering.
    for (int i = 0; i < kBookmarkCount; ++i)
        markerDefine(char('0' + i), i);
    // Paper is white whatever the screen's background is.
    SendScintilla(SCI_SETPRINTCOLOURMODE, SC_PRINT_COLOURONWHITE);
    // Ctrl+click adds a caret; typing, deleting and pasting act at each one,
    // and Escape (the component's cancel) leaves the main one alone.
    SendScintilla(SCI_SETMULTIPLESELECTION, 1L);
    SendScintilla(SCI_SETADDITIONALSELECTIONTYPING, 1L);
    SendScintilla(SCI_SETMULTIPASTE, long(SC_MULTIPASTE_EACH));
}

void TZevrinSynEdit::removeStolenKeys()
{
    QsciCommandSet *commands = standardCommands();
    for (const QKeySequence &sequence : programShortcuts()) {
        // Only the first chord is looked at, which is enough because each sequence in the list has
        // just one.
        const int key = sequence[0].toCombined();
        // Several commands may share a key, so the search repeats until none is left. Each round
        // clears at least one binding; the break covers a command that matches by neither key, for
        // which the loop would otherwise never end.
        while (QsciCommand *command = commands->boundTo(key)) {
            const bool primary = command->key() == key;
            const bool alternate = command->alternateKey() == key;
            if (!primary && !alternate)
                break;
            if (primary)
                command->setKey(0);
            if (alternate)
                command->setAlternateKey(0);
        }
    }
}

void TZevrinSynEdit::UpdateSettings(const TzvIniFile *ini)
{
    const EditorSettings s = readEditorSettings(ini);
    applySettings(s);
    // The every-fifth-line numbering is kept outside m_settings. A later applySettings, for
    // instance after a highlighter change, therefore leaves it as it is.
    setGutterMod5(s.showLineNumbersMod5);
}

void TZevrinSynEdit::applySettings(const EditorSettings &s)
{
    // Stored first, because updateGutter, applyStylingLimit, applyHighlighterStyles and
    // updateFolding read m_settings and not the parameter.
    m_settings = s;
    const zv::EditorThemeColors colors = partColors(s, palette());
    setPaper(colors.paper);
    setColor(colors.text);
    setSelectionBackgroundColor(colors.selection);
    setSelectionForegroundColor(colors.selectedText);
    setMatchedBraceBackgroundColor(colors.paper);
    // m_font is kept as well as set: applyHighlighterStyles further down builds the lexer's styles
    // from it, so it has to be resolved before that call.
    m_font = m_oem ? resolvedFont(s.oemFont, s.oemFontSize) : resolvedFont(s.ansiFont, s.ansiFontSize);
    setFont(m_font);
    setMarginsFont(m_font);
    setTabWidth(s.tabWidth > 0 ? s.tabWidth : 2);
    setWrapMode(s.wordWrap ? WrapWord : WrapNone);
    setMarginsBackgroundColor(colors.margin);
    setMarginsForegroundColor(colors.marginText);
    updateGutter();
    setEdgeMode(s.rightEdge > 0 ? EdgeLine : EdgeNone);
    applyStylingLimit();
    setEdgeColumn(s.rightEdge);
    setEdgeColor(colors.edge);
    setCaretLineVisible(colors.activeLine.isValid());
    if (colors.activeLine.isValid())
        setCaretLineBackgroundColor(colors.activeLine);
    // The caret itself is drawn in the text colour, so it shows on a dark paper too.
    setCaretForegroundColor(colors.text);
    // Follows the general colours and the font, since the lexer's styles are derived from both;
    // folding comes after it because it depends on the lexer.
    applyHighlighterStyles();
    updateFolding();
}

void TZevrinSynEdit::updateFolding()
{
    // Folding needs the setting, a highlighter, its lexer and a highlighter that can fold; if one
    // of them is missing, the view is flat.
    const bool on = m_settings.folding && m_highlighter && m_ownLexer && m_highlighter->folds();
    const QColor margin = colorOf(m_settings.gutterColor, palette().color(QPalette::Button));
    // Reads the flag and clears it in one step, so a new lexer gets its fold property once and
    // later calls with unchanged folding can return early.
    const bool lexerChanged = std::exchange(m_lexerChanged, false);
    if (on != foldingShown()) {
        // Lines hidden in a fold would stay hidden without a margin to open them.
        if (!on && lineCount() > 0)
            SendScintilla(SCI_SHOWLINES, 0L, long(lineCount() - 1));
        setFolding(on ? BoxedTreeFoldStyle : NoFoldStyle, kFoldMargin);
        SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_CHANGEFOLD | SC_MOD_CHANGEMARKER);
    } else if (!lexerChanged) {
        // Neither the folding state nor the lexer has changed, so at most the margin's colour is
        // new. Returning here avoids setting the fold property and the restyling that comes with
        // it.
        if (on)
            setFoldMarginColors(margin, margin);
        return;
    }
    // Lexers compute fold levels only while asked to; a flat view saves the
    // work. Setting it restyles the text, so only when something changed.
    SendScintilla(SCI_SETPROPERTY, "fold", on ? "1" : "0");
    if (on)
        setFoldMarginColors(margin, margin);
}

bool TZevrinSynEdit::foldingShown() const
{
    // The component's fold style is itself the state that updateFolding compares with, so there is
    // no separate flag to keep in step.
    return folding() != NoFoldStyle;
}

void TZevrinSynEdit::setAllFolded(bool folded)
{
    // Without the fold margin nothing is folded, as the user would have no way to open the lines
    // again.
    if (foldingShown())
        SendScintilla(SCI_FOLDALL, long(folded ? SC_FOLDACTION_CONTRACT : SC_FOLDACTION_EXPAND));
}

int TZevrinSynEdit::zoom() const
{
    return int(SendScintilla(SCI_GETZOOM));
}

void TZevrinSynEdit::setZoom(int points)
{
    // A changed zoom comes back as SCN_ZOOM, which the constructor connects to updateGutter, so
    // the gutter needs no call here.
    zoomTo(qBound(kMinZoom, points, kMaxZoom));
}

int TZevrinSynEdit::caretCount() const
{
    return int(SendScintilla(SCI_GETSELECTIONS));
}

void TZevrinSynEdit::setGutterMod5(bool on)
{
    m_gutterMod5 = on;
    updateGutter();
}

void TZevrinSynEdit::setOemMode(bool on)
{
    // Setting the mode it already has costs nothing; a real change reapplies all settings, because
    // applySettings is where the font for the mode is chosen.
    if (m_oem == on)
        return;
    m_oem = on;
    applySettings(m_settings);
}

void TZevrinSynEdit::setEditorFont(const QFont &font)
{
    // Replaces the font from the settings only until applySettings runs next, which resolves
    // m_font from the settings again.
    m_font = font;
    setFont(m_font);
    setMarginsFont(m_font);
    updateGutter();
    applyHighlighterStyles();
}

int TZevrinSynEdit::gutterDigits() const
{
    int digits = 1;
    // Counts digits by repeated division: 12345 lines pass the loop four times and give 5, while
    // 120 lines give 3 and are raised to the minimum of 4.
    for (long lines = long(SendScintilla(SCI_GETLINECOUNT)); lines >= 10; lines /= 10)
        ++digits;
    return std::max(digits, int(kGutterDigits));
}

int TZevrinSynEdit::gutterWidth() const
{
    // Measured with one digit more than needed, as room beside the number: five digits are
    // measured as "999999". The line-number style makes the width follow font and zoom.
    return int(SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, QByteArray(gutterDigits() + 1, '9').constData()));
}

void TZevrinSynEdit::updateGutter()
{
    const bool numbers = m_settings.gutter && m_settings.showLineNumbers;
    setMarginType(kNumberMargin, m_gutterMod5 ? TextMarginRightJustified : NumberMargin);
    // Remembered so that onUpdateUi can see when the line count has gained or lost a digit and
    // calls this again only then.
    m_gutterDigitsShown = gutterDigits();
    // A width of 0 hides a margin; its type and texts may stay set.
    setMarginWidth(kNumberMargin, numbers ? gutterWidth() : 0);
    setMarginWidth(kBookmarkMargin, m_settings.gutter ? 16 : 0);
    if (!m_gutterMod5)
        SendScintilla(SCI_MARGINTEXTCLEARALL);
    fillGutterTexts();
}

void TZevrinSynEdit::fillGutterTexts()
{
    if (!m_gutterMod5 || !m_settings.gutter || !m_settings.showLineNumbers)
        return;
    // Only the lines on screen get their text; edits shift stored texts, so
    // they are checked again on every update.
    const QPair<int, int> range = visibleLineRange();
    for (int line = range.first; line <= range.second; ++line) {
        const QByteArray text = GutterText(line + 1, true).toUtf8();
        // The first call, without a buffer, only returns the length; the second fetches the stored
        // text. Comparing the two texts means that an update which changes nothing also writes
        // nothing.
        const long length = SendScintilla(SCI_MARGINGETTEXT, line, (void *)nullptr);
        QByteArray current(int(length), '\0');
        if (length > 0)
            SendScintilla(SCI_MARGINGETTEXT, line, current.data());
        if (current != text) {
            SendScintilla(SCI_MARGINSETTEXT, line, text.constData());
            SendScintilla(SCI_MARGINSETSTYLE, line, STYLE_LINENUMBER);
        }
    }
}

void TZevrinSynEdit::setHighlighter(THighlighter *highlighter)
{
    // Choosing the same highlighter again keeps the lexer and the styles made so far.
    if (highlighter == m_highlighter)
        return;
    if (m_highlighter)
        disconnect(m_highlighter, nullptr, this, nullptr);
    m_highlighter = highlighter;
    // The old lexer is deleted only after setLexer has installed its successor, so the editor
    // never holds a pointer to a deleted one.
    QsciLexer *old = m_ownLexer;
    m_ownLexer = highlighter ? highlighter->createLexer(this) : nullptr;
    setLexer(m_ownLexer);
    // Tells updateFolding, reached through applySettings below, to set the fold property again
    // even if folding stays as it was.
    m_lexerChanged = true;
    delete old;
    // What the old lexer styled says nothing about the new one, so the styling record starts again
    // from an empty state.
    m_styling->reset();
    if (m_highlighter) {
        connect(m_highlighter, &THighlighter::attributesChanged, this,
                &TZevrinSynEdit::applyHighlighterStyles);
        // A highlighter destroyed before the editor takes the same path as choosing none, which
        // removes its lexer and leaves no dangling pointer in m_highlighter.
        connect(m_highlighter, &QObject::destroyed, this, [this] { setHighlighter(nullptr); });
    }
    applySettings(m_settings);
    emit OnChangeHighlighter(this);
}

void TZevrinSynEdit::applyHighlighterStyles()
{
    const zv::EditorThemeColors colors = partColors(m_settings, palette());
    if (m_highlighter && m_ownLexer)
        m_highlighter->applyTo(m_ownLexer, m_font, colors.text, colors.paper);
    // Lexers bring their own default for the brace styles; marked brackets
    // are red on the editor's background whatever the highlighter.
    setMatchedBraceForegroundColor(colors.brace);
    setMatchedBraceBackgroundColor(colors.paper);
    SendScintilla(SCI_STYLESETBOLD, STYLE_BRACELIGHT, 1L);
    // Which characters count as brackets depends on the highlighter's attributes, so the marks are
    // worked out again with the styles.
    updateBracketMarking();
}

void TZevrinSynEdit::applyStylingLimit()
{
    // Scintilla's own idle styling would go on from where its lexer last
    // stopped, through everything before what is shown.
    SendScintilla(SCI_SETIDLESTYLING, SC_IDLESTYLING_NONE);
    // Megabytes become bytes: 8 gives 8388608. The widening to 64 bits comes before the shift,
    // since 2048 MB would already exceed a 32-bit int.
    m_styling->setBackgroundLimit(qint64(m_settings.backgroundStylingLimitMB) << 20);
}

void TZevrinSynEdit::paintEvent(QPaintEvent *event)
{
    // Must precede the base class's painting, which draws with the styles it finds. The region is
    // passed so that lines about to be drawn anyway are not scheduled for a second repaint.
    m_styling->styleShownLines(event->region());
    QsciScintilla::paintEvent(event);
}

void TZevrinSynEdit::setTextBytes(const QByteArray &utf8)
{
    // The one-block form of a load; larger texts can be passed in pieces through the same three
    // calls.
    beginLoad(utf8.size());
    appendLoadBlock(utf8);
    finishLoad();
}

void TZevrinSynEdit::beginLoad(qint64 size)
{
    // Scintilla refuses changes to a read-only text, so the flag is lifted for the load and
    // finishLoad puts it back.
    m_readOnlyBeforeLoad = isReadOnly();
    setReadOnly(false);
    // Pausing comes before the text is cleared, so no background pass starts on a half-loaded
    // text; finishLoad ends the pause.
    m_styling->setPaused(true);
    // Undo is switched off before the old text goes, so neither the clearing nor the loaded blocks
    // are recorded.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    // One allocation with room to type: appended to an empty buffer, the
    // text would otherwise leave a gap of a few bytes, and typing would soon
    // copy the whole document into a fresh buffer. Positions are 32-bit.
    const qint64 room = qMin<qint64>(size + size / 16 + 65536, std::numeric_limits<int>::max());
    // The room is the size, a sixteenth of it and 64 KiB: 16 MiB reserves 17891328 bytes, and an
    // empty text still gets 65536.
    SendScintilla(SCI_ALLOCATE, (unsigned long)room);
}

void TZevrinSynEdit::appendLoadBlock(QByteArrayView utf8)
{
    // The length is passed along, so NUL bytes inside a block do not end it.
    if (!utf8.isEmpty())
        SendScintilla(SCI_APPENDTEXT, (unsigned long)utf8.size(), utf8.data());
}

void TZevrinSynEdit::finishLoad()
{
    // The steps after this one leave the text alone, so the read-only state can return first.
    setReadOnly(m_readOnlyBeforeLoad);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    // With the undo buffer empty and the save point set, the loaded text counts as unmodified, and
    // undo cannot lead back to what was there before.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0);
    // Done once the whole text is in, because the choice of interface goes by its length.
    dropAccessible(this);
    m_styling->setPaused(false);
    applyStylingLimit();
    fillGutterTexts();
}

QByteArray TZevrinSynEdit::textBytes() const
{
    const qint64 length = byteLength();
    // Asking for the pointer makes Scintilla lay the whole text out in one piece; the bytes are
    // then copied, so the result outlives later edits.
    const char *data = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return data ? QByteArray(data, length) : QByteArray();
}

qint64 TZevrinSynEdit::byteLength() const
{
    return qint64(SendScintilla(SCI_GETLENGTH));
}

QByteArray TZevrinSynEdit::lineBytes(int line) const
{
    if (line < 0 || line >= lineCount())
        return {};
    // The range stops before the line break, so a blank line yields an empty array, as does a line
    // number out of range.
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    const char *data = reinterpret_cast<const char *>(
        SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
    return data ? QByteArray(data, end - start) : QByteArray();
}

QByteArray TZevrinSynEdit::rangeBytes(qint64 from, qint64 to) const
{
    const qint64 length = byteLength();
    from = qBound<qint64>(0, from, length);
    // The lower bound is the already clamped `from`, so a reversed range becomes empty instead of
    // getting a negative length.
    to = qBound<qint64>(from, to, length);
    if (from == to)
        return {};
    const char *data = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, from, long(to - from)));
    return data ? QByteArray(data, to - from) : QByteArray();
}

// Unlike rangeBytes this copies nothing: the view points into Scintilla's buffer and must be used
// up before the text changes or is asked for in another way that may move the buffer.
QByteArrayView TZevrinSynEdit::rangeView(qint64 from, qint64 to) const
{
    const qint64 length = byteLength();
    from = qBound<qint64>(0, from, length);
    to = qBound<qint64>(from, to, length);
    const char *data = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, from, long(to - from)));
    return data ? QByteArrayView(data, to - from) : QByteArrayView();
}

int TZevrinSynEdit::lineCount() const
{
    return int(SendScintilla(SCI_GETLINECOUNT));
}

qint64 TZevrinSynEdit::caretPosition() const
{
    return qint64(SendScintilla(SCI_GETCURRENTPOS));
}

int TZevrinSynEdit::columnOf(qint64 position) const
{
    const long line = SendScintilla(SCI_LINEFROMPOSITION, (unsigned long)position);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    // Columns are characters, not bytes: after an "ä" at the start of a line the position is two
    // bytes on, but the column is 1.
    return int(SendScintilla(SCI_COUNTCHARACTERS, start, position));
}

int TZevrinSynEdit::caretLine() const
{
    return int(SendScintilla(SCI_LINEFROMPOSITION, (unsigned long)caretPosition()));
}

int TZevrinSynEdit::caretColumn() const
{
    // Virtual space is held per selection, so the main one's is asked for. Three places past the
    // end of a five-character line give column 8.
    const long main = SendScintilla(SCI_GETMAINSELECTION);
    return columnOf(caretPosition()) + int(SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, main));
}

// Turns a line and a character column into a byte position. The line is clamped to the text, a
// column of 0 or less gives the line's start, and one past the end gives the line's end without
// virtual space.
qint64 TZevrinSynEdit::positionOf(int line, int column) const
{
    line = qBound(0, line, lineCount() - 1);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    const long characters = SendScintilla(SCI_COUNTCHARACTERS, start, end);
    if (column <= 0)
        return start;
    if (column >= characters)
        return end;
    return SendScintilla(SCI_POSITIONRELATIVE, start, column);
}

void TZevrinSynEdit::setCaret(int line, int column)
{
    const qint64 position = positionOf(line, column);
    SendScintilla(SCI_GOTOPOS, (unsigned long)position);
    // Columns past the line end are allowed: the caret stands in virtual space.
    const int beyond = column - columnOf(position);
    // Column 8 on a five-character line puts the position at the line's end and leaves 3 beyond.
    if (beyond > 0) {
        // SCI_GOTOPOS has left a single selection, number 0. Caret and anchor get the same virtual
        // space, as otherwise the gap between them would be selected.
        SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, beyond);
        SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, beyond);
    }
    updateBracketMarking();
}

bool TZevrinSynEdit::hasSelectedText() const
{
    return SendScintilla(SCI_GETSELECTIONEMPTY) == 0;
}

QByteArray TZevrinSynEdit::selectedBytes() const
{
    // One plain selection is read straight from the buffer with its length, so NUL bytes in it
    // survive.
    if (SendScintilla(SCI_GETSELECTIONS) == 1 && !SendScintilla(SCI_SELECTIONISRECTANGLE)) {
        const long start = SendScintilla(SCI_GETSELECTIONSTART);
        const long end = SendScintilla(SCI_GETSELECTIONEND);
        const char *data = reinterpret_cast<const char *>(
            SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
        return data ? QByteArray(data, end - start) : QByteArray();
    }
    // Several ranges come joined by Scintilla, as text up to the first NUL.
    const long length = SendScintilla(SCI_GETSELTEXT, 0, (void *)nullptr);
    QByteArray bytes(int(length) + 1, '\0');
    SendScintilla(SCI_GETSELTEXT, 0UL, bytes.data());
    // Cuts off the terminator and any padding that is left in the buffer.
    bytes.truncate(int(qstrnlen(bytes.constData(), bytes.size())));
    return bytes;
}

void TZevrinSynEdit::replaceSelectionBytes(const QByteArray &utf8)
{
    // The target takes a length, so NUL bytes are kept.
    SendScintilla(SCI_TARGETFROMSELECTION);
    // Taken before the replacement, so that the caret can be put right behind the new text: start
    // plus its length in bytes.
    const long start = SendScintilla(SCI_GETTARGETSTART);
    SendScintilla(SCI_REPLACETARGET, (unsigned long)utf8.size(), utf8.constData());
    SendScintilla(SCI_GOTOPOS, (unsigned long)(start + utf8.size()));
}

void TZevrinSynEdit::selectRange(int fromLine, int fromColumn, int toLine, int toColumn)
{
    SendScintilla(SCI_SETSEL, positionOf(fromLine, fromColumn), positionOf(toLine, toColumn));
}

qint64 TZevrinSynEdit::anchorPosition() const
{
    return qint64(SendScintilla(SCI_GETANCHOR));
}

void TZevrinSynEdit::setSelectionPositions(qint64 anchor, qint64 caret)
{
    const qint64 length = byteLength();
    // Scintilla gives negative positions a special meaning here, such as the end of the text, so
    // both ends are clamped first.
    SendScintilla(SCI_SETSEL, (unsigned long)qBound<qint64>(0, anchor, length), long(qBound<qint64>(0, caret, length)));
}

void TZevrinSynEdit::replaceRangeBytes(qint64 from, qint64 to, const QByteArray &utf8)
{
    const qint64 length = byteLength();
    from = qBound<qint64>(0, from, length);
    to = qBound<qint64>(from, to, length);
    // Working through the target, this neither needs nor sets a selection; replaceSelectionBytes
    // is the variant that also moves the caret.
    SendScintilla(SCI_SETTARGETRANGE, (unsigned long)from, long(to));
    SendScintilla(SCI_REPLACETARGET, (unsigned long)utf8.size(), utf8.constData());
}

QPoint TZevrinSynEdit::pointOfPosition(qint64 position) const
{
    return {int(SendScintilla(SCI_POINTXFROMPOSITION, 0, long(position))),
            int(SendScintilla(SCI_POINTYFROMPOSITION, 0, long(position)))};
}

void TZevrinSynEdit::setColumnSelection(bool on)
{
    m_columnMode = on;
    // The selection there is takes the new shape; the component would then
    // let plain arrows extend it, which the cancel ends.
    SendScintilla(SCI_SETSELECTIONMODE, on ? SC_SEL_RECTANGLE : SC_SEL_STREAM);
    SendScintilla(SCI_CANCEL);
}

void TZevrinSynEdit::keyPressEvent(QKeyEvent *event)
{
    static const QHash<int, int> rectangleExtend = {
        {Qt::Key_Up, SCI_LINEUPRECTEXTEND},         {Qt::Key_Down, SCI_LINEDOWNRECTEXTEND},
        {Qt::Key_Left, SCI_CHARLEFTRECTEXTEND},     {Qt::Key_Right, SCI_CHARRIGHTRECTEXTEND},
        {Qt::Key_Home, SCI_VCHOMERECTEXTEND},       {Qt::Key_End, SCI_LINEENDRECTEXTEND},
        {Qt::Key_PageUp, SCI_PAGEUPRECTEXTEND},     {Qt::Key_PageDown, SCI_PAGEDOWNRECTEXTEND},
    };
    // Arrow keys on the number pad carry the keypad modifier, which must not keep them from being
    // recognised.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Only Shift alone is taken over; with Ctrl or Alt added the key goes to the component as
    // usual.
    if (m_columnMode && mods == Qt::ShiftModifier && rectangleExtend.contains(event->key())) {
        SendScintilla(rectangleExtend.value(event->key()));
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

// The component makes a rectangle of a drag while Ctrl is held (its
// rectangle modifier outside macOS); in column mode every drag is one.
static QMouseEvent withRectangleModifier(const QMouseEvent &event)
{
    // Events cannot be altered in place here, so a copy with Ctrl added is handed to the base
    // class, and the caller copies its accepted state back.
    return QMouseEvent(event.type(), event.position(), event.scenePosition(), event.globalPosition(),
                       event.button(), event.buttons(), event.modifiers() | Qt::ControlModifier,
                       event.pointingDevice());
}

void TZevrinSynEdit::mousePressEvent(QMouseEvent *event)
{
    // Ctrl+click outside column mode adds a caret. When addCaretAt declines, as it does over a
    // margin, the click falls through to the component.
    if (!m_columnMode && event->button() == Qt::LeftButton
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier && addCaretAt(event->position())) {
        event->accept();
        return;
    }
    if (!m_columnMode || event->button() != Qt::LeftButton)
        return QsciScintilla::mousePressEvent(event);
    QMouseEvent rectangle = withRectangleModifier(*event);
    // Ctrl also adds a caret; here it only asks for the rectangle.
    SendScintilla(SCI_SETMULTIPLESELECTION, 0L);
    QsciScintilla::mousePressEvent(&rectangle);
    // Must follow the base call in every case, or Ctrl+click would stop adding carets after the
    // first drag in column mode.
    SendScintilla(SCI_SETMULTIPLESELECTION, 1L);
    event->setAccepted(rectangle.isAccepted());
}

bool TZevrinSynEdit::addCaretAt(const QPointF &point)
{
    // The margins keep their own clicks (bookmarks, folds).
    long textLeft = SendScintilla(SCI_GETMARGINLEFT);
    // Adds the widths of the number, bookmark and fold margins to the left padding, which gives
    // the x coordinate where the text begins. Hidden margins add 0.
    for (int margin = 0; margin <= kFoldMargin; ++margin)
        textLeft += SendScintilla(SCI_GETMARGINWIDTHN, margin);
    if (point.x() < textLeft)
        return false;
    const long position = SendScintilla(SCI_POSITIONFROMPOINT, (unsigned long)qMax(0, int(point.x())),
                                        long(qMax(0, int(point.y()))));
    if (position < 0)
        return false;
    // Caret and anchor are the same position, so the added selection is empty and is simply one
    // more caret.
    SendScintilla(SCI_ADDSELECTION, (unsigned long)position, position);
    return true;
}

void TZevrinSynEdit::mouseMoveEvent(QMouseEvent *event)
{
    // A move event names no single button as its cause, so the held buttons are tested instead.
    if (!m_columnMode || !(event->buttons() & Qt::LeftButton))
        return QsciScintilla::mouseMoveEvent(event);
    QMouseEvent rectangle = withRectangleModifier(*event);
    QsciScintilla::mouseMoveEvent(&rectangle);
    event->setAccepted(rectangle.isAccepted());
}

void TZevrinSynEdit::setSavePoint()
{
    SendScintilla(SCI_SETSAVEPOINT);
}

void TZevrinSynEdit::SetBookMark(int number, int line, int column)
{
    if (number < 0 || number >= kBookmarkCount || line < 0 || line >= lineCount())
        return;
    // Removes the number's earlier marker first, so a bookmark number stands on one line at most.
    ClearBookMark(number);
    // The handle, not the line number, is kept: Scintilla moves the marker with its line when text
    // above it changes. The column stays as stored.
    m_bookmarkHandles[number] = int(SendScintilla(SCI_MARKERADD, line, number));
    m_bookmarkColumns[number] = qMax(0, column);
}

bool TZevrinSynEdit::GetBookMark(int number, int *line, int *column) const
{
    if (number < 0 || number >= kBookmarkCount || m_bookmarkHandles[number] < 0)
        return false;
    // The handle is resolved at each call, so the answer is the marker's present line; a negative
    // result means the marker is gone. Either output pointer may be null.
    const long at = SendScintilla(SCI_MARKERLINEFROMHANDLE, m_bookmarkHandles[number]);
    if (at < 0)
        return false;
    if (line)
        *line = int(at);
    if (column)
        *column = m_bookmarkColumns[number];
    return true;
}

void TZevrinSynEdit::ClearBookMark(int number)
{
    if (number < 0 || number >= kBookmarkCount || m_bookmarkHandles[number] < 0)
        return;
    SendScintilla(SCI_MARKERDELETEHANDLE, m_bookmarkHandles[number]);
    m_bookmarkHandles[number] = -1;
    m_bookmarkColumns[number] = 0;
}

void TZevrinSynEdit::GotoBookMark(int number)
{
    int line = 0;
    int column = 0;
    if (GetBookMark(number, &line, &column)) {
        setCaret(line, column);
        // The line may lie inside a closed fold, so placing the caret there is not enough to show
        // it.
        ensureLineVisible(line);
    }
}

void TZevrinSynEdit::ToggleBookMarkAtCaret(int number)
{
    int line = -1;
    int column = -1;
    // Clears the bookmark only if the caret stands exactly on its line and column; anywhere else
    // the same command moves it to the caret.
    if (GetBookMark(number, &line, &column) && line == caretLine() && column == caretColumn())
        ClearBookMark(number);
    else
        SetBookMark(number, caretLine(), caretColumn());
}

QPair<int, int> TZevrinSynEdit::visibleLineRange() const
{
    const long firstVisible = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long onScreen = qMax(1L, long(SendScintilla(SCI_LINESONSCREEN)));
    const int first = int(SendScintilla(SCI_DOCLINEFROMVISIBLE, firstVisible));
    const int last = int(SendScintilla(SCI_DOCLINEFROMVISIBLE, firstVisible + onScreen));
    return {first, qMin(last, lineCount() - 1)};
}

void TZevrinSynEdit::styleRange(qint64 from, qint64 to)
{
    const qint64 length = byteLength();
    from = qBound<qint64>(0, from, length);
    to = qBound<qint64>(from, to, length);
    // Exact styling goes on from the end of the verified part up to `to`, so a range far down a
    // text not yet verified also costs everything above it.
    m_styling->styleExactly(from, to);
}

QByteArray TZevrinSynEdit::styleBytes(qint64 from, qint64 to) const
{
    const qint64 length = byteLength();
    from = qBound<qint64>(0, from, length);
    to = qBound<qint64>(from, to, length);
    // Mirrors the structure that SCI_GETSTYLEDTEXT expects, so the order and types of its members
    // must not change.
    struct TextRange
    {
        long cpMin;
        long cpMax;
        char *text;
    };
    // Large ranges are fetched piece by piece, which keeps the buffer of pairs near 2 MiB however
    // long the range is.
    constexpr qint64 kChunk = 1 << 20;
    QByteArray styles(to - from, '\0');
    QByteArray pairs;
    for (qint64 at = from; at < to; at += kChunk) {
        const qint64 end = qMin(to, at + kChunk);
        // Two bytes for each byte of text, plus two that Scintilla writes as a terminator.
        pairs.resize(2 * (end - at) + 2);
        TextRange range{long(at), long(end), pairs.data()};
        SendScintilla(SCI_GETSTYLEDTEXT, 0UL, &range);
        // Scintilla gives character and style bytes in turn.
        char *out = styles.data() + (at - from);
        // Starting at the second byte picks the styles: "ab" with styles 5 and 6 arrives as a, 5,
        // b, 6, and in[0] and in[2] are 5 and 6.
        const char *in = pairs.constData() + 1;
        for (qint64 i = 0, n = end - at; i < n; ++i)
            out[i] = in[2 * i];
    }
    return styles;
}

TZevrinSynEdit::StyleLook TZevrinSynEdit::styleLook(int style) const
{
    // Scintilla keeps red in the lowest byte: 0x102030 means red 0x30, green 0x20 and blue 0x10.
    auto color = [](long bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); };
    StyleLook look;
    look.fore = color(SendScintilla(SCI_STYLEGETFORE, (unsigned long)style));
    look.back = color(SendScintilla(SCI_STYLEGETBACK, (unsigned long)style));
    // QScintilla hands Qt's font weight to Scintilla as a negative number.
    const long weight = SendScintilla(SCI_STYLEGETWEIGHT, (unsigned long)style);
    // A weight of -600 is thus read as Qt's 600 and counts as bold; a positive weight is compared
    // on Scintilla's own scale.
    look.bold = weight < 0 ? -weight >= QFont::DemiBold : weight >= SC_WEIGHT_SEMIBOLD;
    look.italic = SendScintilla(SCI_STYLEGETITALIC, (unsigned long)style) != 0;
    look.underline = SendScintilla(SCI_STYLEGETUNDERLINE, (unsigned long)style) != 0;
    return look;
}

qint64 TZevrinSynEdit::selectionStartPosition() const
{
    return qint64(SendScintilla(SCI_GETSELECTIONSTART));
}

qint64 TZevrinSynEdit::selectionEndPosition() const
{
    return qint64(SendScintilla(SCI_GETSELECTIONEND));
}

void TZevrinSynEdit::setPrintLook(bool on, int tabWidth)
{
    // A saved tab width of 0 or more doubles as the sign that the print look is on. Switching it
    // on twice would otherwise save the print values over the user's own.
    if (on == (m_printSavedTabWidth >= 0))
        return;
    if (on) {
        m_printSavedTabWidth = int(SendScintilla(SCI_GETTABWIDTH));
        m_printSavedNumberWidth = int(SendScintilla(SCI_GETMARGINWIDTHN, kNumberMargin));
        SendScintilla(SCI_SETTABWIDTH, tabWidth > 0 ? tabWidth : 8);
        // Scintilla prints a line-number margin when one is shown, and the
        // right-edge line too, which the paper has no use for.
        SendScintilla(SCI_SETMARGINWIDTHN, kNumberMargin, 0L);
        m_printSavedEdgeMode = int(SendScintilla(SCI_GETEDGEMODE));
        SendScintilla(SCI_SETEDGEMODE, long(EDGE_NONE));
    } else {
        SendScintilla(SCI_SETTABWIDTH, m_printSavedTabWidth);
        SendScintilla(SCI_SETMARGINWIDTHN, kNumberMargin, long(m_printSavedNumberWidth));
        SendScintilla(SCI_SETEDGEMODE, long(m_printSavedEdgeMode));
        // Back to "off", so the next call with true saves fresh values.
        m_printSavedTabWidth = -1;
    }
}

void TZevrinSynEdit::centreCaretLineWhenHidden()
{
    const long line = long(SendScintilla(SCI_LINEFROMPOSITION, (unsigned long)caretPosition()));
    // The comparison is made in shown lines, because folds and wrapping shift them against
    // document lines.
    const long shownLine = long(SendScintilla(SCI_VISIBLEFROMDOCLINE, line));
    const long first = long(SendScintilla(SCI_GETFIRSTVISIBLELINE));
    const long onScreen = long(SendScintilla(SCI_LINESONSCREEN));
    if (shownLine >= first && shownLine < first + onScreen)
        return;
    SendScintilla(SCI_SETFIRSTVISIBLELINE, std::max(0L, shownLine - onScreen / 2));
}

QList<QPair<qint64, qint64>> TZevrinSynEdit::columnBlockRanges() const
{
    QList<QPair<qint64, qint64>> rows;
    if (!SendScintilla(SCI_SELECTIONISRECTANGLE))
        return rows;
    const long count = long(SendScintilla(SCI_GETSELECTIONS));
    // In a rectangular selection each row is a selection of its own, given here as start and end
    // byte positions.
    for (long i = 0; i < count; ++i)
        rows.append({qint64(SendScintilla(SCI_GETSELECTIONNSTART, i)), qint64(SendScintilla(SCI_GETSELECTIONNEND, i))});
    // The rows need not come in text order, for example after a drag upwards; callers get them
    // from top to bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TZevrinSynEdit::updateBracketMarking()
{
    QPair<qint64, qint64> marked{-1, -1};
    const qint64 position = caretPosition();
    const long main = SendScintilla(SCI_GETMAINSELECTION);
    const bool inVirtualSpace = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, main) > 0;
    // Only the character right after the caret is examined. At the end of the text there is none,
    // and NUL stands in for it.
    const char ch = position < byteLength() ? char(SendScintilla(SCI_GETCHARAT, (unsigned long)position)) : '\0';
    if (m_highlighter && m_ownLexer && !inVirtualSpace && ch && QByteArrayView("{}[]()").contains(ch)) {
        // The caret's line may not be styled yet (no paint since the caret
        // moved): it is styled as it will be shown.
        m_styling->ensureShown(position, position + 1);
        if (m_styling->isStyled(position, position + 1)) {
            const int style = int(SendScintilla(SCI_GETSTYLEAT, (unsigned long)position));
            // Brackets inside strings or comments carry another attribute and stay unmarked.
            if (m_highlighter->attributeOfStyle(style) == QLatin1String("Symbol")) {
                marked.first = position;
                // Gives -1 when the bracket has no partner; the bracket at the caret is then
                // passed on alone.
                marked.second = qint64(SendScintilla(SCI_BRACEMATCH, (unsigned long)position, 0L));
            }
        }
    }
    // This runs at every update notice, so Scintilla is told only when the pair differs from the
    // last one.
    if (marked != m_markedBrackets) {
        m_markedBrackets = marked;
        SendScintilla(SCI_BRACEHIGHLIGHT, marked.first, marked.second);
    }
}

void TZevrinSynEdit::trimLineBeforeCaret()
{
    // The line break has already been inserted, so the line just finished is the one above the
    // caret.
    const int line = caretLine() - 1;
    if (line < 0)
        return;
    const QByteArray bytes = lineBytes(line);
    // Counts back over blanks and tabs: "abc" followed by two blanks has 5 bytes, keep ends at 3,
    // and two bytes are deleted. A line of blanks alone is emptied.
    int keep = int(bytes.size());
    while (keep > 0 && (bytes[keep - 1] == ' ' || bytes[keep - 1] == '\t'))
        --keep;
    if (keep == bytes.size())
        return;
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    SendScintilla(SCI_DELETERANGE, start + keep, long(bytes.size() - keep));
}

void TZevrinSynEdit::onCharAdded(int ch)
{
    // If a line break arrives as two characters, the second call finds nothing left to trim.
    if (ch == '\n' || ch == '\r')
        trimLineBeforeCaret();
}

void TZevrinSynEdit::onUpdateUi(int)
{
    // Six- and seven-digit line numbers need a wider gutter than the start.
    if (gutterDigits() != m_gutterDigitsShown)
        updateGutter();
    // Moving the caret and scrolling arrive here as well, so the marks and the texts of newly
    // shown lines are brought up to date together.
    updateBracketMarking();
    fillGutterTexts();
}

QFont EditorFont(const EditorSettings &s, bool oem)
{
    return oem ? resolvedFont(s.oemFont, s.oemFontSize) : resolvedFont(s.ansiFont, s.ansiFontSize);
}

void ApplyEditorSettings(QsciScintilla *editor, const EditorSettings &s, bool oem)
{
    if (!editor)
        return;
    // The program's own editor takes its full path. The oem argument is not used there, because
    // that editor follows the mode set by setOemMode.
    if (auto *own = qobject_cast<TZevrinSynEdit *>(editor)) {
        own->applySettings(s);
        return;
    }
    const QColor back = colorOf(s.background, editor->palette().color(QPalette::Base));
    const QColor fore = colorOf(s.foreground, editor->palette().color(QPalette::Text));
    editor->setPaper(back);
    editor->setColor(fore);
    const QFont font = oem ? resolvedFont(s.oemFont, s.oemFontSize) : resolvedFont(s.ansiFont, s.ansiFontSize);
    editor->setFont(font);
    editor->setMarginsFont(font);
    if (QsciLexer *lexer = editor->lexer()) {
        lexer->setDefaultPaper(back);
        // With -1 the colour applies to all of the lexer's styles, not just one.
        lexer->setPaper(back, -1);
        // Each style gets the new family and size but keeps its own bold and italic, so the
        // lexer's emphasis survives the change of font.
        for (int style = 0; style < 128; ++style) {
            QFont styleFont = font;
            const QFont current = lexer->font(style);
            styleFont.setBold(current.bold());
            styleFont.setItalic(current.italic());
            lexer->setFont(styleFont, style);
        }
    }
    editor->setTabWidth(s.tabWidth > 0 ? s.tabWidth : 2);
    editor->setWrapMode(s.wordWrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    editor->setMarginWidth(1, s.gutter ? 16 : 0);
    editor->setMarginsBackgroundColor(colorOf(s.gutterColor, editor->palette().color(QPalette::Button)));
    editor->setMarginLineNumbers(0, s.showLineNumbers);
    // The width is measured from a sample text, here five digits; an empty text gives no width and
    // hides the numbers.
    editor->setMarginWidth(0, s.gutter && s.showLineNumbers ? QStringLiteral("99999") : QString());
    editor->setEdgeMode(s.rightEdge > 0 ? QsciScintilla::EdgeLine : QsciScintilla::EdgeNone);
    editor->setEdgeColumn(s.rightEdge);
    editor->setEdgeColor(colorOf(s.rightEdgeColor, QColor(192, 192, 192)));
    const QColor activeLine = zv::DelphiColor(s.activeLine).toQColor();
    // As in applySettings, an invalid colour means that the active line is not highlighted.
    editor->setCaretLineVisible(activeLine.isValid());
    if (activeLine.isValid())
        editor->setCaretLineBackgroundColor(activeLine);
}
