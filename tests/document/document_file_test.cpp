/*
 * Takes documents through loading, changing and saving in temporary folders and compares the bytes
 * on disk with the editor's text. A load ties the object to a path and takes over encoding, line
 * breaks and time stamp; saving, the check for outside changes and the OEM switch all work from
 * that state. Tests therefore load before they save, unless SaveFileAs supplies the path. Settings
 * go in through the constructor, so each variant gets a document of its own.
 */
#include "document_file.h"

#include "test_util.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace zv;
using zvtest::readBytes;
using zvtest::writeBytes;

namespace {
class DocumentFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

// Moves the time relative to the file's own stamp, not to the clock, so the shift is exact. The
// content stays as it is.
void shiftModificationTime(const QString &path, qint64 ms)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime now = file.fileTime(QFileDevice::FileModificationTime);
    ASSERT_TRUE(file.setFileTime(now.addMSecs(ms), QFileDevice::FileModificationTime));
}
} // namespace

TEST_F(DocumentFileTest, LoadBindsNameFormatAndEncoding)
{
    writeBytes(path("unix.txt"), "eins\nzwei\n");
    DocumentFile doc;
    const LoadResult result = doc.LoadFile(path("unix.txt"));
    ASSERT_EQ(result.status, LoadResult::Loaded);
    EXPECT_EQ(result.utf8, "eins\nzwei\n");
    EXPECT_EQ(doc.Filename(), path("unix.txt"));
    EXPECT_EQ(doc.lineBreak(), LineBreakFormat::Unix);
    // Plain ASCII without a byte order mark gives no sign of UTF-8 and is taken as ANSI.
    EXPECT_EQ(doc.encoding(), TextEncoding::Ansi);
    EXPECT_GE(doc.TimeStamp(), 0);

    ASSERT_TRUE(doc.SaveFile("eins\nzwei\ndrei").ok);
    EXPECT_EQ(readBytes(path("unix.txt")), "eins\nzwei\ndrei");
    // Changes only how the next save writes. The text keeps its "\n", and the file gets "\r\n" for
    // it; no break is added after the last line.
    doc.setLineBreak(LineBreakFormat::Dos);
    ASSERT_TRUE(doc.SaveFile("eins\nzwei").ok);
    EXPECT_EQ(readBytes(path("unix.txt")), "eins\r\nzwei");
}

TEST_F(DocumentFileTest, MissingOrSpecialFilesChangeNothing)
{
    writeBytes(path("a.txt"), "a");
    DocumentFile doc;
    ASSERT_EQ(doc.LoadFile(path("a.txt")).status, LoadResult::Loaded);
    // A failed load must leave the document bound to a.txt with the same stamp. Otherwise the next
    // save could hit the wrong file or miss an outside change.
    const qint64 stamp = doc.TimeStamp();

    EXPECT_EQ(doc.LoadFile(path("missing.txt")).status, LoadResult::NotFound);
    const LoadResult folder = doc.LoadFile(dir.path());
    EXPECT_EQ(folder.status, LoadResult::Failed);
    EXPECT_FALSE(folder.error.isEmpty());
#ifdef Q_OS_UNIX
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    EXPECT_EQ(doc.LoadFile(path("fifo")).status, LoadResult::Failed); // and does not block
#endif
    EXPECT_EQ(doc.Filename(), path("a.txt"));
    EXPECT_EQ(doc.TimeStamp(), stamp);
}

TEST_F(DocumentFileTest, FileChangedAfterTouchingButNotAfterDeleting)
{
    writeBytes(path("f.txt"), "x");
    DocumentFile doc;
    EXPECT_FALSE(doc.FileChanged()); // untitled
    ASSERT_EQ(doc.LoadFile(path("f.txt")).status, LoadResult::Loaded);
    EXPECT_FALSE(doc.FileChanged());

    shiftModificationTime(path("f.txt"), 1); // within the old two-second step
    EXPECT_TRUE(doc.FileChanged());

    // Saving takes over the stamp of the file just written, so the document's own save does not
    // count as an outside change.
    ASSERT_TRUE(doc.SaveFile("y").ok);
    EXPECT_FALSE(doc.FileChanged());
    shiftModificationTime(path("f.txt"), 5000);
    EXPECT_TRUE(doc.FileChanged());

    ASSERT_TRUE(QFile::remove(path("f.txt")));
    // A deleted file has no newer content to load, so it is not reported as changed.
    EXPECT_FALSE(doc.FileChanged());
}

TEST_F(DocumentFileTest, BackupCopiesBeforeSaving)
{
    struct Case { int kind; const char *name; const char *backup; };
    // Kind 1 puts "~" in front of the extension, or at the end if there is none; kind 2 appends
    // ".bak" to the whole name.
    const Case cases[] = {
        {1, "note.txt", "note.~txt"},
        {2, "note.txt", "note.txt.bak"},
        {1, "README", "README~"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.backup);
        QTemporaryDir folder;
        const QString file = folder.filePath(c.name);
        writeBytes(file, "old");
        // An older backup is already there, so the copy has to replace it and not fail because the
        // name is taken.
        writeBytes(folder.filePath(c.backup), "older backup");
        DocumentSettings settings;
        settings.backupFiles = c.kind;
        DocumentFile doc(settings);
        ASSERT_EQ(doc.LoadFile(file).status, LoadResult::Loaded);
        const SaveResult saved = doc.SaveFile("new");
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        EXPECT_TRUE(saved.warning.isEmpty());
        EXPECT_EQ(readBytes(file), "new");
        EXPECT_EQ(readBytes(folder.filePath(c.backup)), "old");
    }
    // The dot belongs to the folder "a.b", not to the file name, so README counts as having no
    // extension.
    EXPECT_EQ(backupFileName("/a.b/README", 1), "/a.b/README~");
    EXPECT_EQ(backupFileName("/a/x.txt", 0), "");

    // No backup of a file that does not exist yet; none at all with kind 0.
    DocumentSettings settings;
    settings.backupFiles = 2;
    DocumentFile doc(settings);
    ASSERT_TRUE(doc.SaveFileAs(path("fresh.txt"), "a").ok);
    EXPECT_FALSE(QFileInfo::exists(path("fresh.txt.bak")));
}

TEST_F(DocumentFileTest, DeleteBeforeSaveStillLeavesAFile)
{
    // With this setting the save finds no old file to replace and has to create one.
    DocumentSettings settings;
    settings.deleteBeforeSave = true;
    DocumentFile doc(settings);
    writeBytes(path("d.txt"), "old");
    ASSERT_EQ(doc.LoadFile(path("d.txt")).status, LoadResult::Loaded);
    ASSERT_TRUE(doc.SaveFile("new").ok);
    EXPECT_EQ(readBytes(path("d.txt")), "new");
}

TEST_F(DocumentFileTest, TextTheEncodingCannotHoldIsNotWritten)
{
    writeBytes(path("ansi.txt"), "alt");
    DocumentFile doc;
    ASSERT_EQ(doc.LoadFile(path("ansi.txt")).status, LoadResult::Loaded);
    const qint64 stamp = doc.TimeStamp();
    // The euro sign has a byte in the ANSI table (0x80) and the second character has none, so only
    // the latter may be reported. One such character is enough to keep the whole text from being
    // written.
    const QByteArray text = "\xE2\x82\xAC \xE4\xB8\xAD"; // "€ 中"
    EXPECT_EQ(doc.unencodableCharacters(text), QString::fromUtf8("中"));
    const SaveResult refused = doc.SaveFile(text);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.unencodable, QString::fromUtf8("中"));
    EXPECT_EQ(readBytes(path("ansi.txt")), "alt");
    EXPECT_EQ(doc.TimeStamp(), stamp);

    doc.setEncoding(TextEncoding::Utf8NoMark); // the user chose UTF-8
    ASSERT_TRUE(doc.SaveFile(text).ok);
    EXPECT_EQ(readBytes(path("ansi.txt")), text);
}

TEST_F(DocumentFileTest, OemModeReadsAndWritesTheSameBytes)
{
    writeBytes(path("dos.bat"), "echo \x84\r\n");
    DocumentFile doc;
    const LoadResult loaded = doc.LoadFile(path("dos.bat"));
    EXPECT_EQ(loaded.utf8, "echo \xE2\x80\x9E\r\n"); // 0x84 in ANSI
    // The switch turns the text back into bytes with the current table and reads them with the
    // other: the quotation mark becomes 0x84 again, which is "ä" in CP850. Bytes on disk therefore
    // stay the same.
    const std::optional<QByteArray> oem = doc.setOemEditor(true, loaded.utf8);
    ASSERT_TRUE(oem.has_value());
    EXPECT_EQ(*oem, "echo \xC3\xA4\r\n"); // the same byte in CP850
    ASSERT_TRUE(doc.SaveFile(*oem + "\xC3\xB6").ok);
    EXPECT_EQ(readBytes(path("dos.bat")), "echo \x84\r\n\x94");

    // A character the current table lacks blocks the switch.
    QString missing;
    // The first character, a box-drawing line, exists in CP850, while the euro sign does not. Only
    // the latter is reported, and the mode stays as it was, since a partial switch would lose
    // text.
    EXPECT_FALSE(doc.setOemEditor(false, "\xE2\x94\x80\xE2\x82\xAC", &missing).has_value());
    EXPECT_TRUE(doc.OemEditor());
    EXPECT_EQ(missing, QString::fromUtf8("€"));

    // UTF-8 documents keep their text; only the mode changes.
    writeBytes(path("u.txt"), "\xEF\xBB\xBF\xC3\xA4");
    DocumentFile utf8;
    const LoadResult u = utf8.LoadFile(path("u.txt"));
    EXPECT_EQ(utf8.setOemEditor(true, u.utf8).value(), u.utf8);
}

TEST_F(DocumentFileTest, HtmlConverterRuleAndHook)
{
    DocumentSettings settings;
    settings.htmlConverter = true;
    // Extensions may be listed with or without a dot, and case does not matter. The whole
    // extension of the file name must match: "html" is not "htm", and a dot in a folder name does
    // not count.
    settings.htmlConverterExtensions = ".htm;php";
    struct Case { const char *name; bool uses; };
    const Case cases[] = {{"page.HTM", true}, {"page.php", true}, {"page.html", false}, {"htm", false},
                          {"/a.htm/page", false}};
    for (const Case &c : cases)
        EXPECT_EQ(DocumentFile(settings).UsesHtmlConverter(c.name), c.uses) << c.name;
    settings.htmlConverter = false;
    EXPECT_FALSE(DocumentFile(settings).UsesHtmlConverter("page.htm"));

    settings.htmlConverter = true;
    DocumentFile doc(settings);
    HtmlConverterHook hook;
    hook.htmlToText = [](const QString &s) { return QString(s).replace("&auml;", QString::fromUtf8("ä")); };
    hook.textToHtml = [](const QString &s) { return QString(s).replace(QString::fromUtf8("ä"), "&auml;"); };
    // Installed before loading, because the load already runs the text through htmlToText.
    doc.setHtmlConverter(hook);
    writeBytes(path("p.htm"), "\xEF\xBB\xBF<p>&auml;</p>\n<br>");
    const LoadResult loaded = doc.LoadFile(path("p.htm"));
    EXPECT_EQ(loaded.utf8, "<p>\xC3\xA4</p>\n<br>");
    // The hook has no entity for the euro sign, so it must arrive in the file as its ANSI byte
    // 0x80.
    ASSERT_TRUE(doc.SaveFile(loaded.utf8 + "\xE2\x82\xAC").ok);
    // Always ANSI with CR+LF after every line, whatever the file was.
    EXPECT_EQ(readBytes(path("p.htm")), "<p>&auml;</p>\r\n<br>\x80\r\n");

    // A character without entity and ANSI byte: reported, and saved once the
    // document is UTF-8 (the answer to the question) instead of never.
    const QByteArray emoji = "\xF0\x9F\x98\x80";
    // Set explicitly, because p.htm was first loaded with a UTF-8 mark and the refusal below
    // depends on ANSI.
    doc.setEncoding(TextEncoding::Ansi);
    EXPECT_FALSE(doc.unencodableCharacters(emoji).isEmpty());
    EXPECT_FALSE(doc.SaveFile(emoji).ok);
    doc.setEncoding(TextEncoding::Utf8NoMark);
    EXPECT_TRUE(doc.unencodableCharacters(emoji).isEmpty());
    ASSERT_TRUE(doc.SaveFile(emoji).ok);
    // The closing CR+LF of converted files is written in UTF-8 too, and without a byte order mark.
    EXPECT_EQ(readBytes(path("p.htm")), emoji + "\r\n");
}
