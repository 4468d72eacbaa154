// The options dialog, the Help menu and open-from-URL in the whole program.

#include "../dialogs/http_test_server.h"
#include "dialog_answers.h"
#include "test_util.h"
#include "zl_about.h"
#include "zl_ini.h"
#include "zl_msgbx.h"
#include "zp_exit.h"
#include "zp_class.h"
#include "zp_opt.h"
#include "zp_program.h"
#include "zp_syn.h"
#include "zp_url.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The one piece of the platform layer that decides the title a window system
// shows: Qt's platform windows pass every title through it. Declared here
// because Qt's private headers are not installed.
class QPlatformWindow
{
public:
    // Only the name and signature count here: the linker matches them against the function in Qt's
    // GUI library. They must therefore stay exactly as Qt exports them. No object of this class is
    // ever created, so the rest of the class can be left out.
    static QString formatWindowTitle(const QString &title, const QString &separator);
};

namespace {
// Each test gets a fresh program with its own settings, recorded browser calls and scripted dialog
// answers, and drives it through named actions just as a menu would.
class DialogCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs; it
        // copes because resetting an empty program pointer does nothing.
        ASSERT_TRUE(dir.isValid());
        // Returning true reports a started browser, so the program goes on normally while the
        // address only lands in the list.
        zv::setUrlOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        program = std::make_unique<TZevrinProgram>();
    }
    void TearDown() override
    {
        // The program goes first, while the opener, the dialog answers and the temporary settings
        // still exist. The opener holds a pointer to this fixture and must be removed before the
        // fixture dies.
        program.reset();
        zv::setUrlOpener({});
    }
    // A failed assertion leaves only this helper, not the calling test. QAction ignores trigger()
    // while disabled, so without the enabled check a dead command would pass silently.
    void trigger(const char *name)
    {
        QAction *action = program->Window().Action(QLatin1String(name));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }

    QTemporaryDir dir;
    // Declaration order matters: the home is built from the directory above it and is destroyed
    // before that directory is removed.
    zvtest::TemporaryHome home{dir}; // settings of its own
    DialogAnswers dialogs;
    QStringList opened;
    std::unique_ptr<TZevrinProgram> program;
};
} // namespace

TEST_F(DialogCommands, OpenFromUrlGivesAChangedUntitledTabThatKeepsTheEncoding)
{
    TestHttpServer server;
    // The literal is split before the "e" because a hex escape swallows every hex digit that
    // follows; unsplit, \x9F and e would be read as one number.
    server.route(QStringLiteral("/text"), 200, QByteArrayLiteral("Gr\xC3\xBC\xC3\x9F" "e\r\n"),
                 {{"Content-Type", "text/plain; charset=utf-8"}});
    server.route(QStringLiteral("/empty"), 200, QByteArray());
    QString address;
    // The address is captured by reference, so this one answer serves all three requests below
    // with whatever address was set last.
    dialogs.on<TwHttpDownload>([&](TwHttpDownload &d) {
        d.edUrl->setText(address);
        return int(QDialog::Accepted);
    });
    TFileCommands &files = program->Files();
    // Tabs are counted relative to the start, so the test does not depend on how many the program
    // opens by itself.
    const int before = program->Window().pcEditorWidget()->count();

    address = server.url(QStringLiteral("/text"));
    trigger("acFileOpenFromUrl");
    ASSERT_EQ(program->Window().pcEditorWidget()->count(), before + 1);
    TEditorTabSheet *sheet = files.CurrentEditSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->Filename().isEmpty());
    EXPECT_TRUE(sheet->ContentChanged());
    // The nine bytes arrive unaltered. They carry no byte order mark and end in CR LF, which gives
    // the encoding and line break expected next.
    EXPECT_EQ(sheet->Editor()->textBytes(), QByteArrayLiteral("Gr\xC3\xBC\xC3\x9F" "e\r\n"));
    EXPECT_EQ(int(sheet->document().encoding()), int(zv::TextEncoding::Utf8NoMark));
    EXPECT_EQ(int(sheet->lineBreak()), int(zv::LineBreakFormat::Dos));

    address = server.url(QStringLiteral("/empty"));
    trigger("acFileOpenFromUrl");
    ASSERT_EQ(program->Window().pcEditorWidget()->count(), before + 2);
    // An empty reply still opens a tab marked as changed.
    EXPECT_TRUE(files.CurrentEditSheet()->ContentChanged());
    EXPECT_TRUE(files.CurrentEditSheet()->Editor()->textBytes().isEmpty());

    // A refused address opens nothing and says why.
    QString reported;
    dialogs.on<TwZvMessage>([&](TwZvMessage &m) {
        reported = m.MessageText();
        return int(mrOk);
    });
    address = QStringLiteral("file:///etc/hostname");
    trigger("acFileOpenFromUrl");
    EXPECT_EQ(program->Window().pcEditorWidget()->count(), before + 2);
    EXPECT_FALSE(reported.isEmpty());
}

TEST_F(DialogCommands, OptionsOkReachesTheOpenTextTabs)
{
    trigger("acFileNew");
    TZevrinSynEdit *editor = program->Files().CurrentEditor();
    ASSERT_NE(editor, nullptr);
    // Pins the starting width, so that the 6 found later must come from the dialog.
    ASSERT_EQ(editor->tabWidth(), 2);
    dialogs.on<TwOptions>([](TwOptions &d) {
        d.edTabBreite->setValue(6);
        return int(QDialog::Accepted);
    });
    trigger("acExtrasOptions");
    EXPECT_EQ(editor->tabWidth(), 6);
    // The default of 0 differs from both widths, so a key that was never written fails the
    // comparison.
    EXPECT_EQ(program->Window().IniFile().ReadInteger(QStringLiteral("Editor"), QStringLiteral("TabWidth"), 0), 6);
}

TEST_F(DialogCommands, DarkThemeReachesPaletteAndEditorsAndStandardBringsBackTheirLook)
{
    trigger("acFileNew");
    TZevrinSynEdit *editor = program->Files().CurrentEditor();
    ASSERT_NE(editor, nullptr);
    const QPalette standardPalette = QApplication::palette();
    // Both lambdas ask the editor anew on each call, so the same expression serves before and
    // after a theme change.
    const auto paper = [editor] { return editor->styleLook(QsciScintillaBase::STYLE_DEFAULT).back; };
    const auto text = [editor] { return editor->styleLook(QsciScintillaBase::STYLE_DEFAULT).fore; };
    const QColor standardPaper = paper();
    const QString standardIcons = QIcon::themeName();
    // The text pointer is captured by value because the stored answer outlives this call. An entry
    // that is not found gives index -1, which leaves the box without a selection.
    const auto choose = [&](const char *shown) {
        dialogs.on<TwOptions>([shown](TwOptions &d) {
            d.cbTbxTheme->setCurrentIndex(d.cbTbxTheme->findText(QString::fromUtf8(shown)));
            return int(QDialog::Accepted);
        });
        trigger("acExtrasOptions");
    };

    choose("Dunkel");
    // Lightness runs from 0 to 1, so below one half counts as dark without fixing an exact colour.
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightnessF(), 0.5);
    EXPECT_EQ(dmEditModule->ColorTheme(), zv::ColorTheme::Dark);
    EXPECT_EQ(paper(), zv::darkEditorColors().paper);
    EXPECT_EQ(text(), zv::darkEditorColors().text);
    // The dark icon set is expected only where the test began with its light counterpart; other
    // icon themes skip this check.
    if (standardIcons == QLatin1String("breeze")) {
        EXPECT_EQ(QIcon::themeName(), QStringLiteral("breeze-dark"));
    }

    choose("Standard");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), standardPalette.color(QPalette::Window));
    EXPECT_EQ(dmEditModule->ColorTheme(), zv::ColorTheme::Standard);
    EXPECT_EQ(paper(), standardPaper);
    EXPECT_EQ(QIcon::themeName(), standardIcons);
}

TEST_F(DialogCommands, HelpCommandsShowTheBoxAndOpenThePublishersPages)
{
    QString version;
    dialogs.on<TwZevrinAbout>([&](TwZevrinAbout &box) {
        version = box.txVersion->text();
        return int(QDialog::Accepted);
    });
    trigger("acHelpAbout");
    EXPECT_EQ(version, QStringLiteral("Version 3.02"));
    trigger("acHelpHomepage");
    trigger("acHelpUpdateCheck");
    // The whole list is compared, so order counts and an address opened by the about box would
    // fail too. The extra parentheses keep the macro from splitting the braces at their comma.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("http://www.zevrin.example"),
                                   QStringLiteral("http://www.zevrin.example/vercheck.php?product=zvpad3&version=3.02")}));
    EXPECT_EQ(MessageDialogCaption, QStringLiteral("zevrinPad3"));
}

// Every window shows exactly its own title: no " — zevrinPad3" appended.
TEST_F(DialogCommands, WindowTitlesOnThePlatformWindowAreExactlyTheirOwn)
{
    // Application and organisation names are process-wide, so they are saved here and put back at
    // the end for later tests.
    const QString name = QCoreApplication::applicationName();
    const QString organisation = QCoreApplication::organizationName();
    TZevrinProgram::SetUpApplication();
    // Comparing windowTitle() alone would miss a name appended on the way to the screen, so the
    // title goes through Qt's own formatting first.
    auto shown = [](const QWidget &window) { return QPlatformWindow::formatWindowTitle(window.windowTitle(), " — "); };

    ASSERT_NE(dmEditModule, nullptr);
    TwOptions options(program->Window().IniFile(), *dmEditModule);
    TwSaveOpenBuffers exitList(QStringLiteral("Programmende"), {QStringLiteral("a.txt")});
    TwZvMessage message;
    TwZevrinAbout about;
    TzvProjectInfo info;
    info.setProjectName(QStringLiteral("zevrinPad3"));
    about.showProject(info);
    const std::pair<const QWidget *, const char *> windows[] = {
        {&program->Window(), "zevrinPad3"}, {&options, "Einstellungen"}, {&exitList, "Programmende"},
        {&message, "zevrinPad3"},           {&about, "Info über zevrinPad3"},
    };
    for (const auto &[window, title] : windows)
        EXPECT_EQ(shown(*window), QString::fromUtf8(title));

    // Dialogs offer neither minimise nor maximise.
    for (const QWidget *dialog : {static_cast<const QWidget *>(&options), static_cast<const QWidget *>(&exitList),
                                  static_cast<const QWidget *>(&message), static_cast<const QWidget *>(&about)}) {
        // The casts give the list one common element type. The main window is left out, as this
        // rule is for dialogs only.
        EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
            << qPrintable(dialog->windowTitle());
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowCloseButtonHint) << qPrintable(dialog->windowTitle());
    }
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setOrganizationName(organisation);
}

// Without a browser the user learns why nothing opens.
TEST_F(DialogCommands, HomepageAndUpdateCheckSaySoWhenNoBrowserStarts)
{
    // Replaces the fixture's recording opener; TearDown removes this one as well.
    zv::setUrlOpener([](const QUrl &) { return false; });
    QStringList said;
    dialogs.on<TwZvMessage>([&](TwZvMessage &dlg) {
        said << dlg.Headline();
        return int(mrOk);
    });
    for (const char *command : {"acHelpHomepage", "acHelpUpdateCheck"}) {
        // Emptied for each command, so each must produce exactly one message of its own.
        said.clear();
        trigger(command);
        EXPECT_EQ(said, QStringList{QStringLiteral("Der Internet-Browser kann nicht gestartet werden.")}) << command;
    }
}
