// The search pattern against a plain reference over code points, on random
// texts of a small alphabet with umlauts, multi-byte and case variants, so
// that boundaries of scopes, characters and words are all met.
#include "search_pattern.h"

#include <QChar>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using namespace zv;

// U+212A folds to k just as K does but takes three bytes in UTF-8 instead of one, so without match
// case a match can differ in byte length from the pattern.
const std::u32string kAlphabet = U"aAbüÜ_ K\u212A1.\u00DF\n";

struct Reference
{
    std::u32string text;
    // For "aü" this holds 0, 1, 3. The extra entry lets a match or scope that ends with the text
    // look up its end like any other position.
    std::vector<qint64> byteOffset; // of each code point, plus the end

    explicit Reference(const std::u32string &t)
        : text(t)
    {
        qint64 offset = 0;
        for (const char32_t cp : text) {
            byteOffset.push_back(offset);
            offset += QString::fromUcs4(&cp, 1).toUtf8().size();
        }
        byteOffset.push_back(offset);
    }

    QByteArray utf8() const { return QString::fromUcs4(text.data(), qsizetype(text.size())).toUtf8(); }
};

bool isWord(char32_t cp)
{
    return cp == U'_' || QChar::isLetterOrNumber(cp);
}

// Folds one code point to one code point, so the reference can compare text and pattern position
// by position.
char32_t fold(char32_t cp, bool matchCase)
{
    return matchCase ? cp : QChar::toCaseFolded(cp);
}

// All matches as (start, end) byte pairs, every start position tried.
std::vector<SearchMatch> referenceMatches(const Reference &ref, const std::u32string &pattern, bool matchCase,
                                          bool wholeWord)
{
    std::vector<SearchMatch> out;
    const size_t n = ref.text.size();
    const size_t m = pattern.size();
    // Testing i + m <= n avoids n - m, which would wrap around for a pattern longer than the text.
    // Starts advance by one, so overlapping matches count: "aa" in "aaa" is found twice.
    for (size_t i = 0; m > 0 && i + m <= n; ++i) {
        bool ok = true;
        for (size_t k = 0; k < m && ok; ++k)
            ok = fold(ref.text[i + k], matchCase) == fold(pattern[k], matchCase);
        // Only the neighbours of the match are tested, not its own ends. The checks for i == 0 and
        // i + m == n come first so that no neighbour is read outside the text.
        if (ok && wholeWord)
            ok = (i == 0 || !isWord(ref.text[i - 1])) && (i + m == n || !isWord(ref.text[i + m]));
        if (ok)
            out.push_back({ref.byteOffset[i], ref.byteOffset[i + m]});
    }
    return out;
}

TEST(SearchReference, ForwardAndBackwardAgreeWithThePlainSearch)
{
    // The fixed seed repeats the same generator sequence on each run, so a failing round can be
    // reproduced with the same standard library.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<size_t> letter(0, kAlphabet.size() - 1);
    for (int round = 0; round < 400; ++round) {
        std::u32string text;
        // Lengths run from 0 to 39, so the empty text occurs as well; the pattern has one to three
        // characters and is never empty.
        const size_t textLength = random() % 40;
        for (size_t i = 0; i < textLength; ++i)
            text += kAlphabet[letter(random)];
        std::u32string pattern;
        const size_t patternLength = 1 + random() % 3;
        for (size_t i = 0; i < patternLength; ++i)
            pattern += kAlphabet[letter(random)];
        const bool matchCase = random() % 2;
        const bool wholeWord = random() % 2;

        const Reference ref(text);
        const QByteArray utf8 = ref.utf8();
        const std::vector<SearchMatch> all = referenceMatches(ref, pattern, matchCase, wholeWord);
        TSearchOptions options;
        if (matchCase)
            options |= ssoMatchCase;
        if (wholeWord)
            options |= ssoWholeWord;
        const SearchPattern searcher(QString::fromUcs4(pattern.data(), qsizetype(pattern.size())), options);

        // A scope [lo, hi) on character boundaries.
        const size_t a = random() % (text.size() + 1);
        // The + 1 makes the end of the text a possible bound. Equal draws give an empty scope, in
        // which nothing may be found.
        const size_t b = random() % (text.size() + 1);
        const qint64 lo = ref.byteOffset[std::min(a, b)];
        const qint64 hi = ref.byteOffset[std::max(a, b)];

        std::optional<SearchMatch> expectedForward;
        std::optional<SearchMatch> expectedBackward;
        for (const SearchMatch &m : all) {
            // A match must lie wholly inside the scope, but its word boundaries were judged on the
            // whole text. For "ab" with scope 0..1, a whole-word "a" is not expected, since the b
            // outside still counts.
            if (m.start >= lo && m.end <= hi) {
                if (!expectedForward)
                    expectedForward = m;
                // The matches are ordered by start, so the last one that fits is what a backward
                // search must meet first.
                expectedBackward = m;
            }
        }
        const std::string context = QString::fromUcs4(text.data(), qsizetype(text.size())).toStdString() + " / "
            + QString::fromUcs4(pattern.data(), qsizetype(pattern.size())).toStdString() + " case "
            + std::to_string(matchCase) + " word " + std::to_string(wholeWord) + " scope "
            + std::to_string(lo) + ".." + std::to_string(hi);
        EXPECT_EQ(searcher.findForward(utf8, lo, hi), expectedForward) << context;
        EXPECT_EQ(searcher.findBackward(utf8, lo, hi), expectedBackward) << context;
    }
}

} // namespace
