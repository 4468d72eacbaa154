/*
 * Picks the light or dark colour theme from a stored name and supplies what the dark one needs: a
 * widget palette, the editor's own colours and a conversion of highlighter attributes. The
 * conversion works from the other two, resolving an attribute's colours through the dark palette
 * and checking the result against the editor's dark paper. No function here changes shared state,
 * so call order is free.
 */
#include "color_theme.h"

#include "color_contrast.h"
#include "delphi_color.h"

#include <algorithm>

namespace zv {

ColorTheme colorThemeFor(const QString &theme, std::optional<DesktopColorScheme> desktop,
                         const QColor &platformWindow)
{
    if (theme.compare(kThemeDark, Qt::CaseInsensitive) == 0)
        return ColorTheme::Dark;
    // A name that is neither dark nor system ends here, so the desktop's preference and the window
    // colour count only for the system theme.
    if (theme.compare(kThemeSystem, Qt::CaseInsensitive) != 0)
        return ColorTheme::Standard;
    // An empty optional equals neither scheme, so an unknown preference falls through to the
    // window colour below.
    if (desktop == DesktopColorScheme::Dark)
        return ColorTheme::Dark;
    if (desktop == DesktopColorScheme::Light)
        return ColorTheme::Standard;
    // The test is strict: a lightness of exactly 0.5 is standard, as is an invalid colour. A
    // window of #2B2B2B has a lightness of about 0.17 and gives dark.
    return platformWindow.isValid() && platformWindow.lightnessF() < 0.5 ? ColorTheme::Dark : ColorTheme::Standard;
}

QPalette darkPalette()
{
    const QColor window(0x2B, 0x2B, 0x2B);
    const QColor base(0x1E, 0x1E, 0x1E);
    const QColor text(0xE4, 0xE4, 0xE4);
    const QColor disabled(0x8C, 0x8C, 0x8C);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(0xFF, 0x6E, 0x6E));
    p.setColor(QPalette::Light, QColor(0x4A, 0x4A, 0x4A));
    p.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x40));
    p.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x30));
    p.setColor(QPalette::Dark, QColor(0x1A, 0x1A, 0x1A));
    p.setColor(QPalette::Shadow, QColor(0x0A, 0x0A, 0x0A));
    p.setColor(QPalette::Highlight, QColor(0x26, 0x4F, 0x78));
    p.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    p.setColor(QPalette::Link, QColor(0x7A, 0xB7, 0xFF));
    p.setColor(QPalette::LinkVisited, QColor(0xC3, 0x9B, 0xFF));
    p.setColor(QPalette::ToolTipBase, QColor(0x3A, 0x3A, 0x3A));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    // The calls above set a role for all colour groups at once, so the disabled and inactive
    // exceptions must come after them or they would be overwritten.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x40, 0x40, 0x40));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, disabled);
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x3A, 0x3F, 0x48));
    return p;
}

const EditorThemeColors &darkEditorColors()
{
    // The values fill the struct by position. Reordering the fields of EditorThemeColors without
    // this list would swap colours silently, since all have the same type.
    static const EditorThemeColors colors{
        QColor(0x1E, 0x1E, 0x1E), // paper
        QColor(0xDC, 0xDC, 0xDC), // text
        QColor(0x2B, 0x2B, 0x2B), // margin
        QColor(0x9A, 0x9A, 0x9A), // margin text
        QColor(0x26, 0x4F, 0x78), // selection
        QColor(0xFF, 0xFF, 0xFF), // selected text
        QColor(0x2C, 0x2C, 0x2C), // active line
        QColor(0x44, 0x44, 0x44), // right edge
        QColor(0xFF, 0x7B, 0x72), // matched brace
    };
    return colors;
}

SynAttributeStyle darkAttributeStyle(const SynAttributeStyle &standard)
{
    const EditorThemeColors &editor = darkEditorColors();
    SynAttributeStyle dark = standard;
    QColor paper = editor.paper;
    const QColor background = DelphiColor(standard.background).toQColor(darkPalette());
    if (background.isValid()) {
        // A coloured background keeps its hue, dimmed to sit among the
        // dark paper.
        const QColor hsl = background.toHsl();
        // Lightness is mirrored but capped at 0.22: a pale 0.9 becomes 0.1, a middle 0.5 becomes
        // 0.22. Greys have no hue and report -1, which fromHslF accepts.
        paper = QColor::fromHslF(hsl.hslHueF(), std::min(hsl.hslSaturationF(), 0.6f),
                                 std::min(0.22f, 1.0f - hsl.lightnessF()))
                    .toRgb();
        dark.background = DelphiColor::fromQColor(paper).number();
    }
    const QColor foreground = DelphiColor(standard.foreground).toQColor(darkPalette());
    // Without a colour of its own the attribute keeps its foreground number, while a background
    // dimmed above is still returned.
    if (!foreground.isValid())
        return dark;
    // The standard colours are dark on white: mirrored in lightness they
    // keep their hue on the dark paper; a touch less saturation keeps them
    // from glaring.
    const QColor hsl = foreground.toHsl();
    // Navy at lightness 0.25 turns into 0.75; an already light 0.8 would drop to 0.2 and is raised
    // to 0.55.
    const float lightness = std::max(1.0f - hsl.lightnessF(), 0.55f);
    const QColor mirrored =
        QColor::fromHslF(hsl.hslHueF(), std::min(hsl.hslSaturationF(), 0.75f), lightness).toRgb();
    // An attribute with its own background is checked on that alone; one without must also be
    // readable on the active line.
    QList<QColor> backgrounds{paper};
    if (!background.isValid())
        backgrounds << editor.activeLine;
    // A little above the floor, so rounding to whole channels never drops
    // below it.
    dark.foreground = DelphiColor::fromQColor(readableOn(mirrored, backgrounds, kMinimumContrast + 0.1)).number();
    return dark;
}

QString themeColorFolder(const QString &standardFolder, ColorTheme theme)
{
    // An empty folder stays empty, since appending to it would give the absolute path "/Dark".
    if (standardFolder.isEmpty() || theme == ColorTheme::Standard)
        return standardFolder;
    return standardFolder + QStringLiteral("/Dark");
}

} // namespace zv
