/*
 * Checks how the colour theme is chosen, whether the dark theme is readable, and that the two
 * themes keep separate highlighter files. Readability is measured as a contrast ratio against one
 * shared minimum, first for the palette and the editor's own parts, then for the styles of each
 * highlighter that creates a lexer. The fixture gives the edit module an ini file in a temporary
 * folder, so colour files are written there.
 */
#include "color_contrast.h"
#include "color_theme.h"
#include "delphi_color.h"
#include "highlighter_table.h"
#include "test_util.h"
#include "zl_ini.h"
#include "zp_syn.h"

#include <Qsci/qscilexer.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using zv::ColorTheme;
using zv::contrastRatio;
using zv::DesktopColorScheme;

namespace {
// Names the failing colours in the test output, for example "#ffffff on #303030".
std::string pair(const QColor &fore, const QColor &back)
{
    return (fore.name() + QStringLiteral(" on ") + back.name()).toStdString();
}
} // namespace

TEST(ColorTheme, StoredNamesChooseTheColours)
{
    const QColor light(0xEF, 0xEF, 0xEF);
    const QColor dark(0x30, 0x30, 0x30);
    // The stored name comes first: "Dark" wins over a light desktop, and "Default" or "Fusion"
    // stay Standard on a dark one. Only "System" asks the desktop, and where that has no
    // preference or no answer, the brightness of the window colour decides. A dark window under a
    // Light desktop therefore still gives Standard.
    const struct
    {
        const char *theme;
        std::optional<DesktopColorScheme> desktop;
        QColor window;
        ColorTheme expected;
    } cases[] = {
        {"Default", DesktopColorScheme::Dark, dark, ColorTheme::Standard},
        {"Fusion", std::nullopt, dark, ColorTheme::Standard},
        {"Dark", DesktopColorScheme::Light, light, ColorTheme::Dark},
        {"System", DesktopColorScheme::Dark, light, ColorTheme::Dark},
        {"System", DesktopColorScheme::Light, dark, ColorTheme::Standard},
        {"System", DesktopColorScheme::NoPreference, dark, ColorTheme::Dark},
        {"System", std::nullopt, dark, ColorTheme::Dark},
        {"System", std::nullopt, light, ColorTheme::Standard},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zv::colorThemeFor(QLatin1String(c.theme), c.desktop, c.window), c.expected) << c.theme;
}

TEST(ColorTheme, DarkPaletteAndEditorPartsAreReadable)
{
    const QPalette p = zv::darkPalette();
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> roles[] = {
        {QPalette::Text, QPalette::Base},           {QPalette::Text, QPalette::AlternateBase},
        {QPalette::WindowText, QPalette::Window},   {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight}, {QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::Link, QPalette::Base},
    };
    for (const auto &[fore, back] : roles)
        EXPECT_GE(contrastRatio(p.color(fore), p.color(back)), zv::kMinimumContrast) << pair(p.color(fore), p.color(back));

    const zv::EditorThemeColors &e = zv::darkEditorColors();
    // Text and braces are also checked on the active line, because the caret's line is painted
    // with that background instead of the paper.
    const std::pair<QColor, QColor> parts[] = {
        {e.text, e.paper},         {e.text, e.activeLine}, {e.marginText, e.margin},
        {e.selectedText, e.selection}, {e.brace, e.paper},  {e.brace, e.activeLine},
    };
    for (const auto &[fore, back] : parts)
        EXPECT_GE(contrastRatio(fore, back), zv::kMinimumContrast) << pair(fore, back);
}

namespace {
class DarkTheme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini = std::make_unique<TzvIniFile>(dir.filePath("zvpad3.ini"), TzvIniFile::TzvIniFileOptions{});
        module.setIniFile(ini.get());
    }

    // The order of these members matters: they are destroyed in reverse, so the module goes before
    // the ini file it was handed as a raw pointer, and the folder goes last.
    QTemporaryDir dir;
    std::unique_ptr<TzvIniFile> ini;
    TdmEditModule module;
};
} // namespace

// Every style of every highlighter as an editor paints it in the dark theme:
// its colour against its paper, and against the active line where the
// paper is the editor's.
TEST_F(DarkTheme, EveryStyleOfEveryHighlighterIsReadable)
{
    module.SetColorTheme(ColorTheme::Dark);
    const zv::EditorThemeColors &e = zv::darkEditorColors();
    // Without this, an empty or shortened list would let the loop below pass having checked little
    // or nothing.
    ASSERT_EQ(module.Highlighters().size(), kHighlighterCount);
    QObject owner;
    for (THighlighter *h : module.Highlighters()) {
        QsciLexer *lexer = h->createLexer(&owner);
        // A highlighter may have no lexer and then has no styles to check.
        if (!lexer)
            continue;
        h->applyTo(lexer, QFont(QStringLiteral("DejaVu Sans Mono"), 10), e.text, e.paper);
        for (int style = 0; style < 128; ++style) {
            // Leaves out 33 to 39 only; style 32, the default style, is still checked.
            if (style > 32 && style < 40)
                continue; // the editor's own styles, checked above
            const QColor fore = lexer->color(style);
            const QColor paper = lexer->paper(style);
            EXPECT_GE(contrastRatio(fore, paper), zv::kMinimumContrast)
                << h->componentName().toStdString() << " style " << style << " (" << h->attributeOfStyle(style).toStdString()
                << ") " << pair(fore, paper);
            // A style with a paper of its own is measured against that paper alone.
            if (paper == e.paper) {
                EXPECT_GE(contrastRatio(fore, e.activeLine), zv::kMinimumContrast)
                    << h->componentName().toStdString() << " style " << style << " on the active line";
            }
        }
    }
}

TEST_F(DarkTheme, KeepsItsColourFilesApartFromTheStandardOnes)
{
    // Taken before the theme changes, since SynFolder() then returns the Dark subfolder.
    const QString standardFolder = module.SynFolder();
    THighlighter *cpp = module.highlighterByComponent(QStringLiteral("syCpp"));
    ASSERT_NE(cpp, nullptr);
    const int comment = cpp->attributeIndex(QStringLiteral("Comment"));
    ASSERT_GE(comment, 0);
    ASSERT_TRUE(QDir().mkpath(standardFolder));
    const QByteArray own = "[Comment]\nForeground=255\nBackground=536870911\nStyle=2\n";
    zvtest::writeBytes(standardFolder + "/Cpp.syn", own);
    module.InitFilters();
    // Makes sure the prepared file was really read; otherwise the later comparisons with 255 would
    // prove nothing.
    ASSERT_EQ(cpp->attributes()[comment].foreground, 255);

    module.SetColorTheme(ColorTheme::Dark);
    EXPECT_EQ(module.SynFolder(), standardFolder + "/Dark");
    // The dark theme must not pick up the colour stored for the standard one.
    EXPECT_NE(cpp->attributes()[comment].foreground, 255);
    SynAttributeStyle darkComment = cpp->attributes()[comment];
    // Red is the lowest byte here, so 0x00FFFF is full red and green without blue, and 255 is pure
    // red.
    darkComment.foreground = 0x00FFFF; // yellow
    cpp->setAttribute(comment, darkComment);
    EXPECT_TRUE(module.SaveFilters().isEmpty());
    // Saving under the dark theme must leave the standard file untouched to the byte; the change
    // belongs in Dark/Cpp.syn.
    EXPECT_EQ(zvtest::readBytes(standardFolder + "/Cpp.syn"), own);
    EXPECT_TRUE(QFile::exists(standardFolder + "/Dark/Cpp.syn"));

    module.SetColorTheme(ColorTheme::Standard);
    // Switching back and forth must bring up each theme's own value: 255 in the standard theme,
    // then the yellow set above in the dark one.
    EXPECT_EQ(cpp->attributes()[comment].foreground, 255);
    module.SetColorTheme(ColorTheme::Dark);
    EXPECT_EQ(cpp->attributes()[comment].foreground, 0x00FFFF);
}
