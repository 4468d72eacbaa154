/*
 * Checks how raw text bytes become lines: splitting at line breaks, choosing the encoding and
 * loading from disk. The free functions are tested by themselves, then TTextFileLines, which
 * combines both steps and also hands out undecoded lines. One TTextFileLines is refilled several
 * times, so new content has to replace the old completely.
 */
#include "text_lines.h"

#include "native_path.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

TEST(TextLines, SplitAtEveryKindOfBreak)
{
    const struct {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\n\r", {"a", ""}},
    };
    // "\r\n" is one break but "\n\r" is two. A break at the very end opens no further line, so
    // "\n" is one empty line while "" has none.
    for (const auto &c : cases)
        EXPECT_EQ(splitTextLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(TextLines, DecodeByMarkThenUtf8ThenByteForByte)
{
    // The literal is split because the hex escape would otherwise swallow the "a" as another
    // digit.
    EXPECT_EQ(decodeTextBytes("\xEF\xBB\xBF" "a\xC3\xA4"), QStringLiteral("aä"));
    // The length is given because the zero bytes would end a plain C string early.
    EXPECT_EQ(decodeTextBytes(QByteArray("\xFF\xFE" "a\0\xE4\0", 6)), QStringLiteral("aä"));
    EXPECT_EQ(decodeTextBytes(QByteArray("\xFE\xFF" "\0a\0\xE4", 6)), QStringLiteral("aä"));
    EXPECT_EQ(decodeTextBytes("gr\xC3\xBC\xC3\x9F"), QStringLiteral("grüß"));
    EXPECT_EQ(decodeTextBytes("gr\xFC\xDF"), QStringLiteral("grüß"));
    // 0xFC is not valid UTF-8, so the mark loses its meaning and shows up as three characters.
    EXPECT_EQ(decodeTextBytes("\xEF\xBB\xBF\xFC"), QStringLiteral("ï»¿ü"));
}

TEST(TextLines, FileLinesKeepBytesAndDecodeOnDemand)
{
    TTextFileLines file;
    file.setBytes("eins\r\nzw\xC3\xB6lf\rdrei");
    EXPECT_TRUE(file.isUtf8());
    EXPECT_EQ(file.lines(), (QStringList{"eins", "zwölf", "drei"}));
    EXPECT_EQ(file.rawLine(1), QByteArrayView("zw\xC3\xB6lf"));

    file.setBytes("gr\xFC\xDF\n\n");
    EXPECT_FALSE(file.isUtf8());
    EXPECT_EQ(file.lines(), (QStringList{"grüß", ""}));

    file.setBytes(QByteArray("\xFF\xFE" "a\0\n\0\xE4\0", 8));
    EXPECT_EQ(file.lines(), (QStringList{"a", "ä"}));
}

TEST(TextLines, MissingFileGivesAGermanMessage)
{
    QTemporaryDir dir;
    zvtest::writeBytes(dir.filePath("da.txt"), "eins\r\nzwei\r\n");
    TTextFileLines file;
    QString error;
    ASSERT_TRUE(file.load(dir.filePath("da.txt"), &error));
    EXPECT_EQ(file.lines(), (QStringList{"eins", "zwei"}));

    EXPECT_FALSE(file.load(dir.filePath("fehlt.txt"), &error));
    EXPECT_TRUE(error.contains("kann nicht gelesen werden")) << error.toStdString();
    // A failed load also drops the lines of the file read before.
    EXPECT_EQ(file.count(), 0);
}

#ifdef Q_OS_UNIX
TEST(TextLines, FileNameThatIsNotUtf8IsRead)
{
    QTemporaryDir dir;
    // 0xE9 followed by a dot is not valid UTF-8, so the file is created through its raw bytes;
    // load must get back to those bytes from the decoded path.
    const QByteArray raw = QFile::encodeName(dir.path()) + "/caf\xe9.txt";
    FILE *out = std::fopen(raw.constData(), "wb");
    ASSERT_TRUE(out);
    std::fputs("eins\nzwei\n", out);
    std::fclose(out);
    TTextFileLines file;
    QString error;
    EXPECT_TRUE(file.load(zv::decodePath(raw), &error)) << error.toStdString();
    EXPECT_EQ(file.lines(), (QStringList{"eins", "zwei"}));
    // QTemporaryDir removes its tree through lossy names.
    std::remove(raw.constData());
}
#endif

} // namespace
