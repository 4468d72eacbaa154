// Loading a file into a sink block by block: every character, CR+LF pair
// and surrogate pair that a 4 MB block boundary cuts comes out whole, and
// the encoding is the whole file's.

#include "document_file.h"
#include "text_scan.h"

#include "test_util.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zv;
using zvtest::writeBytes;

namespace {
// 4194304 bytes. It has to match the block size of the loader, because fileOf() places the
// crossing sequence by it; with another size the cuts would fall into plain filler.
constexpr qsizetype kBlock = qsizetype(4) << 20;

struct CollectingSink : TextSink
{
    // Starts at -1 so that a missing begin() differs from an announced size of 0.
    qint64 announced = -1;
    QByteArray text;
    QList<QByteArray> blocks;
    bool begin(qint64 size) override
    {
        announced = size;
        return true;
    }
    bool append(QByteArrayView utf8) override
    {
        // The view does not own its bytes, so the block is copied to outlast the call.
        blocks.append(utf8.toByteArray());
        text.append(utf8);
        return true;
    }
};

// True when the block ends inside a UTF-8 sequence.
bool endsInsideCharacter(const QByteArray &block)
{
    // Steps back over the continuation bytes (10xxxxxx), so that block[lead - 1] is the last byte
    // that can start a character. For "a" E2 82 lead goes from 3 to 2 and points at E2.
    qsizetype lead = block.size();
    while (lead > 0 && (uchar(block[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return false;
    const uchar b = uchar(block[lead - 1]);
    // The loop has skipped continuation bytes, so a value below C0 is ASCII here. It is complete
    // by itself, and any continuation bytes behind it belong to no character.
    if (b < 0xC0)
        return lead != block.size();
    const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    // Fewer bytes from the lead byte on than it calls for means a cut: "a" E2 82 has 2 of 3 bytes.
    return block.size() - (lead - 1) < length;
}

// Describes a file by its parts: mark, repeated filler, crossing, after. fileOf() joins them, and
// the test builds the expected text from fillerText and expected, which are UTF-8 whatever the
// file's encoding.
struct BoundaryCase
{
    const char *name;
    QByteArray mark; // or any start of the file before the filler
    QByteArray filler;   // one unit of the text before the cut
    QByteArray crossing; // the sequence the boundary cuts
    int before;          // how many of its bytes lie before the boundary
    QByteArray after;    // what follows
    TextEncoding encoding;
    LineBreakFormat lineBreak;
    QByteArray fillerText; // the filler unit in the editor
    QByteArray expected;   // crossing + after in the editor
};

QByteArray fileOf(const BoundaryCase &c, qsizetype *fillerUnits)
{
    // For the 4-byte character with 3 bytes before the cut this leaves 4194301 bytes of "a", so
    // that its last byte opens the second block.
    const qsizetype fillerBytes = kBlock - c.mark.size() - c.before;
    *fillerUnits = fillerBytes / c.filler.size();
    return c.mark + c.filler.repeated(*fillerUnits) + c.crossing + c.after;
}
} // namespace

TEST(BlockLoad, BoundariesCutNothing)
{
    // The invalid byte's case starts with valid UTF-8 in the first block.
    const QByteArray umlautFirst = "\xC3\xA4";
    // A file without any line break is expected as Dos. U+2028 arrives in the editor as LF. In the
    // last case the FF in the second block makes the whole file Ansi, so the valid "ä" at its
    // start must come out as two characters too; a decision made on the first block alone would
    // fail here.
    const BoundaryCase cases[] = {
        {"CR+LF", "", "a", "\r\n", 1, "b", TextEncoding::Ansi, LineBreakFormat::Dos, "a", "\r\nb"},
        {"CR+LF after umlauts", "", "\xC3\xA4", "\r\n", 1, "b", TextEncoding::Utf8NoMark, LineBreakFormat::Dos,
         "\xC3\xA4", "\r\nb"},
        {"2-byte UTF-8", "", "a", "\xC3\xA4", 1, "\n", TextEncoding::Utf8NoMark, LineBreakFormat::Unix, "a",
         "\xC3\xA4\n"},
        {"3-byte UTF-8, 1 before", "", "a", "\xE2\x82\xAC", 1, "", TextEncoding::Utf8NoMark, LineBreakFormat::Dos,
         "a", "\xE2\x82\xAC"},
        {"3-byte UTF-8, 2 before", "", "a", "\xE2\x82\xAC", 2, "", TextEncoding::Utf8NoMark, LineBreakFormat::Dos,
         "a", "\xE2\x82\xAC"},
        {"4-byte UTF-8, 1 before", "", "a", "\xF0\x9F\x98\x80", 1, "", TextEncoding::Utf8NoMark,
         LineBreakFormat::Dos, "a", "\xF0\x9F\x98\x80"},
        {"4-byte UTF-8, 2 before", "", "a", "\xF0\x9F\x98\x80", 2, "", TextEncoding::Utf8NoMark,
         LineBreakFormat::Dos, "a", "\xF0\x9F\x98\x80"},
        {"4-byte UTF-8, 3 before", "", "a", "\xF0\x9F\x98\x80", 3, "", TextEncoding::Utf8NoMark,
         LineBreakFormat::Dos, "a", "\xF0\x9F\x98\x80"},
        {"UTF-8 mark, 3-byte split", "\xEF\xBB\xBF", "a", "\xE2\x82\xAC", 2, "\r", TextEncoding::Utf8,
         LineBreakFormat::Mac, "a", "\xE2\x82\xAC\r"},
        {"U+2028 as the only break", "", "a", "\xE2\x80\xA8", 1, "b\xE2\x80\xA8", TextEncoding::Utf8NoMark,
         LineBreakFormat::Unicode, "a", "\nb\n"},
        {"UTF-16 LE surrogate pair", QByteArray("\xFF\xFE", 2), QByteArray("a\0", 2),
         QByteArray("\x3D\xD8\x00\xDE", 4), 2, QByteArray("\n\0", 2), TextEncoding::Utf16LE,
         LineBreakFormat::Unix, "a", "\xF0\x9F\x98\x80\n"},
        {"UTF-16 BE surrogate pair", QByteArray("\xFE\xFF", 2), QByteArray("\0a", 2),
         QByteArray("\xD8\x3D\xDE\x00", 4), 2, QByteArray("\0\r", 2), TextEncoding::Utf16BE, LineBreakFormat::Mac,
         "a", "\xF0\x9F\x98\x80\r"},
        {"UTF-16 LE CR+LF", QByteArray("\xFF\xFE", 2), QByteArray("\xE4\0", 2), QByteArray("\r\0\n\0", 4), 2,
         QByteArray("b\0", 2), TextEncoding::Utf16LE, LineBreakFormat::Dos, "\xC3\xA4", "\r\nb"},
        {"UTF-16 BE mark, odd length", QByteArray("\xFE\xFF", 2), QByteArray("\0a", 2), QByteArray("\0b", 2), 2,
         QByteArray("c", 1), TextEncoding::Ansi, LineBreakFormat::Dos, QByteArray("\0a", 2),
         QByteArray("\0bc", 3)},
        {"invalid byte in the last block", umlautFirst, "a", "\xC3\xA4", 1, "\xFF", TextEncoding::Ansi,
         LineBreakFormat::Dos, "a", "\xC3\x83\xC2\xA4\xC3\xBF"},
    };
    QTemporaryDir dir;
    for (const BoundaryCase &c : cases) {
        SCOPED_TRACE(c.name);
        qsizetype units = 0;
        const QByteArray file = fileOf(c, &units);
        const QString path = dir.filePath(QStringLiteral("case.txt"));
        writeBytes(path, file);

        DocumentFile doc;
        CollectingSink sink;
        const LoadResult result = doc.LoadFile(path, sink);
        ASSERT_EQ(result.status, LoadResult::Loaded) << qPrintable(result.error);
        EXPECT_EQ(doc.encoding(), c.encoding);
        EXPECT_EQ(doc.lineBreak(), c.lineBreak);

        // A mark that does not fit is text of the code page like the rest.
        QByteArray expected =
            c.encoding == TextEncoding::Ansi ? CodePage::windows1252().decodeToUtf8(c.mark) : QByteArray();
        expected += c.fillerText.repeated(units) + c.expected;
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
        EXPECT_TRUE(sink.text == expected) << "text differs";
        // The size given to begin() counts the UTF-8 bytes delivered and not those of the file: a
        // UTF-16 "a" takes two bytes on disk and one here.
        EXPECT_EQ(sink.announced, sink.text.size());
        EXPECT_TRUE(sink.text == decodeText(file, CodePage::windows1252(), true).utf8);
        // With a single block nothing would have been cut and the checks below would not run.
        ASSERT_GE(sink.blocks.size(), 2);
        // Leaves out the last block, which may well end in CR, as in the Mac cases.
        for (qsizetype i = 0; i + 1 < sink.blocks.size(); ++i) {
            EXPECT_FALSE(endsInsideCharacter(sink.blocks[i])) << "block " << i;
            // A CR at the end of a block has to be held back until the next byte is known, or a
            // CR+LF pair would be split over two blocks.
            EXPECT_FALSE(sink.blocks[i].endsWith('\r')) << "block " << i;
        }
    }
}

TEST(BlockLoad, ScanningInPiecesDecidesAsTheWholeFile)
{
    // Short inputs at the edges of each decision: partial and complete marks, broken surrogates,
    // invalid UTF-8 and the different line breaks. Those with zero bytes give their length, since
    // a plain literal would end at the first zero.
    const QByteArray inputs[] = {
        "",
        "\xEF",
        "\xEF\xBB",
        "\xEF\xBB\xBF",
        QByteArray("\xFF\xFE", 2),
        QByteArray("\xFE\xFF\0a\0\r\0\n", 8),
        QByteArray("\xFF\xFE\x3D\xD8", 4),       // lone high surrogate at the end
        QByteArray("\xFF\xFE\x00\xDE\x61\x00", 6), // lone low surrogate
        "\xEF\xBB\xBF" "Gr\xC3\xBC\xC3\x9F" "e\r\n",
        "\xEF\xBB\xBF" "Gr\xFC\xDF" "e",          // a mark that does not fit
        "Gr\xC3\xBC\xC3\x9F" "e\n",
        "Gr\xFC\xDF" "e\r",
        "\xE0\x9F\x80",  // overlong
        "\xED\xA0\x80",  // surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xC3",          // cut short
        "a\xE2\x80\xA8" "b",
        "a\xE2\x80\xA8" "b\n",
        QByteArray("\xFF\xFE\x28\x20\x61\x00", 6),
    };
    for (const QByteArray &input : inputs) {
        SCOPED_TRACE(input.toHex().toStdString());
        for (const bool detect : {true, false}) {
            const TextScan whole = TextScanner::scan(input, CodePage::windows1252(), detect);
            TextScanner pieces(CodePage::windows1252(), detect);
            // Feeding single bytes puts a cut at every position. Each view points at the loop
            // variable, so the scanner has to carry unfinished sequences and a pending CR in its
            // own state.
            for (const char byte : input)
                pieces.feed(QByteArrayView(&byte, 1));
            const TextScan bytewise = pieces.finish();
            EXPECT_EQ(bytewise.encoding, whole.encoding);
            EXPECT_EQ(bytewise.lineBreak, whole.lineBreak);
            EXPECT_EQ(bytewise.decodedSize, whole.decodedSize);
            EXPECT_EQ(bytewise.markSize, whole.markSize);
            const DecodedText decoded = decodeText(input, CodePage::windows1252(), detect);
            // The size found by scanning has to equal what decoding really yields.
            EXPECT_EQ(whole.decodedSize, decoded.utf8.size());
            EXPECT_EQ(whole.encoding, decoded.encoding);
        }
    }
}
