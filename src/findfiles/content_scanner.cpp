/*
 * Decides whether a file's content holds a phrase or a regular expression. The constructor
 * prepares byte patterns, a wide phrase or compiled expressions; MatchesAt opens the file, and
 * scanFd chooses the reading by its byte order mark. The scan methods read block by block and
 * carry undecided text over to the next block. Without a mark, a file may be read as ANSI or as
 * UTF-8, and a hit that holds only as UTF-8 counts once fileIsValidUtf8 has checked the whole
 * file. The buffers are members, so one scanner handles one file at a time.
 */
#include "content_scanner.h"

#include "codepage.h"
#include "fold_tables.h"
#include "native_path.h"

#include <QChar>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace zv::findfiles {

namespace {

using BytePattern = ContentScanner::BytePattern;

// Bytes a whole-word test may look at around a match: one UTF-8 character
// (at most 4 bytes) on each side, kept with some margin across blocks.
constexpr std::size_t kWordContext = 8;

// Rough frequency of a byte in source code and prose (higher = more common),
// used to pick the phrase byte whose occurrences are scanned for.
int byteRank(std::uint8_t b)
{
    static const char *const common = " etaoinsrhldcumfpgwybvkxjqz";
    if (b == ' ')
        return 255;
    if (b >= 'a' && b <= 'z') {
        const char *pos = std::strchr(common, b);
        // Falls by 4 for each place in the string: 'e' at index 1 gets 236, 'z' at index 26 gets
        // 136.
        return 240 - int(pos - common) * 4;
    }
    if (b == '\n' || b == '\t' || b == '\r')
        return 150;
    // strchr also finds the terminating zero of the string, so a zero byte has to be excluded
    // here; it ends up with 60.
    if (std::strchr("(){};,.=_/*-+\"'<>:#", b) && b != 0)
        return 140;
    if (b >= 'A' && b <= 'Z')
        return 110;
    if (b >= '0' && b <= '9')
        return 120;
    if (b < 0x80)
        return 60;
    return 20;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define ZV_HAVE_AVX2_DISPATCH 1
// 32 bytes per compare where the processor has AVX2 (checked once at run time).
__attribute__((target("avx2"))) const std::uint8_t *findEitherAvx2(const std::uint8_t *p, const std::uint8_t *end,
                                                                    std::uint8_t a, std::uint8_t b)
{
    const __m256i va = _mm256_set1_epi8(char(a));
    const __m256i vb = _mm256_set1_epi8(char(b));
    while (end - p >= 64) {
        const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32));
        const __m256i m0 = _mm256_or_si256(_mm256_cmpeq_epi8(x0, va), _mm256_cmpeq_epi8(x0, vb));
        const __m256i m1 = _mm256_or_si256(_mm256_cmpeq_epi8(x1, va), _mm256_cmpeq_epi8(x1, vb));
        // Bit i stands for p[i], so the lowest set bit is the first hit: a match at p + 35 is bit
        // 3 of m1 and bit 35 here. The casts to unsigned keep a set top bit of a mask from
        // spreading into the upper half.
        const unsigned long long bits = unsigned(_mm256_movemask_epi8(m0))
            | (unsigned long long)unsigned(_mm256_movemask_epi8(m1)) << 32;
        if (bits != 0)
            return p + __builtin_ctzll(bits);
        p += 64;
    }
    for (; p < end; ++p) {
        if (*p == a || *p == b)
            return p;
    }
    return nullptr;
}
#endif

const std::uint8_t *findEither(const std::uint8_t *p, const std::uint8_t *end, std::uint8_t a, std::uint8_t b)
{
#if defined(ZV_HAVE_AVX2_DISPATCH)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return findEitherAvx2(p, end, a, b);
#endif
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(char(a));
    const __m128i vb = _mm_set1_epi8(char(b));
    while (end - p >= 64) {
        const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
        const __m128i x2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 32));
        const __m128i x3 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 48));
        const __m128i m0 = _mm_or_si128(_mm_cmpeq_epi8(x0, va), _mm_cmpeq_epi8(x0, vb));
        const __m128i m1 = _mm_or_si128(_mm_cmpeq_epi8(x1, va), _mm_cmpeq_epi8(x1, vb));
        const __m128i m2 = _mm_or_si128(_mm_cmpeq_epi8(x2, va), _mm_cmpeq_epi8(x2, vb));
        const __m128i m3 = _mm_or_si128(_mm_cmpeq_epi8(x3, va), _mm_cmpeq_epi8(x3, vb));
        // The four results are joined first, so a stretch without a hit costs one mask test per 64
        // bytes.
        const __m128i any = _mm_or_si128(_mm_or_si128(m0, m1), _mm_or_si128(m2, m3));
        if (_mm_movemask_epi8(any) != 0) {
            const unsigned long long bits = unsigned(_mm_movemask_epi8(m0))
                | (unsigned long long)unsigned(_mm_movemask_epi8(m1)) << 16
                | (unsigned long long)unsigned(_mm_movemask_epi8(m2)) << 32
                | (unsigned long long)unsigned(_mm_movemask_epi8(m3)) << 48;
            return p + __builtin_ctzll(bits);
        }
        p += 64;
    }
    while (end - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)));
        if (mask != 0)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        if (*p == a || *p == b)
            return p;
    }
    return nullptr;
}

// Finds the next byte in [p, end) that folds to the pattern's rare byte. One or two such byte
// values have a fast search; needleCount 0 stands for more than two and goes through the needleSet
// table.
const std::uint8_t *findNeedle(const BytePattern &pat, const std::uint8_t *p, const std::uint8_t *end)
{
    if (p >= end)
        return nullptr;
    switch (pat.needleCount) {
    case 1: return static_cast<const std::uint8_t *>(std::memchr(p, pat.needle[0], size_t(end - p)));
    case 2: return findEither(p, end, pat.needle[0], pat.needle[1]);
    default:
        for (; p < end; ++p) {
            if (pat.needleSet[*p])
                return p;
        }
        return nullptr;
    }
}

// Folds the phrase and picks the byte to scan for. A position's score is the sum of the ranks of
// all bytes that fold to its byte, and the lowest score wins, the earliest on a tie. With the
// identity table, "if (" scores 220, 180, 255 and 140, so rare is 3. The phrase needs at least one
// byte, and the fold table must outlive the pattern, which keeps the pointer.
BytePattern makePattern(const std::uint8_t *phrase, std::size_t m, const std::uint8_t *fold)
{
    BytePattern pat;
    pat.fold = fold;
    pat.folded.resize(m);
    for (std::size_t i = 0; i < m; ++i)
        pat.folded[i] = fold[phrase[i]];
    int bestScore = 1 << 30;
    for (std::size_t i = 0; i < m; ++i) {
        int score = 0;
        for (int b = 0; b < 256; ++b) {
            if (fold[b] == pat.folded[i])
                score += byteRank(std::uint8_t(b));
        }
        if (score < bestScore) {
            bestScore = score;
            pat.rare = i;
        }
    }
    int count = 0;
    for (int b = 0; b < 256; ++b) {
        if (fold[b] == pat.folded[pat.rare]) {
            pat.needleSet[b] = 1;
            if (count < 2)
                pat.needle[count] = std::uint8_t(b);
            ++count;
        }
    }
    // needle holds two values at most; with more, the count is set to 0 so that findNeedle uses
    // needleSet, which has them all.
    pat.needleCount = count <= 2 ? count : 0;
    if (count == 1)
        pat.needle[1] = pat.needle[0];
    return pat;
}

// One character decoded from UTF-8 for the word tests; 0 when the bytes
// do not form a character (then it counts as a delimiter).
char32_t decodeUtf8At(const std::uint8_t *p, const std::uint8_t *end)
{
    if (p >= end)
        return 0;
    static constexpr std::uint8_t kReplacement[] = {0xEF, 0xBF, 0xBD};
    qsizetype next = 0;
    const char32_t cp = zv::nextUtf8(reinterpret_cast<const char *>(p), end - p, next);
    // U+FFFD from the decoder signals an error, unless the text really contains that character,
    // which is the three bytes EF BF BD.
    if (cp == 0xFFFD && !(next == 3 && std::equal(p, p + 3, kReplacement)))
        return 0;
    return cp;
}

// Walks back over continuation bytes (10xxxxxx) to the start of the character that ends before p,
// looking at four bytes at most. With C3 A9 before p, A9 is skipped and C3 starts the decoding,
// which gives U+00E9. Returns 0 at the start of the buffer or when no lead byte turns up.
char32_t decodeUtf8Before(const std::uint8_t *begin, const std::uint8_t *p)
{
    const std::uint8_t *q = p;
    while (q > begin && p - q < 4) {
        --q;
        if ((*q & 0xC0) != 0x80)
            return decodeUtf8At(q, p);
    }
    return 0;
}

bool isDelimiter32(char32_t c)
{
    // The table is indexed by a single 16-bit unit; characters above that range are left to Qt.
    if (c <= 0xFFFF)
        return foldTables().wideDelimiter[c] != 0;
    return !QChar::isLetterOrNumber(c);
}

// Ansi is a hit that counts at once; Utf8 is one that counts only if the file carries the UTF-8
// mark or proves to be valid UTF-8 as a whole.
enum class Hit { None, Ansi, Utf8 };

// The match of `pat` at p, judged as a whole word where asked. The caller
// guarantees p + length <= len and, unless at the end of the file,
// kWordContext bytes after the match and before it (or the content start).
Hit verifyAt(const BytePattern &pat, const std::uint8_t *buf, std::size_t len, std::size_t p, bool wholeWord)
{
    const std::size_t m = pat.folded.size();
    const std::uint8_t *t = buf + p;
    // The address of the identity table marks a case-sensitive pattern, so the bytes can be
    // compared directly.
    if (pat.fold == foldTables().byteIdentity.data()) {
        if (std::memcmp(t, pat.folded.data(), m) != 0)
            return Hit::None;
    } else {
        for (std::size_t i = 0; i < m; ++i) {
            if (pat.fold[t[i]] != pat.folded[i])
                return Hit::None;
        }
    }
    if (!wholeWord)
        return pat.utf8Only ? Hit::Utf8 : Hit::Ansi;
    // The ANSI test goes first because its hit needs no check of the whole file. A pattern with
    // both flags then still gets the UTF-8 test. Take a word followed by an em dash, E2 80 94: E2
    // alone is a letter in Windows-1252, but the decoded character is punctuation.
    if (pat.checkAnsiWord) {
        const auto &delim = foldTables().byteDelimiter;
        const std::uint8_t prev = p > 0 ? buf[p - 1] : 0;
        const std::uint8_t next = p + m < len ? buf[p + m] : 0;
        if (delim[prev] && delim[next])
            return Hit::Ansi;
    }
    if (pat.checkUtf8Word) {
        if (isDelimiter32(decodeUtf8Before(buf, t)) && isDelimiter32(decodeUtf8At(t + m, buf + len)))
            return Hit::Utf8;
    }
    return Hit::None;
}

// Number of bytes at the start of [p, p+n) that form complete, valid UTF-8
// characters; sets invalid when a byte sequence can never be valid.
std::size_t validUtf8Prefix(const std::uint8_t *p, std::size_t n, bool &invalid)
{
    std::size_t i = 0;
    while (i < n) {
        if (n - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            // Skips eight ASCII bytes at a time; a single high bit among them sends the loop to
            // the byte-wise test below.
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const std::uint8_t c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        std::uint8_t lo = 0x80, hi = 0xBF; // allowed range of the second byte
        // The lead byte gives the number of bytes that follow. The narrowed second-byte ranges
        // shut out overlong forms (after E0 and F0), surrogates (after ED) and values above
        // U+10FFFF (after F4). C0, C1, F5 and higher, and a continuation byte without a lead, are
        // invalid outright.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                lo = 0xA0;
            if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F;
        } else {
            invalid = true;
            return i;
        }
        if (n - i <= std::size_t(extra)) {
            // Incomplete at the end of the block: check what is there.
            for (std::size_t k = 1; i + k < n; ++k) {
                const std::uint8_t b = p[i + k];
                if (k == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80) {
                    invalid = true;
                    return i;
                }
            }
            // The character may be completed by the next block, so invalid stays unset. With E2 82
            // at the end, n - i is 2 and extra is 2: the caller gets the position of E2 and
            // carries both bytes over.
            return i;
        }
        if (p[i + 1] < lo || p[i + 1] > hi) {
            invalid = true;
            return i;
        }
        for (int k = 2; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                invalid = true;
                return i;
            }
        }
        i += std::size_t(extra) + 1;
    }
    return i;
}

// Tells whether a byte of 0x80 or above occurs. scanRegex uses it to see whether the ANSI and
// UTF-8 readings of a text can differ at all.
bool hasHighByte(const std::uint8_t *p, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull)
            return true;
    }
    for (; i < n; ++i) {
        if (p[i] & 0x80)
            return true;
    }
    return false;
}

// UTF-16 units (in file order) to UTF-8. A high surrogate at the end waits
// in `pendingHigh` for its partner; a lone surrogate becomes U+FFFD. `out`
// needs room for 3 bytes per unit and 3 more.
std::size_t utf16ToUtf8(const std::uint8_t *raw, std::size_t units, bool bigEndian, char16_t &pendingHigh, char *out)
{
    char *o = out;
    const auto put = [&o](char32_t cp) {
        if (cp < 0x80) {
            *o++ = char(cp);
        } else if (cp < 0x800) {
            *o++ = char(0xC0 | (cp >> 6));
            *o++ = char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *o++ = char(0xE0 | (cp >> 12));
            *o++ = char(0x80 | ((cp >> 6) & 0x3F));
            *o++ = char(0x80 | (cp & 0x3F));
        } else {
            *o++ = char(0xF0 | (cp >> 18));
            *o++ = char(0x80 | ((cp >> 12) & 0x3F));
            *o++ = char(0x80 | ((cp >> 6) & 0x3F));
            *o++ = char(0x80 | (cp & 0x3F));
        }
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = bigEndian ? char16_t(raw[2 * i] << 8 | raw[2 * i + 1])
                                     : char16_t(raw[2 * i + 1] << 8 | raw[2 * i]);
        const bool high = u >= 0xD800 && u <= 0xDBFF;
        const bool low = u >= 0xDC00 && u <= 0xDFFF;
        if (pendingHigh) {
            if (low) {
                // Each surrogate supplies ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
                // = 0x1F600.
                put(0x10000 + ((char32_t(pendingHigh) - 0xD800) << 10) + (u - 0xDC00));
                pendingHigh = 0;
                continue;
            }
            // The waiting high surrogate got no partner. It is replaced, and the current unit is
            // still handled below. When it comes from the previous call, this takes the 3 extra
            // bytes of room in `out`.
            put(0xFFFD);
            pendingHigh = 0;
        }
        if (high)
            pendingHigh = u;
        else
            put(low ? char32_t(0xFFFD) : char32_t(u));
    }
    return std::size_t(o - out);
}

// read() that retries on EINTR; -1 on error.
ssize_t readSome(int fd, void *buf, std::size_t n)
{
    for (;;) {
        const ssize_t r = ::read(fd, buf, n);
        if (r >= 0 || errno != EINTR)
            return r;
    }
}

} // namespace

ContentScanner::ContentScanner(const TContentCriteria &criteria)
{
    const TStringVariants &v = criteria.PhraseVariants();
    active_ = !criteria.Phrase().isEmpty();
    wholeWord_ = criteria.Options() & csoWholeWord;
    negate_ = criteria.Options() & csoNegate;
    // An empty phrase leaves the scanner inactive, and both match methods then accept a file
    // without opening it, whatever the negate option says.
    if (!active_)
        return;
    const bool caseSensitive = criteria.Options() & csoCaseSensitive;
    if (criteria.Options() & csoRegex) {
        regex_ = true;
        const RegexPattern utf8(criteria.Phrase(), caseSensitive, wholeWord_, RegexText::Utf8);
        utf8Regex_.emplace(utf8);
        // The ANSI expression is kept only if it is valid. utf8Regex_ is set in any case, because
        // scanRegex falls back on it and the UTF-16 scan uses nothing else.
        const RegexPattern ansi(criteria.Phrase(), caseSensitive, wholeWord_, RegexText::Ansi1252);
        if (ansi.isValid())
            ansiRegex_.emplace(ansi);
        SetBlockSize(blockSize_);
        return;
    }
    const FoldTables &tables = foldTables();
    const std::uint8_t *ansiFold = caseSensitive ? tables.byteIdentity.data() : tables.byteLower.data();
    const std::uint8_t *utf8Fold = caseSensitive ? tables.byteIdentity.data() : tables.utf8Lower.data();
    const auto *utf8 = reinterpret_cast<const std::uint8_t *>(v.Utf8.constData());
    const std::size_t utf8Len = std::size_t(v.Utf8.size());

    const bool sameBytes = v.Ansi && v.Ansi->size() == utf8Len && std::equal(v.Ansi->begin(), v.Ansi->end(), utf8);
    if (sameBytes) {
        // Pure ASCII: both readings find the same bytes; only the word test
        // differs, and one pass serves both.
        BytePattern both = makePattern(utf8, utf8Len, utf8Fold);
        both.checkAnsiWord = true;
        both.checkUtf8Word = true;
        plainPatterns_.push_back(std::move(both));
    } else {
        if (v.Ansi) {
            BytePattern ansi = makePattern(v.Ansi->data(), v.Ansi->size(), ansiFold);
            ansi.checkAnsiWord = true;
            plainPatterns_.push_back(std::move(ansi));
        }
        BytePattern u = makePattern(utf8, utf8Len, utf8Fold);
        u.checkUtf8Word = true;
        // A hit of this pattern depends on the whole file being valid UTF-8, so one is enough and
        // scanBytes stops looking for more.
        u.utf8Only = true;
        plainPatterns_.push_back(std::move(u));
    }
    // For files with the UTF-8 mark, where the ANSI reading does not apply. utf8Only stays unset,
    // as scanBytes accepts a hit there without a validity check.
    BytePattern bomUtf8 = makePattern(utf8, utf8Len, utf8Fold);
    bomUtf8.checkUtf8Word = true;
    utf8Patterns_.push_back(std::move(bomUtf8));

    widePhrase_.resize(std::size_t(v.Unicode.size()));
    // A null table means exact comparison. Otherwise the phrase is folded once here, and the scan
    // folds only the text.
    wideFold_ = caseSensitive ? nullptr : tables.wideLower.data();
    for (qsizetype i = 0; i < v.Unicode.size(); ++i) {
        const char16_t u = v.Unicode.at(i).unicode();
        widePhrase_[std::size_t(i)] = wideFold_ ? wideFold_[u] : u;
    }
    // Has to follow the patterns: their lengths set the smallest block, and the buffers are
    // allocated here.
    SetBlockSize(blockSize_);
}

// Sets the block size and reallocates both buffers, so it must not be called during a scan. Too
// small a request is raised: a phrase of 5 ASCII letters takes 10 bytes as UTF-16, which makes the
// minimum 10 + 32 + 64 = 106. utf8Patterns_ needs no look, since plainPatterns_ has a pattern of
// the same length.
void ContentScanner::SetBlockSize(std::size_t bytes)
{
    std::size_t longest = widePhrase_.size() * 2;
    for (const auto &p : plainPatterns_)
        longest = std::max(longest, p.folded.size());
    // Room for the phrase, its word context on both sides and progress.
    blockSize_ = std::max(bytes, longest + 4 * kWordContext + 64);
    // Rounded up to an even number, 107 to 108 for instance, so that wideBuffer_ with half as many
    // units holds exactly one block.
    blockSize_ = (blockSize_ + 1) & ~std::size_t(1);
    buffer_.assign(blockSize_, 0);
    wideBuffer_.assign(blockSize_ / 2, 0);
}

bool ContentScanner::MatchesPath(const QString &path)
{
    if (!active_)
        return true;
    const QByteArray encoded = zv::encodePath(path);
    return MatchesAt(AT_FDCWD, encoded.constData());
}

bool ContentScanner::MatchesAt(int dirFd, const char *name)
{
    if (!active_)
        return true;
    // O_NONBLOCK: should a FIFO take the place of the file after the walk
    // looked at it, opening it must not wait for a writer.
    const int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    Result result = Result::Error;
    // Asks the open descriptor and not the name, so the type and size belong to the very file that
    // is read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        result = scanFd(fd, st.st_size);
    ::close(fd);
    // Tested before negate_ is applied: a file that cannot be read is no match, not even when
    // files without the phrase are wanted.
    if (result == Result::Error)
        return false;
    return (result == Result::Found) != negate_;
}

ContentScanner::Result ContentScanner::scanFd(int fd, std::int64_t sizeHint)
{
    std::size_t len = 0;
    bool eof = false;
    // read() may deliver less than was asked for, and telling the marks apart takes three bytes or
    // the end of the file.
    while (len < 3 && !eof) {
        const ssize_t n = readSome(fd, buffer_.data() + len, blockSize_ - len);
        if (n < 0)
            return Result::Error;
        if (n == 0)
            eof = true;
        len += std::size_t(n);
    }
    const std::uint8_t *b = buffer_.data();
    if (len >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return regex_ ? scanWideRegex(fd, len, false, sizeHint) : scanWide(fd, len, false, sizeHint);
    if (len >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return regex_ ? scanWideRegex(fd, len, true, sizeHint) : scanWide(fd, len, true, sizeHint);
    if (len >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        // Drops the mark, so that offset 0 is the start of the text. The scans add the 3 bytes
        // again when they compare their count with sizeHint, which covers the whole file.
        std::memmove(buffer_.data(), buffer_.data() + 3, len - 3);
        return regex_ ? scanRegex(fd, len - 3, true, sizeHint) : scanBytes(fd, len - 3, true, sizeHint);
    }
    return regex_ ? scanRegex(fd, len, false, sizeHint) : scanBytes(fd, len, false, sizeHint);
}

// Searches all patterns in one pass over the file. Each block is filled, each pattern tests the
// starts it can decide, and the rest moves to the front of the buffer. An ANSI hit ends the scan
// at once; a UTF-8 hit in an unmarked file is only noted and settled at the end.
ContentScanner::Result ContentScanner::scanBytes(int fd, std::size_t len, bool bomUtf8, std::int64_t sizeHint)
{
    const std::vector<BytePattern> &patterns = bomUtf8 ? utf8Patterns_ : plainPatterns_;
    const std::size_t count = patterns.size(); // at most 2
    std::size_t next[2] = {0, 0};               // first unscanned start, absolute
    bool done[2] = {false, false};
    const std::size_t context = wholeWord_ ? kWordContext : 0;
    std::uint8_t *buf = buffer_.data();
    std::size_t bufOffset = 0; // content offset of buf[0]
    std::int64_t fileBytes = std::int64_t(len) + (bomUtf8 ? 3 : 0);
    // Reaching the expected size saves the extra read() that would return 0. A size of 0 is not
    // relied on, as files under /proc report it even when they have content; those are read until
    // read() returns 0.
    bool eof = sizeHint > 0 && fileBytes >= sizeHint;
    bool utf8Seen = false; // a hit that counts only if the file is valid UTF-8

    for (;;) {
        while (!eof && len < blockSize_) {
            const ssize_t n = readSome(fd, buf + len, blockSize_ - len);
            if (n < 0)
                return Result::Error;
            len += std::size_t(n);
            fileBytes += n;
            eof = n == 0 || (sizeHint > 0 && fileBytes >= sizeHint);
        }
        std::size_t keepFrom = len;
        for (std::size_t i = 0; i < count; ++i) {
            if (done[i])
                continue;
            const BytePattern &pat = patterns[i];
            const std::size_t m = pat.folded.size();
            std::size_t limit = 0; // starts in [from, limit) are decidable now
            // Before the end of the file, a start is decidable only when the match and its context
            // after it are in the buffer. With len 100, m 5 and context 8 the limit is 88: the
            // last start, 87, ends before 92 and has bytes 92 to 99 behind it. At the end of the
            // file the limit is 96.
            if (eof)
                limit = len >= m ? len - m + 1 : 0;
            else if (len >= m + context)
                limit = len - m - context + 1;
            std::size_t from = next[i] - bufOffset;
            // The search runs over the places of the rare byte, so both bounds are shifted by its
            // position in the phrase; p below takes the shift back.
            const std::uint8_t *s = buf + from + pat.rare;
            const std::uint8_t *e = buf + limit + pat.rare;
            while (s < e) {
                const std::uint8_t *h = findNeedle(pat, s, e);
                if (!h)
                    break;
                const std::size_t p = std::size_t(h - buf) - pat.rare;
                const Hit hit = verifyAt(pat, buf, len, p, wholeWord_);
                if (hit == Hit::Ansi || (hit == Hit::Utf8 && bomUtf8))
                    return Result::Found;
                // A pattern that serves both readings goes on searching, because a later hit may
                // pass the ANSI test and settle the file without the validity check.
                if (hit == Hit::Utf8) {
                    utf8Seen = true;
                    if (pat.utf8Only) {
                        done[i] = true;
                        break;
                    }
                }
                s = h + 1;
            }
            // With too little text, limit can lie before from; the maximum keeps the position from
            // going back.
            from = std::max(from, limit);
            next[i] = bufOffset + from;
            // Keeps the context before the first undecided start for the test of the preceding
            // character. In the example above, from 88 gives keepFrom 80: 20 bytes move to the
            // front, and the next start lies at 8. A finished pattern holds nothing back.
            if (!done[i])
                keepFrom = std::min(keepFrom, from > context ? from - context : 0);
        }
        const bool allDone = std::all_of(done, done + count, [](bool d) { return d; });
        if (eof || allDone) {
            // The check overwrites buffer_, so it can only be the last step of the scan.
            if (utf8Seen && !bomUtf8)
                return fileIsValidUtf8(fd) ? Result::Found : Result::NotFound;
            return Result::NotFound;
        }
        std::memmove(buf, buf + keepFrom, len - keepFrom);
        len -= keepFrom;
        bufOffset += keepFrom;
    }
}

// The counterpart of scanBytes for UTF-16. It compares 16-bit units in wideBuffer_, which is
// filled through a byte pointer because a read may end in the middle of a unit.
ContentScanner::Result ContentScanner::scanWide(int fd, std::size_t len, bool bigEndian, std::int64_t sizeHint)
{
    char16_t *w = wideBuffer_.data();
    auto *raw = reinterpret_cast<std::uint8_t *>(w);
    const std::size_t rawCap = wideBuffer_.size() * 2;
    std::size_t rawLen = len - 2;
    std::memcpy(raw, buffer_.data() + 2, rawLen);
    std::int64_t fileBytes = std::int64_t(len);
    bool eof = sizeHint > 0 && fileBytes >= sizeHint;
    std::size_t swapped = 0; // units already in host order
    std::size_t from = 0;
    bool atStart = true;
    const std::size_t m = widePhrase_.size();
    const std::size_t context = wholeWord_ ? 1 : 0;
    const auto &delim = foldTables().wideDelimiter;
    const char16_t *fold = wideFold_;
    const auto folded = [fold](char16_t u) { return fold ? fold[u] : u; };

    for (;;) {
        while (!eof && rawLen < rawCap) {
            const ssize_t n = readSome(fd, raw + rawLen, rawCap - rawLen);
            if (n < 0)
                return Result::Error;
            rawLen += std::size_t(n);
            fileBytes += n;
            eof = n == 0 || (sizeHint > 0 && fileBytes >= sizeHint);
        }
        const std::size_t ulen = rawLen / 2; // an odd last byte is ignored
        if (bigEndian) {
            // Starts at swapped, since units carried over from the last block have been converted
            // already and a second swap would undo that.
            for (std::size_t i = swapped; i < ulen; ++i)
                w[i] = char16_t((w[i] >> 8) | (w[i] << 8));
        }
        swapped = ulen;
        std::size_t limit = 0;
        if (eof)
            limit = ulen >= m ? ulen - m + 1 : 0;
        else if (ulen >= m + context)
            limit = ulen - m - context + 1;
        for (std::size_t p = from; p < limit; ++p) {
            if (folded(w[p]) != widePhrase_[0])
                continue;
            std::size_t i = 1;
            while (i < m && folded(w[p + i]) == widePhrase_[i])
                ++i;
            if (i < m)
                continue;
            if (wholeWord_) {
                const char16_t prev = p > 0 ? w[p - 1] : 0;
                const char16_t next = p + m < ulen ? w[p + m] : 0;
                // Position 0 has no unit before it, which is a word boundary only at the true
                // start of the text. After a shift one earlier unit is kept, and the search starts
                // at 1.
                if (!(p > 0 || atStart) || !delim[prev] || !delim[next])
                    continue;
            }
            return Result::Found;
        }
        if (eof)
            return Result::NotFound;
        from = std::max(from, limit);
        // One unit stays in front as the left neighbour of the next start: from 50 gives keepFrom
        // 49, and from becomes 1.
        const std::size_t keepFrom = from > 1 ? from - 1 : 0;
        std::memmove(raw, raw + keepFrom * 2, rawLen - keepFrom * 2);
        rawLen -= keepFrom * 2;
        swapped -= keepFrom;
        from -= keepFrom;
        if (keepFrom > 0)
            atStart = false;
    }
}

// Feeds the file to one expression, the ANSI one if there is one and the file has no mark, since
// any bytes can be read that way. If that finds nothing and the text is valid UTF-8 with bytes
// above 0x7F, the file is read again with the UTF-8 expression.
ContentScanner::Result ContentScanner::scanRegex(int fd, std::size_t len, bool bomUtf8, std::int64_t sizeHint)
{
    const bool ansiFirst = !bomUtf8 && ansiRegex_;
    RegexStream &stream = ansiFirst ? *ansiRegex_ : *utf8Regex_;
    stream.reset();
    bool highBytes = hasHighByte(buffer_.data(), len);
    // The protocol of the stream: space() gives room for a number of bytes, they are written
    // there, and append() takes over as many as really arrived.
    std::memcpy(stream.space(len), buffer_.data(), len);
    bool found = stream.append(len);
    std::int64_t fileBytes = std::int64_t(len) + (bomUtf8 ? 3 : 0);
    bool eof = sizeHint > 0 && fileBytes >= sizeHint;
    while (!found && !eof) {
        char *into = stream.space(blockSize_);
        const ssize_t n = readSome(fd, into, blockSize_);
        if (n < 0)
            return Result::Error;
        fileBytes += n;
        eof = n == 0 || (sizeHint > 0 && fileBytes >= sizeHint);
        if (!highBytes)
            highBytes = hasHighByte(reinterpret_cast<const std::uint8_t *>(into), std::size_t(n));
        found = stream.append(std::size_t(n));
    }
    // An empty file has no line for an expression to match, as grep sees it.
    if (fileBytes == (bomUtf8 ? 3 : 0))
        return Result::NotFound;
    if (!found)
        found = stream.finish();
    // An ANSI hit or one in a marked file stands. A hit of the UTF-8 expression in an unmarked
    // file still needs the validity check.
    if (found)
        return ansiFirst || bomUtf8 || fileIsValidUtf8(fd) ? Result::Found : Result::NotFound;
    // Pure ASCII reads the same either way; only other text can differ.
    if (!ansiFirst || !highBytes || !fileIsValidUtf8(fd))
        return Result::NotFound;
    // A line with only é, bytes C3 A9, is two characters as ANSI but one as UTF-8, so an
    // expression for a one-character line matches only in this second reading.
    return rereadAsUtf8(fd);
}

// Reads from offset 0 with pread, because the first pass has left the file position at the end.
// There is no mark to skip, as marked files do not get here.
ContentScanner::Result ContentScanner::rereadAsUtf8(int fd)
{
    RegexStream &stream = *utf8Regex_;
    stream.reset();
    off_t offset = 0;
    for (;;) {
        char *into = stream.space(blockSize_);
        ssize_t n;
        do {
            n = ::pread(fd, into, blockSize_, offset);
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return Result::Error;
        if (n == 0)
            return stream.finish() ? Result::Found : Result::NotFound;
        offset += n;
        if (stream.append(std::size_t(n)))
            return Result::Found;
    }
}

// Converts UTF-16 to UTF-8 block by block and gives it to the UTF-8 expression. The result needs
// no validity check, because utf16ToUtf8 replaces lone surrogates.
ContentScanner::Result ContentScanner::scanWideRegex(int fd, std::size_t len, bool bigEndian, std::int64_t sizeHint)
{
    RegexStream &stream = *utf8Regex_;
    stream.reset();
    std::uint8_t *raw = buffer_.data();
    std::size_t rawLen = len - 2;
    std::memmove(raw, raw + 2, rawLen);
    std::int64_t fileBytes = std::int64_t(len);
    bool eof = sizeHint > 0 && fileBytes >= sizeHint;
    char16_t pendingHigh = 0;
    bool anyUnit = false;
    for (;;) {
        while (!eof && rawLen < blockSize_) {
            const ssize_t n = readSome(fd, raw + rawLen, blockSize_ - rawLen);
            if (n < 0)
                return Result::Error;
            rawLen += std::size_t(n);
            fileBytes += n;
            eof = n == 0 || (sizeHint > 0 && fileBytes >= sizeHint);
        }
        const std::size_t units = rawLen / 2; // an odd last byte waits, or is ignored at the end
        // Remembers whether any text followed the mark; a file with nothing but the mark counts as
        // empty and does not match.
        anyUnit |= units > 0;
        const std::size_t written =
            utf16ToUtf8(raw, units, bigEndian, pendingHigh, stream.space(units * 3 + 3));
        if (stream.append(written))
            return Result::Found;
        // At most one byte is left, the first half of a unit whose other half comes with the next
        // read.
        std::memmove(raw, raw + units * 2, rawLen - units * 2);
        rawLen -= units * 2;
        if (eof) {
            if (pendingHigh) {
                const char replacement[] = "\xEF\xBF\xBD";
                std::memcpy(stream.space(3), replacement, 3);
                stream.append(3);
            }
            return anyUnit && stream.finish() ? Result::Found : Result::NotFound;
        }
    }
}

// Checks the file from its start with pread, whatever the file position. It reuses buffer_, so the
// caller must be done with its contents. A read error counts as not valid.
bool ContentScanner::fileIsValidUtf8(int fd)
{
    std::uint8_t *buf = buffer_.data();
    std::size_t carried = 0;
    off_t offset = 0;
    for (;;) {
        ssize_t n;
        do {
            n = ::pread(fd, buf + carried, blockSize_ - carried, offset);
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return false;
        // Bytes still carried at the end belong to a character that was cut off, which makes the
        // file invalid.
        if (n == 0)
            return carried == 0;
        offset += n;
        const std::size_t len = carried + std::size_t(n);
        bool invalid = false;
        const std::size_t ok = validUtf8Prefix(buf, len, invalid);
        if (invalid)
            return false;
        // An incomplete character goes to the front and the next read continues behind it: E2 82
        // is carried as 2 bytes, and an AC read to buf[2] completes the euro sign.
        carried = len - ok;
        std::memmove(buf, buf + ok, carried);
    }
}

} // namespace zv::findfiles
