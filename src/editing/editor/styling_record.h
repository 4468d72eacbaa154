#pragma once
// What an editor's lexer has really styled, kept apart from Scintilla's own
// end-of-styling position: that position says only where the lexer stopped
// last, and after a start in the middle of the text nothing before it is
// known. The editor control schedules its styling by this record.
//
// Invariants:
// - Positions are byte offsets; every boundary is a line start or the end of
//   the text.
// - [0, verifiedEnd()) is styled exactly as one styling of the whole text
//   from its start would style it.
// - A run is a range at or after verifiedEnd() styled in one pass from the
//   lexer state it records for its start (a guessed state, or the state an
//   earlier pass left there). From any line end on where that pass and the
//   true one are in the same state, its styles are the true ones. Runs never
//   overlap; "chains" end at verifiedEnd() or at the end of a run.
// - A stale run begins in another state than the chain ending at its start
//   is in: it keeps its styles for later comparison but counts as unstyled.
// - Dropping a run is always safe: its bytes are then simply styled again.

#include <QtGlobal>

#include <map>
#include <utility>

struct LexerState
{
    int style = -1;    // the style of the last byte before the position
    int lineState = 0; // the lexer's state of the line before the position
    bool operator==(const LexerState &other) const = default;
};

class StylingRecord
{
public:
    struct Run
    {
        qint64 end = 0;
        LexerState start;
        bool stale = false;
    };
    // More runs than this are dropped from the far end.
    static constexpr int kMaxRuns = 4096;

    void reset();
    qint64 verifiedEnd() const { return m_verified; }
    const std::map<qint64, Run> &runs() const { return m_runs; }

    // Every byte of [from, to) is styled and not stale.
    bool isStyled(qint64 from, qint64 to) const;
    // The first range inside [from, to) that is not styled; {to, to} when none.
    std::pair<qint64, qint64> firstGap(qint64 from, qint64 to) const;
    // The end of the chain nearest at or before pos.
    qint64 chainEndBefore(qint64 pos) const;
    // The run that starts exactly at pos, nullptr when none.
    const Run *runAt(qint64 pos) const;
    // The start of the first run after pos; -1 when none.
    qint64 nextRunStart(qint64 pos) const;

    // A new chain at pos (after verifiedEnd()) from a guessed state; a run
    // reaching over pos ends there.
    void startRun(qint64 pos, const LexerState &state);
    // The chain ending at chainEnd was styled on to `to`. What it covered of
    // other runs is gone; a run reaching past `to` keeps the rest, starting
    // in oldStateAtTo (the state its own pass had there).
    void extendChain(qint64 chainEnd, qint64 to, const LexerState &oldStateAtTo);
    // The chain ending at pos is in the state the run starting there began
    // in: that run continues the chain. Returns the chain's new end.
    qint64 joinRunAt(qint64 pos);
    void markStale(qint64 runStart);

    // Before an edit: bytes [dirtyFrom, dirtyTo) lose the meaning of their
    // styles (the edited lines and the line before), positions from dirtyTo
    // on move by delta, and stateAtDirtyTo is the lexer state before
    // dirtyTo as styled so far.
    void textChanging(qint64 dirtyFrom, qint64 dirtyTo, qint64 delta, const LexerState &stateAtDirtyTo);

private:
    void trimRuns();

    qint64 m_verified = 0;
    std::map<qint64, Run> m_runs; // by start
};
