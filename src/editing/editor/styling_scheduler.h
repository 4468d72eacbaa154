#pragma once
// When and where an editor's lexer runs. What is shown is styled before it
// is painted, from the nearest known lexer state above it (or, beyond a
// bounded look-back, from a guessed one); the rest of the text is styled in
// slices of a few milliseconds whenever the event loop is free, up to the
// background styling limit. After an edit the slices stop as soon as the
// restyled lines end in the state the earlier pass had there.
//
// Invariants:
// - The record (styling_record.h), not Scintilla's end-of-styling position,
//   says what is styled; the scheduler keeps that position at the end of the
//   text so that Scintilla never starts a long styling on its own.
// - Styling always covers whole lines.
// - With no lexer nothing is styled and nothing is scheduled.

#include "styling_record.h"

#include <QObject>
#include <QRegion>
#include <QTimer>

class TZevrinSynEdit;

class TStylingScheduler : public QObject
{
    Q_OBJECT
public:
    struct Statistics
    {
        qint64 styledBytes = 0;      // by every pass
        qint64 backgroundBytes = 0;  // by the background slices
        double backgroundCpu = 0;    // CPU seconds of the background slices
        int guessedStarts = 0;       // passes started from a guessed state
    };

    explicit TStylingScheduler(TZevrinSynEdit *editor);

    // Nothing is styled any more (a new lexer, a new text).
    void reset();
    // Documents above this many bytes get no background pass.
    void setBackgroundLimit(qint64 bytes);
    qint64 backgroundLimit() const { return m_limit; }
    // While paused (a text being loaded) there is no background pass.
    void setPaused(bool paused);

    // Before painting `painting` (viewport coordinates): the lines on screen.
    void styleShownLines(const QRegion &painting);
    // The lines of [from, to) styled for showing them; what changed on
    // screen outside `painting` is repainted.
    void ensureShown(qint64 from, qint64 to, const QRegion &painting = QRegion());
    // [from, to) styled exactly as a whole-text styling would (printing,
    // export), whatever the limit.
    void styleExactly(qint64 from, qint64 to);
    bool isStyled(qint64 from, qint64 to) const { return m_record.isStyled(from, to); }
    // The background pass has nothing left to do (everything verified, or
    // the document is above the limit, or there is no lexer).
    bool backgroundDone() const;
    const StylingRecord &record() const { return m_record; }

    // Scintilla's notices before text is inserted or deleted (the record
    // follows the text), and after styles changed (to repaint them).
    void scintillaModified(int modificationType, qint64 position, qint64 length);

    const Statistics &statistics() const { return m_stats; }
    void resetStatistics() { m_stats = {}; }
    // How far above what is shown a known state is looked for (bytes) and
    // how many lines above it a guessed start lies. Zero forces every jump
    // to start from a guessed state.
    void setLookBack(qint64 bytes, int guessLines);

private:
    bool active() const;
    qint64 length() const;
    qint64 lineStart(qint64 line) const;
    qint64 lineOf(qint64 position) const;
    qint64 lineStartAtOrBefore(qint64 position) const;
    bool cppFamily() const;
    bool usesLineStates() const;
    LexerState stateAt(qint64 position) const;
    void setStyle(qint64 position, int style);
    void writeGuessedState(qint64 position);
    LexerState guessedState() const;
    qint64 sliceEnd(qint64 from, qint64 lines, qint64 maxBytes, qint64 limit) const;
    // Styles [chainEnd, to) and compares with the run met there; returns
    // the chain's new end.
    qint64 styleSlice(qint64 chainEnd, qint64 to);
    void colourise(qint64 from, qint64 to);
    // Repaints the lines on screen whose styles changed since the last call,
    // unless they lie inside `painting`.
    void repaintChangedStyles(const QRegion &painting);
    void keepScintillaFromStyling();
    void scheduleBackground();
    void backgroundSlices();

    TZevrinSynEdit *m_editor;
    StylingRecord m_record;
    Statistics m_stats;
    QTimer m_timer;
    qint64 m_limit = 0;
    bool m_paused = false;
    qint64 m_lookBackBytes = 256 * 1024;
    int m_guessLines = 100;
    qint64 m_backgroundSliceLines = 1;
    // Bytes whose styles changed and are not yet repainted; empty when from >= to.
    qint64 m_changedFrom = 0;
    qint64 m_changedTo = 0;
};
