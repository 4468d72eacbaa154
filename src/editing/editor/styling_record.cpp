/*
 * Keeps a map of which byte ranges of a text are styled, so that a scheduler can ask what still
 * needs the lexer. Styling grows a chain: startRun opens one away from the verified part,
 * extendChain lengthens it, and at the next run's start the caller either joins the two or marks
 * that run stale. firstGap is the query behind isStyled, and textChanging must run before an edit,
 * since it takes the old positions and stores the new ones.
 */
#include "styling_record.h"

#include <algorithm>

void StylingRecord::reset()
{
    m_verified = 0;
    m_runs.clear();
}

bool StylingRecord::isStyled(qint64 from, qint64 to) const
{
    return firstGap(from, to).first >= to;
}

std::pair<qint64, qint64> StylingRecord::firstGap(qint64 from, qint64 to) const
{
    // With [0, 100) verified and a run [200, 300), asking for [50, 400) starts at 100 and returns
    // {100, 200}; once the verified part reaches 200, the walk crosses the run and returns {300,
    // 400}.
    qint64 pos = std::max(from, m_verified);
    while (pos < to) {
        auto it = m_runs.upper_bound(pos);
        if (it != m_runs.begin()) {
            const auto &[start, run] = *std::prev(it);
            if (start <= pos && pos < run.end && !run.stale) {
                pos = run.end;
                continue;
            }
        }
        // The gap reaches to the next run that counts as styled.
        while (it != m_runs.end() && it->second.stale)
            ++it;
        const qint64 end = it == m_runs.end() ? to : std::min(to, it->first);
        if (end > pos)
            return {pos, end};
        pos = end;
    }
    return {to, to};
}

qint64 StylingRecord::chainEndBefore(qint64 pos) const
{
    qint64 best = m_verified;
    auto it = m_runs.upper_bound(pos);
    while (it != m_runs.begin()) {
        --it;
        // A run reaching past pos is passed over. Runs do not overlap, so the first one found
        // going back that ends in time is also the nearest.
        if (it->second.end <= pos) {
            best = std::max(best, it->second.end);
            break;
        }
    }
    return best;
}

const StylingRecord::Run *StylingRecord::runAt(qint64 pos) const
{
    const auto it = m_runs.find(pos);
    return it == m_runs.end() ? nullptr : &it->second;
}

qint64 StylingRecord::nextRunStart(qint64 pos) const
{
    const auto it = m_runs.upper_bound(pos);
    return it == m_runs.end() ? -1 : it->first;
}

void StylingRecord::startRun(qint64 pos, const LexerState &state)
{
    auto it = m_runs.lower_bound(pos);
    if (it != m_runs.begin()) {
        Run &before = std::prev(it)->second;
        before.end = std::min(before.end, pos);
    }
    // The new run is empty, its end equal to its start, until extendChain lengthens it.
    m_runs[pos] = Run{pos, state, false};
    trimRuns();
}

void StylingRecord::extendChain(qint64 chainEnd, qint64 to, const LexerState &oldStateAtTo)
{
    if (to <= chainEnd)
        return;
    const bool verified = chainEnd == m_verified;
    // Runs the new styling covered are gone; one reaching past `to` keeps
    // the rest of its pass.
    for (auto it = m_runs.lower_bound(chainEnd); it != m_runs.end() && it->first < to;) {
        if (!verified && it->first == chainEnd && it->second.end == chainEnd) {
            ++it; // the chain itself, still empty
            continue;
        }
        const Run run = it->second;
        it = m_runs.erase(it);
        // If a chain is styled from 200 to 300 over a run [250, 400), the run becomes [300, 400).
        // Its new key is not below `to`, so the loop stops there.
        if (run.end > to)
            m_runs[to] = Run{run.end, oldStateAtTo, false};
    }
    if (verified) {
        m_verified = to;
        return;
    }
    // upper_bound lets the search include an empty run that starts at chainEnd itself.
    auto chain = m_runs.upper_bound(chainEnd);
    while (chain != m_runs.begin()) {
        --chain;
        if (chain->second.end == chainEnd) {
            chain->second.end = to;
            return;
        }
        if (chain->second.end < chainEnd)
            break;
    }
}

qint64 StylingRecord::joinRunAt(qint64 pos)
{
    const auto it = m_runs.find(pos);
    if (it == m_runs.end())
        return pos;
    const qint64 end = it->second.end;
    // The caller has compared the states, so the run's styles continue the verified ones.
    if (pos == m_verified) {
        m_runs.erase(it);
        m_verified = end;
        return end;
    }
    auto chain = it;
    while (chain != m_runs.begin()) {
        --chain;
        if (chain->second.end == pos) {
            chain->second.end = end;
            m_runs.erase(it);
            return end;
        }
        if (chain->second.end < pos)
            break;
    }
    return pos;
}

void StylingRecord::markStale(qint64 runStart)
{
    const auto it = m_runs.find(runStart);
    if (it != m_runs.end())
        it->second.stale = true;
}

void StylingRecord::textChanging(qint64 dirtyFrom, qint64 dirtyTo, qint64 delta, const LexerState &stateAtDirtyTo)
{
    std::map<qint64, Run> kept;
    if (m_verified > dirtyFrom) {
        // Below the edit the old pass goes on: no longer verified, but the
        // same as before wherever the new states meet the old ones.
        if (m_verified > dirtyTo)
            kept[dirtyTo + delta] = Run{m_verified + delta, stateAtDirtyTo, false};
        m_verified = dirtyFrom;
    }
    for (const auto &[start, run] : m_runs) {
        const qint64 firstEnd = std::min(run.end, dirtyFrom);
        if (start < firstEnd)
            kept[start] = Run{firstEnd, run.start, run.stale};
        const qint64 secondStart = std::max(start, dirtyTo);
        if (secondStart < run.end) {
            const bool whole = secondStart == start;
            // A tail cut out of a run starts in the state found at dirtyTo, so the old stale mark
            // no longer applies to it.
            kept[secondStart + delta] =
                Run{run.end + delta, whole ? run.start : stateAtDirtyTo, whole && run.stale};
        }
    }
    m_runs.swap(kept);
    trimRuns();
}

void StylingRecord::trimRuns()
{
    while (int(m_runs.size()) > kMaxRuns)
        m_runs.erase(std::prev(m_runs.end()));
}
