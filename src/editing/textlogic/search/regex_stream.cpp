/*
 * Text enters through space(), which lends room at the buffer's end, and append(), which counts it
 * in and searches what has arrived. After a miss search() drops the front of the buffer and moves
 * m_from along, so the next piece continues there. finish() runs the last search with the buffer's
 * end as the end of the text. Once a match is found, no search runs until reset().
 */
#include "regex_stream.h"

#include <algorithm>
#include <cstring>

namespace zv {
namespace {

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Bytes of the sequence a UTF-8 lead byte starts; 1 for anything else.
std::size_t sequenceLength(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    if (b >= 0xF0)
        return 4;
    if (b >= 0xE0)
        return 3;
    if (b >= 0xC0)
        return 2;
    return 1;
}

} // namespace

RegexStream::RegexStream(const RegexPattern &pattern)
    : m_pattern(pattern)
{
}

void RegexStream::reset()
{
    m_length = 0;
    m_from = 0;
    m_found = false;
}

char *RegexStream::space(std::size_t bytes)
{
    // Growing may move the buffer, so a pointer from an earlier call is no longer valid.
    if (m_buffer.size() - m_length < bytes)
        m_buffer.resize(std::max(m_length + bytes, m_buffer.size() * 2));
    return m_buffer.data() + m_length;
}

bool RegexStream::append(std::size_t count)
{
    m_length += count;
    if (!m_found)
        search(true);
    return m_found;
}

bool RegexStream::finish()
{
    if (!m_found)
        search(false);
    return m_found;
}

void RegexStream::search(bool more)
{
    // With more to come, a character cut at the end is left for the next piece.
    std::size_t end = m_length;
    if (more && m_pattern.readsUtf8()) {
        std::size_t lead = end;
        // Steps back over at most three continuation bytes to the lead byte. With E2 82 as bytes 3
        // and 4 of 5, the lead at 3 needs 3 bytes, 6 > 5, so the search ends at 3.
        while (lead > 0 && end - lead < 3 && isContinuationByte(m_buffer[lead - 1]))
            --lead;
        if (lead > 0 && lead - 1 + sequenceLength(m_buffer[lead - 1]) > end)
            end = lead - 1;
    }
    // Nothing whole is new yet. The final search runs even so, since an expression may match
    // emptily at the end.
    if (end <= m_from && more)
        return;
    qint64 partialStart = 0;
    const auto result =
        m_pattern.matchSegment(m_buffer.data(), qint64(end), qint64(m_from), more, partialStart);
    if (result == RegexPattern::Segment::Match) {
        m_found = true;
        return;
    }
    if (!more)
        return;
    const std::size_t resume = result == RegexPattern::Segment::Partial ? std::size_t(partialStart) : end;
    const std::size_t context = std::size_t(m_pattern.contextBytes());
    // With resume at 100 and a context of 3, 97 bytes go and m_from becomes 3. The move covers
    // m_length, not end, so a cut character's bytes stay for the next piece.
    const std::size_t keep = resume > context ? resume - context : 0;
    if (keep > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + keep, m_length - keep);
        m_length -= keep;
    }
    m_from = resume - keep;
}

} // namespace zv
