/*
 * Maps file names between raw bytes and QString without loss, and carries that mapping through
 * command-line arguments, file URLs and file system queries. Valid UTF-8 decodes as usual, while
 * each byte that does not fit becomes a lone low surrogate, which encoding turns back into the
 * byte. Results are mostly compared after encoding, because the bytes are what the system knows a
 * file by. The tests are built on Unix, where a name need not be valid text.
 */
#include "native_path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One name as it may stand on disk; validUtf8 decides whether decoding has to match Qt's own or
// has to keep what Qt's would lose.
struct NameCase
{
    const char *what;
    QByteArray bytes;
    bool validUtf8;
};

// Some literals are split because a hex escape swallows the hex digits after it: \x9c followed
// directly by "be" would read on. In the row with the escape beside a four-byte character, the
// first four bytes decode to D800 DC80 and the stray 0x80 to another DC80, so encoding has to tell
// the pair from the lone unit.
const NameCase kNames[] = {
    {"plain ASCII", "/tmp/readme.txt", true},
    {"UTF-8 umlauts", "/tmp/M\xc3\xa4rz/\xc3\x9c" "bersicht.txt", true},
    {"four-byte UTF-8", "/tmp/\xf0\x9f\x98\x80.txt", true},
    {"Latin-1 byte", "caf\xe9.txt", false},
    {"Latin-1 bytes in a row", "\xe4\xf6\xfc\xdf", false},
    {"truncated two-byte sequence", "ab\xc3", false},
    {"truncated three-byte sequence", "\xe2\x82.txt", false},
    {"UTF-8-encoded surrogate", "x\xed\xb0\x80y", false},
    {"overlong slash", "a\xc0\xaf" "b", false},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
    {"lone 0xFF", "\xff", false},
    {"0x80 at the start", "\x80" "abc", false},
    {"escape beside a four-byte character", "\xf0\x90\x82\x80\x80", false},
    {"valid and invalid mixed", "\xc3\xa4\xe4\xc3\xa4", false},
    {"a real replacement character", "a\xef\xbf\xbd" "b", true},
    {"a real replacement character beside an invalid byte", "\xef\xbf\xbd\xe9", false},
};

} // namespace

TEST(NativePath, EveryByteStringRoundTrips)
{
    for (const NameCase &c : kNames) {
        SCOPED_TRACE(c.what);
        const QString decoded = zv::decodePath(c.bytes);
        EXPECT_EQ(zv::encodePath(decoded), c.bytes);
        // A row marked invalid must also fail the round trip through plain fromUtf8; if it did
        // not, it would show nothing about the escapes.
        if (c.validUtf8)
            EXPECT_EQ(decoded, QString::fromUtf8(c.bytes));
        else
            EXPECT_NE(zv::encodePath(QString::fromUtf8(c.bytes)), c.bytes) << "the lossy way must differ";
    }
}

TEST(NativePath, InvalidBytesBecomeLoneLowSurrogates)
{
    const QString decoded = zv::decodePath("caf\xe9.txt");
    // Three letters, one unit for the bad byte and four for ".txt" make eight.
    ASSERT_EQ(decoded.size(), 8);
    EXPECT_EQ(decoded.left(3), QStringLiteral("caf"));
    // The escape is 0xDC00 plus the byte: 0xDC00 + 0xE9 = 0xDCE9.
    EXPECT_EQ(decoded.at(3).unicode(), 0xDCE9);
    EXPECT_EQ(decoded.mid(4), QStringLiteral(".txt"));
    // No replacement character: two different bad bytes stay two names.
    EXPECT_NE(zv::decodePath("\xe9"), zv::decodePath("\xe8"));
    EXPECT_FALSE(decoded.contains(QChar(0xFFFD)));
}

TEST(NativePath, SurrogatePairIsNeverTakenForAnEscape)
{
    // U+10080 is D800 DC80 in UTF-16; its low half looks like the escape of 0x80.
    const QString text = QString::fromUtf8("\xf0\x90\x82\x80");
    // Two units confirm that the text really holds a surrogate pair. Encoding must take both
    // together and give four bytes, not a lone 0x80 for the second half.
    ASSERT_EQ(text.size(), 2);
    EXPECT_EQ(zv::encodePath(text), QByteArray("\xf0\x90\x82\x80"));
}

TEST(NativePath, StringOperationsOfQFileInfoKeepTheEscapes)
{
    // The program relies on these staying pure string work.
    const QString path = zv::decodePath("/tmp/d\xfc/caf\xe9.txt");
    const QFileInfo info(path);
    EXPECT_EQ(zv::encodePath(info.fileName()), QByteArray("caf\xe9.txt"));
    EXPECT_EQ(zv::encodePath(info.absolutePath()), QByteArray("/tmp/d\xfc"));
    EXPECT_EQ(zv::encodePath(info.absoluteFilePath()), QByteArray("/tmp/d\xfc/caf\xe9.txt"));
    EXPECT_EQ(info.suffix(), QStringLiteral("txt"));
    // cleanPath drops the file name together with the ".." behind it, which leaves the folder and
    // x.
    EXPECT_EQ(zv::encodePath(QDir::cleanPath(path + QStringLiteral("/../x"))), QByteArray("/tmp/d\xfc/x"));
}

TEST(NativePath, ArgumentsDecodeFromRawBytes)
{
    const char *argv[] = {"zvpad3", "/tmp/caf\xe9.txt", "/N", "\xc3\xa4.txt"};
    const QStringList args = zv::commandLineArguments(4, argv);
    // The program name in argv[0] is left out, so four arguments give three.
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(zv::encodePath(args.at(0)), QByteArray("/tmp/caf\xe9.txt"));
    EXPECT_EQ(args.at(1), QStringLiteral("/N"));
    EXPECT_EQ(args.at(2), QStringLiteral("ä.txt"));
}

TEST(NativePath, FileUrlsCarryTheRawBytes)
{
    const struct
    {
        const char *uri;
        QByteArray path;
    } cases[] = {
        {"file:///tmp/caf%E9.txt", "/tmp/caf\xe9.txt"},
        {"file:///tmp/caf%C3%A9%20neu.txt", "/tmp/caf\xc3\xa9 neu.txt"},
        {"file:///tmp/M%C3%A4rz/%FF%FE", "/tmp/M\xc3\xa4rz/\xff\xfe"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uri);
        const QUrl url = QUrl::fromEncoded(c.uri);
        const QString path = zv::localFileOfUrl(url);
        EXPECT_EQ(zv::encodePath(path), c.path);
        // Going from path to URL and back must return the same bytes, also for %FF%FE, which is no
        // UTF-8.
        EXPECT_EQ(zv::encodePath(zv::localFileOfUrl(zv::urlOfLocalFile(path))), c.path);
    }
    // For a name that is valid text the URL equals the one Qt builds.
    EXPECT_EQ(zv::urlOfLocalFile(QStringLiteral("/tmp/März")), QUrl::fromLocalFile(QStringLiteral("/tmp/März")));
    // A URL that names no local file gives an empty path.
    EXPECT_TRUE(zv::localFileOfUrl(QUrl(QStringLiteral("https://example.org/a.txt"))).isEmpty());
}

TEST(NativePath, FileSystemQueriesFindNamesThatAreNotUtf8)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray file = folder + "/caf\xe9.txt";
    const QByteArray sub = folder + "/Ordner\xfc";
    const QByteArray link = folder + "/verkn\xfcpft";
    const QByteArray fifo = folder + "/rohr\xe9";
    // QTemporaryDir removes its tree through lossy names.
    struct Cleanup
    {
        // Listed before the files are made, so an ASSERT that leaves the test early still cleans
        // up; for a name not yet created both calls simply fail. Being declared after dir, this
        // object is destroyed first and leaves QTemporaryDir an empty folder.
        QList<QByteArray> names;
        ~Cleanup()
        {
            // unlink refuses a folder, and rmdir then takes it.
            for (auto it = names.rbegin(); it != names.rend(); ++it)
                if (::unlink(it->constData()) != 0)
                    ::rmdir(it->constData());
        }
    } cleanup{{file, sub, link, fifo}};
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(::mkdir(sub.constData(), 0755), 0);
    // The target is relative to the link's own folder; the query further down is still expected to
    // return the full path.
    ASSERT_EQ(::symlink("caf\xe9.txt", link.constData()), 0);
    // Opening a FIFO for reading blocks until a writer appears, so a type query that opened the
    // path would hang on it.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);

    const QString name = zv::decodePath(file);
    EXPECT_FALSE(QFileInfo::exists(name)) << "QFileInfo re-encodes lossily; the test would prove nothing";
    // A link reports the type of what it points to. The name ending in \xe8 differs by one byte
    // from the real file and must stay missing, which a lossy match would get wrong.
    const struct
    {
        QByteArray path;
        zv::PathType type;
    } cases[] = {
        {file, zv::PathType::RegularFile},
        {sub, zv::PathType::Folder},
        {link, zv::PathType::RegularFile},
        {fifo, zv::PathType::Other},
        {folder + "/caf\xe8.txt", zv::PathType::Missing},
        {QByteArray(), zv::PathType::Missing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(zv::pathType(zv::decodePath(c.path)), c.type);
    }
    EXPECT_TRUE(zv::pathExists(name));
    EXPECT_TRUE(zv::isRegularFilePath(name));
    EXPECT_TRUE(zv::isFolderPath(zv::decodePath(sub)));

    EXPECT_EQ(zv::encodePath(zv::symbolicLinkTarget(zv::decodePath(link))), file);
    // A path that is no link has no target.
    EXPECT_TRUE(zv::symbolicLinkTarget(name).isEmpty());
}

#endif
