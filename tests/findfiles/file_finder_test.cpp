/*
 * Operates the search form TfrFileFinder through its own controls and checks its list model
 * FoundFilesModel directly. A form test sets controls, starts a search, waits for it, selects a
 * row and then looks at the preview or the open request. Search and preview both complete through
 * the event loop, so waitForFinish and previewRow serve events before anything is checked.
 * Controls are looked up by object name or by their German caption, which makes both part of what
 * the tests rely on.
 */
#include "found_files_model.h"
#include "zp_ffind.h"

#include "dialog_answers.h"
#include "findfiles_fixture.h"

#include "zl_msgbx.h"
#include "zp_class.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace zv::findfiles;

namespace {

// Looks a control up by its object name among all descendants. A missing one is recorded as a
// failure with its name, and null is returned.
template <typename T>
T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Compares the complete caption, including any "&" that marks a shortcut key, and returns the
// first box that fits.
QCheckBox *checkBoxByText(QWidget &w, const QString &text)
{
    for (QCheckBox *box : w.findChildren<QCheckBox *>())
        if (box->text() == text)
            return box;
    ADD_FAILURE() << text.toStdString();
    return nullptr;
}

// Serves events so that a background search can deliver its results. Returns at once if the search
// is already over; after 20 seconds it fails instead of hanging.
void waitForFinish(TfrFileFinder &finder)
{
    QElapsedTimer t;
    t.start();
    while (finder.Searching() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_FALSE(finder.Searching());
}

// Selects a row and waits until its file has reached the preview.
void previewRow(TfrFileFinder &finder, int row)
{
    // The spy has to exist before the row changes, since the signal may come from within
    // setCurrentIndex.
    QSignalSpy loaded(&finder, &TfrFileFinder::previewLoaded);
    finder.FoundFilesView()->setCurrentIndex(finder.FoundFiles()->index(row, 0));
    // wait() sees only new signals, so it would time out if the preview had already been reported.
    if (loaded.isEmpty()) {
        ASSERT_TRUE(loaded.wait(10000));
    }
    ASSERT_FALSE(finder.PreviewLoading());
}

// Rows follow the order of the search or the current sorting, so tests look a file up instead of
// assuming a row. The slash in front keeps "b.txt" from matching "ab.txt". Row 0 is returned after
// a failure.
int rowOf(TfrFileFinder &finder, const QString &name)
{
    for (int row = 0; row < finder.FoundFiles()->rowCount(); ++row)
        if (finder.FoundFiles()->FilePath(row).endsWith(QLatin1Char('/') + name))
            return row;
    ADD_FAILURE() << name.toStdString();
    return 0;
}

// Builds an entry without a file behind it. Location ends with a slash, so the full path is simply
// "/x/" + name.
TFileDetails details(const char *name, qint64 size, std::uint32_t attributes = 0)
{
    TFileDetails d;
    d.Location = QStringLiteral("/x/");
    d.Name = QString::fromUtf8(name);
    d.Size = size;
    d.Attributes = attributes;
    return d;
}

} // namespace

TEST(FoundFiles, SizeText)
{
    struct Case {
        qint64 size;
        std::uint32_t attributes;
        const char *text;
    };
    // Sizes round up to whole KB: 1 byte and 1024 bytes both show 1 KB, 1025 bytes show 2 KB, and
    // only 0 shows 0 KB. 5 GB, or 5 * 1024 * 1024 = 5242880 KB, is a byte count beyond 32 bits. A
    // directory shows a word instead, whatever its size.
    const Case cases[] = {
        {0, 0, "0 KB"}, {1, 0, "1 KB"}, {1024, 0, "1 KB"}, {1025, 0, "2 KB"},
        {qint64(5) * 1024 * 1024 * 1024, 0, "5242880 KB"}, {4096, faDirectory, "Verzeichnis"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FoundFileSizeText(c.size, c.attributes), QString::fromUtf8(c.text)) << c.size;
}

// The date has a year whose short form would lose digits, and one-digit minutes and seconds that
// must be padded: 5 and 9 become 05 and 09.
TEST(FoundFiles, ModifiedTimeShowsTheWholeYear)
{
    FoundFilesModel model;
    TFileDetails d = details("a.txt", 1);
    d.ModifiedTime = DateTimeFromQDateTime(QDateTime(QDate(1999, 12, 31), QTime(23, 5, 9)));
    model.Append(d);
    model.Flush();
    EXPECT_EQ(model.index(0, FoundFilesModel::ColModified).data().toString(), QStringLiteral("31.12.1999 23:05:09"));
}

// Append only collects entries; they become rows in Flush. This saves the view an update for each
// file found.
TEST(FoundFiles, BatchesAndSortsByDisplayedText)
{
    FoundFilesModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.Append(details("b.txt", 9 * 1024));
    model.Append(details("A.txt", 10 * 1024));
    model.Append(details("c.txt", 100));
    // The rows must still be missing here, or the single insert counted below would prove nothing.
    EXPECT_EQ(model.rowCount(), 0);
    model.Flush();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(inserted.count(), 1); // one update for the whole batch
    // The second argument is true for descending order. The rows hold "9 KB", "10 KB" and "1 KB",
    // and sorting uses these texts, not the byte counts.
    model.SortByColumn(FoundFilesModel::ColSize, false);
    // Text order: "1 KB" < "10 KB" < "9 KB".
    EXPECT_EQ(model.FilePath(0), QStringLiteral("/x/c.txt"));
    EXPECT_EQ(model.FilePath(1), QStringLiteral("/x/A.txt"));
    model.SortByColumn(FoundFilesModel::ColName, true);
    EXPECT_EQ(model.AllFilePaths(), (QStringList{"/x/c.txt", "/x/b.txt", "/x/A.txt"}));
    // A row outside the list gives an empty path.
    EXPECT_EQ(model.FilePath(7), QString());
}

// FillCriteria copies the state of the controls into a TSearchCriteria. The exact-match box
// decides what an unticked attribute means: fsUnset (must be absent) when it is on, fsIgnore (does
// not matter) when it is off.
TEST(FileFinder, ControlsFillTheCriteria)
{
    TfrFileFinder finder;
    finder.Init(QStringLiteral("*.cpp;*.h"), QStringLiteral("/src"));
    finder.SetPhrase(QStringLiteral("needle"));
    checkBoxByText(finder, QStringLiteral("Groß-/Kleinschreibung ignorieren"))->setChecked(false);
    checkBoxByText(finder, QStringLiteral("Nur ganze Wörter"))->setChecked(true);
    checkBoxByText(finder, QStringLiteral("Verzeichnis"))->setChecked(true);
    checkBoxByText(finder, QStringLiteral("Exakte Übereinstimmung der Dateiattribute"))->setChecked(true);
    // The two boxes are told apart by their order among the children: index 1 holds the upper size
    // limit.
    const auto spins = finder.findChildren<QSpinBox *>();
    ASSERT_EQ(spins.size(), 2);
    // The box counts in KB, so 3145728 fits an int, while the resulting 3221225472 bytes do not;
    // the conversion has to be done in 64 bits.
    spins[1]->setValue(3 * 1024 * 1024); // 3 GB in KB
    TSearchCriteria c;
    // Set beforehand as a marker: the form has no control for this attribute and must leave the
    // value alone.
    c.Attributes().SetVirtual(TFileAttributeStatus::fsSet);
    finder.FillCriteria(c);
    EXPECT_EQ(c.Files().FileName(), QStringLiteral("*.cpp;*.h"));
    EXPECT_EQ(c.Files().Location(), QStringLiteral("/src"));
    EXPECT_FALSE(c.Files().Subfolders());
    EXPECT_EQ(c.Content().Phrase(), QStringLiteral("needle"));
    // The first box says "ignore case", so its state is inverted: clearing it sets
    // csoCaseSensitive.
    EXPECT_EQ(c.Content().Options(), unsigned(csoCaseSensitive | csoWholeWord));
    EXPECT_EQ(c.Attributes().Directory(), TFileAttributeStatus::fsSet);
    EXPECT_EQ(c.Attributes().Hidden(), TFileAttributeStatus::fsUnset);
    EXPECT_EQ(c.Attributes().Virtual(), TFileAttributeStatus::fsSet); // untouched
    EXPECT_EQ(c.Size().Max, qint64(3) * 1024 * 1024 * 1024);
    EXPECT_EQ(c.Size().Min, 0);
    EXPECT_FALSE(c.TimeStamp().IsActive());

    checkBoxByText(finder, QStringLiteral("Exakte Übereinstimmung der Dateiattribute"))->setChecked(false);
    checkBoxByText(finder, QStringLiteral("Datum kleiner als:"))->setChecked(true);
    // Fills the same object again, so Hidden has to be overwritten from fsUnset to fsIgnore rather
    // than kept.
    finder.FillCriteria(c);
    EXPECT_EQ(c.Attributes().Hidden(), TFileAttributeStatus::fsIgnore);
    // With only the date ticked the bound is midnight today, a value without a time of day.
    EXPECT_EQ(c.TimeStamp().ModifiedBefore, DateTimeFromQDateTime(QDateTime(QDate::currentDate(), QTime(0, 0))));
    EXPECT_EQ(c.TimeStamp().CreatedBefore, 0);
}

TEST(FileFinder, ArchiveAndSystemAreOffAndATickOnThemIsIgnored)
{
    TfrFileFinder finder;
    for (const char *name : {"Archiv", "System"}) {
        QCheckBox *box = checkBoxByText(finder, QString::fromUtf8(name));
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isEnabled()) << name;
        EXPECT_FALSE(box->toolTip().isEmpty()) << name;
        // Disabling a box stops the user but not setChecked, so the box really is ticked and
        // FillCriteria itself has to disregard it.
        box->setChecked(true);
    }
    // With exact matching on, an ordinary unticked box such as Readonly gives fsUnset. Archive and
    // System must stay at fsIgnore even then.
    checkBoxByText(finder, QStringLiteral("Exakte Übereinstimmung der Dateiattribute"))->setChecked(true);
    TSearchCriteria c;
    finder.FillCriteria(c);
    EXPECT_EQ(c.Attributes().Archive(), TFileAttributeStatus::fsIgnore);
    EXPECT_EQ(c.Attributes().System(), TFileAttributeStatus::fsIgnore);
    EXPECT_EQ(c.Attributes().Readonly(), TFileAttributeStatus::fsUnset);
}

TEST(FileFinder, DateFieldsShowTheWholeYearAndTimeBoundsHoldNoSeconds)
{
    TfrFileFinder finder;
    const QString year = QString::number(QDate::currentDate().year());
    const auto dates = finder.findChildren<QDateEdit *>();
    // Without this count an empty list would skip the loop and the test would pass.
    ASSERT_EQ(dates.size(), 2);
    for (QDateEdit *date : dates)
        EXPECT_TRUE(date->text().endsWith(year)) << date->text().toStdString();
    const auto times = finder.findChildren<QTimeEdit *>();
    ASSERT_EQ(times.size(), 2);
    // The fields must hold no hidden seconds or milliseconds, since these would shift the bound
    // away from the time on display.
    for (QTimeEdit *time : times)
        EXPECT_EQ(time->time().second() * 1000 + time->time().msec(), 0) << time->text().toStdString();
    checkBoxByText(finder, QStringLiteral("Zeit kleiner als:"))->setChecked(true);
    TSearchCriteria c;
    finder.FillCriteria(c);
    // The value counts days, so a factor of 86400000 gives milliseconds, and rounding removes the
    // error of the fraction. 14:30 gives 52200000, which is 870 whole minutes with remainder 0.
    const qint64 ms = qRound64(c.TimeStamp().ModifiedBefore * 86400000.0);
    EXPECT_EQ(ms % 60000, 0);
}

// The parameter is the state of the background search box, so both modes must give the same
// visible result.
class FileFinderSearch : public ::testing::TestWithParam<bool> {};

// Follows one search through the whole form: start, status line, button states, copying the list,
// preview and opening. Upper and lower case are ignored by default, so "needle" also finds
// "Needle" in a.txt.
TEST_P(FileFinderSearch, FillsListPreviewsAndOpens)
{
    zvtest::TreeFixture tree;
    tree.file("a.txt", "first line\nthe Needle is here\n");
    tree.file("sub/b.txt", "needle");
    tree.file("c.txt", "nothing");
    TfrFileFinder finder;
    finder.Init(QStringLiteral("*.txt"), tree.root());
    finder.SetPhrase(QStringLiteral("needle"));
    checkBoxByText(finder, QStringLiteral("Unterverzeichnisse durchsuchen"))->setChecked(true);
    checkBoxByText(finder, QStringLiteral("Suche im Hintergrund"))->setChecked(GetParam());
    // Connected before the click because the first status text is sent while the search starts.
    QSignalSpy status(&finder, &TfrFileFinder::statusText);
    child<QPushButton>(finder, "btFind")->click();
    waitForFinish(finder);
    EXPECT_EQ(status.first().first().toString(), QStringLiteral("Suche läuft..."));
    // The folders are the root and sub; c.txt matches the mask but lacks the phrase and is not
    // counted.
    EXPECT_TRUE(finder.StatusText().startsWith(QStringLiteral("2 Verzeichnisse durchsucht und 2 Dateien gefunden - ")))
        << finder.StatusText().toStdString();
    EXPECT_TRUE(finder.StatusText().endsWith(QStringLiteral(" Sekunden")));
    // A search with results opens the preview and folds the criteria away to make room for the
    // list.
    EXPECT_TRUE(child<QAction>(finder, "acExpandPreview")->isChecked());
    EXPECT_FALSE(child<QAction>(finder, "acExpandCollapseCriteria")->isChecked());
    EXPECT_TRUE(child<QAction>(finder, "acCopyToFilePanel")->isEnabled());
    // No row is selected yet. Copying uses the whole list and is already possible, while opening
    // needs a selection.
    EXPECT_FALSE(child<QAction>(finder, "acOpenInNewTab")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(finder, "btFind")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(finder, "btStop")->isEnabled());

    QSignalSpy copied(&finder, &TfrFileFinder::copyToFileList);
    child<QAction>(finder, "acCopyToFilePanel")->trigger();
    ASSERT_EQ(copied.count(), 1);
    EXPECT_EQ(zvtest::relativeSorted(copied.first().first().toStringList(), tree.root()),
              (QStringList{"a.txt", "sub/b.txt"}));

    // Select a.txt: the preview shows it with the first match selected.
    QTreeView *list = finder.FoundFilesView();
    previewRow(finder, rowOf(finder, QStringLiteral("a.txt")));
    EXPECT_TRUE(child<QAction>(finder, "acOpenInNewTab")->isEnabled());
    EXPECT_EQ(finder.Preview()->selectedText(), QStringLiteral("Needle"));

    QSignalSpy opened(&finder, &TfrFileFinder::openFile);
    // Return opens the file only without a modifier, so with Shift nothing may be sent.
    QTest::keyClick(list, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(opened.count(), 0);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(opened.count(), 1);
    // Lines and columns count from 0. The match is in the second line, "the Needle is here", so
    // the line is 1, the start is 4, and the end is 4 + 6 = 10, just past the word.
    const auto request = opened.first().first().value<FoundFileOpenRequest>();
    EXPECT_EQ(request.path, tree.path("a.txt"));
    EXPECT_TRUE(request.hasSelection);
    EXPECT_EQ(request.lineFrom, 1);
    EXPECT_EQ(request.indexFrom, 4);
    EXPECT_EQ(request.indexTo, 10);
    EXPECT_FALSE(request.matchCase);
}

INSTANTIATE_TEST_SUITE_P(Both, FileFinderSearch, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Threaded" : "CallingThread"; });

TEST(FileFinder, AbortedSearchSaysSo)
{
    zvtest::TreeFixture tree;
    for (int i = 0; i < 100; ++i)
        tree.file(QStringLiteral("d%1/f%2.txt").arg(i % 10).arg(i));
    TfrFileFinder finder;
    finder.Init(QStringLiteral("*.*"), tree.root());
    checkBoxByText(finder, QStringLiteral("Unterverzeichnisse durchsuchen"))->setChecked(true);
    // "Anhalten" as soon as the search has begun.
    QObject::connect(&finder, &TfrFileFinder::statusText, &finder, [&finder](const QString &text) {
        // The handler also receives the closing status text, so it has to react to the starting
        // one alone. It runs inside StartSearch, before any result can reach the list.
        if (text == QStringLiteral("Suche läuft..."))
            finder.StopSearch();
    });
    finder.StartSearch();
    waitForFinish(finder);
    EXPECT_TRUE(finder.StatusText().startsWith(QStringLiteral("Suche abgebrochen - "))) << finder.StatusText().toStdString();
    EXPECT_EQ(finder.FoundFiles()->rowCount(), 0);
}

// An empty location is a valid search over nothing: it ends with both counts at 0. The second half
// destroys a form whose search is still running.
TEST(FileFinder, EmptyLocationEndsAtOnceAndDestroyWhileRunningIsSafe)
{
    TfrFileFinder finder;
    finder.Init(QStringLiteral("*.*"), QString());
    finder.StartSearch();
    waitForFinish(finder);
    EXPECT_TRUE(finder.StatusText().startsWith(QStringLiteral("0 Verzeichnisse durchsucht und 0 Dateien gefunden")));

    zvtest::TreeFixture tree;
    for (int i = 0; i < 200; ++i)
        tree.file(QStringLiteral("d%1/f%2.txt").arg(i % 20).arg(i));
    // Held by pointer so that the form can be destroyed at a chosen moment, before the events
    // below are served.
    auto running = std::make_unique<TfrFileFinder>();
    running->Init(QStringLiteral("*.*"), tree.root());
    running->StartSearch();
    running.reset(); // aborts and waits for the worker
    // Serves leftover events; none of them may reach the destroyed form.
    QCoreApplication::processEvents();
}

#ifdef Q_OS_UNIX
namespace {

// Lets go of a reader blocked in open() on a FIFO: opening the writing end
// without blocking succeeds only while a reader holds the FIFO, and closing
// it again hands that reader the end of the data.
class FifoRelease
{
public:
    // Waits two seconds before it first touches the FIFO. The test allows the form less than one
    // second, so a blocked window is measured as blocked, and the reader is still released in the
    // end so the test can finish.
    explicit FifoRelease(const QString &path)
        : m_thread([this, name = QFile::encodeName(path)] {
            const auto start = std::chrono::steady_clock::now();
            while (!m_stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
                    continue;
                // Fails at once while no reader has the FIFO open, in which case the loop just
                // tries again.
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        })
    {
    }
    ~FifoRelease()
    {
        // The flag must be set before join, or the loop would not end; the thread notices it after
        // one sleep of about 50 ms. Joining is required, since destroying a running std::thread
        // ends the program.
        m_stop = true;
        m_thread.join();
    }

private:
    // Must stay declared before m_thread. Members are initialised in this order, and the thread
    // reads the flag as soon as it starts.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

TEST(FileFinderPreview, FifoAndFolderNeitherBlockNorAsk)
{
    zvtest::TreeFixture tree;
    tree.file("b.txt", "needle");
    tree.folder("c_folder");
    const QString fifo = tree.path("a_fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Declared before the form and so destroyed after it: if the form had to wait for a blocked
    // reader while closing, this thread would still be there to release it.
    FifoRelease release(fifo);
    DialogAnswers answers;
    // Any dialog is accepted and noted, so an unexpected question fails the last check instead of
    // stopping the test.
    answers.otherwise(QDialog::Accepted);

    TfrFileFinder finder;
    finder.Init(QStringLiteral("*"), tree.root());
    finder.SetPhrase(QString());
    finder.StartSearch();
    waitForFinish(finder);
    ASSERT_EQ(finder.FoundFiles()->rowCount(), 3);
    finder.FoundFiles()->SortByColumn(0, false);
    ASSERT_TRUE(finder.FoundFiles()->FilePath(0).endsWith(QLatin1String("a_fifo")));

    // Puts text into the preview first. The empty preview expected below then shows that the old
    // text was removed, not merely that none was there.
    previewRow(finder, rowOf(finder, QStringLiteral("b.txt")));
    EXPECT_EQ(finder.Preview()->text(), QStringLiteral("needle"));

    for (const QString &name : {QStringLiteral("a_fifo"), QStringLiteral("c_folder")}) {
        bool ticked = false;
        // Fires only if the event loop gets to run, which shows that the window's thread is not
        // stuck.
        QTimer::singleShot(20, &finder, [&ticked] { ticked = true; });
        QElapsedTimer held;
        held.start();
        QSignalSpy loaded(&finder, &TfrFileFinder::previewLoaded);
        finder.FoundFilesView()->setCurrentIndex(finder.FoundFiles()->index(rowOf(finder, name), 0));
        // The window goes on answering while the preview is asked for it.
        EXPECT_LT(held.elapsed(), 1000) << name.toStdString();
        if (loaded.isEmpty()) {
            ASSERT_TRUE(loaded.wait(10000)) << name.toStdString();
        }
        // If the preview was ready at once, the timer of 20 ms has not fired yet; this gives it
        // time.
        QTest::qWait(40);
        EXPECT_TRUE(ticked) << name.toStdString();
        EXPECT_TRUE(finder.Preview()->text().isEmpty()) << name.toStdString();
    }
    EXPECT_TRUE(answers.seen().isEmpty()) << answers.seen().join(QLatin1Char(' ')).toStdString();
}
#endif

TEST(FileFinderPreview, BigFileLoadsWithoutHoldingTheWindow)
{
    zvtest::TreeFixture tree;
    QByteArray big;
    const QByteArray line("0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789\n");
    // A line has 76 bytes, so 110377 of them are needed to reach 8 MB.
    while (big.size() < 8 * 1024 * 1024)
        big += line;
    // The only match is at the very end, so it can be selected only when the whole file has
    // arrived.
    big += "the needle at the end\n";
    tree.file("big.txt", big);
    TfrFileFinder finder;
    finder.Init(QStringLiteral("*.txt"), tree.root());
    finder.SetPhrase(QStringLiteral("needle"));
    finder.StartSearch();
    waitForFinish(finder);
    ASSERT_EQ(finder.FoundFiles()->rowCount(), 1);

    QElapsedTimer held;
    held.start();
    QSignalSpy loaded(&finder, &TfrFileFinder::previewLoaded);
    finder.FoundFilesView()->setCurrentIndex(finder.FoundFiles()->index(0, 0));
    // Reading and decoding happen off the window's thread.
    EXPECT_TRUE(finder.PreviewLoading());
    // Selecting the row must return quickly, since the loading has merely been started by then.
    EXPECT_LT(held.elapsed(), 200);
    if (loaded.isEmpty()) {
        ASSERT_TRUE(loaded.wait(20000));
    }
    EXPECT_EQ(finder.Preview()->selectedText(), QStringLiteral("needle"));
    // The text ends with a line break, after which the editor counts one more, empty line.
    EXPECT_EQ(finder.Preview()->lines(), big.count('\n') + 1);
}

TEST(FileFinderPreview, FindNextMatchStepsThroughThePreview)
{
    zvtest::TreeFixture tree;
    tree.file("a.txt", "one Needle\ntwo needle\nNEEDLES\n");
    TfrFileFinder finder;
    finder.Init(QStringLiteral("*.txt"), tree.root());
    finder.SetPhrase(QStringLiteral("needle"));
    finder.StartSearch();
    waitForFinish(finder);
    previewRow(finder, 0);
    // The first match is selected on loading; each call goes on from the
    // caret and stops after the last one.
    int line = -1, index = -1;
    QList<QPair<int, int>> seen;
    do {
        finder.Preview()->getCursorPosition(&line, &index);
        seen.append({line, index});
    } while (finder.FindNextMatch() && seen.size() < 10);
    EXPECT_EQ(seen, (QList<QPair<int, int>>{{0, 10}, {1, 10}, {2, 6}}));

    checkBoxByText(finder, QStringLiteral("Nur ganze Wörter"))->setChecked(true);
    // Goes back to the start of the second line. "needle" there is a whole word; after it only
    // NEEDLES is left, and the false result also shows that the search does not wrap round to the
    // first line.
    finder.Preview()->setCursorPosition(1, 0);
    EXPECT_TRUE(finder.FindNextMatch());
    EXPECT_EQ(finder.Preview()->selectedText(), QStringLiteral("needle"));
    EXPECT_FALSE(finder.FindNextMatch()); // NEEDLES is no whole word
}

// The pattern asks for v followed by at least one digit, so b.txt with its bare "v;" is not
// listed. The preview steps through v1, v22 and v3 with the same pattern, and the open request
// says that the phrase is a regular expression.
TEST(FileFinderPreview, RegexFindsFilesStepsThroughThePreviewAndOpensWithIt)
{
    zvtest::TreeFixture tree;
    tree.file("a.txt", "x = v1;\ny = v22 + v3;\n");
    tree.file("b.txt", "x = v;\n");
    TfrFileFinder finder;
    finder.Init(QStringLiteral("*.txt"), tree.root());
    finder.SetPhrase(QStringLiteral("v\\d+"));
    checkBoxByText(finder, QStringLiteral("Reguläre Ausdrücke"))->setChecked(true);
    finder.StartSearch();
    waitForFinish(finder);
    ASSERT_EQ(finder.FoundFiles()->rowCount(), 1);
    previewRow(finder, 0);
    EXPECT_EQ(finder.Preview()->selectedText(), QStringLiteral("v1"));
    EXPECT_TRUE(finder.FindNextMatch());
    EXPECT_EQ(finder.Preview()->selectedText(), QStringLiteral("v22"));
    EXPECT_TRUE(finder.FindNextMatch());
    EXPECT_EQ(finder.Preview()->selectedText(), QStringLiteral("v3"));
    EXPECT_FALSE(finder.FindNextMatch());

    QSignalSpy opened(&finder, &TfrFileFinder::openFile);
    finder.OpenSelected();
    ASSERT_EQ(opened.count(), 1);
    EXPECT_TRUE(opened.first().first().value<FoundFileOpenRequest>().regex);
}

// The pattern is checked before the search starts. a.txt contains "a[b" literally, so falling back
// to a plain text search would produce a row and be noticed.
TEST(FileFinder, BadRegexIsReportedAndNothingIsSearched)
{
    zvtest::TreeFixture tree;
    tree.file("a.txt", "a[b");
    TfrFileFinder finder;
    finder.Init(QStringLiteral("*.txt"), tree.root());
    finder.SetPhrase(QStringLiteral("a[b"));
    checkBoxByText(finder, QStringLiteral("Reguläre Ausdrücke"))->setChecked(true);
    QStringList asked;
    DialogAnswers answers;
    // Answers the message box, which would otherwise wait for a user, and keeps its headline and
    // text joined by "|" for the comparison below.
    answers.on<TwZvMessage>([&asked](TwZvMessage &dlg) {
        asked << dlg.Headline() + QLatin1Char('|') + dlg.MessageText();
        return int(mrOk);
    });
    finder.StartSearch();
    // Checked without serving events, so the search must not have been started at all.
    EXPECT_FALSE(finder.Searching());
    EXPECT_EQ(finder.FoundFiles()->rowCount(), 0);
    ASSERT_EQ(asked.size(), 1);
    // The position counts from 1. The pattern has three characters, so 4 is the place just behind
    // it, where the closing bracket is missed.
    EXPECT_EQ(asked.first(), QStringLiteral("Ungültiger regulärer Ausdruck.|Fehler im regulären Ausdruck an Position "
                                            "4: die schließende eckige Klammer ] fehlt."));
}
