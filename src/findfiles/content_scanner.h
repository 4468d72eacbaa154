#pragma once
// The content test of a file search. A scanner is prepared once per search
// and reused for every file: one read buffer, no allocation per file.
//
// Invariants: a file is only ever read when it is a regular file (FIFOs and
// devices are never opened for reading); it is streamed in large blocks and
// never loaded whole; every occurrence counts, also overlapping ones and ones
// that span two blocks; the scan stops at the first match.
//
// A regular expression reads a file without a byte-order mark as ANSI
// bytes (Windows-1252) and, when that finds nothing and the file is valid
// UTF-8 with other than ASCII in it, a second time as UTF-8; a UTF-8 file
// with its mark only as UTF-8, a UTF-16 file decoded to UTF-8.
#include "find_criteria.h"
#include "regex_stream.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace zv::findfiles {

class ContentScanner {
public:
    explicit ContentScanner(const TContentCriteria &criteria);

    // False when the phrase is empty: then every file passes.
    bool Active() const { return active_; }

    // The content test with csoNegate applied; a file that cannot be opened
    // or read fails, whatever the options.
    bool MatchesPath(const QString &path);
#ifndef _WIN32
    // Same, for a name inside an open folder (openat).
    bool MatchesAt(int dirFd, const char *name);
#endif

    // Block size of the reads; tests shrink it to put matches across block
    // boundaries. At least a few units more than the phrase is kept anyway.
    void SetBlockSize(std::size_t bytes);

    struct BytePattern {
        std::vector<std::uint8_t> folded;
        const std::uint8_t *fold = nullptr;
        std::size_t rare = 0;         // index of the rarest phrase byte
        std::uint8_t needle[2] = {};  // raw bytes that fold to folded[rare]
        int needleCount = 0;          // 1, 2, or 0 when more: then needleSet
        std::uint8_t needleSet[256] = {};
        bool checkAnsiWord = false;   // whole word judged on bytes (ANSI)
        bool checkUtf8Word = false;   // whole word judged on UTF-8 characters
        bool utf8Only = false;        // a hit counts only if the file is UTF-8
    };

private:
    enum class Result { NotFound, Found, Error };

    Result scanFd(int fd, std::int64_t sizeHint);
    Result scanBytes(int fd, std::size_t len, bool bomUtf8, std::int64_t sizeHint);
    Result scanWide(int fd, std::size_t len, bool bigEndian, std::int64_t sizeHint);
    bool fileIsValidUtf8(int fd);
    Result scanRegex(int fd, std::size_t len, bool bomUtf8, std::int64_t sizeHint);
    Result scanWideRegex(int fd, std::size_t len, bool bigEndian, std::int64_t sizeHint);
    Result rereadAsUtf8(int fd);

    bool active_ = false;
    bool wholeWord_ = false;
    bool negate_ = false;
    std::size_t blockSize_ = 256 * 1024;
    std::vector<std::uint8_t> buffer_;
    std::vector<char16_t> wideBuffer_;

    // Without a byte-order mark: ANSI and UTF-8 readings (merged into one
    // pattern when the bytes are the same); with a UTF-8 mark: UTF-8 only.
    std::vector<BytePattern> plainPatterns_;
    std::vector<BytePattern> utf8Patterns_;
    std::vector<char16_t> widePhrase_;
    const char16_t *wideFold_ = nullptr; // null: case-sensitive

    bool regex_ = false;
    std::optional<RegexStream> ansiRegex_; // absent: the pattern has no ANSI form
    std::optional<RegexStream> utf8Regex_;
};

} // namespace zv::findfiles
