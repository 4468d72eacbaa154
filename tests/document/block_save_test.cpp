// Saving a text that is encoded block by block: a 4 MB block boundary that
// falls inside a character or a CR+LF pair changes no byte of the file.

#include "document_file.h"

#include "test_util.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zv;
using zvtest::readBytes;

namespace {
constexpr qsizetype kBlock = qsizetype(4) << 20;

struct SaveCase
{
    const char *name;
    QByteArray crossing; // editor text the boundary cuts
    int before;          // how many of its bytes lie before the boundary
    TextEncoding encoding;
    LineBreakFormat format;
    QByteArray fileTail; // the file's bytes for crossing + "z"
};

// Hands out the text from a copy per call, as an editor's buffer would move:
// a view kept past the next call reads garbage.
class MovingSource : public TextSource
{
public:
    explicit MovingSource(const QByteArray &utf8) : m_utf8(utf8) {}
    qint64 size() const override { return m_utf8.size(); }
    QByteArrayView range(qint64 from, qint64 length) const override
    {
        m_last.fill('#');
        m_last = m_utf8.mid(from, length);
        return m_last;
    }

private:
    QByteArray m_utf8;
    mutable QByteArray m_last;
};
} // namespace

TEST(BlockSave, BoundariesChangeNoByte)
{
    const QByteArray euro = "\xE2\x82\xAC";
    const QByteArray smile = "\xF0\x9F\x98\x80";
    const SaveCase cases[] = {
        {"CR+LF kept", "\r\n", 1, TextEncoding::Ansi, LineBreakFormat::Dos, "\r\nz"},
        {"CR+LF to LF", "\r\n", 1, TextEncoding::Ansi, LineBreakFormat::Unix, "\nz"},
        {"lone CR to CR+LF", "\r", 1, TextEncoding::Ansi, LineBreakFormat::Dos, "\r\nz"},
        {"CR+LF to U+2028", "\r\n", 1, TextEncoding::Utf8NoMark, LineBreakFormat::Unicode, "\xE2\x80\xA8z"},
        {"2-byte UTF-8 to ANSI", "\xC3\xA4", 1, TextEncoding::Ansi, LineBreakFormat::Dos, "\xE4z"},
        {"2-byte UTF-8 kept", "\xC3\xA4", 1, TextEncoding::Utf8NoMark, LineBreakFormat::Dos, "\xC3\xA4z"},
        {"3-byte UTF-8, 1 before, ANSI", euro, 1, TextEncoding::Ansi, LineBreakFormat::Dos, "\x80z"},
        {"3-byte UTF-8, 2 before, mark", euro, 2, TextEncoding::Utf8, LineBreakFormat::Dos, euro + "z"},
        {"3-byte UTF-8 to UTF-16 LE", euro, 2, TextEncoding::Utf16LE, LineBreakFormat::Dos,
         QByteArray("\xAC\x20z\0", 4)},
        {"4-byte UTF-8, 1 before, to UTF-16 LE", smile, 1, TextEncoding::Utf16LE, LineBreakFormat::Dos,
         QByteArray("\x3D\xD8\x00\xDEz\0", 6)},
        {"4-byte UTF-8, 2 before, to UTF-16 BE", smile, 2, TextEncoding::Utf16BE, LineBreakFormat::Dos,
         QByteArray("\xD8\x3D\xDE\x00\0z", 6)},
        {"4-byte UTF-8, 3 before, kept", smile, 3, TextEncoding::Utf8NoMark, LineBreakFormat::Dos, smile + "z"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.txt"));
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text(kBlock - c.before, 'a');
        text += c.crossing + "z";

        DocumentFile doc;
        doc.bindWithoutLoading(path, c.encoding, c.format);
        const SaveResult saved = doc.SaveFile(MovingSource(text));
        ASSERT_TRUE(saved.ok) << qPrintable(saved.error);

        const QByteArray file = readBytes(path);
        const EncodedText whole = encodeText(text, c.encoding, c.format, CodePage::windows1252());
        ASSERT_TRUE(whole.ok());
        EXPECT_TRUE(file == whole.bytes) << "differs from encoding the whole text";
        EXPECT_TRUE(file.startsWith(byteOrderMark(c.encoding)));
        EXPECT_TRUE(file.endsWith(c.fileTail)) << file.right(8).toHex().toStdString();
    }
}

TEST(BlockSave, AnUnencodableCharacterInALaterBlockWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.txt"));
    zvtest::writeBytes(path, "alt");
    QByteArray text(kBlock + 10, 'a');
    text += "\xE2\x82\xAC \xE2\x98\x83"; // the euro sign is in cp1252, the snowman is not

    DocumentFile doc;
    doc.bindWithoutLoading(path, TextEncoding::Ansi, LineBreakFormat::Dos);
    EXPECT_EQ(doc.unencodableCharacters(MovingSource(text)), QString(QChar(0x2603)));
    const SaveResult saved = doc.SaveFile(MovingSource(text));
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.unencodable, QString(QChar(0x2603)));
    EXPECT_EQ(readBytes(path), "alt");
}
