#pragma once
// The editor control of text tabs and of both compare panes, on QScintilla.
// It is the one place that speaks Scintilla's messages; other code uses the
// small API below.
//
// Invariants:
// - Text goes in and out as UTF-8 bytes, NUL bytes included.
// - Lines are 0-based; columns count characters (not bytes) from 0.
// - Big documents stay responsive: Scintilla does not count characters on
//   every change (the modification event mask is narrowed, so textChanged()
//   does not fire: use modificationChanged() and cursorPositionChanged()),
//   accessibility does not count them on every update, and the lexer runs
//   through TStylingScheduler: the lines on screen before each paint, the
//   rest in short slices while idle (not above the settings' background
//   styling limit), an edit only until the states meet the earlier ones.
// - Ten bookmarks 0..9, each a marker with its own column; moving text moves
//   the marker's line.

#include "editor_settings.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QColor>
#include <QPair>
#include <array>

class THighlighter;
class TStylingScheduler;
class TzvIniFile;

class TZevrinSynEdit : public QsciScintilla
{
    Q_OBJECT
public:
    static constexpr int kBookmarkCount = 10;
    // The component's zoom range, in points added to every font size.
    static constexpr int kMinZoom = -10;
    static constexpr int kMaxZoom = 20;

    explicit TZevrinSynEdit(QWidget *parent = nullptr, const TzvIniFile *ini = nullptr);
    ~TZevrinSynEdit() override;

    // Settings of section Editor; then GutterMod5 from ShowLineNumbersMod5.
    void UpdateSettings(const TzvIniFile *ini);
    void applySettings(const EditorSettings &settings);
    const EditorSettings &settings() const { return m_settings; }

    bool GutterMod5() const { return m_gutterMod5; }
    void setGutterMod5(bool on);

    // OEM mode shows the text in the OEM font of the settings.
    bool oemMode() const { return m_oem; }
    void setOemMode(bool on);
    QFont editorFont() const { return m_font; }
    void setEditorFont(const QFont &font);

    THighlighter *Highlighter() const { return m_highlighter; }
    // Same highlighter again: nothing happens, no signal.
    void setHighlighter(THighlighter *highlighter);

    // Text (UTF-8 bytes, NUL-safe). setTextBytes empties the undo history
    // and marks the text unmodified.
    void setTextBytes(const QByteArray &utf8);
    // The same in pieces: beginLoad empties the text and allocates it once
    // for `size` bytes (with room to type); appendLoadBlock adds a piece
    // that ends on a whole character; finishLoad ends with an empty undo
    // history, unmodified, the caret at the start. In between no undo step
    // is recorded, so no piece is copied into the history.
    void beginLoad(qint64 size);
    void appendLoadBlock(QByteArrayView utf8);
    void finishLoad();
    QByteArray textBytes() const;
    qint64 byteLength() const;
    QByteArray lineBytes(int line) const;
    // The bytes [from, to), bounded to the text.
    QByteArray rangeBytes(qint64 from, qint64 to) const;
    // The same without a copy: a view into the editor's own buffer, valid
    // only until the next edit or the next call (it may move the buffer's gap).
    QByteArrayView rangeView(qint64 from, qint64 to) const;
    int lineCount() const;

    // Caret and selection.
    int caretLine() const;
    // Scrolls the caret's line to the middle of the view when it is off screen.
    void centreCaretLineWhenHidden();
    int caretColumn() const;
    void setCaret(int line, int column);
    qint64 caretPosition() const;
    bool hasSelectedText() const;
    QByteArray selectedBytes() const;
    void replaceSelectionBytes(const QByteArray &utf8);
    void selectRange(int fromLine, int fromColumn, int toLine, int toColumn);
    // Byte positions (UTF-8 offsets): the selection's anchor, a selection
    // from anchor to caret (kept inside the text, caret scrolled into view),
    // and the replacement of bytes [from, to) in one edit (NUL-safe; the
    // caller groups edits into one undo step).
    qint64 anchorPosition() const;
    void setSelectionPositions(qint64 anchor, qint64 caret);
    void replaceRangeBytes(qint64 from, qint64 to, const QByteArray &utf8);
    // Widget coordinates of the top left of the character at a byte position.
    QPoint pointOfPosition(qint64 position) const;
    // The column mode: while it is on, Shift with the arrow, Home, End and
    // page keys and a mouse drag select a rectangle, and plain keys move the
    // caret. It lasts until switched off, whatever the selection is now.
    bool columnSelection() const { return m_columnMode; }
    void setColumnSelection(bool on);
    // The rows of a column block, top to bottom, as byte ranges [first,
    // second); empty while the selection is a normal stream of text.
    QList<QPair<qint64, qint64>> columnBlockRanges() const;

    // Save point: modified() is false right after.
    void setSavePoint();

    // Bookmarks 0..9 with line and column; out-of-range numbers do nothing.
    void SetBookMark(int number, int line, int column);
    bool GetBookMark(int number, int *line, int *column) const;
    void ClearBookMark(int number);
    void GotoBookMark(int number);
    // The set-bookmark command: a bookmark set exactly at the caret (line and
    // column) is cleared, otherwise it is set at the caret, moved from
    // wherever it was.
    void ToggleBookMarkAtCaret(int number);

    // Zoom of this editor only, in points (0 = the settings' font size),
    // bounded to kMinZoom..kMaxZoom.
    int zoom() const;
    void setZoom(int points);

    // The fold margin shows while the settings ask for folding and the
    // highlighter's lexer gives fold levels; switching it off shows every
    // folded line again.
    bool foldingShown() const;
    // Folds or unfolds every block; nothing without the fold margin.
    void setAllFolded(bool folded);

    // Carets (selections) there are: 1, or more after Ctrl+click.
    int caretCount() const;

    // The first and last document lines on screen.
    QPair<int, int> visibleLineRange() const;

    // Styles and printing. styleRange runs the highlighter over the bytes
    // [from, to) now, exactly as over the whole text (a big document is
    // otherwise styled near the screen first); styleBytes then gives one
    // style number per byte of that range.
    void styleRange(qint64 from, qint64 to);
    // What is styled, and the pass in the background.
    TStylingScheduler &styling() const { return *m_styling; }
    QByteArray styleBytes(qint64 from, qint64 to) const;
    struct StyleLook
    {
        QColor fore;
        QColor back;
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };
    // How a style number (0..255) is drawn right now.
    StyleLook styleLook(int style) const;
    // The selection's byte range in text order; both equal when nothing is selected.
    qint64 selectionStartPosition() const;
    qint64 selectionEndPosition() const;
    // While on, the text is printed with this tab width, without line
    // numbers and without the right-edge line; off brings the screen's tab
    // width, gutter and edge back.
    void setPrintLook(bool on, int tabWidth = 8);

    // The positions of the marked brackets, -1 when none is marked.
    QPair<qint64, qint64> markedBrackets() const { return m_markedBrackets; }

signals:
    void OnChangeHighlighter(TZevrinSynEdit *sender);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyConstructionDefaults();
    void removeStolenKeys();
    void applyHighlighterStyles();
    void applyStylingLimit();
    void updateGutter();
    void updateFolding();
    // Ctrl+click: one more caret at the point; false outside the text area.
    bool addCaretAt(const QPointF &point);
    void fillGutterTexts();
    int gutterDigits() const;
    int gutterWidth() const;
    void updateBracketMarking();
    void trimLineBeforeCaret();
    qint64 positionOf(int line, int column) const;
    int columnOf(qint64 position) const;
    void onUpdateUi(int updated);
    void onCharAdded(int ch);

    // The component's selection mode is only a passing state (the next
    // Shift+arrow or click sets it back), so the lasting mode is kept here.
    bool m_columnMode = false;
    EditorSettings m_settings;
    bool m_gutterMod5 = false;
    int m_gutterDigitsShown = 0;
    bool m_oem = false;
    QFont m_font;
    THighlighter *m_highlighter = nullptr;
    QsciLexer *m_ownLexer = nullptr;
    TStylingScheduler *m_styling; // a child
    bool m_lexerChanged = false; // a new lexer needs the fold property again
    QPair<qint64, qint64> m_markedBrackets{-1, -1};
    std::array<int, kBookmarkCount> m_bookmarkHandles;
    std::array<int, kBookmarkCount> m_bookmarkColumns;
    bool m_readOnlyBeforeLoad = false;
    int m_printSavedTabWidth = -1; // >= 0 while the print look is on
    int m_printSavedNumberWidth = 0;
    int m_printSavedEdgeMode = 0;
};

// Applies the display settings to any editor control, in this order:
// background, font colour, font of the current mode, tab width, word wrap,
// gutter, gutter colour, line numbers, right edge and its colour, active line.
void ApplyEditorSettings(QsciScintilla *editor, const EditorSettings &settings, bool oem = false);

// The fixed-pitch font the settings give editors in ANSI or OEM mode, with
// the nearest installed monospace font for one this system lacks.
QFont EditorFont(const EditorSettings &settings, bool oem = false);
