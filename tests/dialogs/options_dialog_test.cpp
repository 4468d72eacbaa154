/*
 * Tests the options dialog against a real settings file in a temporary folder. The fixture's run
 * opens the dialog, lets a test change controls through a callback, ends it with OK or Cancel and
 * keeps the list of written keys. The tests then compare that list, the file's bytes, the
 * highlighter registry and the editors with what was changed. The settings object and the registry
 * live for a whole test, so a second run in the same test sees what the first one stored.
 */
#include "dialog_answers.h"
#include "document_settings.h"
#include "test_util.h"
#include "zl_ini.h"
#include "zp_class.h"
#include "zp_color_controls.h"
#include "zp_opt.h"
#include "zp_syn.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr qint32 kClNone = 0x1FFFFFFF;

// Each test gets a new object of this class, and so its own empty folder, settings and registry.
class OptionsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This is the same file that ini was opened on; the tests use the path to look at its raw
        // bytes. The registry must know the settings before a dialog is built on both.
        path = dir.filePath(QStringLiteral("zvpad3.ini"));
        registry.setIniFile(&ini);
    }
    // Colour files lie in a "Filter" folder beside the settings file.
    QString synFile(const char *name) const { return dir.filePath(QStringLiteral("Filter/") + QLatin1String(name)); }
    // The highlighter is looked up by its component name, not by the "Pascal/Delphi" that the
    // dialog lists. Edits made in the dialog show in this same object.
    THighlighter *pascal() const { return registry.highlighterByComponent(QStringLiteral("syPascal")); }

    // Runs the dialog; `edit` changes controls while it is "shown".
    bool run(const std::function<void(TwOptions &)> &edit, bool ok = true)
    {
        DialogAnswers answers;
        // The handler is registered before Execute and calls the test's edit while the dialog
        // exists. Both are captured by reference, which is fine because Execute ends inside this
        // function.
        answers.on<TwOptions>([&](TwOptions &d) {
            edit(d);
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        });
        TwOptions dialog(ini, registry);
        const bool result = dialog.Execute();
        // The keys are copied out because the dialog is destroyed on return.
        written = dialog.writtenKeys();
        return result;
    }

    // The folder has to stay declared before ini, because members are initialised in this order
    // and ini's file name is built from it. It is also destroyed last, after the settings and the
    // registry.
    QTemporaryDir dir;
    QString path;
    TzvIniFile ini{dir.filePath(QStringLiteral("zvpad3.ini")), {}};
    TdmEditModule registry;
    QStringList written;
};
} // namespace

TEST_F(OptionsDialog, FreshSettingsShowTheDefaults)
{
    run([](TwOptions &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Einstellungen"));
        EXPECT_EQ(d.pcOptions->count(), 5);
        EXPECT_EQ(d.pcOptions->currentIndex(), 0);
        EXPECT_FALSE(d.cbExtendedSearch->isChecked());
        EXPECT_TRUE(d.cbSaveDesktop->isChecked());
        EXPECT_TRUE(d.cbSaveWindowPos->isChecked());
        EXPECT_EQ(d.cbTbxTheme->currentText(), QStringLiteral("Standard"));
        EXPECT_EQ(d.cbTbxTheme->currentData().toString(), QStringLiteral("Default"));
        EXPECT_EQ(d.cbTbxTheme->itemText(0), QStringLiteral("Standard"));
        EXPECT_EQ(d.edTabBreite->value(), 2);
        EXPECT_EQ(d.edSchriftWindows->value(), 10);
        EXPECT_EQ(d.edSchriftOEM->value(), 10);
        EXPECT_TRUE(d.cbLeiste->isChecked());
        EXPECT_TRUE(d.cbZeilennummern->isChecked());
        EXPECT_FALSE(d.cbZeilenNummernMod5->isChecked());
        // The box for each fifth line is unchecked but enabled, since it depends on the gutter and
        // the line numbers, and both are on by default.
        EXPECT_TRUE(d.cbZeilenNummernMod5->isEnabled());
        EXPECT_EQ(d.edRightEdge->value(), 80);
        EXPECT_FALSE(d.cbActiveLineColor->isChecked());
        EXPECT_FALSE(d.cpActiveLineColor->isEnabled());
        // Without a colour of its own, the active line's field shows the background colour and is
        // disabled.
        EXPECT_EQ(d.cpActiveLineColor->colorNumber(), d.cpFarbeHintergrund->colorNumber());
        EXPECT_EQ(d.edBackgroundStylingLimit->value(), 200);
        EXPECT_TRUE(d.cbDetectUTF8->isChecked());
        EXPECT_FALSE(d.cbMonitorClipboard->isChecked());
        EXPECT_EQ(d.cbNewFileEncoding->currentText(), QStringLiteral("UTF-8"));
        EXPECT_EQ(d.cbNewFileLineBreak->currentText(), QStringLiteral("LF"));
        EXPECT_EQ(d.lbFilters->count(), 46);
        EXPECT_EQ(d.lbFilters->item(0)->text(), QStringLiteral("Allgemein"));
        EXPECT_EQ(d.lbFilters->item(0)->checkState(), Qt::Checked);
        // The general entry is checked and cannot be unchecked, as a disabled item takes no
        // clicks.
        EXPECT_FALSE(d.lbFilters->item(0)->flags() & Qt::ItemIsEnabled);
        EXPECT_FALSE(d.gbColors->isEnabled());
        EXPECT_EQ(d.cbHighLighters->currentIndex(), 0);
        EXPECT_GT(d.lbElements->count(), 0);
        // The highest bounds a user can type in.
        EXPECT_EQ(d.edTabBreite->maximum(), 20);
        EXPECT_EQ(d.edSchriftWindows->minimum(), 6);
    });
    // The dialog was ended with OK, yet defaults are not written, so the settings file does not
    // even come into being.
    EXPECT_TRUE(written.isEmpty()) << qPrintable(written.join(u' '));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(OptionsDialog, OkWithoutChangesLeavesTheFileByteIdentical)
{
    // The text mixes things that a rewrite would easily lose: CR+LF line ends, a comment line and
    // a colour in hexadecimal notation. An unchanged OK must leave them all in place.
    const QByteArray original = "[Options]\r\nTheme=Windows-XP-Blau\r\nExtendedSearch=1\r\n[Editor]\r\n"
                                "AnsiFont=Courier New\r\nTabWidth=8\r\nActiveLine=$00FFFF\r\n; Notiz\r\n";
    zvtest::writeBytes(path, original);
    ASSERT_TRUE(run([](TwOptions &d) {
        EXPECT_EQ(d.cbTbxTheme->currentText(), QStringLiteral("Windows-XP-Blau"));
        EXPECT_TRUE(d.cbActiveLineColor->isChecked());
        EXPECT_TRUE(d.cpActiveLineColor->isEnabled());
        EXPECT_EQ(d.cpActiveLineColor->colorNumber(), 0x00FFFF);
    }));
    EXPECT_TRUE(written.isEmpty()) << qPrintable(written.join(u' '));
    EXPECT_EQ(zvtest::readBytes(path), original);
}

// The default theme reads "Standard" and is still stored as "Default".
TEST_F(OptionsDialog, TheDefaultThemeIsShownInGermanAndStoredUnderItsOwnName)
{
    zvtest::writeBytes(path, "[Options]\nTheme=Windows-XP-Blau\n");
    // The file starts with another theme, so choosing "Standard" is a real change; on fresh
    // settings nothing would be written. The entry is found by its shown text.
    ASSERT_TRUE(run([](TwOptions &d) { d.cbTbxTheme->setCurrentIndex(d.cbTbxTheme->findText(QStringLiteral("Standard"))); }));
    EXPECT_EQ(written, QStringList{QStringLiteral("Options/Theme")});
    EXPECT_EQ(ini.ReadString(QStringLiteral("Options"), QStringLiteral("Theme"), QString()), QStringLiteral("Default"));
}

// The program's own themes come first with German names and are stored
// under their own; Qt's styles follow.
TEST_F(OptionsDialog, TheOwnThemesAreListedFirstAndStoredUnderTheirNames)
{
    const struct
    {
        const char *shown, *stored;
    } themes[] = {{"Dunkel", "Dark"}, {"Systemvorgabe", "System"}};
    // The settings stay between the passes, so the second one starts with "Dark" stored and
    // changes it to "System".
    for (const auto &t : themes) {
        ASSERT_TRUE(run([&](TwOptions &d) {
            EXPECT_EQ(d.cbTbxTheme->itemText(0), QStringLiteral("Standard"));
            EXPECT_EQ(d.cbTbxTheme->itemText(1), QStringLiteral("Dunkel"));
            EXPECT_EQ(d.cbTbxTheme->itemText(2), QStringLiteral("Systemvorgabe"));
            // More than the three named entries must be there, otherwise no style of Qt was
            // listed.
            EXPECT_GT(d.cbTbxTheme->count(), 3);
            d.cbTbxTheme->setCurrentIndex(d.cbTbxTheme->findText(QString::fromUtf8(t.shown)));
        }));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Options"), QStringLiteral("Theme"), QString()),
                  QString::fromUtf8(t.stored));
    }
}

// The colour editor is greyed until own colours are switched on, and says so.
TEST_F(OptionsDialog, TheGreyedColourPageSaysWhereToSwitchItOn)
{
    run([](TwOptions &d) {
        EXPECT_FALSE(d.gbColors->isEnabled());
        EXPECT_FALSE(d.txColorsDisabled->isHidden());
        // The hint quotes the captions of a check box and a page. If either is renamed, the hint
        // has to change too.
        EXPECT_TRUE(d.txColorsDisabled->text().contains(QStringLiteral("\"Eigene Farben verwenden\"")));
        EXPECT_TRUE(d.txColorsDisabled->text().contains(QStringLiteral("\"Filter\"")));
        // The switch takes effect inside the open dialog, before OK. The run ends with Cancel, so
        // nothing of it is meant to be stored.
        d.cbUserDefinedColors->setChecked(true);
        EXPECT_TRUE(d.gbColors->isEnabled());
        EXPECT_TRUE(d.txColorsDisabled->isHidden());
    }, false);
}

TEST_F(OptionsDialog, TabWidthAndColourWriteExactlyTheirKeysAndEditorsTakeThem)
{
    // The editor reads the same settings object, but takes over later changes only when
    // UpdateSettings is called.
    TZevrinSynEdit editor(nullptr, &ini);
    DialogAnswers answers;
    answers.on<TwOptions>([&](TwOptions &d) {
        d.edTabBreite->setValue(4);
        d.cpFarbeSchrift->setColorNumber(0x0000FF);
        return int(QDialog::Accepted);
    });
    // The dialog is built here and not through run, because its applied signal must be connected
    // before Execute starts.
    TwOptions dialog(ini, registry);
    QObject::connect(&dialog, &TwOptions::applied, &editor, [&] { editor.UpdateSettings(&ini); });
    ASSERT_TRUE(dialog.Execute());
    // Both the keys and their order are compared, so one extra write makes this fail.
    EXPECT_EQ(dialog.writtenKeys(), (QStringList{QStringLiteral("Editor/TabWidth"), QStringLiteral("Editor/Foreground")}));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Editor"), QStringLiteral("TabWidth"), 0), 4);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Editor"), QStringLiteral("Foreground"), 0), 0x0000FF);
    EXPECT_EQ(editor.tabWidth(), 4);
    EXPECT_EQ(editor.settings().foreground, 0x0000FF);
}

// Stored values out of bounds are read as the dialog would store them, by
// the dialog and by the editors alike; radio groups show their default.
TEST_F(OptionsDialog, ValuesOutsideTheirBoundsArePulledIn)
{
    // Numbers are pulled to the nearest bound: a tab width of 99 becomes 20 and a font size of 1
    // becomes 6. Choices are not pulled to the nearest entry but fall back to the first, so 4, 7,
    // -1 and -3 all show index 0.
    const QByteArray original = "[Editor]\nTabWidth=99\nAnsiFontSize=1\nNewFileEncoding=4\nNewFileLineBreak=-1\n"
                                "[Options]\nBackupfiles=7\n"
                                "FileManagerDblClick=-3\n";
    zvtest::writeBytes(path, original);
    ASSERT_TRUE(run([](TwOptions &d) {
        EXPECT_EQ(d.edTabBreite->value(), 20);
        EXPECT_EQ(d.edSchriftWindows->value(), 6);
        EXPECT_EQ(d.rgBackup->checkedId(), 0);
        EXPECT_EQ(d.rgFileBrowserDoubleClick->checkedId(), 0);
        EXPECT_EQ(d.cbNewFileEncoding->currentIndex(), 0);
        EXPECT_EQ(d.cbNewFileLineBreak->currentIndex(), 0);
    }));
    // The corrected values are only shown. Confirming them does not count as a change, so the file
    // keeps its 99.
    EXPECT_TRUE(written.isEmpty()) << qPrintable(written.join(u' '));
    EXPECT_EQ(zvtest::readBytes(path), original);
    TZevrinSynEdit editor(nullptr, &ini);
    EXPECT_EQ(editor.tabWidth(), 20);
    EXPECT_EQ(editor.editorFont().pointSize(), 6);
    // The document settings apply the same fallback on their own: index 0 is UTF-8 without a mark,
    // and LF.
    const zv::DocumentSettings document = zv::DocumentSettings::read(ini);
    EXPECT_EQ(document.newFileEncoding, zv::TextEncoding::Utf8NoMark);
    EXPECT_EQ(document.newFileLineBreak, zv::LineBreakFormat::Unix);
}

// The ANSI item names the code page new files would be written in.
TEST_F(OptionsDialog, NewFileEncodingAndBreakRoundTripAndAnsiNamesItsCodePage)
{
    // A code page other than the usual one shows that the number in the caption comes from the
    // settings.
    zvtest::writeBytes(path, "[Editor]\nAnsiCodepage=850\n");
    ASSERT_TRUE(run([](TwOptions &d) {
        QStringList encodings;
        for (int i = 0; i < d.cbNewFileEncoding->count(); ++i)
            encodings << d.cbNewFileEncoding->itemText(i);
        EXPECT_EQ(encodings, (QStringList{"UTF-8", "ANSI (850)", "UTF-16 LE", "UTF-16 BE"}));
        QStringList breaks;
        for (int i = 0; i < d.cbNewFileLineBreak->count(); ++i)
            breaks << d.cbNewFileLineBreak->itemText(i);
        EXPECT_EQ(breaks, (QStringList{"LF", "CR+LF", "CR"}));
        // Index 1 is the ANSI entry in one list and CR+LF in the other. The stored indexes must
        // mean the same to DocumentSettings, so the order of the entries cannot be changed freely.
        d.cbNewFileEncoding->setCurrentIndex(1);
        d.cbNewFileLineBreak->setCurrentIndex(1);
    }));
    EXPECT_EQ(written, (QStringList{QStringLiteral("Editor/NewFileEncoding"), QStringLiteral("Editor/NewFileLineBreak")}));
    const zv::DocumentSettings document = zv::DocumentSettings::read(ini);
    EXPECT_EQ(document.newFileEncoding, zv::TextEncoding::Ansi);
    EXPECT_EQ(document.newFileLineBreak, zv::LineBreakFormat::Dos);
    // A second dialog reads the stored choice back, and Cancel keeps it from writing.
    run([](TwOptions &d) {
        EXPECT_EQ(d.cbNewFileEncoding->currentText(), QStringLiteral("ANSI (850)"));
        EXPECT_EQ(d.cbNewFileLineBreak->currentText(), QStringLiteral("CR+LF"));
    }, false);
}

TEST_F(OptionsDialog, GutterSwitchDisablesNumbersColourAndFifthLine)
{
    run([](TwOptions &d) {
        // The dialog is really shown so that the mouse clicks reach its check boxes like those of
        // a user.
        d.show();
        QTest::mouseClick(d.cbLeiste, Qt::LeftButton);
        EXPECT_FALSE(d.cbLeiste->isChecked());
        EXPECT_FALSE(d.cbZeilennummern->isEnabled());
        EXPECT_FALSE(d.cpFarbeLeiste->isEnabled());
        EXPECT_FALSE(d.txFarbeLeiste->isEnabled());
        EXPECT_FALSE(d.cbZeilenNummernMod5->isEnabled());
        // The gutter is switched on again first, so that the next click reaches an enabled box.
        // With the line numbers then off, their own box stays usable and only the one for each
        // fifth line is disabled.
        QTest::mouseClick(d.cbLeiste, Qt::LeftButton);
        QTest::mouseClick(d.cbZeilennummern, Qt::LeftButton);
        EXPECT_TRUE(d.cbZeilennummern->isEnabled());
        EXPECT_FALSE(d.cbZeilenNummernMod5->isEnabled());
        d.hide();
    }, false);
}

TEST_F(OptionsDialog, UncheckedHighlighterLeavesTheChoiceByExtension)
{
    // Makes sure that the extension leads to the C++ highlighter beforehand; otherwise the check
    // at the end would prove nothing.
    ASSERT_EQ(registry.HighlighterForFile(QStringLiteral("a.cpp"))->componentName(), QStringLiteral("syCpp"));
    ASSERT_TRUE(run([](TwOptions &d) {
        // The entry is searched by its caption, so the test does not depend on its place in the
        // list.
        for (int i = 0; i < d.lbFilters->count(); ++i) {
            if (d.lbFilters->item(i)->text() == QStringLiteral("C++"))
                d.lbFilters->item(i)->setCheckState(Qt::Unchecked);
        }
    }));
    // The key is named after the component, not after the caption "C++".
    EXPECT_EQ(written, QStringList{QStringLiteral("Filter/syCpp")});
    // The registry follows the switch at once, without being loaded again.
    EXPECT_NE(registry.HighlighterForFile(QStringLiteral("a.cpp"))->componentName(), QStringLiteral("syCpp"));
}

namespace {
// Chooses Pascal's "Comment" and makes it red on yellow, bold.
void editPascalComment(TwOptions &d)
{
    d.cbHighLighters->setCurrentIndex(d.cbHighLighters->findText(QStringLiteral("Pascal/Delphi")));
    const QList<QListWidgetItem *> items = d.lbElements->findItems(QStringLiteral("Kommentar"), Qt::MatchExactly);
    // A failed assertion leaves only this helper, not the test that called it; it also needs the
    // helper to return void.
    ASSERT_EQ(items.size(), 1);
    d.lbElements->setCurrentItem(items[0]);
    d.show();
    const int cell = 22;
    // The grid has four cells of 22 pixels in a row, and 5 more pixels land inside a cell. Column
    // 1, row 2 is the point (27, 49) and the cell 2 * 4 + 1 = 9; column 3 gives 11. The left
    // button sets the foreground, the right one the background.
    QTest::mouseClick(d.cgColors, Qt::LeftButton, {}, QPoint(1 * cell + 5, 2 * cell + 5));  // 9: red
    QTest::mouseClick(d.cgColors, Qt::RightButton, {}, QPoint(3 * cell + 5, 2 * cell + 5)); // 11: yellow
    d.cbTextBold->setChecked(!d.cbTextBold->isChecked());
    // setChecked does not emit clicked, so the signal is sent by hand to reach code that listens
    // to clicks.
    emit d.cbTextBold->clicked(d.cbTextBold->isChecked());
    d.hide();
}
} // namespace

TEST_F(OptionsDialog, ColourEditShowsAtOnceAndCancelRestoresIt)
{
    const int comment = pascal()->attributeIndex(QStringLiteral("Comment"));
    ASSERT_GE(comment, 0);
    // The style is copied, because the dialog changes the highlighter itself and a reference would
    // change along with it.
    const SynAttributeStyle before = pascal()->attributes()[comment];
    // Own colours are switched on in the settings before the dialog opens, so the editor is
    // enabled from the start.
    ini.WriteBool(QStringLiteral("Options"), QStringLiteral("UserDefinedColors"), true);
    ASSERT_FALSE(run([&](TwOptions &d) {
        EXPECT_TRUE(d.gbColors->isEnabled());
        editPascalComment(d);
        // Read while the dialog is still open. The lowest byte of a colour is red, so 0x0000FF is
        // red and 0x00FFFF yellow.
        const SynAttributeStyle live = pascal()->attributes()[comment];
        EXPECT_EQ(live.foreground, 0x0000FF);
        EXPECT_EQ(live.background, 0x00FFFF);
        EXPECT_NE(live.style & SynAttributeStyle::kBold, before.style & SynAttributeStyle::kBold);
        EXPECT_EQ(d.edSample->Highlighter(), pascal());
    }, false));
    // Cancel has to put back all parts of the style, not only the colours, and no colour file may
    // appear.
    EXPECT_EQ(pascal()->attributes()[comment], before);
    EXPECT_FALSE(QFileInfo::exists(synFile("Pascal.syn")));
}

TEST_F(OptionsDialog, OwnColoursAreSavedOnOkOnlyWhenSwitchedOn)
{
    const int comment = pascal()->attributeIndex(QStringLiteral("Comment"));
    const SynAttributeStyle before = pascal()->attributes()[comment];
    // The first run changes an unrelated value and ends with OK, so something is saved. With own
    // colours off, still not even the folder for the colour files may be created.
    ASSERT_TRUE(run([](TwOptions &d) {
        EXPECT_FALSE(d.gbColors->isEnabled());
        d.edTabBreite->setValue(3);
    }));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("Filter"))).exists());

    // The second run switches own colours on and edits in the same dialog, so both the switch and
    // the colour file are stored by one OK.
    ASSERT_TRUE(run([](TwOptions &d) {
        d.cbUserDefinedColors->setChecked(true);
        EXPECT_TRUE(d.gbColors->isEnabled());
        editPascalComment(d);
    }));
    EXPECT_TRUE(written.contains(QStringLiteral("Options/UserDefinedColors")));
    ASSERT_TRUE(QFileInfo::exists(synFile("Pascal.syn")));
    // The list showed "Kommentar"; the colour file keeps the storage name.
    const QByteArray syn = zvtest::readBytes(synFile("Pascal.syn"));
    EXPECT_TRUE(syn.contains("[Comment]"));
    EXPECT_FALSE(syn.contains("Kommentar"));
    EXPECT_EQ(pascal()->attributes()[comment].foreground, 0x0000FF);

    // The saved colours come back after a restart of the registry.
    pascal()->setAttribute(comment, before);
    // The style was set back to its old state just before, so the red found afterwards can only
    // have been read from the file.
    EXPECT_TRUE(registry.InitFilters().isEmpty());
    EXPECT_EQ(pascal()->attributes()[comment].foreground, 0x0000FF);
}
