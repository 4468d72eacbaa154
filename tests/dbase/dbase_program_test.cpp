// The dBase tab in the whole program offscreen: ".DBF" files in any letter
// case reach it through LoadFile, the OEM command acts on it, its command
// states, closing releases the file, and desktops leave it out.

#include "dbf_builder.h"
#include "dialog_answers.h"
#include "test_util.h"
#include "zl_ini.h"
#include "zp_dbase.h"
#include "zp_program.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives every test a complete program with a temporary directory. The members' order matters: home
// needs dir, and both exist before SetUp creates the program, so it starts with the temporary
// settings.
class DBaseProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        program = std::make_unique<TZevrinProgram>();
        dialogs = std::make_unique<DialogAnswers>();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, so the dialog helper goes while the program
        // still exists.
        dialogs.reset();
        program.reset();
    }

    // Writes a table with one text column and two records and returns its path. The bytes 0x81 and
    // 0x94 are ü and ö in the OEM character set, so the text shown reveals whether conversion is
    // on. The language byte goes into the file as given.
    QString table(const QString &name, unsigned char language = 0)
    {
        dbftest::Table t;
        t.language = language;
        t.fields = {{"ORT", 'C', 12}};
        t.records = {{{QByteArray("M\x81nchen", 7)}}, {{QByteArray("K\x94ln", 4)}}};
        const QString path = dir.filePath(name);
        zvtest::writeBytes(path, dbftest::build(t));
        return path;
    }
    TFileCommands &files() { return program->Files(); }
    // Null when the current tab is not a table, which the tests use to tell the kinds of tab
    // apart.
    TdBaseTabSheet *dbaseSheet() { return qobject_cast<TdBaseTabSheet *>(files().CurrentSheet()); }
    QAction *action(const char *name) { return program->Window().Action(QLatin1String(name)); }
    QString firstCell()
    {
        // Column 1 of the first record holds the town name. A table tab must be current, since the
        // sheet is used unchecked.
        auto &model = dbaseSheet()->Frame()->model();
        return model.data(model.index(0, 1)).toString();
    }
    // Counts this process's open descriptors on a file by following the links in /proc/self/fd, so
    // it needs a system with that directory. The path is made canonical first because the links
    // point to resolved names; the file must exist, or the canonical path is empty.
    int descriptorsOn(const QString &path)
    {
        const QString target = QFileInfo(path).canonicalFilePath();
        int count = 0;
        for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
            count += fd.symLinkTarget() == target;
        return count;
    }

    QTemporaryDir dir;
    zvtest::TemporaryHome home{dir}; // settings of its own
    std::unique_ptr<TZevrinProgram> program;
    std::unique_ptr<DialogAnswers> dialogs;
};

TEST_F(DBaseProgram, DbfInAnyLetterCaseOpensATableTabAfterTheActiveOne)
{
    for (const char *name : {"lower.dbf", "UPPER.DBF", "Mixed.DbF"}) {
        SCOPED_TRACE(name);
        const QString path = table(QLatin1String(name));
        const int before = int(files().Sheets().size());
        // Read before loading, since the new tab becomes the current one. It must land directly to
        // the right of this position.
        const int active = program->Window().pcEditorWidget()->currentIndex();
        files().LoadFile(path, false);
        ASSERT_TRUE(dbaseSheet());
        EXPECT_EQ(int(files().Sheets().size()), before + 1);
        EXPECT_EQ(program->Window().pcEditorWidget()->currentIndex(), active + 1);
        EXPECT_EQ(dbaseSheet()->caption(), QLatin1String(name));
        EXPECT_EQ(dbaseSheet()->Frame()->model().rowCount(), 2);
        // value(0) gives an empty string for an empty history, so a missing entry fails the check
        // instead of reading out of range.
        EXPECT_EQ(files().FileHistory().Items().value(0), QFileInfo(path).absoluteFilePath());
    }
    // Asked for the hex view, a table still opens as a table.
    files().LoadFile(table(QStringLiteral("hex.dbf")), true);
    ASSERT_TRUE(dbaseSheet());
    EXPECT_EQ(dbaseSheet()->caption(), QStringLiteral("hex.dbf"));
    // Other names stay text.
    const QString text = dir.filePath(QStringLiteral("dbf.txt"));
    zvtest::writeBytes(text, "dbf");
    files().LoadFile(text, false);
    EXPECT_TRUE(files().CurrentEditSheet());
}

TEST_F(DBaseProgram, OemCommandFlipsTheTableAndItsTickFollowsTheActiveTab)
{
    files().LoadFile(table(QStringLiteral("orte.dbf")), false);
    ASSERT_TRUE(dbaseSheet());
    QAction *oem = action("acFormatOem");
    ASSERT_TRUE(oem);
    EXPECT_TRUE(oem->isEnabled());
    EXPECT_FALSE(oem->isChecked());
    // Without conversion the byte 0x81 appears as the control character U+0081 and not as ü.
    EXPECT_EQ(firstCell(), QStringLiteral("M\u0081nchen"));

    oem->trigger();
    EXPECT_TRUE(dbaseSheet()->Oem());
    EXPECT_TRUE(oem->isChecked());
    EXPECT_EQ(firstCell(), QStringLiteral("München"));

    // A text tab shows its own state; back on the table, the tick is the table's.
    TdBaseTabSheet *tableSheet = dbaseSheet();
    // The sheet was remembered beforehand because dbaseSheet() gives null while the text tab is
    // current.
    files().NewFile();
    EXPECT_FALSE(oem->isChecked());
    program->Window().pcEditorWidget()->setCurrentWidget(tableSheet);
    EXPECT_TRUE(oem->isChecked());
    oem->trigger();
    // Asked of the sheet itself, so the tick on the command and the table's own state are checked
    // separately.
    EXPECT_FALSE(tableSheet->Oem());
    EXPECT_FALSE(oem->isChecked());
    EXPECT_EQ(firstCell(), QStringLiteral("M\u0081nchen"));
}

TEST_F(DBaseProgram, CommandStatesAndEmptyStatusPanels)
{
    // With language byte 0x02 the table opens already converted, so the tick is set without the
    // command having been used.
    files().LoadFile(table(QStringLiteral("orte.dbf"), 0x02), false);
    ASSERT_TRUE(dbaseSheet());
    EXPECT_TRUE(action("acFormatOem")->isChecked());
    for (const char *name : {"acEditUndo", "acEditRedo", "acEditCut", "acEditCopy", "acEditPaste"}) {
        QAction *a = action(name);
        // The command has to exist as well as be disabled; a misspelt name would otherwise be used
        // as a null pointer.
        ASSERT_TRUE(a) << name;
        EXPECT_FALSE(a->isEnabled()) << name;
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(program->Window().StatusPanel(i)->text().isEmpty()) << i;
}

TEST_F(DBaseProgram, BrokenTableKeepsItsTabWithTheReasonAndNoDialog)
{
    const QString path = dir.filePath(QStringLiteral("kaputt.dbf"));
    // Twelve bytes, too few for a table header. The tab must still open and carry the reason
    // itself.
    zvtest::writeBytes(path, QByteArray("\x03 kein dBase", 12));
    files().LoadFile(path, false);
    ASSERT_TRUE(dbaseSheet());
    EXPECT_TRUE(dbaseSheet()->Frame()->errorText().contains(QStringLiteral("zu kurz")));
    EXPECT_TRUE(dialogs->seen().isEmpty());
    // Opening a damaged table must not alter the file.
    EXPECT_EQ(zvtest::readBytes(path), QByteArray("\x03 kein dBase", 12));
}

TEST_F(DBaseProgram, ClosingReleasesTheFileAndDesktopsLeaveTablesOut)
{
    const QString path = table(QStringLiteral("orte.dbf"));
    const QByteArray bytes = zvtest::readBytes(path);
    files().LoadFile(path, false);
    ASSERT_TRUE(dbaseSheet());
    // The table keeps its file open while the tab exists. This check also shows that the counting
    // works, so the 0 after closing means something.
    EXPECT_EQ(descriptorsOn(path), 1);

    const QString desktop = dir.filePath(QStringLiteral("sitzung.zpd"));
    // Saved while the table is still open, otherwise its absence from the desktop would prove
    // nothing.
    files().SaveDesktop(desktop);
    EXPECT_FALSE(QString::fromUtf8(zvtest::readBytes(desktop)).contains(QStringLiteral("orte.dbf")));

    action("acFileClose")->trigger();
    EXPECT_FALSE(dbaseSheet());
    EXPECT_EQ(descriptorsOn(path), 0);
    // Viewing and closing must leave the file byte for byte as it was.
    EXPECT_EQ(zvtest::readBytes(path), bytes);
    // Opened again at once.
    files().LoadFile(path, false);
    // A fresh load of the same path must give a working table again, with both records.
    ASSERT_TRUE(dbaseSheet());
    EXPECT_EQ(dbaseSheet()->Frame()->model().rowCount(), 2);
}

} // namespace
