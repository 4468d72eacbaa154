#include "found_files_model.h"
#include "zp_ffind.h"

#include "findfiles_fixture.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace zv::findfiles;

namespace {

template <typename T>
T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QCheckBox *checkBoxByText(QWidget &w, const QString &text)
{
    for (QCheckBox *box : w.findChildren<QCheckBox *>())
        if (box->text() == text)
            return box;
    ADD_FAILURE() << text.toStdString();
    return nullptr;
}

void waitForFinish(TfrFileFinder &finder)
{
    QElapsedTimer t;
    t.start();
    while (finder.Searching() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_FALSE(finder.Searching());
}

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
    const Case cases[] = {
        {0, 0, "0 KB"}, {1, 0, "1 KB"}, {1024, 0, "1 KB"}, {1025, 0, "2 KB"},
        {qint64(5) * 1024 * 1024 * 1024, 0, "5242880 KB"}, {4096, faDirectory, "Verzeichnis"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FoundFileSizeText(c.size, c.attributes), QString::fromUtf8(c.text)) << c.size;
}

TEST(FoundFiles, BatchesAndSortsByDisplayedText)
{
    FoundFilesModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.Append(details("b.txt", 9 * 1024));
    model.Append(details("A.txt", 10 * 1024));
    model.Append(details("c.txt", 100));
    EXPECT_EQ(model.rowCount(), 0);
    model.Flush();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(inserted.count(), 1); // one update for the whole batch
    model.SortByColumn(FoundFilesModel::ColSize, false);
    // Text order: "1 KB" < "10 KB" < "9 KB".
    EXPECT_EQ(model.FilePath(0), QStringLiteral("/x/c.txt"));
    EXPECT_EQ(model.FilePath(1), QStringLiteral("/x/A.txt"));
    model.SortByColumn(FoundFilesModel::ColName, true);
    EXPECT_EQ(model.AllFilePaths(), (QStringList{"/x/c.txt", "/x/b.txt", "/x/A.txt"}));
    EXPECT_EQ(model.FilePath(7), QString());
}

TEST(FileFinder, ControlsFillTheCriteria)
{
    TfrFileFinder finder;
    finder.Init(QStringLiteral("*.cpp;*.h"), QStringLiteral("/src"));
    finder.SetPhrase(QStringLiteral("needle"));
    checkBoxByText(finder, QStringLiteral("Groß-/Kleinschreibung ignorieren"))->setChecked(false);
    checkBoxByText(finder, QStringLiteral("Nur ganze Wörter"))->setChecked(true);
    checkBoxByText(finder, QStringLiteral("Verzeichnis"))->setChecked(true);
    checkBoxByText(finder, QStringLiteral("Exakte Übereinstimmung der Dateiattribute"))->setChecked(true);
    const auto spins = finder.findChildren<QSpinBox *>();
    ASSERT_EQ(spins.size(), 2);
    spins[1]->setValue(3 * 1024 * 1024); // 3 GB in KB
    TSearchCriteria c;
    c.Attributes().SetVirtual(TFileAttributeStatus::fsSet);
    finder.FillCriteria(c);
    EXPECT_EQ(c.Files().FileName(), QStringLiteral("*.cpp;*.h"));
    EXPECT_EQ(c.Files().Location(), QStringLiteral("/src"));
    EXPECT_FALSE(c.Files().Subfolders());
    EXPECT_EQ(c.Content().Phrase(), QStringLiteral("needle"));
    EXPECT_EQ(c.Content().Options(), unsigned(csoCaseSensitive | csoWholeWord));
    EXPECT_EQ(c.Attributes().Directory(), TFileAttributeStatus::fsSet);
    EXPECT_EQ(c.Attributes().Hidden(), TFileAttributeStatus::fsUnset);
    EXPECT_EQ(c.Attributes().Virtual(), TFileAttributeStatus::fsSet); // untouched
    EXPECT_EQ(c.Size().Max, qint64(3) * 1024 * 1024 * 1024);
    EXPECT_EQ(c.Size().Min, 0);
    EXPECT_FALSE(c.TimeStamp().IsActive());

    checkBoxByText(finder, QStringLiteral("Exakte Übereinstimmung der Dateiattribute"))->setChecked(false);
    checkBoxByText(finder, QStringLiteral("Datum kleiner als:"))->setChecked(true);
    finder.FillCriteria(c);
    EXPECT_EQ(c.Attributes().Hidden(), TFileAttributeStatus::fsIgnore);
    EXPECT_EQ(c.TimeStamp().ModifiedBefore, DateTimeFromQDateTime(QDateTime(QDate::currentDate(), QTime(0, 0))));
    EXPECT_EQ(c.TimeStamp().CreatedBefore, 0);
}

class FileFinderSearch : public ::testing::TestWithParam<bool> {};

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
    QSignalSpy status(&finder, &TfrFileFinder::statusText);
    child<QPushButton>(finder, "btFind")->click();
    waitForFinish(finder);
    EXPECT_EQ(status.first().first().toString(), QStringLiteral("Suche läuft..."));
    EXPECT_TRUE(finder.StatusText().startsWith(QStringLiteral("2 Verzeichnisse durchsucht und 2 Dateien gefunden - ")))
        << finder.StatusText().toStdString();
    EXPECT_TRUE(finder.StatusText().endsWith(QStringLiteral(" Sekunden")));
    EXPECT_TRUE(child<QAction>(finder, "acExpandPreview")->isChecked());
    EXPECT_FALSE(child<QAction>(finder, "acExpandCollapseCriteria")->isChecked());
    EXPECT_TRUE(child<QAction>(finder, "acCopyToFilePanel")->isEnabled());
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
    const int row = finder.FoundFiles()->FilePath(0).endsWith(QLatin1String("a.txt")) ? 0 : 1;
    list->setCurrentIndex(finder.FoundFiles()->index(row, 0));
    EXPECT_TRUE(child<QAction>(finder, "acOpenInNewTab")->isEnabled());
    EXPECT_EQ(finder.Preview()->selectedText(), QStringLiteral("Needle"));

    QSignalSpy opened(&finder, &TfrFileFinder::openFile);
    QTest::keyClick(list, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(opened.count(), 0);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(opened.count(), 1);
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
        if (text == QStringLiteral("Suche läuft..."))
            finder.StopSearch();
    });
    finder.StartSearch();
    waitForFinish(finder);
    EXPECT_TRUE(finder.StatusText().startsWith(QStringLiteral("Suche abgebrochen - "))) << finder.StatusText().toStdString();
    EXPECT_EQ(finder.FoundFiles()->rowCount(), 0);
}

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
    auto running = std::make_unique<TfrFileFinder>();
    running->Init(QStringLiteral("*.*"), tree.root());
    running->StartSearch();
    running.reset(); // aborts and waits for the worker
    QCoreApplication::processEvents();
}
