#pragma once
// A regular expression over text that arrives piece by piece (a file read
// in blocks): it finds what RegexPattern would find in the whole text, also
// a match that spans two pieces, while holding only the text a match could
// still need.
//
// Invariants:
// - The buffer keeps the unfinished part: from the start of a match that
//   may continue (a partial match), else only the few bytes a resumed search
//   looks back at. It grows beyond one piece only while one partial match
//   spans more than that.
// - A UTF-8 character cut by a piece boundary waits for its rest.

#include "regex_pattern.h"

#include <cstddef>
#include <vector>

namespace zv {

class RegexStream
{
public:
    explicit RegexStream(const RegexPattern &pattern);

    // Empties the stream for a new text.
    void reset();
    // Room for at least `bytes` more bytes at the end of the text; fill it
    // and hand the count to append().
    char *space(std::size_t bytes);
    // Takes `count` bytes written into space(); true once the text matches.
    bool append(std::size_t count);
    // The text is complete; true when it matches.
    bool finish();
    bool found() const { return m_found; }

private:
    void search(bool more);

    RegexPattern m_pattern;
    std::vector<char> m_buffer;
    std::size_t m_length = 0; // bytes of text in the buffer
    std::size_t m_from = 0;   // where the search goes on, in the buffer
    bool m_found = false;
};

} // namespace zv
