// A file whose name is not valid UTF-8 (here Latin-1 "café.txt") opens,
// saves and reloads under its own bytes through every way in: the file
// commands, the hex view, the command line, a drop and the file manager's
// list. Qt's own name conversion would turn the byte into U+FFFD and report
// the file missing.

#include "dialog_answers.h"
#include "raw_files.h"
#include "zl_filedialog.h"
#include "test_util.h"
#include "hex_editor.h"
#include "native_path.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_filelist.h"
#include "zp_program.h"
#include "zp_diff.h"
#include "zp_featuretabs.h"
#include "zp_scred.h"
#include "zp_scriptcmds.h"
#include "zp_tabs.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using zvtest::rawEntries;
using zvtest::readRawFile;

class NativeNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = QFile::encodeName(dir.path());
        rawName = folder + "/caf\xe9.txt";
        ASSERT_TRUE(zvtest::writeRawFile(rawName, "alt\n"));
        program = std::make_unique<TZevrinProgram>();
        program->Window().show();
        dialogs.on<TwZvMessage>([this](TwZvMessage &dlg) {
            messages << dlg.Headline() + QLatin1Char('|') + dlg.MessageText();
            return int(mrOk);
        });
    }

    void TearDown() override
    {
        program.reset();
        // QTemporaryDir removes its tree through lossy names.
        for (const QByteArray &name : rawEntries(folder))
            ::unlink((folder + '/' + name).constData());
    }

    QString name() const { return zv::decodePath(rawName); }

    TEditorTabSheet *sheetOf(const QString &fileName) const
    {
        for (TzvTabSheet *sheet : program->Files().Sheets())
            if (auto *edit = qobject_cast<TEditorTabSheet *>(sheet); edit && edit->Filename() == fileName)
                return edit;
        return nullptr;
    }

    // The folder holds the file under its raw name and nothing else: no
    // second file under a replacement character, no temporary leftovers.
    void expectOnlyTheRawName() const
    {
        EXPECT_EQ(rawEntries(folder), QList<QByteArray>{"caf\xe9.txt"});
    }

    QTemporaryDir dir;
    QByteArray folder;
    QByteArray rawName;
    DialogAnswers dialogs;
    std::unique_ptr<TZevrinProgram> program;
    QStringList messages;
};
} // namespace

TEST_F(NativeNames, OpenEditSaveKeepsTheRawName)
{
    EXPECT_FALSE(QFileInfo::exists(name())) << "Qt's conversion must not find it, or the test proves nothing";
    program->Files().LoadFile(name(), false);
    ASSERT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
    TEditorTabSheet *sheet = sheetOf(name());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Editor()->textBytes(), QByteArray("alt\n"));

    sheet->Editor()->setCaret(0, 0);
    QTest::keyClicks(sheet->Editor(), QStringLiteral("neu "));
    ASSERT_TRUE(sheet->ContentChanged());
    EXPECT_TRUE(sheet->SaveFile());
    EXPECT_FALSE(sheet->ContentChanged());
    EXPECT_EQ(readRawFile(rawName), QByteArray("neu alt\n"));
    expectOnlyTheRawName();

    // Written by someone else, reloaded under the same name.
    ASSERT_TRUE(zvtest::writeRawFile(rawName, "drau\xdf" "en\n"));
    program->Window().Action(QStringLiteral("acFileReload"))->trigger();
    EXPECT_EQ(sheet->Editor()->textBytes(), QByteArray("drau\xc3\x9f" "en\n"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
}

// Qt's open dialog shows the name with U+FFFD and hands that back; the
// program matches it to the name on disk and opens it.
TEST_F(NativeNames, OpenDialogChoiceOpensTheRawName)
{
    const QString lossy = QString::fromUtf8(rawName);
    ASSERT_TRUE(lossy.contains(QChar(0xFFFD)));
    dialogs.on<QFileDialog>([&](QFileDialog &dlg) {
        dlg.selectFile(lossy);
        return int(QDialog::Accepted);
    });
    program->Window().Action(QStringLiteral("acFileOpen"))->trigger();
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
    TEditorTabSheet *sheet = sheetOf(name());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Editor()->textBytes(), QByteArray("alt\n"));
    expectOnlyTheRawName();
}

// The dialog itself accepts such a choice: Qt's own check would report the
// file as missing.
TEST_F(NativeNames, OpenDialogAcceptsTheLossyNameOfAnExistingFile)
{
    TZvFileDialog dialog(nullptr, QString(), QString::fromUtf8(folder));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(QString::fromUtf8(rawName));
    dialog.accept();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    ASSERT_EQ(dialog.chosenFiles().size(), 1);
    EXPECT_EQ(zv::encodePath(dialog.chosenFiles().first()), rawName);
}

TEST_F(NativeNames, HexViewOpensAndSavesTheRawName)
{
    program->Files().LoadFile(name(), true);
    ASSERT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
    TEditorTabSheet *sheet = sheetOf(name());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->HexEdit());
    EXPECT_EQ(sheet->HexEditor()->data(), QByteArray("alt\n"));
    sheet->HexEditor()->setFocus();
    sheet->HexEditor()->setCaretPosition(0);
    QTest::keyClicks(sheet->HexEditor(), QStringLiteral("41"));
    ASSERT_EQ(sheet->HexEditor()->data(), QByteArray("Alt\n"));
    EXPECT_TRUE(sheet->SaveFile());
    EXPECT_EQ(readRawFile(rawName), QByteArray("Alt\n"));
    expectOnlyTheRawName();
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
}

TEST_F(NativeNames, CommandLineOpensTheRawName)
{
    const QByteArray relative = "caf\xe9.txt";
    const char *argv[] = {"zvpad3", rawName.constData(), relative.constData()};
    const QStringList args = zv::commandLineArguments(3, argv);
    ASSERT_EQ(zv::encodePath(args.at(0)), rawName);
    // A relative name resolves against the current folder like any other.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    program->Window().ProcessParameters(args);
    QDir::setCurrent(before);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
    TEditorTabSheet *sheet = sheetOf(name());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Editor()->textBytes(), QByteArray("alt\n"));
    // "Datei … existiert nicht." would stand in the messages list.
    EXPECT_EQ(program->Window().findChild<QListWidget *>(QStringLiteral("lbMessages"))->count(), 0);
}

TEST_F(NativeNames, DroppedUrlOpensTheRawName)
{
    program->Files().NewFile();
    QMimeData data;
    data.setUrls({QUrl::fromEncoded("file://" + rawName.toPercentEncoding("/"))});
    QWidget *area = program->Files().CurrentEditor()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
    TEditorTabSheet *sheet = sheetOf(name());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Editor()->textBytes(), QByteArray("alt\n"));
}

TEST_F(NativeNames, MailAttachmentFindsTheRawName)
{
    // A mail client that takes anything, so only the program's own check can complain.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    zvtest::writeBytes(bin.filePath(QStringLiteral("xdg-email")), "#!/bin/sh\nexit 0\n");
    ASSERT_TRUE(QFile::setPermissions(bin.filePath(QStringLiteral("xdg-email")),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    program->Files().LoadFile(name(), false);
    ASSERT_TRUE(sheetOf(name()));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + oldPath);
    program->Window().Action(QStringLiteral("acFileSendAsAttachment"))->trigger();
    qputenv("PATH", oldPath);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
}

// The folder pickers (find in files, folder favourites, project folder) go
// through the same dialog: a folder shown with U+FFFD comes back under its
// name on disk.
TEST_F(NativeNames, FolderPickerGivesTheRawFolder)
{
    const QByteArray rawFolder = folder + "/Ordner\xe4";
    ASSERT_EQ(::mkdir(rawFolder.constData(), 0755), 0);
    dialogs.on<QFileDialog>([&](QFileDialog &dlg) {
        EXPECT_EQ(dlg.fileMode(), QFileDialog::Directory);
        dlg.selectFile(QString::fromUtf8(rawFolder));
        return int(QDialog::Accepted);
    });
    const QString chosen = TZvFileDialog::chooseFolder(nullptr, QString(), QString::fromUtf8(folder));
    EXPECT_EQ(zv::encodePath(chosen), rawFolder);
    ::rmdir(rawFolder.constData());

    TZvFileDialog direct(nullptr, QString(), QString::fromUtf8(folder));
    direct.setFileMode(QFileDialog::Directory);
    direct.setOption(QFileDialog::DontUseNativeDialog);
    ASSERT_EQ(::mkdir(rawFolder.constData(), 0755), 0);
    direct.selectFile(QString::fromUtf8(rawFolder));
    direct.accept();
    EXPECT_EQ(direct.result(), int(QDialog::Accepted));
    ::rmdir(rawFolder.constData());
}

// The compare tab and the script editor choose and read files the way the
// file commands do.
TEST_F(NativeNames, CompareTabAndScriptEditorOpenTheRawName)
{
    dialogs.on<QFileDialog>([&](QFileDialog &dlg) {
        dlg.selectFile(QString::fromUtf8(rawName));
        return int(QDialog::Accepted);
    });
    TTextDiffTabSheet *sheet = program->FeatureTabs().NewTextDiffTab(QString(), QString());
    auto *frame = qobject_cast<TfrTextDiff *>(sheet->Frame());
    ASSERT_TRUE(frame);
    QSignalSpy loaded(frame, &TfrTextDiff::LoadFinished);
    frame->acDiffFile1->trigger();
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_EQ(frame->LeftFilename(), name());
    EXPECT_EQ(frame->edLeft->textBytes(), QByteArray("alt"));

    program->Scripts().Frame().OpenScript();
    EXPECT_EQ(program->Scripts().Frame().ScriptText(), QStringLiteral("alt\n"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
}

TEST_F(NativeNames, FileManagerListNamesOpen)
{
    const std::vector<TFileEntry> entries = ListFolderFiles(dir.path(), false);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(zv::encodePath(entries[0].name), QByteArray("caf\xe9.txt"));
    program->Files().LoadFile(dir.path() + QLatin1Char('/') + entries[0].name, false);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
    ASSERT_TRUE(sheetOf(name()));
}

#endif
