/*
 * Runs the edit module against an ini file in a temporary folder: list access, choice by file
 * name, the filter switches, and loading and saving the .syn colour files. Switches live in the
 * ini section "Filter", colours in a folder of the same name beside the ini file. The fixture
 * gives each test a fresh folder, ini file and module, so what one test switches off or saves does
 * not reach the next.
 */
#include "delphi_color.h"
#include "highlighter_table.h"
#include "test_util.h"
#include "zl_ini.h"
#include "zp_syn.h"

#include <Qsci/qscilexer.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class Registry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so nothing is written outside
        // a valid temporary folder.
        ASSERT_TRUE(dir.isValid());
        ini = std::make_unique<TzvIniFile>(dir.filePath("zvpad3.ini"), TzvIniFile::TzvIniFileOptions{});
        module.setIniFile(ini.get());
    }

    // Members are destroyed from the last to the first: the module goes before the ini file it was
    // given by plain pointer, and the folder goes last.
    QTemporaryDir dir;
    std::unique_ptr<TzvIniFile> ini;
    TdmEditModule module;
};

TEST_F(Registry, ListBoundsAndIndexes)
{
    // Valid indexes run from 0 to 45. Both neighbours of that range give null, and the reverse
    // lookup answers -1 for a highlighter outside the list.
    EXPECT_EQ(module.GetHighlighter(-1), nullptr);
    EXPECT_EQ(module.GetHighlighter(46), nullptr);
    ASSERT_NE(module.GetHighlighter(45), nullptr);
    EXPECT_EQ(module.GetHighlighter(45)->componentName(), "syRC");
    EXPECT_EQ(module.HighlighterIndex(module.syGeneral()), -1);
    EXPECT_EQ(module.HighlighterIndex(nullptr), -1);
    EXPECT_EQ(module.HighlighterIndex(module.GetHighlighter(8)), 8);
    EXPECT_EQ(module.GetHighlighter(13)->Tag(), 1);
    EXPECT_EQ(module.GetHighlighter(18)->Tag(), 1);
    EXPECT_EQ(module.GetHighlighter(1)->Tag(), 0);
    EXPECT_EQ(dmEditModule, &module);
}

TEST_F(Registry, ChoiceByFileFollowsFilterSwitches)
{
    EXPECT_EQ(module.HighlighterForFile("/home/u/Projekt.alt/main.cpp")->displayName(), "C++");
    // The free function is called without a module and must choose as the member does.
    EXPECT_EQ(HighlighterForFile("main.CPP")->displayName(), "C++");
    EXPECT_EQ(module.HighlighterForFile("unit.inc")->componentName(), "syPascal");
    // The switch is written after the module got the ini file, so the choice has to follow the
    // present setting, not one read at the start.
    ini->WriteBool("Filter", "syPascal", false);
    EXPECT_EQ(module.HighlighterForFile("unit.inc")->displayName(), "PHP");
    EXPECT_EQ(module.HighlighterForFile("README")->displayName(), "Allgemein");
    EXPECT_EQ(module.HighlighterForFile("a.min.js")->displayName(), "Allgemein");
    EXPECT_EQ(module.ActiveHighlighters().size(), 45);
}

TEST_F(Registry, AllSwitchedOffLeavesNoFilters)
{
    {
        // The inner scope ends the batch before the module is asked about the switches.
        TzvIniFile::Batch batch(*ini);
        for (const HighlighterEntry &e : highlighterTable())
            ini->WriteBool("Filter", e.component, false);
    }
    EXPECT_EQ(module.ActiveFilters(), QString());
    EXPECT_EQ(module.ActiveFilterCount(), 1);
    EXPECT_TRUE(module.ActiveHighlighters().isEmpty());
    EXPECT_TRUE(module.AssignFileFilters().isEmpty());
    // Nothing active: the choice still falls back to "Allgemein".
    EXPECT_EQ(module.HighlighterForFile("main.cpp")->componentName(), "syURI");
}

TEST_F(Registry, WindowsSynFileLoadsIntoItsAttributes)
{
    EXPECT_EQ(module.SynFolder(), dir.filePath("Filter"));
    // The folder must exist first, as QFile::copy does not create it.
    ASSERT_TRUE(QDir().mkpath(module.SynFolder()));
    ASSERT_TRUE(QFile::copy(ZV_TEST_DATA_DIR "/syn/Cpp.syn", module.SynFolder() + "/Cpp.syn"));
    THighlighter *cpp = module.GetHighlighter(1);
    // Copies taken before loading, to show later what the file left alone.
    const SynAttributeStyle numberBefore = cpp->attributes()[cpp->attributeIndex("Number")];
    const SynAttributeStyle stringBefore = cpp->attributes()[cpp->attributeIndex("String")];

    EXPECT_TRUE(module.InitFilters().isEmpty());

    const auto attribute = [&](const char *name) { return cpp->attributes()[cpp->attributeIndex(name)]; };
    // As 32 bits this is 0xFF000005: the high byte FF marks a Delphi system colour and 5 is its
    // index. It must come through as a number, not resolved to RGB.
    EXPECT_EQ(attribute("Comment").background, -16777211);
    EXPECT_EQ(attribute("Comment").foreground, 8421376);
    EXPECT_EQ(attribute("Comment").style, SynAttributeStyle::kItalic);
    EXPECT_EQ(attribute("Reserved Word").background, zv::DelphiColor::clNone);
    EXPECT_EQ(attribute("Reserved Word").foreground, -16777208);
    EXPECT_EQ(attribute("Reserved Word").style, SynAttributeStyle::kBold | SynAttributeStyle::kUnderline);
    // Keys a section lacks keep what the attribute had; unknown sections are ignored.
    EXPECT_EQ(attribute("String").foreground, 255);
    EXPECT_EQ(attribute("String").background, stringBefore.background);
    EXPECT_EQ(attribute("String").style, stringBefore.style);
    EXPECT_EQ(attribute("Number"), numberBefore);
    // The registry's lexer shows the loaded colours: 0x00808000 is RGB(0,128,128).
    EXPECT_EQ(cpp->lexer()->color(1), QColor(0, 128, 128));
    // Styles 1 and 2 both show the Comment colour, so one attribute can serve several style
    // numbers of a lexer.
    EXPECT_EQ(cpp->lexer()->color(2), QColor(0, 128, 128));
    EXPECT_TRUE(cpp->lexer()->font(5).bold());
}

TEST_F(Registry, SaveFiltersRoundTripsEveryAttribute)
{
    THighlighter *pascal = module.GetHighlighter(5);
    const int comment = pascal->attributeIndex("Comment");
    SynAttributeStyle edited = pascal->attributes()[comment];
    edited.foreground = -16777203; // a system colour stays a system colour
    // Three different bytes, so a channel lost or exchanged on only one side of the round trip
    // shows up.
    edited.background = 0x00FFEEDD;
    edited.style = SynAttributeStyle::kBold | SynAttributeStyle::kStrikeOut;
    pascal->setAttribute(comment, edited);

    EXPECT_TRUE(module.SaveFilters().isEmpty());
    EXPECT_TRUE(QFile::exists(module.SynFolder() + "/Pascal.syn"));
    // Pascal alone was edited, yet files are written for untouched highlighters too.
    EXPECT_TRUE(QFile::exists(module.SynFolder() + "/sSML.syn"));

    // A second module starts without the edit. It shares only the ini file, which leads it to the
    // same folder, so the edited colours can reach it only through the saved files.
    TdmEditModule second;
    second.setIniFile(ini.get());
    EXPECT_TRUE(second.InitFilters().isEmpty());
    for (int i = 0; i < kHighlighterCount; ++i)
        EXPECT_EQ(second.GetHighlighter(i)->attributes(), module.GetHighlighter(i)->attributes()) << i;
    EXPECT_EQ(second.GetHighlighter(5)->attributes()[comment], edited);
}

TEST_F(Registry, BrokenSynFileChangesNothing)
{
    ASSERT_TRUE(QDir().mkpath(module.SynFolder()));
    // One value is no number, one is empty and Background is absent: each must leave the attribute
    // as it was.
    zvtest::writeBytes(module.SynFolder() + "/Cpp.syn", QByteArray("[Comment]\nForeground=abc\nStyle=\n"));
    THighlighter *cpp = module.GetHighlighter(1);
    const auto before = cpp->attributes();
    module.InitFilters();
    EXPECT_EQ(cpp->attributes(), before);
}

} // namespace
