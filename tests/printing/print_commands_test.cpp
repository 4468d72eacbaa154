// The print, preview, page-setup, export and mail commands through the
// main window's actions, offscreen, with every dialog answered by a script.

#include "dialog_answers.h"
#include "test_util.h"
#include "zl_ini.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_filecmds.h"
#include "zp_main.h"
#include "zp_pagesetup.h"
#include "zp_printcmds.h"
#include "zp_syn.h"
#include "zp_updateitems.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Numbered lines of C++; 300 of them are enough to fill several pages, 10 suffice where the length
// is of no interest.
QByteArray lines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "int value" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
    return text;
}

// Counts the page objects in the raw PDF instead of parsing it, which works as long as they stand
// uncompressed in the file. A file that cannot be opened gives -1, which matches no page count.
int pdfPageCount(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The last character class keeps the page tree node, /Type /Pages, out of the count.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(file.readAll()).count(page));
}

// Builds the edit module, the main window and the file and print commands for each test, with
// settings and output in a temporary folder. Tests act through the window's actions, script the
// dialogs beforehand and then look at files, clipboard or widget states.
class PrintCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The order matters: the module gets the window's settings, the file commands need the
        // window, and the print commands need both.
        module = std::make_unique<TdmEditModule>();
        window = std::make_unique<TwZevrinPadMain>();
        module->setIniFile(&window->IniFile());
        files = std::make_unique<TFileCommands>(*window);
        print = std::make_unique<TPrintCommands>(*window, *files);
        // Printing goes to a PDF in the temporary folder, so no printer is needed and the pages
        // can be counted afterwards.
        print->Printer().setOutputFormat(QPrinter::PdfFormat);
        print->Printer().setOutputFileName(path("out.pdf"));
        // Each message box logs its headline and takes the next scripted answer. With none left it
        // is cancelled, so an unexpected question does not block the test and can be found in the
        // log.
        dialogs.on<TwZvMessage>([this](TwZvMessage &dlg) {
            asked << dlg.Headline();
            return answers.isEmpty() ? int(mrCancel) : answers.takeFirst();
        });
        window->show();
    }

    void TearDown() override
    {
        // Objects go in the reverse order of SetUp, since the print commands were built on the
        // files and the window. A test may have reset some of them already; resetting an empty
        // pointer does nothing.
        print.reset();
        files.reset();
        window.reset();
        module.reset();
    }

    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    // Looks up the current editor at each call, as opening or adding a tab changes it. There must
    // be one, because the pointer is dereferenced unchecked.
    TZevrinSynEdit &editor() const { return *files->CurrentEditor(); }
    // A disabled QAction ignores trigger(), so a wrongly disabled command shows up as a missing
    // effect rather than an error.
    void trigger(const char *action) { window->Action(QLatin1String(action))->trigger(); }
    bool enabled(const char *action) const { return window->Action(QLatin1String(action))->isEnabled(); }
    // Writes the bytes to the temporary folder and loads them through the file commands, so the
    // tab has a name. Returns the full path for later comparison.
    QString openFile(const char *name, const QByteArray &bytes)
    {
        const QString file = path(name);
        zvtest::writeBytes(file, bytes);
        files->LoadFile(file, false);
        return file;
    }
    // The next export dialog: what it proposes, and the file chosen in it.
    void answerExport(const QString &chosen, QString *proposed = nullptr, QString *title = nullptr)
    {
        // The capture copies the two pointers, not what they point to, so the caller's strings
        // must still exist when the dialog runs.
        dialogs.on<QFileDialog>([=](QFileDialog &dialog) {
            // Read before the decision below, so a rejected dialog still reports its proposal.
            // value(0) gives an empty string if nothing is selected.
            if (proposed)
                *proposed = dialog.selectedFiles().value(0);
            if (title)
                *title = dialog.windowTitle();
            if (chosen.isEmpty())
                return int(QDialog::Rejected);
            dialog.selectFile(chosen);
            return int(QDialog::Accepted);
        });
    }

    // Must stay ahead of home, which is built from it. Members are destroyed in reverse order, so
    // the folder outlasts everything that uses it.
    QTemporaryDir dir;
    zvtest::TemporaryHome home{dir}; // settings of its own
    DialogAnswers dialogs;
    std::unique_ptr<TdmEditModule> module;
    std::unique_ptr<TwZevrinPadMain> window;
    std::unique_ptr<TFileCommands> files;
    std::unique_ptr<TPrintCommands> print;
    // Answers for the coming message boxes, used up from the front.
    QList<int> answers;
    // Headlines of the message boxes shown so far, in order.
    QStringList asked;
};

} // namespace

TEST_F(PrintCommands, PageSetupStoresWholeMillimetresOnlyWhenConfirmed)
{
    dialogs.on<TwPageSetup>([](TwPageSetup &dialog) {
        EXPECT_DOUBLE_EQ(dialog.edMarginTop->value(), 25.0);
        dialog.edMarginTop->setValue(12.7);
        dialog.edMarginLeft->setValue(30.99);
        return 2; // cancelled
    });
    trigger("acFilePageSetup");
    // The default "-" is no possible margin, so getting it back proves that the cancelled dialog
    // wrote no key.
    EXPECT_EQ(window->IniFile().ReadString(QStringLiteral("Print"), QStringLiteral("MarginTop"), QStringLiteral("-")),
              "-");

    dialogs.on<TwPageSetup>([](TwPageSetup &dialog) {
        dialog.edMarginTop->setValue(12.7);
        dialog.edMarginLeft->setValue(30.99);
        return 1;
    });
    trigger("acFilePageSetup");
    const TzvIniFile &ini = window->IniFile();
    // Fractions are cut off, not rounded: 12.7 becomes 12 and 30.99 becomes 30. The right margin
    // was not touched in the dialog and is stored with its value of 25 all the same.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Print"), QStringLiteral("MarginTop"), QString()), "12");
    EXPECT_EQ(ini.ReadString(QStringLiteral("Print"), QStringLiteral("MarginLeft"), QString()), "30");
    EXPECT_EQ(ini.ReadString(QStringLiteral("Print"), QStringLiteral("MarginRight"), QString()), "25");
    EXPECT_EQ(ini.ReadString(QStringLiteral("Print"), QStringLiteral("Orientation"), QString()), "0");
    // The running print commands pick up the new margin as well, not just the settings file.
    EXPECT_EQ(print->Printer().settings().marginTop, 12);
}

TEST_F(PrintCommands, PrintDialogOffersTheSelectionOnlyWithOneAndPrintsIt)
{
    editor().setTextBytes(lines(300));
    // Starts with the opposite of the expected value, so the test also fails if the dialog handler
    // does not run.
    bool selectionOffered = true;
    int maxPage = 0;
    dialogs.on<QPrintDialog>([&](QPrintDialog &dialog) {
        selectionOffered = dialog.testOption(QAbstractPrintDialog::PrintSelection);
        maxPage = dialog.maxPage();
        EXPECT_EQ(dialog.minPage(), 1);
        EXPECT_EQ(dialog.fromPage(), 1);
        EXPECT_EQ(dialog.toPage(), dialog.maxPage());
        return int(QDialog::Rejected);
    });
    trigger("acFilePrint");
    EXPECT_FALSE(selectionOffered);
    EXPECT_GT(maxPage, 1);
    // Rejecting the dialog must not leave an output file.
    EXPECT_FALSE(QFile::exists(path("out.pdf")));

    // The first line has 16 bytes with its newline, so 20 bytes reach into the second line and fit
    // on one page.
    editor().setSelectionPositions(0, 20);
    dialogs.on<QPrintDialog>([&](QPrintDialog &dialog) {
        selectionOffered = dialog.testOption(QAbstractPrintDialog::PrintSelection);
        dialog.setPrintRange(QAbstractPrintDialog::Selection);
        return int(QDialog::Accepted);
    });
    trigger("acFilePrint");
    EXPECT_TRUE(selectionOffered);
    EXPECT_EQ(pdfPageCount(path("out.pdf")), 1);

    dialogs.on<QPrintDialog>([&](QPrintDialog &dialog) {
        dialog.setPrintRange(QAbstractPrintDialog::AllPages);
        return int(QDialog::Accepted);
    });
    trigger("acFilePrint");
    // Printing all pages ignores the selection that still exists, and gives as many pages as the
    // dialog had announced.
    EXPECT_EQ(pdfPageCount(path("out.pdf")), maxPage);
}

TEST_F(PrintCommands, PreviewNavigationStatesOnOneAndOnSeveralPages)
{
    editor().setTextBytes("eine Zeile\n");
    trigger("acFilePrintPreview");
    ASSERT_TRUE(window->PreviewShown());
    // Page 1 of the stack is the preview, page 0 the editor.
    EXPECT_EQ(window->nbMainWidget()->currentIndex(), 1);
    EXPECT_EQ(print->PreviewPageCount(), 1);
    // With a single page there is nowhere to go, so all four commands are off.
    for (const char *name : {"acPreviewFirstPage", "acPreviewPrevPage", "acPreviewNextPage", "acPreviewLastPage"})
        EXPECT_FALSE(enabled(name)) << name;
    // While the preview shows, the close command leaves it and keeps the tab.
    trigger("acFileClose");
    EXPECT_FALSE(window->PreviewShown());

    editor().setTextBytes(lines(300));
    trigger("acFilePrintPreview");
    const int pages = print->PreviewPageCount();
    // At least three pages are needed, so that page 2 has a neighbour on both sides.
    ASSERT_GT(pages, 2);
    EXPECT_FALSE(enabled("acPreviewFirstPage"));
    EXPECT_FALSE(enabled("acPreviewPrevPage"));
    EXPECT_TRUE(enabled("acPreviewNextPage"));
    EXPECT_TRUE(enabled("acPreviewLastPage"));
    trigger("acPreviewNextPage");
    EXPECT_EQ(print->PreviewPage(), 2);
    EXPECT_TRUE(enabled("acPreviewPrevPage"));
    EXPECT_TRUE(enabled("acPreviewNextPage"));
    trigger("acPreviewLastPage");
    // From the last page only the way back stays open; the first page is the mirror image.
    EXPECT_EQ(print->PreviewPage(), pages);
    EXPECT_TRUE(enabled("acPreviewFirstPage"));
    EXPECT_FALSE(enabled("acPreviewNextPage"));
    EXPECT_FALSE(enabled("acPreviewLastPage"));
    trigger("acPreviewFirstPage");
    EXPECT_EQ(print->PreviewPage(), 1);

    trigger("acPreviewZoomWholePage");
    EXPECT_EQ(print->PreviewWidget()->zoomMode(), QPrintPreviewWidget::FitInView);
    EXPECT_TRUE(window->Action(QStringLiteral("acPreviewZoomWholePage"))->isChecked());
    trigger("acPreviewZoomPageWidth");
    EXPECT_EQ(print->PreviewWidget()->zoomMode(), QPrintPreviewWidget::FitToWidth);
    trigger("acPreviewZoomActual");
    EXPECT_EQ(print->PreviewWidget()->zoomMode(), QPrintPreviewWidget::CustomZoom);
    // Actual size is a custom zoom with factor 1, unlike the two modes that fit the page to the
    // view.
    EXPECT_DOUBLE_EQ(print->PreviewWidget()->zoomFactor(), 1.0);
}

TEST_F(PrintCommands, PreviewHidesBarsAndPanelsAndGivesBackExactlyWhatWasShown)
{
    // A mixed starting state: one panel and one toolbar hidden, another panel shown. A return that
    // simply showed everything would fail on it.
    window->FileManagerPanel()->hide();
    window->MultiPanel()->show();
    window->Toolbar(QStringLiteral("tbMacroToolbar"))->hide();
    editor().setTextBytes(lines(10));
    trigger("acFilePrintPreview");
    // isHidden() reports the widget's own hidden state and does not depend on whether its parents
    // are on screen.
    EXPECT_TRUE(window->FileManagerPanel()->isHidden());
    EXPECT_TRUE(window->MultiPanel()->isHidden());
    EXPECT_TRUE(window->Toolbar(QStringLiteral("tbFileToolbar"))->isHidden());
    EXPECT_FALSE(window->Toolbar(QStringLiteral("tbPreviewBar"))->isHidden());

    trigger("acFileClose");
    EXPECT_EQ(window->nbMainWidget()->currentIndex(), 0);
    EXPECT_TRUE(window->FileManagerPanel()->isHidden());
    EXPECT_FALSE(window->MultiPanel()->isHidden());
    EXPECT_TRUE(window->Toolbar(QStringLiteral("tbMacroToolbar"))->isHidden());
    EXPECT_FALSE(window->Toolbar(QStringLiteral("tbFileToolbar"))->isHidden());
    EXPECT_TRUE(window->Toolbar(QStringLiteral("tbPreviewBar"))->isHidden());
    EXPECT_EQ(files->Sheets().size(), 1); // the close command only left the preview
}

TEST_F(PrintCommands, TheLayoutWrittenAtExitIsTheEditorPages)
{
    editor().setTextBytes(lines(10));
    window->FileManagerPanel()->show();
    trigger("acFilePrintPreview");
    ASSERT_TRUE(window->PreviewShown());
    // The name is copied first because the settings object belongs to the window, which is about
    // to go.
    const QString iniFile = window->IniFile().FileName();
    // Ends the program's objects while the preview still shows, in the same order as TearDown, so
    // that the layout gets written.
    print.reset();
    files.reset();
    window.reset();
    const TzvIniFile ini(iniFile, TzvIniFile::TzvIniFileOptions{});
    // Each default is the opposite of the expected value, so a key that was not written fails the
    // test.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Toolbar_tbFileToolbar"), QStringLiteral("Visible"), false));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Toolbar_dpFileManager"), QStringLiteral("Visible"), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Toolbar_tbPreviewBar"), QStringLiteral("Visible"), true));
}

TEST_F(PrintCommands, PrintingWhileThePreviewShowsTakesItsPageCountAndRange)
{
    editor().setTextBytes(lines(300));
    trigger("acFilePrintPreview");
    const int pages = print->PreviewPageCount();
    dialogs.on<QPrintDialog>([&](QPrintDialog &dialog) {
        EXPECT_EQ(dialog.maxPage(), pages);
        // No selection was made in the editor, so none is offered.
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
        // The range includes both ends: pages 2 to 3 are two pages.
        dialog.setFromTo(2, 3);
        return int(QDialog::Accepted);
    });
    trigger("acFilePrint");
    EXPECT_EQ(pdfPageCount(path("out.pdf")), 2);
    // Printing does not leave the preview.
    EXPECT_TRUE(window->PreviewShown());

    dialogs.on<QPrintDialog>([&](QPrintDialog &dialog) {
        dialog.setPrintRange(QAbstractPrintDialog::AllPages);
        return int(QDialog::Accepted);
    });
    trigger("acFilePrint");
    EXPECT_EQ(pdfPageCount(path("out.pdf")), pages);
}

TEST_F(PrintCommands, CopyAsHtmlGivesADocumentOrTheSelectionAsFragment)
{
    openFile("code.cpp", "int a = 1; // <x>\nint b = 2;\n");
    trigger("acEditCopyAsHTML");
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasHtml());
    EXPECT_TRUE(data->html().startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(data->html().contains(QStringLiteral("&lt;x&gt;")));
    // The clipboard carries the plain text beside the HTML, for targets that take no markup.
    EXPECT_EQ(data->text(), QStringLiteral("int a = 1; // <x>\nint b = 2;\n"));

    editor().setSelectionPositions(11, 17); // "// <x>"
    trigger("acEditCopyAsHTML");
    // Fetched again because the copy replaced the clipboard's contents, and the earlier pointer
    // need not be valid any more.
    data = QApplication::clipboard()->mimeData();
    EXPECT_TRUE(data->html().startsWith(QStringLiteral("<pre style=")));
    EXPECT_TRUE(data->html().contains(QStringLiteral("// &lt;x&gt;")));
    EXPECT_FALSE(data->html().contains(QStringLiteral("int")));

    trigger("acEditCopyAsHTMLText");
    // This variant places the markup itself on the clipboard as plain text.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("<pre style=")));
}

TEST_F(PrintCommands, CopyAsRtfNativelyAndAsMarkupText)
{
    openFile("code.cpp", "int a; // {x}\n");
    trigger("acEditCopyAsRTF");
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(QStringLiteral("text/rtf")));
    // The braces of the source arrive escaped, since bare ones would open and close RTF groups.
    EXPECT_TRUE(data->data(QStringLiteral("text/rtf")).contains("\\{x\\}"));
    EXPECT_EQ(data->text(), QStringLiteral("int a; // {x}\n"));

    trigger("acEditCopyAsRTFText");
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("{\\rtf1")));
}

TEST_F(PrintCommands, FileExportProposesTheNameIgnoresTheSelectionAndRemembersTheLastName)
{
    const QString source = openFile("a.b.txt", "erste Zeile\nzweite Zeile\n");
    // Selects the word "erste", which the export has to disregard.
    editor().setSelectionPositions(0, 5);
    QString proposed;
    QString title;
    answerExport(path("a.b.htm"), &proposed, &title);
    trigger("acFileExportAsHTML");
    // The last extension alone is replaced, so the "b" in a.b.txt survives.
    EXPECT_EQ(proposed, path("a.b.htm"));
    EXPECT_EQ(title, QStringLiteral("Im HTML-Format exportieren"));
    const QByteArray html = zvtest::readBytes(path("a.b.htm"));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(html.contains("zweite Zeile")); // the whole text, not the selection
    EXPECT_TRUE(html.contains("<title>a.b.txt</title>"));
    EXPECT_FALSE(html.contains("background"));

    answerExport(path("a.b.rtf"), &proposed, &title);
    trigger("acFileExportAsRTF");
    EXPECT_EQ(proposed, path("a.b.rtf"));
    EXPECT_EQ(title, QStringLiteral("Im Rich Text Format exportieren"));
    EXPECT_TRUE(zvtest::readBytes(path("a.b.rtf")).startsWith("{\\rtf1"));

    // An untitled text: the dialog keeps the last name.
    trigger("acFileNew");
    editor().setTextBytes("neu");
    // The empty choice rejects the dialog; what matters here is the name it proposes.
    answerExport(QString(), &proposed);
    trigger("acFileExportAsRTF");
    EXPECT_EQ(proposed, path("a.b.rtf"));
    // The two lines have 12 and 13 bytes with their newlines, 25 together.
    EXPECT_EQ(QFileInfo(source).size(), 25); // the source stays as it was
}

TEST_F(PrintCommands, MailGoesToXdgEmailAsBodyOrAttachment)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString log = bin.filePath(QStringLiteral("args.txt"));
    // Stands in for the real xdg-email and writes each argument followed by a bar. The log is
    // written under another name and then renamed, so the waiting test cannot read it half
    // finished.
    zvtest::writeBytes(bin.filePath(QStringLiteral("xdg-email")),
                       QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                           .arg(log)
                           .toUtf8());
    // The script has to be executable to be started by name.
    QFile::setPermissions(bin.filePath(QStringLiteral("xdg-email")), QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + oldPath);
    // Waits up to five seconds for the log, since the script runs as a process of its own. The log
    // is removed afterwards, so the next call waits for the next mail instead of reading this one.
    auto sent = [&] {
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(log) && timer.elapsed() < 5000)
            QThread::msleep(20);
        const QString args = QString::fromUtf8(zvtest::readBytes(log));
        QFile::remove(log);
        return args;
    };

    // Untitled: the body can go, there is no file to attach.
    editor().setTextBytes("Hallo $(id) ä\n");
    // The text was set directly in the editor, so the command states are refreshed by hand.
    window->UpdateItems();
    EXPECT_FALSE(enabled("acFileSendAsAttachment"));
    EXPECT_TRUE(enabled("acFileSendAsText"));
    trigger("acFileSendAsText");
    // $(id) arrives as written, which shows that no shell expanded the body on its way.
    EXPECT_EQ(sent(), QStringLiteral("--utf8|--body|Hallo $(id) ä\n|"));

    // Saving the untitled text under a name offers the attachment at once.
    answerExport(path("erst_jetzt.txt")); // the save dialog
    trigger("acFileSaveAs");
    EXPECT_TRUE(enabled("acFileSendAsAttachment"));

    // A file goes in its saved state.
    const QString file = openFile("brief.txt", "gespeichert\n");
    editor().setTextBytes("geändert, nicht gespeichert\n");
    window->UpdateItems();
    // An ASSERT, because triggering a disabled command would send nothing and the wait below would
    // run into its time limit.
    ASSERT_TRUE(enabled("acFileSendAsAttachment"));
    trigger("acFileSendAsAttachment");
    EXPECT_EQ(sent(), QStringLiteral("--utf8|--attach|") + file + QLatin1Char('|'));

    // A body above 32 KB is offered as an attachment of the current text.
    const QByteArray big(40 * 1024, 'x');
    editor().setTextBytes(big);
    answers = {mrYes};
    trigger("acFileSendAsText");
    // The list covers the whole test, so this also shows that the earlier mails asked nothing.
    EXPECT_EQ(asked, QStringList{"Der Text ist für den Nachrichtentext zu lang."});
    const QStringList parts = sent().split(QLatin1Char('|'));
    // The arguments --utf8, --attach and the path each end in a bar, so the split gives three
    // parts and an empty fourth.
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[1], "--attach");
    EXPECT_EQ(QFileInfo(parts[2]).fileName(), "brief.txt");
    // The attachment holds the text from the editor, not the older contents of the file whose name
    // it bears.
    EXPECT_EQ(zvtest::readBytes(parts[2]), big);
    qputenv("PATH", oldPath);
}

TEST(PrintCommandStates, AttachmentNeedsATitledTextTab)
{
    // The command states follow from this plain structure, so no window is needed. The cases
    // differ so that each reason for switching the command off stands alone: first an untitled
    // text, then a titled tab of another kind.
    TActiveTabState state;
    state.kind = TTabKind::Text;
    EXPECT_EQ(UpdateItems(state).commands.value(QStringLiteral("acFileSendAsAttachment")).enabled, true);
    state.untitled = true;
    EXPECT_EQ(UpdateItems(state).commands.value(QStringLiteral("acFileSendAsAttachment")).enabled, false);
    state.kind = TTabKind::Hex;
    state.untitled = false;
    EXPECT_EQ(UpdateItems(state).commands.value(QStringLiteral("acFileSendAsAttachment")).enabled, false);
}
