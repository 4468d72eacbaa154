/*
 * Runs TFindFile on small real directory trees and checks what it reports through its callbacks.
 * The usual path is to build a tree, set Criteria(), attach a Recorder, let runToEnd start the
 * search and serve events until the engine is idle, then compare the recorded paths. The
 * EngineTest cases run twice, with the search in the calling thread and in a worker; the
 * EngineThreaded cases cover abort, re-entry, destruction and criteria changes while a worker
 * runs. Paths are sorted before comparing except where their order is itself under test.
 */
#include "DAFindFile.h"

#include "findfiles_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zv::findfiles;
using zvtest::TreeFixture;
using S = TFileAttributeStatus;

namespace {

// Collects what one engine reports. The handlers capture this, so a Recorder has to stay alive and
// at the same address for as long as a search can still call it.
struct Recorder {
    QStringList matches;   // relative to the fixture root
    QStringList folders;
    QList<std::uint32_t> attributes;
    int finished = 0;
    bool abortedAtFinish = false;
    // Starts true and is only and-ed, so a single call from a foreign thread leaves it false for
    // good.
    bool handlersOnOwnerThread = true;

    // Replaces the engine's three handlers, so a recorder attached earlier gets nothing more. root
    // must end with its slash: with "/t/" the match "/t/s1/" + "c.txt" is cut to "s1/c.txt", and
    // the root folder itself is recorded as an empty string. An empty root leaves paths whole.
    void attach(TFindFile &engine, const QString &root)
    {
        QThread *owner = QThread::currentThread();
        engine.OnFileMatch = [this, root, owner](TFindFile &, const TFileDetails &d) {
            handlersOnOwnerThread &= QThread::currentThread() == owner;
            matches.append((d.Location + d.Name).mid(root.size()));
            // Appended in the same call as the path, so attributes[i] belongs to matches[i].
            attributes.append(d.Attributes);
        };
        engine.OnFolderChange = [this, root, owner](TFindFile &, const QString &folder, TFolderIgnore &) {
            handlersOnOwnerThread &= QThread::currentThread() == owner;
            folders.append(folder.mid(root.size()));
        };
        engine.OnSearchFinish = [this](TFindFile &e) {
            ++finished;
            // Read inside the handler because the next search clears the flag.
            abortedAtFinish = e.Aborted();
        };
    }
};

// A worker hands its callbacks to the owner thread through the event loop, so events have to be
// served here or a threaded search would get no further. The limit of 20 seconds turns a hang into
// a failure.
void runToEnd(TFindFile &engine)
{
    engine.Execute();
    QElapsedTimer t;
    t.start();
    while (engine.Busy() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // ASSERT leaves only this helper, not the test that called it, so the caller's own checks
    // still run.
    ASSERT_FALSE(engine.Busy());
}

// Takes a copy, so the recorded order survives in the Recorder. Sorting is by character code and
// keeps duplicates: ".hidden.txt" comes before "dir", and expected lists must be written in that
// order.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

class EngineTest : public ::testing::TestWithParam<bool> {}; // threaded or not

} // namespace

// The prefix before the location outranks the subfolder switch: "<" stays in the root although
// subfolders are on, and ">" descends although they are off.
TEST_P(EngineTest, LevelsPrefixesAndMasks)
{
    TreeFixture tree;
    for (const char *p : {"a.txt", "b.c", "s1/c.txt", "s1/s2/d.txt", "s1/s2/s3/e.txt"})
        tree.file(QString::fromUtf8(p));
    struct Case {
        QString location;
        QString masks;
        bool subfolders;
        QStringList expected;
    };
    const QString r = tree.root();
    // Levels count from the root as 1. So "2>" gives a.txt (level 1) and s1/c.txt (level 2), while
    // "2-3>" leaves out a.txt and adds s1/s2/d.txt. "x>" carries no number, yet the root is still
    // searched and b.c found.
    const Case cases[] = {
        {r, "*.txt", true, {"a.txt", "s1/c.txt", "s1/s2/d.txt", "s1/s2/s3/e.txt"}},
        {r, "*.txt", false, {"a.txt"}},
        {"<" + r, "*.txt", true, {"a.txt"}},
        {">" + r, "*.txt", false, {"a.txt", "s1/c.txt", "s1/s2/d.txt", "s1/s2/s3/e.txt"}},
        {"2>" + r, "*.txt", false, {"a.txt", "s1/c.txt"}},
        {"2-3>" + r, "*.txt", false, {"s1/c.txt", "s1/s2/d.txt"}},
        {"x>" + r, "*.c", true, {"b.c"}},
        // A file that matches two masks is reported once per mask.
        {"<" + r, "a.*;*.txt", true, {"a.txt", "a.txt"}},
        // The same folder with and without its final "/" is one target.
        {r + ";" + r.chopped(1), "", false, {"a.txt", "a.txt", "b.c", "b.c"}},
    };
    for (const Case &c : cases) {
        TFindFile engine;
        engine.SetThreaded(GetParam());
        engine.Criteria().Files().SetLocation(c.location);
        engine.Criteria().Files().SetFileName(c.masks);
        engine.Criteria().Files().SetSubfolders(c.subfolders);
        Recorder rec;
        rec.attach(engine, r);
        runToEnd(engine);
        EXPECT_EQ(sorted(rec.matches), c.expected) << c.location.toStdString() << " " << c.masks.toStdString();
        EXPECT_EQ(rec.finished, 1);
        EXPECT_FALSE(rec.abortedAtFinish);
        EXPECT_TRUE(rec.handlersOnOwnerThread);
    }
}

// Compares the lists unsorted, because the order is what is tested: a folder's own files first,
// then its subfolders, with the folder callback coming for the root before "sub/".
TEST_P(EngineTest, FilesOfAFolderComeBeforeItsSubfolders)
{
    TreeFixture tree;
    tree.file("sub/inner.txt");
    tree.file("top.txt");
    TFindFile engine;
    engine.SetThreaded(GetParam());
    engine.Criteria().Files().SetLocation(tree.root());
    Recorder rec;
    rec.attach(engine, tree.root());
    runToEnd(engine);
    EXPECT_EQ(rec.matches, (QStringList{"top.txt", "sub/inner.txt"}));
    EXPECT_EQ(rec.folders, (QStringList{"", "sub/"}));
}

// The handler's answer controls two things separately: whether the files of the folder are
// reported, and whether the search goes below it. fiJustThis therefore loses skip/own.txt but
// keeps skip/deep/child.txt, and fiJustSubfolders does the reverse.
TEST_P(EngineTest, FolderIgnoreAnswers)
{
    TreeFixture tree;
    tree.file("skip/own.txt");
    tree.file("skip/deep/child.txt");
    tree.file("keep.txt");
    struct Case {
        TFolderIgnore answer;
        QStringList expected;
    };
    const Case cases[] = {
        {TFolderIgnore::fiNone, {"keep.txt", "skip/deep/child.txt", "skip/own.txt"}},
        {TFolderIgnore::fiJustThis, {"keep.txt", "skip/deep/child.txt"}},
        {TFolderIgnore::fiJustSubfolders, {"keep.txt", "skip/own.txt"}},
        {TFolderIgnore::fiThisAndSubfolders, {"keep.txt"}},
    };
    for (const Case &c : cases) {
        TFindFile engine;
        engine.SetThreaded(GetParam());
        engine.Criteria().Files().SetLocation(tree.root());
        Recorder rec;
        rec.attach(engine, tree.root());
        // Takes the place of the recorder's folder handler; matches still reach rec. Only the path
        // ending in "/skip/" gets an answer, so for "skip/deep/" the value stays as the engine
        // passed it in.
        engine.OnFolderChange = [&](TFindFile &, const QString &folder, TFolderIgnore &ignore) {
            if (folder.endsWith(QLatin1String("/skip/")))
                ignore = c.answer;
        };
        runToEnd(engine);
        EXPECT_EQ(sorted(rec.matches), c.expected) << int(c.answer);
    }
}

// Each attribute criterion is a filter: fsSet demands the attribute, fsUnset forbids it and
// fsIgnore accepts both. By default hidden entries and directories are left out, and a hidden
// directory also hides its content: .hiddendir/inside.txt appears only once Hidden is ignored.
TEST_P(EngineTest, AttributesFromTheFileSystem)
{
    TreeFixture tree;
    tree.file("plain.txt");
    tree.file(".hidden.txt");
    tree.file(".hiddendir/inside.txt");
    tree.file("dir/x.txt");
    tree.file("ro.txt");
    ::chmod(QFile::encodeName(tree.path("ro.txt")).constData(), 0444);
    // Writable by its group only: not read-only, though its owner may not write.
    tree.file("groupw.txt");
    ::chmod(QFile::encodeName(tree.path("groupw.txt")).constData(), 0464);
    struct Case {
        std::function<void(TAttributesCriteria &)> setup;
        QStringList expected;
    };
    // Read-only means no write bit at all, whoever runs the search (root too).
    const Case cases[] = {
        {[](TAttributesCriteria &) {}, {"dir/x.txt", "groupw.txt", "plain.txt", "ro.txt"}},
        {[](TAttributesCriteria &a) { a.SetHidden(S::fsIgnore); },
         {".hidden.txt", ".hiddendir/inside.txt", "dir/x.txt", "groupw.txt", "plain.txt", "ro.txt"}},
        {[](TAttributesCriteria &a) { a.SetDirectory(S::fsSet); }, {"dir"}},
        {[](TAttributesCriteria &a) { a.SetDirectory(S::fsIgnore); },
         {"dir", "dir/x.txt", "groupw.txt", "plain.txt", "ro.txt"}},
        {[](TAttributesCriteria &a) { a.SetNormal(S::fsSet); }, {"dir/x.txt", "groupw.txt", "plain.txt"}},
        {[](TAttributesCriteria &a) { a.SetReadonly(S::fsSet); }, {"ro.txt"}},
    };
    // A new engine for each case keeps one setup from leaking into the next.
    for (const Case &c : cases) {
        TFindFile engine;
        engine.SetThreaded(GetParam());
        engine.Criteria().Files().SetLocation(tree.root());
        engine.Criteria().Files().SetFileName("*");
        c.setup(engine.Criteria().Attributes());
        Recorder rec;
        rec.attach(engine, tree.root());
        runToEnd(engine);
        EXPECT_EQ(sorted(rec.matches), c.expected);
    }
    TFindFile engine;
    engine.Criteria().Files().SetLocation("<" + tree.root());
    engine.Criteria().Files().SetFileName("ro.txt;dir");
    engine.Criteria().Attributes().SetDirectory(S::fsIgnore);
    Recorder rec;
    rec.attach(engine, tree.root());
    runToEnd(engine);
    // The order is fixed here because the two checks below index by it; the ASSERT also keeps them
    // from reading past a shorter list.
    ASSERT_EQ(rec.matches, (QStringList{"ro.txt", "dir"}));
    // Compares the whole value, not one bit, so an additional flag on either entry would fail.
    EXPECT_EQ(rec.attributes[0], std::uint32_t(faReadOnly));
    EXPECT_EQ(rec.attributes[1], std::uint32_t(faDirectory));
}

// real/loop points back to the root, so following it as a folder would go round in circles or
// report files again under longer paths. Links to files are followed: link.txt matches through the
// content of its target, while pipelink.txt leads to the FIFO and must not be read.
TEST_P(EngineTest, SymlinkLoopAndFifoAreHarmless)
{
    TreeFixture tree;
    tree.file("real/data.txt", "needle");
    tree.file("target.txt", "needle");
    ::symlink(QFile::encodeName(tree.root()).constData(), QFile::encodeName(tree.path("real/loop")).constData());
    ::symlink(QFile::encodeName(tree.path("target.txt")).constData(),
              QFile::encodeName(tree.path("link.txt")).constData());
    // Asserted because without the FIFO the test would pass without having tested anything.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path("real/pipe.txt")).constData(), 0600), 0);
    ::symlink(QFile::encodeName(tree.path("real/pipe.txt")).constData(),
              QFile::encodeName(tree.path("pipelink.txt")).constData());
    TFindFile engine;
    engine.SetThreaded(GetParam());
    engine.Criteria().Files().SetLocation(tree.root());
    engine.Criteria().Content().SetPhrase("needle");
    Recorder rec;
    rec.attach(engine, tree.root());
    runToEnd(engine); // a read of the FIFO would block forever
    EXPECT_EQ(sorted(rec.matches), (QStringList{"link.txt", "real/data.txt", "target.txt"}));

    // Without a phrase the FIFO is listed (as a device) but not read.
    engine.Criteria().Content().SetPhrase(QString());
    // The same engine searches again with its location kept; only the phrase and the mask change.
    // The mask does not fit pipelink.txt, so one entry remains.
    engine.Criteria().Files().SetFileName("pipe.txt");
    Recorder names;
    names.attach(engine, tree.root());
    runToEnd(engine);
    ASSERT_EQ(names.matches, QStringList{"real/pipe.txt"});
    // Tests the one bit, so other attributes may be set beside it.
    EXPECT_TRUE(names.attributes[0] & faDevice);
}

// Both size bounds are inclusive: 10 bytes pass Max = 10 and 11 do not, while Min = 1 removes the
// empty file. build/ten.txt has a fitting size, so only the filter can remove it.
TEST_P(EngineTest, SizeAndFilters)
{
    TreeFixture tree;
    tree.file("zero.txt", "");
    tree.file("ten.txt", QByteArray(10, 'x'));
    tree.file("build/ten.txt", QByteArray(10, 'x'));
    tree.file("eleven.txt", QByteArray(11, 'x'));
    TFindFile engine;
    engine.SetThreaded(GetParam());
    engine.Criteria().Files().SetLocation(tree.root());
    // Filters exclude what they match, and they are matched against the path rather than the bare
    // name.
    engine.Criteria().Files().SetFilters({"*/build/*"});
    engine.Criteria().Size().Max = 10;
    engine.Criteria().Size().Min = 1;
    Recorder rec;
    rec.attach(engine, tree.root());
    runToEnd(engine);
    EXPECT_EQ(rec.matches, QStringList{"ten.txt"});
}

// The four files sit one second or less from the edges of 15 June: 23:59:59 the day before,
// 00:00:00 and 23:59:59 on the day, and 00:00:00 the day after. An error of one second at either
// bound changes the result.
TEST_P(EngineTest, ModifiedDateBoundsUseTheFileTimes)
{
    TreeFixture tree;
    // utimensat takes the access time in element 0 and the modification time in element 1; both
    // get the same value. toSecsSinceEpoch turns the local time into UTC seconds, so the test
    // holds in any time zone.
    const auto setModified = [&tree](const char *name, const QDateTime &local) {
        tree.file(QString::fromUtf8(name));
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = local.toSecsSinceEpoch();
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ::utimensat(AT_FDCWD, QFile::encodeName(tree.path(QString::fromUtf8(name))).constData(), times, 0);
    };
    const QDate day(2023, 6, 15);
    setModified("before.txt", QDateTime(day.addDays(-1), QTime(23, 59, 59)));
    setModified("morning.txt", QDateTime(day, QTime(0, 0)));
    setModified("evening.txt", QDateTime(day, QTime(23, 59, 59)));
    setModified("after.txt", QDateTime(day.addDays(1), QTime(0, 0)));
    TFindFile engine;
    engine.SetThreaded(GetParam());
    engine.Criteria().Files().SetLocation(tree.root());
    // Date-only bounds take the whole day on both sides.
    engine.Criteria().TimeStamp().ModifiedAfter = DateTimeFromQDateTime(QDateTime(day, QTime(0, 0)));
    engine.Criteria().TimeStamp().ModifiedBefore = DateTimeFromQDateTime(QDateTime(day, QTime(0, 0)));
    Recorder rec;
    rec.attach(engine, tree.root());
    runToEnd(engine);
    EXPECT_EQ(sorted(rec.matches), (QStringList{"evening.txt", "morning.txt"}));

    // A time-only upper bound ignores the date.
    engine.Criteria().TimeStamp().Clear();
    // 1899-12-30 is day 0 of this date format, so noon on it is 0.5, a time without a day. Files
    // from 00:00:00 pass whatever their date and those from 23:59:59 do not.
    engine.Criteria().TimeStamp().ModifiedBefore = DateTimeFromQDateTime(QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
    Recorder noon;
    noon.attach(engine, tree.root());
    runToEnd(engine);
    EXPECT_EQ(sorted(noon.matches), (QStringList{"after.txt", "morning.txt"}));
}

// A search with nothing to visit must still report its finish exactly once, or a caller waiting
// for it would wait forever.
TEST_P(EngineTest, MissingFolderAndEmptyLocationEndCleanly)
{
    for (const QString &location : {QStringLiteral("/nonexistent/zv/folder"), QString()}) {
        TFindFile engine;
        engine.SetThreaded(GetParam());
        engine.Criteria().Files().SetLocation(location);
        Recorder rec;
        rec.attach(engine, QString());
        runToEnd(engine);
        EXPECT_TRUE(rec.matches.isEmpty());
        EXPECT_EQ(rec.finished, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Both, EngineTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Threaded" : "CallingThread"; });

namespace {

// Creates 30 folders of 20 files, the 600 matches that tests below expect; change the numbers
// together.
void makeWideTree(TreeFixture &tree)
{
    for (int d = 0; d < 30; ++d)
        for (int f = 0; f < 20; ++f)
            tree.file(QStringLiteral("d%1/f%2.txt").arg(d).arg(f), "content");
}

} // namespace

// Aborts from inside a match handler, on the fifth match. The finish callback must still come
// once, with Aborted() already true by then.
TEST(EngineThreaded, AbortStopsAndFinishReportsAborted)
{
    TreeFixture tree;
    makeWideTree(tree);
    TFindFile engine;
    engine.SetThreaded(true);
    engine.Criteria().Files().SetLocation(tree.root());
    Recorder rec;
    rec.attach(engine, tree.root());
    // Starts at -1, which no list size equals, so the test fails if the abort is never reached.
    int matchesAtAbort = -1;
    engine.OnFileMatch = [&](TFindFile &e, const TFileDetails &) {
        rec.matches.append("m");
        if (rec.matches.size() == 5) {
            e.Abort();
            matchesAtAbort = int(rec.matches.size());
        }
    };
    runToEnd(engine);
    EXPECT_EQ(rec.finished, 1);
    EXPECT_TRUE(rec.abortedAtFinish);
    EXPECT_TRUE(engine.Aborted());
    EXPECT_EQ(rec.matches.size(), matchesAtAbort); // nothing delivered after Abort
    // The next search clears Aborted.
    engine.OnFileMatch = nullptr;
    runToEnd(engine);
    EXPECT_FALSE(engine.Aborted());
}

// Execute is called three times, the last time within runToEnd. Had a later call started a search
// of its own, begins would exceed 1.
TEST(EngineThreaded, ExecuteWhileBusyIsIgnored)
{
    TreeFixture tree;
    makeWideTree(tree);
    TFindFile engine;
    engine.SetThreaded(true);
    engine.Criteria().Files().SetLocation(tree.root());
    int begins = 0;
    engine.OnSearchBegin = [&](TFindFile &) { ++begins; };
    int matches = 0;
    engine.OnFileMatch = [&](TFindFile &, const TFileDetails &) { ++matches; };
    engine.Execute();
    engine.Execute();
    runToEnd(engine);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(matches, 600);
}

// Destroys the engine in the middle of a search. Even rounds do so right after Execute, odd rounds
// after serving some events, so that the worker is met in different states.
TEST(EngineThreaded, DestructionWhileRunningWaitsAndStaysSilent)
{
    TreeFixture tree;
    makeWideTree(tree);
    for (int round = 0; round < 20; ++round) {
        // Declared outside the inner block because the handler writes to it and it is read after
        // the engine is gone.
        int finished = 0;
        {
            TFindFile engine;
            engine.SetThreaded(true);
            engine.Criteria().Files().SetLocation(tree.root());
            // No file contains this phrase, so the worker has to read contents without reporting a
            // match.
            engine.Criteria().Content().SetPhrase("absent");
            engine.OnFolderChange = [](TFindFile &, const QString &, TFolderIgnore &) {};
            engine.OnSearchFinish = [&](TFindFile &) { ++finished; };
            engine.Execute();
            if (round % 2)
                QCoreApplication::processEvents(); // serve a few hand-overs first
        }
        // Delivers whatever is still queued; a late finish callback would show up here.
        QCoreApplication::processEvents();
        EXPECT_EQ(finished, 0);
    }
}

// Execute works on the criteria as they were when it was called. If the worker read the changed
// ones, the missing folder would give 0 matches instead of 600.
TEST(EngineThreaded, CriteriaChangesDuringSearchDoNotAffectIt)
{
    TreeFixture tree;
    makeWideTree(tree);
    TFindFile engine;
    engine.SetThreaded(true);
    engine.Criteria().Files().SetLocation(tree.root());
    int matches = 0;
    engine.OnFileMatch = [&](TFindFile &, const TFileDetails &) { ++matches; };
    engine.Execute();
    engine.Criteria().Files().SetLocation(QStringLiteral("/nonexistent"));
    engine.Criteria().Files().SetFileName(QStringLiteral("nothing"));
    runToEnd(engine);
    EXPECT_EQ(matches, 600);
}
