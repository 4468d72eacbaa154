// The "Print" settings, the names exports propose and the mail arguments.

#include "mail_sender.h"
#include "print_settings.h"
#include "zl_ini.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace zv;

namespace {
// Each test gets its own temporary directory, and each call of ini() opens a new TzvIniFile on the
// same path in it. A second call therefore sees only what earlier objects have brought to disk,
// which is how the tests tell stored values from values merely held in memory.
class PrintSettings : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::unique_ptr<TzvIniFile> ini()
    {
        return std::make_unique<TzvIniFile>(dir.filePath(QStringLiteral("zvpad3.ini")), TzvIniFile::TzvIniFileOptions{});
    }
    QTemporaryDir dir;
};
} // namespace

TEST_F(PrintSettings, WithoutFileAllMarginsAre25AndPortrait)
{
    const TPrintSettings s = TPrintSettings::Read(*ini());
    EXPECT_EQ(s, TPrintSettings{});
    EXPECT_EQ(s.marginRight, 25);
    EXPECT_FALSE(s.landscape);
}

TEST_F(PrintSettings, WrittenMarginsAreWholeMillimetresAndReadBack)
{
    TPrintSettings s;
    // The fraction is cut off, not rounded: 12.7 is stored as "12", 30.99 as "30", and 0.5 becomes
    // 0. The field must already hold the whole number, or the final comparison of s with the
    // values read back would fail.
    s.marginTop = boundedMarginMm(12.7);
    s.marginLeft = boundedMarginMm(30.99);
    s.marginBottom = boundedMarginMm(0.5);
    s.marginRight = boundedMarginMm(20);
    s.landscape = true;
    // The temporary ini object dies at the end of this statement, so the settings must have
    // reached the file by then.
    s.Write(*ini());
    const auto again = ini();
    EXPECT_EQ(again->ReadString(QStringLiteral("Print"), QStringLiteral("MarginTop"), QString()), "12");
    EXPECT_EQ(again->ReadString(QStringLiteral("Print"), QStringLiteral("MarginLeft"), QString()), "30");
    EXPECT_EQ(again->ReadString(QStringLiteral("Print"), QStringLiteral("Orientation"), QString()), "1");
    EXPECT_EQ(TPrintSettings::Read(*again), s);
}

TEST_F(PrintSettings, HostileValuesAreBounded)
{
    auto file = ini();
    // Each entry breaks its setting in another way: -40 is raised to 0, 99999 is lowered to
    // kMaxMarginMm, text that is no number falls back to the default of 25, and orientation 7
    // counts as portrait.
    file->WriteInteger(QStringLiteral("Print"), QStringLiteral("MarginTop"), -40);
    file->WriteInteger(QStringLiteral("Print"), QStringLiteral("MarginLeft"), 99999);
    file->WriteString(QStringLiteral("Print"), QStringLiteral("MarginBottom"), QStringLiteral("viel"));
    file->WriteInteger(QStringLiteral("Print"), QStringLiteral("Orientation"), 7);
    const TPrintSettings s = TPrintSettings::Read(*file);
    EXPECT_EQ(s.marginTop, 0);
    EXPECT_EQ(s.marginLeft, TPrintSettings::kMaxMarginMm);
    EXPECT_EQ(s.marginBottom, 25);
    EXPECT_FALSE(s.landscape);
    // Every ordered comparison with NaN is false, so it can slip through a plain range check; it
    // has to end up as 0.
    EXPECT_EQ(boundedMarginMm(std::nan("")), 0);
}

TEST(ExportName, ExtensionIsReplacedOrAppended)
{
    // Only a dot inside the last path component, and not at its start, begins an extension. So
    // "a.b.txt" loses just ".txt", the dot in the folder "u.d" is ignored, ".profile" keeps its
    // whole name, and an empty name stays empty.
    const struct
    {
        const char *file;
        const char *ext;
        const char *proposed;
    } cases[] = {
        {"/home/u/a.b.txt", "htm", "/home/u/a.b.htm"},
        {"/home/u/main.cpp", "rtf", "/home/u/main.rtf"},
        {"/home/u/Makefile", "htm", "/home/u/Makefile.htm"},
        {"/home/u.d/README", "rtf", "/home/u.d/README.rtf"},
        {"/home/u/.profile", "htm", "/home/u/.profile.htm"},
        {"", "htm", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(proposedExportName(QString::fromUtf8(c.file), QLatin1String(c.ext)), QString::fromUtf8(c.proposed))
            << c.file;
}

TEST(MailArguments, BodyAndAttachmentAreSingleArguments)
{
    // Blanks, quotes, a line break and a leading dash must all stay within one list element, with
    // no quoting added, because the list holds finished arguments and not a shell line.
    const QString body = QStringLiteral("-x; rm -rf ~ `echo` $(id)\nzweite Zeile ä");
    EXPECT_EQ(mailBodyArguments(body), (QStringList{"--utf8", "--body", body}));
    EXPECT_EQ(mailAttachmentArguments(QStringLiteral("/tmp/a b.txt")),
              (QStringList{"--utf8", "--attach", "/tmp/a b.txt"}));
}

TEST(MailArguments, FakeClientOnPathReceivesThemUnchanged)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString log = bin.filePath(QStringLiteral("args.txt"));
    QFile script(bin.filePath(QStringLiteral("xdg-email")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its arguments, each followed by '|', to a .tmp file and then renames it.
    // The log thus appears complete in one step, and the waiting loop below can't read a
    // half-written one. QString::arg fills in every %1 and leaves %s alone.
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                     .arg(log)
                     .toUtf8());
    // Closing flushes the script to disk, and Linux refuses to execute a file that is still open
    // for writing.
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    // The fake directory goes first so that its xdg-email wins; the old path stays behind it
    // because the script needs mv.
    qputenv("PATH", bin.path().toUtf8() + ':' + oldPath);

    const QString body = QStringLiteral("a $(id) \"q\" ä");
    EXPECT_TRUE(startMailClient(mailBodyArguments(body)));
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(log) && timer.elapsed() < 5000)
        QThread::msleep(20);
    QFile result(log);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(result.readAll()), QStringLiteral("--utf8|--body|") + body + QLatin1Char('|'));

    // With PATH naming only a directory that doesn't exist, no client can be found and the start
    // must report failure.
    qputenv("PATH", bin.filePath(QStringLiteral("nothing")).toUtf8());
    EXPECT_FALSE(startMailClient(mailBodyArguments(body)));
    qputenv("PATH", oldPath);
}
