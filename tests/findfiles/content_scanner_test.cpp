/*
 * Checks whether a file's content matches a phrase or a regular expression, whatever its encoding
 * and wherever a read block ends. Each case writes real bytes to a temporary file, fills a
 * TContentCriteria with phrase and options, and asks a ContentScanner built from it about the
 * path. The tables cover matching rules and encodings at the normal block size. The boundary tests
 * shrink the block to 256 bytes and slide the text across its edges. The last tests ask the
 * criteria directly, to settle what happens when a file cannot be read or no phrase is set.
 */
#include "content_scanner.h"

#include "findfiles_fixture.h"
#include "test_util.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace zv::findfiles;

namespace {

// Writes the byte order mark and then each 16-bit unit in the chosen order, independent of the
// machine: W is 00 57 in big endian and 57 00 in little endian. Characters beyond 16 bits pass
// through as their two surrogates.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

// Only the euro sign is mapped, to 0x80; other characters keep the low byte of their code, as ü
// (U+00FC) becomes FC. The input must therefore stay below U+0100 apart from the euro.
QByteArray latin1252(const char *utf8)
{
    QByteArray out;
    for (QChar c : QString::fromUtf8(utf8))
        out.append(char(c.unicode() == 0x20AC ? 0x80 : c.unicode()));
    return out;
}

// Overwrites the same file on each call and scans it with a fresh scanner. A block size of 0 keeps
// the scanner's default.
bool contains(const QByteArray &content, const QString &phrase, TContentSearchOptions options,
              std::size_t blockSize = 0)
{
    static zvtest::TreeFixture tree; // one folder for every case keeps the table fast
    tree.file(QStringLiteral("f"), content);
    TContentCriteria c;
    c.SetPhrase(phrase);
    c.SetOptions(options);
    ContentScanner scanner(c);
    if (blockSize)
        scanner.SetBlockSize(blockSize);
    return scanner.MatchesPath(tree.path(QStringLiteral("f")));
}

// content holds the raw bytes of the file, while phrase is UTF-8 text that the scanner has to
// bring into the file's encoding.
struct Case {
    const char *name;
    QByteArray content;
    const char *phrase;
    TContentSearchOptions options;
    bool found;
};

constexpr TContentSearchOptions CS = csoCaseSensitive;
// Used alone it leaves case sensitivity off, so whole word cases with WW only also ignore case.
constexpr TContentSearchOptions WW = csoWholeWord;

} // namespace

TEST(ContentScanner, Cases)
{
    // The match in "abababac" begins at byte 2, inside an attempt that fails at byte 5, so a scan
    // must not skip the bytes it has already compared. Plain search folds umlauts in ANSI and
    // UTF-16 but only ASCII letters in UTF-8. The bytes 8A and 9A are a case pair in Windows-1252
    // and must not be folded inside UTF-8 characters. Omega has no ANSI form; replacing it by a
    // question mark would wrongly hit "what?". The dash begins with E2, a letter in ANSI, but
    // still ends a word in UTF-8.
    const Case cases[] = {
        {"plain hit", "hello world", "world", CS, true},
        {"case differs", "hello World", "world", CS, false},
        {"ignore case", "hello WORLD", "world", 0, true},
        {"overlapping start", "aaab", "aab", CS, true},
        {"repeated prefix", "abababac", "ababac", CS, true},
        {"phrase at very end", "xyz", "yz", CS, true},
        {"longer than file", "ab", "abc", CS, false},
        {"empty file", "", "a", CS, false},
        {"whole word at file start and end", "word", "word", WW, true},
        {"whole word with punctuation", "(word);", "word", WW, true},
        {"prefix of longer word", "wordy word2", "word", WW, false},
        {"whole word later in file", "swords word.", "word", WW, true},
        {"underscore is no letter", "my_word", "word", WW, true},
        {"negate absent", "abc", "x", CS | csoNegate, true},
        {"negate present", "abc", "b", CS | csoNegate, false},
        {"ANSI umlaut", latin1252("Grüße"), "Grüße", CS, true},
        {"ANSI umlaut ignore case", latin1252("GRÜSSE ÄRGER"), "ärger", 0, true},
        {"ANSI euro sign", latin1252("5 €"), "€", CS, true},
        {"UTF-8 without mark, umlaut", QByteArray("Grüße"), "Grüße", CS, true},
        {"UTF-8 mark", QByteArray("\xEF\xBB\xBFGrüße"), "grüße", 0, true},
        {"UTF-8 upper umlaut not folded", QByteArray("\xEF\xBB\xBF\xC3\x84rger"), "ärger", 0, false},
        {"UTF-8 folding stays in its character", QByteArray("\xEF\xBB\xBF\xC3\x8A"), "\xC3\x9A", 0, false},
        {"UTF-8 phrase needs valid UTF-8", QByteArray("Grüße \xFF"), "Grüße", CS, false},
        {"UTF-8 whole word after umlaut", QByteArray("über"), "ber", WW, false},
        {"UTF-8 whole word umlaut phrase", QByteArray("Die Tür, die"), "Tür", WW, true},
        {"UTF-8 whole word umlaut inside word", QByteArray("Türen"), "Tür", WW, false},
        {"UTF-8 dash ends a word", QByteArray("bc\xE2\x80\x94"), "bc", WW, true},
        {"not in ANSI code page", QByteArray("what?"), "\xCE\xA9", CS, false},
        {"UTF-16 LE", utf16(QStringLiteral("Hallo Welt"), false), "Welt", CS, true},
        {"UTF-16 BE", utf16(QStringLiteral("Hallo Welt"), true), "Welt", CS, true},
        {"UTF-16 upper umlaut ignore case", utf16(QStringLiteral("ÄRGER"), false), "ärger", 0, true},
        {"UTF-16 whole word", utf16(QStringLiteral("Türen Tür"), true), "Tür", WW, true},
        {"UTF-16 whole word fails", utf16(QStringLiteral("Türen"), false), "Tür", WW, false},
        {"UTF-16 odd last byte ignored", utf16(QStringLiteral("ab"), false) + "c", "ab", CS, true},
        {"UTF-16 without mark is bytes", utf16(QStringLiteral("Welt"), false).mid(2), "Welt", CS, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(contains(c.content, QString::fromUtf8(c.phrase), c.options), c.found) << c.name;
}

TEST(ContentScanner, RegexCases)
{
    constexpr TContentSearchOptions RX = csoRegex | CS;
    // Differs from plain search in two ways: ignoring case folds umlauts in UTF-8 too, and the
    // underscore counts as a word character, so "cat_" is no whole word. A dot takes one
    // character, which is one byte in ANSI, two for ö in UTF-8 and a whole surrogate pair in
    // UTF-16. With a stray FF the text is read as bytes, so two dots no longer span the four bytes
    // of "öß". Some literals are split because a following e or b would be read as part of the hex
    // escape.
    const Case cases[] = {
        {"alternation and class", "int bar42;", "(foo|bar)[0-9]+", RX, true},
        {"no match", "int bar;", "(foo|bar)[0-9]+", RX, false},
        {"caret at a line start after CR LF", "a\r\nstart", "^start", RX, true},
        {"caret not inside a line", "a start", "^start", RX, false},
        {"dollar before CR", "end\rx", "end$", RX, true},
        {"dot never takes a break", "a\nb", "a.b", RX, false},
        {"break by name", "a\r\nb", "a\\r\\nb", RX, true},
        {"ignore case", "HELLO", "hel+o", csoRegex, true},
        {"whole word", "concat cat_", "cat", RX | WW, false},
        {"whole word found", "concat cat.", "cat", RX | WW, true},
        {"ANSI high bytes one by one", latin1252("Größe"), "Gr..e", RX, true},
        {"ANSI umlaut ignore case", latin1252("ÄRGER"), "ärger", csoRegex, true},
        {"ANSI letters are word characters", latin1252("Maß"), "^\\w+$", RX, true},
        {"UTF-8 umlaut is one character", QByteArray("Größe"), "^Gr..e$", RX, true},
        {"UTF-8 ignore case folds umlauts", QByteArray("\xC3\x84rger"), "ärger", csoRegex, true},
        {"UTF-8 reading needs valid UTF-8", QByteArray("Gr\xC3\xB6\xC3\x9F" "e \xFF"), "^Gr..e", RX, false},
        {"invalid UTF-8 with its mark hides nothing", QByteArray("\xEF\xBB\xBFx\xFF" "bar1"), "bar\\d", RX, true},
        {"not in ANSI, found as UTF-8", QByteArray("\xCE\xA9mega"), "\xCE\xA9m", RX, true},
        {"UTF-16 LE", utf16(QStringLiteral("Hallo Welt"), false), "W[aeiou]lt$", RX, true},
        {"UTF-16 BE umlaut", utf16(QStringLiteral("Grüße"), true), "gr.ße", csoRegex, true},
        {"UTF-16 surrogate pair is one character", utf16(QStringLiteral("a\U0001F600b"), false), "^a.b$", RX, true},
        {"negate", "abc", "x|y", RX | csoNegate, true},
        {"empty file", "", "^", RX, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(contains(c.content, QString::fromUtf8(c.phrase), c.options), c.found) << c.name;
}

TEST(ContentScanner, RegexAcrossBlockBoundaries)
{
    // Around the first boundary of 256-byte blocks: a match that spans two
    // blocks is found, a block's start is no line start, and a character
    // cut by the boundary stays whole. Each file is written once and asked
    // several questions.
    constexpr TContentSearchOptions RX = csoRegex | CS;
    zvtest::TreeFixture tree;
    const QString ascii = tree.path(QStringLiteral("ascii"));
    const QString utf8 = tree.path(QStringLiteral("utf8"));
    const QString wide = tree.path(QStringLiteral("wide"));
    const auto matches = [](const QString &path, const char *phrase, TContentSearchOptions options) {
        TContentCriteria c;
        c.SetPhrase(QString::fromUtf8(phrase));
        c.SetOptions(options);
        ContentScanner scanner(c);
        scanner.SetBlockSize(256);
        return scanner.MatchesPath(path);
    };
    // The nine bytes of "end\nstart" lie wholly before byte 256 at offset 236 and wholly behind it
    // at 275, so each possible cut occurs in between.
    for (int offset = 236; offset < 276; ++offset) {
        zvtest::writeBytes(ascii, QByteArray(offset, 'n') + "end\nstart" + QByteArray(300, ' '));
        EXPECT_TRUE(matches(ascii, "d\\nst", RX)) << offset;
        // The only line starts are the file's beginning and the place after the break. A hit would
        // mean that the start of a block was taken for one.
        EXPECT_FALSE(matches(ascii, "^nnnend", RX)) << offset;
        EXPECT_FALSE(matches(ascii, "^ ", RX)) << offset;
        // The e is followed by n, so no word ends there. At offset 255 the e is the last byte of
        // the first block, and the end of the block must not pass for a word boundary.
        EXPECT_FALSE(matches(ascii, "nnne\\b", RX)) << offset;
        zvtest::writeBytes(utf8, QByteArray(offset, 'x') + "Grüße" + QByteArray(300, ' '));
        EXPECT_TRUE(matches(utf8, "xgr.\\w*e\\b", csoRegex)) << offset;
        // At offset 253 the two bytes of ü are 255 and 256, one on each side of the boundary; the
        // dot must still take them as one character.
        EXPECT_TRUE(matches(utf8, "xGr..e ", RX)) << offset;
        // UTF-16 units start at even bytes only. The mark takes 2 bytes and each x another 2, so
        // the text behind them begins exactly at offset. At offset 250 the surrogates lie at 254
        // and 256, split by the boundary.
        if (offset % 2 == 0) {
            const QString text = QString((offset - 2) / 2, QLatin1Char('x')) + QStringLiteral(" W\U0001F600rt ");
            zvtest::writeBytes(wide, utf16(text, true));
            EXPECT_TRUE(matches(wide, "w.rt ", csoRegex)) << offset;
        }
    }
}

TEST(ContentScanner, MatchesAcrossBlockBoundaries)
{
    // With a 256-byte block the phrase is placed at every offset around the
    // first boundaries; a scan that forgets its state across blocks misses
    // some of them.
    const QByteArray phrase("needle");
    for (int offset = 180; offset < 560; ++offset) {
        // The filler is the phrase's own first letter, so a partial match is open at each byte in
        // front of it. At offset 253 the block ends after "nee".
        QByteArray content(offset, 'n');
        content += phrase;
        content += QByteArray(300, ' ');
        ASSERT_TRUE(contains(content, QString::fromLatin1(phrase), CS, 256)) << offset;
        ASSERT_TRUE(contains(content, QStringLiteral("NEEDLE"), 0, 256)) << offset;
        // Spaces here, because a letter directly in front would rule out a whole word.
        QByteArray spaced(offset, ' ');
        spaced += phrase;
        spaced += QByteArray(300, ' ');
        ASSERT_TRUE(contains(spaced, QString::fromLatin1(phrase), WW, 256)) << offset;
    }
    // The word starts at byte 2 + 2 * (offset + 1) in the UTF-16 file and at offset + 4 in the
    // UTF-8 one, so a step of 7 moves it by 14 and 7 bytes.
    for (int offset = 180; offset < 560; offset += 7) {
        QString text(offset, QLatin1Char('x'));
        text += QStringLiteral(" Wört ");
        ASSERT_TRUE(contains(utf16(text, true), QStringLiteral("wört"), WW, 256)) << offset;
        ASSERT_TRUE(contains(QByteArray("\xEF\xBB\xBF") + text.toUtf8(), QStringLiteral("Wört"), WW, 256)) << offset;
    }
}

TEST(ContentScanner, WholeWordDecidedByFirstUnitOfNextBlock)
{
    // The match ends exactly where the block ends; the letter behind it
    // lies in the next block and must reject the match.
    for (int offset = 200; offset < 320; ++offset) {
        // At offset 252 "word" fills bytes 252 to 255 and the y is byte 256.
        QByteArray content(offset, ' ');
        content += "wordy";
        content += QByteArray(400, ' ');
        ASSERT_FALSE(contains(content, QStringLiteral("word"), WW, 256)) << offset;
    }
}

TEST(ContentScanner, UnreadableFileFailsEvenNegated)
{
    // Permission bits do not stop root from reading, so the locked file would be opened and the
    // test would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    zvtest::TreeFixture tree;
    tree.file(QStringLiteral("locked"), "secret");
    ::chmod(QFile::encodeName(tree.path(QStringLiteral("locked"))).constData(), 0);
    TContentCriteria c;
    c.SetPhrase(QStringLiteral("absent"));
    // In a readable file an absent phrase with negation counts as a match. False below can
    // therefore only come from the failed read, which negation must not turn round.
    c.SetOptions(csoNegate);
    EXPECT_FALSE(c.Matches(tree.path(QStringLiteral("locked"))));
    EXPECT_FALSE(c.Matches(tree.path(QStringLiteral("missing"))));
}

TEST(ContentScanner, EmptyPhrasePassesEverything)
{
    TContentCriteria c;
    // Passes although the path does not exist: without a phrase the content plays no part in the
    // result.
    EXPECT_TRUE(c.Matches(QStringLiteral("/nonexistent/file")));
}
