#include "styling_scheduler.h"

#include "zp_class.h"

#include <QElapsedTimer>

#include <algorithm>
#include <ctime>

namespace {
// Lines on screen are styled in slices that double from one line, so that
// after an edit the first comparison comes right after the edited line.
constexpr qint64 kShownSliceBytes = 64 * 1024;
// Printing and export style in bigger slices: fewer calls, no one waits
// between them.
constexpr qint64 kExactSliceBytes = 1 << 20;
// A background slice stays well under what a key or a paint may wait for.
constexpr qint64 kBackgroundSliceBytes = 128 * 1024;
constexpr qint64 kBackgroundBudgetNs = 4'000'000;
// Slices grow by lines up to their size in bytes long before this.
constexpr qint64 kMaxSliceLines = 1 << 20;

// The C++ lexer looks back over blanks and comments before its start for
// the last operator; inside a huge comment it would walk to the start of
// the text on every slice. A byte of another style this far back ends that
// walk early: what lies further back only decides whether a '/' at the
// very start of a line begins a regular expression.
constexpr qint64 kCppLookBackBytes = 4096;
constexpr int kCppOperatorStyle = 10;
constexpr int kCppIdentifierStyle = 11;

bool cppBlankOrComment(int style)
{
    style &= 0x3F; // without the flag of code switched off by the preprocessor
    return style <= 3 || style == 15 || style == 17 || style == 18 || style == 23 || style == 24;
}

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}
} // namespace

TStylingScheduler::TStylingScheduler(TZevrinSynEdit *editor) : QObject(editor), m_editor(editor)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &TStylingScheduler::backgroundSlices);
}

bool TStylingScheduler::active() const
{
    return m_editor->lexer() != nullptr;
}

qint64 TStylingScheduler::length() const
{
    return qint64(m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

qint64 TStylingScheduler::lineStart(qint64 line) const
{
    if (line >= qint64(m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT)))
        return length();
    return qint64(m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)std::max<qint64>(0, line)));
}

qint64 TStylingScheduler::lineOf(qint64 position) const
{
    return qint64(m_editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)position));
}

qint64 TStylingScheduler::lineStartAtOrBefore(qint64 position) const
{
    return lineStart(lineOf(std::clamp<qint64>(position, 0, length())));
}

bool TStylingScheduler::cppFamily() const
{
    const long lexer = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLEXER);
    return lexer == QsciScintillaBase::SCLEX_CPP || lexer == QsciScintillaBase::SCLEX_CPPNOCASE;
}

// The C++ lexer keeps no line states. Scintilla's array of them grows to the
// line asked for (80 MB at line 20 million), so it is not asked.
bool TStylingScheduler::usesLineStates() const
{
    return !cppFamily();
}

LexerState TStylingScheduler::stateAt(qint64 position) const
{
    if (position <= 0)
        return {};
    const int style = int(m_editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)(position - 1)));
    if (!usesLineStates())
        return {style, 0};
    return {style, int(m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, (unsigned long)lineOf(position - 1)))};
}

LexerState TStylingScheduler::guessedState() const
{
    // Nothing open. The C++ lexer takes an operator before the line for
    // that, which also ends its look-back right there.
    return {cppFamily() ? kCppOperatorStyle : 0, 0};
}

void TStylingScheduler::writeGuessedState(qint64 position)
{
    if (position <= 0)
        return;
    const LexerState state = guessedState();
    setStyle(position - 1, state.style);
    if (usesLineStates())
        m_editor->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, (unsigned long)lineOf(position - 1), long(state.lineState));
}

void TStylingScheduler::setStyle(qint64 position, int style)
{
    m_editor->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, (unsigned long)position, 0xFFL);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETSTYLING, 1UL, long(style));
}

void TStylingScheduler::keepScintillaFromStyling()
{
    m_editor->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, (unsigned long)length(), 0xFFL);
}

void TStylingScheduler::colourise(qint64 from, qint64 to)
{
    if (from >= to)
        return;
    qint64 stopper = -1;
    int stopperStyle = 0;
    if (cppFamily() && from > 1) {
        const qint64 bottom = std::max<qint64>(1, from - kCppLookBackBytes);
        qint64 back = from - 1;
        while (back >= bottom && cppBlankOrComment(int(m_editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)back))))
            --back;
        if (back < bottom && bottom > 1 && bottom < from - 1) {
            stopper = bottom;
            stopperStyle = int(m_editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)bottom));
            setStyle(stopper, kCppIdentifierStyle);
        }
    }
    // A lexer of our own (container styling) starts at Scintilla's end of
    // styling, the built-in ones at `from`. Scintilla repaints the whole
    // view after every styling call; only the lines whose styles changed
    // are repainted instead (repaintChangedStyles).
    m_editor->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, (unsigned long)from, 0xFFL);
    QWidget *view = m_editor->viewport();
    const bool updatesWereOff = view->testAttribute(Qt::WA_UpdatesDisabled);
    view->setAttribute(Qt::WA_UpdatesDisabled, true);
    m_editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, (unsigned long)from, long(to));
    view->setAttribute(Qt::WA_UpdatesDisabled, updatesWereOff);
    if (stopper >= 0)
        setStyle(stopper, stopperStyle);
    keepScintillaFromStyling();
    m_stats.styledBytes += to - from;
}

qint64 TStylingScheduler::sliceEnd(qint64 from, qint64 lines, qint64 maxBytes, qint64 limit) const
{
    const qint64 line = lineOf(from);
    const qint64 byLines = lineStart(line + std::max<qint64>(1, lines));
    const qint64 byBytes = lineStart(std::max(lineOf(std::min(from + maxBytes, length())), line + 1));
    qint64 end = std::min(byLines, byBytes);
    const qint64 nextRun = m_record.nextRunStart(from);
    if (nextRun > from)
        end = std::min(end, nextRun);
    if (limit > from)
        end = std::min(end, limit);
    return end > from ? end : lineStart(line + 1);
}

qint64 TStylingScheduler::styleSlice(qint64 chainEnd, qint64 to)
{
    const LexerState before = stateAt(to);
    colourise(chainEnd, to);
    m_record.extendChain(chainEnd, to, before);
    if (const StylingRecord::Run *run = m_record.runAt(to)) {
        if (run->start == stateAt(to))
            return m_record.joinRunAt(to);
        m_record.markStale(to);
    }
    return to;
}

void TStylingScheduler::reset()
{
    m_record.reset();
    m_backgroundSliceLines = 1;
    if (active())
        keepScintillaFromStyling();
    scheduleBackground();
}

void TStylingScheduler::setBackgroundLimit(qint64 bytes)
{
    m_limit = bytes;
    scheduleBackground();
}

void TStylingScheduler::setPaused(bool paused)
{
    m_paused = paused;
    if (paused) {
        m_timer.stop();
        return;
    }
    if (active())
        keepScintillaFromStyling();
    scheduleBackground();
}

void TStylingScheduler::setLookBack(qint64 bytes, int guessLines)
{
    m_lookBackBytes = std::max<qint64>(0, bytes);
    m_guessLines = std::max(0, guessLines);
}

void TStylingScheduler::styleShownLines(const QRegion &painting)
{
    if (!active())
        return;
    const QPair<int, int> lines = m_editor->visibleLineRange();
    ensureShown(lineStart(lines.first), lineStart(qint64(lines.second) + 1), painting);
}

void TStylingScheduler::repaintChangedStyles(const QRegion &painting)
{
    const qint64 from = m_changedFrom;
    const qint64 to = m_changedTo;
    m_changedFrom = m_changedTo = 0;
    if (from >= to)
        return;
    const QPair<int, int> lines = m_editor->visibleLineRange();
    const qint64 firstLine = std::max<qint64>(lines.first, lineOf(from));
    const qint64 lastLine = std::min<qint64>(lines.second, lineOf(to - 1));
    if (firstLine > lastLine)
        return;
    auto top = [this](qint64 line) {
        return int(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, long(lineStart(line))));
    };
    const int lineHeight = int(m_editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, (unsigned long)firstLine));
    QWidget *view = m_editor->viewport();
    const int y0 = std::max(0, top(firstLine));
    const int y1 = lastLine + 1 < qint64(m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT))
                       ? std::max(top(lastLine + 1), y0 + lineHeight)
                       : view->height();
    const QRect changed(0, y0, view->width(), std::min(y1, view->height()) - y0);
    if (!changed.isEmpty() && !painting.contains(changed))
        view->update(changed);
}

void TStylingScheduler::ensureShown(qint64 from, qint64 to, const QRegion &painting)
{
    if (!active())
        return;
    const qint64 total = length();
    from = lineStartAtOrBefore(from);
    to = to >= total ? total : lineStart(lineOf(std::max(to - 1, from)) + 1);
    // Each round styles one gap; a stale run found on the way is the next.
    for (int round = 0; round < 256; ++round) {
        const auto [gapFrom, gapTo] = m_record.firstGap(from, to);
        if (gapFrom >= to)
            break;
        qint64 chain = m_record.chainEndBefore(gapFrom);
        if (gapFrom - chain > m_lookBackBytes) {
            const qint64 start = std::max(chain, lineStart(lineOf(gapFrom) - m_guessLines));
            if (start > chain) {
                writeGuessedState(start);
                m_record.startRun(start, guessedState());
                ++m_stats.guessedStarts;
                chain = start;
            }
        }
        for (qint64 lines = 1; chain < gapTo; lines = std::min(lines * 2, kMaxSliceLines))
            chain = styleSlice(chain, sliceEnd(chain, lines, kShownSliceBytes, gapTo));
    }
    repaintChangedStyles(painting);
    scheduleBackground();
}

void TStylingScheduler::styleExactly(qint64 from, qint64 to)
{
    if (!active())
        return;
    const qint64 total = length();
    from = std::clamp<qint64>(from, 0, total);
    to = std::clamp<qint64>(to, from, total);
    if (to == from)
        return;
    to = to >= total ? total : lineStart(lineOf(to - 1) + 1);
    for (qint64 lines = 1; m_record.verifiedEnd() < to; lines = std::min(lines * 2, kMaxSliceLines)) {
        const qint64 chain = m_record.verifiedEnd();
        styleSlice(chain, sliceEnd(chain, lines, kExactSliceBytes, to));
    }
    repaintChangedStyles(QRegion());
}

bool TStylingScheduler::backgroundDone() const
{
    if (!active())
        return true;
    const qint64 total = length();
    return total > m_limit || m_record.verifiedEnd() >= total;
}

void TStylingScheduler::scheduleBackground()
{
    if (!m_paused && !m_timer.isActive() && m_editor->isVisible() && !backgroundDone())
        m_timer.start();
}

void TStylingScheduler::backgroundSlices()
{
    if (m_paused || !m_editor->isVisible() || backgroundDone())
        return;
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = threadCpuSeconds();
    const qint64 total = length();
    while (m_record.verifiedEnd() < total && wall.nsecsElapsed() < kBackgroundBudgetNs) {
        const qint64 chain = m_record.verifiedEnd();
        const qint64 end = sliceEnd(chain, m_backgroundSliceLines, kBackgroundSliceBytes, total);
        styleSlice(chain, end);
        m_stats.backgroundBytes += end - chain;
        m_backgroundSliceLines = std::min(m_backgroundSliceLines * 2, kMaxSliceLines);
    }
    repaintChangedStyles(QRegion());
    m_stats.backgroundCpu += threadCpuSeconds() - cpu0;
    scheduleBackground();
}

void TStylingScheduler::scintillaModified(int modificationType, qint64 position, qint64 count)
{
    if (!active())
        return;
    if (modificationType & QsciScintillaBase::SC_MOD_CHANGESTYLE) {
        if (m_changedFrom >= m_changedTo) {
            m_changedFrom = position;
            m_changedTo = position + count;
        } else {
            m_changedFrom = std::min(m_changedFrom, position);
            m_changedTo = std::max(m_changedTo, position + count);
        }
        return;
    }
    const bool insert = modificationType & QsciScintillaBase::SC_MOD_BEFOREINSERT;
    if (!insert && !(modificationType & QsciScintillaBase::SC_MOD_BEFOREDELETE))
        return;
    // The line before the edit is dirty too: a line break typed or removed
    // right at a line start changes how that line ends. So is the line
    // after it: right after an edit Scintilla styles on to there itself.
    const qint64 dirtyFrom = lineStart(lineOf(std::max<qint64>(0, position - 1)));
    const qint64 lastLine = lineOf(insert ? position : position + count);
    const qint64 dirtyTo = lineStart(lastLine + 2);
    m_record.textChanging(dirtyFrom, dirtyTo, insert ? count : -count, stateAt(dirtyTo));
    m_backgroundSliceLines = 1;
    scheduleBackground();
}
