// The dBase tab offscreen: the grid over a table, the OEM switch, the error
// shown in the tab, the emptied status panels and the file released on close.

#include "dbf_builder.h"
#include "test_util.h"
#include "zp_dbase.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using dbftest::Field;

namespace {

// Gives each test its own temporary directory and the helpers to fill it, to read cells through
// the model and to count open descriptors.
class DBaseTabTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        zvtest::writeBytes(path, bytes);
        return path;
    }
    // Two records with umlauts in code page 850, the second one deleted. `language` goes into the
    // header as it is, and 0 names no code page. The file name is fixed, so a second call in the
    // same test overwrites the first table.
    QString umlautTable(unsigned char language = 0)
    {
        dbftest::Table t;
        t.language = language;
        t.fields = {{"ORT", 'C', 12}, {"PLZ", 'N', 5}};
        t.records = {{{QByteArray("M\x81nchen", 7), "80331"}}, {{QByteArray("K\x94ln", 4), "50667"}, true}};
        return write(QStringLiteral("orte.dbf"), dbftest::build(t));
    }
    // Asks the model for the text as the grid does. Column 0 is the deleted flag, so the first
    // field of the table is column 1.
    static QString cell(TdBaseTabSheet &sheet, int row, int column)
    {
        auto &model = sheet.Frame()->model();
        return model.data(model.index(row, column)).toString();
    }
    int descriptorsOn(const QString &path)
    {
        // Resolved first, because the links in /proc/self/fd show the real path.
        const QString target = QFileInfo(path).canonicalFilePath();
        int count = 0;
        for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
            count += fd.symLinkTarget() == target;
        return count;
    }

    QTemporaryDir dir;
};

TEST_F(DBaseTabTest, ShowsTheTableReadOnlyWithTheDeletedFlagFirst)
{
    TdBaseTabSheet sheet(QStringLiteral("orte.dbf"));
    EXPECT_EQ(sheet.SheetType(), tstDBase);
    EXPECT_EQ(sheet.caption(), QStringLiteral("orte.dbf"));
    ASSERT_TRUE(sheet.OpenFile(umlautTable()));
    auto &model = sheet.Frame()->model();
    ASSERT_EQ(model.rowCount(), 2);
    // Two fields and the deleted flag in front of them.
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Gelöscht"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("ORT"));
    EXPECT_EQ(cell(sheet, 0, 0), QString());
    EXPECT_EQ(cell(sheet, 1, 0), QStringLiteral("*"));
    EXPECT_EQ(cell(sheet, 0, 2), QStringLiteral("80331"));
    // Editing is ruled out twice, by the flags of the model and by the triggers of the view.
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(sheet.Frame()->grTable->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(sheet.Frame()->errorText().isEmpty());
}

TEST_F(DBaseTabTest, OemSwitchRedecodesWithoutReopening)
{
    TdBaseTabSheet sheet(QStringLiteral("orte.dbf"));
    ASSERT_TRUE(sheet.OpenFile(umlautTable()));
    EXPECT_FALSE(sheet.Oem());
    EXPECT_EQ(cell(sheet, 0, 1), QStringLiteral("M\u0081nchen"));
    // Byte 0x94 is ö in code page 850 but a closing quotation mark in Windows-1252.
    EXPECT_EQ(cell(sheet, 1, 1), QStringLiteral("K”ln"));

    // The spies are set up after OpenFile, so they count only what the two switches cause.
    QSignalSpy oemState(&sheet, &TdBaseTabSheet::oemStateChanged);
    QSignalSpy reset(&sheet.Frame()->model(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(&sheet.Frame()->model(), &QAbstractItemModel::dataChanged);
    sheet.setOem(true);
    EXPECT_TRUE(sheet.Frame()->Oem());
    EXPECT_EQ(cell(sheet, 0, 1), QStringLiteral("München"));
    EXPECT_EQ(cell(sheet, 1, 1), QStringLiteral("Köln"));
    sheet.setOem(false);
    EXPECT_EQ(cell(sheet, 0, 1), QStringLiteral("M\u0081nchen"));
    EXPECT_EQ(oemState.size(), 2);
    EXPECT_EQ(changed.size(), 2);
    // One dataChanged for each switch and no reset: a reset would make the view drop its selection
    // and current cell.
    EXPECT_EQ(reset.size(), 0);
}

TEST_F(DBaseTabTest, DosCodePageByteStartsWithOemOn)
{
    TdBaseTabSheet sheet(QStringLiteral("orte.dbf"));
    ASSERT_TRUE(sheet.OpenFile(umlautTable(0x02)));
    // Nobody calls setOem here; the language byte 0x02 stands for code page 850 and turns the
    // switch on during OpenFile.
    EXPECT_TRUE(sheet.Oem());
    EXPECT_EQ(cell(sheet, 0, 1), QStringLiteral("München"));
}

TEST_F(DBaseTabTest, BrokenFileShowsItsReasonInsideTheTab)
{
    dbftest::Table t;
    t.fields = {{"NAME", 'C', 10}};
    // The real record length is 1 + 10 = 11, so the reader refuses the header.
    t.recordLength = 5;
    const QString path = write(QStringLiteral("kaputt.DBF"), dbftest::build(t));
    TdBaseTabSheet sheet(QStringLiteral("kaputt.DBF"));
    EXPECT_FALSE(sheet.OpenFile(path));
    const QString error = sheet.Frame()->errorText();
    // The text has two parts, the message of the tab and the reason given by the reader, and both
    // must reach the user.
    EXPECT_TRUE(error.contains(QStringLiteral("kann nicht geöffnet werden"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Satzlänge im Dateikopf (5)"))) << error.toStdString();
    EXPECT_EQ(sheet.Frame()->model().rowCount(), 0);
    // A refused file must not stay open, even though the tab that shows the error lives on.
    EXPECT_EQ(descriptorsOn(path), 0);
}

TEST_F(DBaseTabTest, TruncatedFileShowsWhatIsThereWithANote)
{
    dbftest::Table t;
    t.fields = {{"NAME", 'C', 10}};
    t.records = {{{"eins"}}, {{"zwei"}}};
    t.statedCount = 500;
    TdBaseTabSheet sheet(QStringLiteral("kurz.dbf"));
    sheet.resize(600, 400);
    // A widget counts as visible only when its parents are shown too, so without this the check of
    // isVisible() below would fail even with the note switched on.
    sheet.show();
    ASSERT_TRUE(sheet.OpenFile(write(QStringLiteral("kurz.dbf"), dbftest::build(t))));
    EXPECT_EQ(sheet.Frame()->model().rowCount(), 2);
    auto *note = sheet.findChild<QLabel *>(QStringLiteral("txNote"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    // Two records are present and the header states 500; the note has to give both numbers.
    EXPECT_TRUE(note->text().contains(QStringLiteral("2 von 500"))) << note->text().toStdString();
}

TEST_F(DBaseTabTest, StatusPanelsAreEmptiedAndTheOemTickFollows)
{
    // Declared before the sheet and so destroyed after it, which keeps the pointers in `panels`
    // valid for as long as the sheet may use them.
    std::array<QLabel, 4> labels;
    TStatusPanels panels;
    for (int i = 0; i < 4; ++i) {
        labels[i].setText(QStringLiteral("alt"));
        panels[i] = &labels[i];
    }
    TdBaseTabSheet sheet(QStringLiteral("orte.dbf"));
    sheet.setStatusBar(panels);
    ASSERT_TRUE(sheet.OpenFile(umlautTable(0x02)));
    // Set up after OpenFile, since the language byte 0x02 already switches OEM on there and that
    // must not be counted.
    QSignalSpy oemState(&sheet, &TdBaseTabSheet::oemStateChanged);
    QSignalSpy updateItems(&sheet, &TzvTabSheet::updateItemsRequested);
    sheet.UpdateStatus(usCaret);
    // A caret update leaves the OEM tick alone; usAll and usFileName each send the state once.
    EXPECT_EQ(oemState.size(), 0);
    sheet.UpdateStatus(usAll);
    ASSERT_EQ(oemState.size(), 1);
    EXPECT_TRUE(oemState.at(0).at(0).toBool());
    sheet.UpdateStatus(usFileName);
    EXPECT_EQ(oemState.size(), 2);
    for (const QLabel &label : labels)
        EXPECT_TRUE(label.text().isEmpty());
    sheet.UpdateStatus(usInsertMode);
    // Four UpdateStatus calls lead to three requests. The total is checked only here, so it does
    // not tell which call sent none.
    EXPECT_EQ(updateItems.size(), 3);
}

TEST_F(DBaseTabTest, ClosingTheTabReleasesTheFileAtOnce)
{
    const QString path = umlautTable();
    // Held by pointer so that the test can destroy the tab halfway through, before the second one
    // opens the file.
    auto sheet = std::make_unique<TdBaseTabSheet>(QStringLiteral("orte.dbf"));
    ASSERT_TRUE(sheet->OpenFile(path));
    EXPECT_EQ(descriptorsOn(path), 1);
    sheet->aboutToClose();
    // Checked while the sheet still exists: aboutToClose() itself has to release the file and
    // empty the model, without waiting for the destructor.
    EXPECT_EQ(descriptorsOn(path), 0);
    EXPECT_EQ(sheet->Frame()->model().rowCount(), 0);
    sheet.reset();
    // Opened again at once, in a new tab.
    TdBaseTabSheet again(QStringLiteral("orte.dbf"));
    EXPECT_TRUE(again.OpenFile(path));
}

} // namespace
