#include "delphi_color.h"

#include <QGuiApplication>

#include <array>

namespace zv {

namespace {
struct SystemColor
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Indexed by the Windows COLOR_* number. Captions and borders have no palette
// counterpart; they take the nearest role a Qt style paints such parts with.
constexpr std::array<SystemColor, 31> kSystemColors = {{
    {QPalette::Active, QPalette::Mid},              // 0 scroll bar
    {QPalette::Active, QPalette::Window},           // 1 desktop
    {QPalette::Active, QPalette::Highlight},        // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},      // 3 inactive caption
    {QPalette::Active, QPalette::Window},           // 4 menu
    {QPalette::Active, QPalette::Base},             // 5 window
    {QPalette::Active, QPalette::Shadow},           // 6 window frame
    {QPalette::Active, QPalette::WindowText},       // 7 menu text
    {QPalette::Active, QPalette::Text},             // 8 window text
    {QPalette::Active, QPalette::HighlightedText},  // 9 caption text
    {QPalette::Active, QPalette::Midlight},         // 10 active border
    {QPalette::Inactive, QPalette::Midlight},       // 11 inactive border
    {QPalette::Active, QPalette::Dark},             // 12 application workspace
    {QPalette::Active, QPalette::Highlight},        // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},  // 14 highlighted text
    {QPalette::Active, QPalette::Button},           // 15 button face
    {QPalette::Active, QPalette::Dark},             // 16 button shadow
    {QPalette::Disabled, QPalette::Text},           // 17 grey text
    {QPalette::Active, QPalette::ButtonText},       // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText},// 19 inactive caption text
    {QPalette::Active, QPalette::Light},            // 20 button highlight
    {QPalette::Active, QPalette::Shadow},           // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},         // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},      // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},      // 24 info background
    {QPalette::Active, QPalette::Button},           // 25 (unused by Windows)
    {QPalette::Active, QPalette::Link},             // 26 hot light
    {QPalette::Active, QPalette::Highlight},        // 27 gradient active caption
    {QPalette::Inactive, QPalette::Highlight},      // 28 gradient inactive caption
    {QPalette::Active, QPalette::Highlight},        // 29 menu highlight
    {QPalette::Active, QPalette::Window},           // 30 menu bar
}};
} // namespace

bool systemColorRole(int index, QPalette::ColorGroup *group, QPalette::ColorRole *role)
{
    if (index < 0 || index >= int(kSystemColors.size()))
        return false;
    *group = kSystemColors[index].group;
    *role = kSystemColors[index].role;
    return true;
}

DelphiColor DelphiColor::fromQColor(const QColor &color)
{
    if (!color.isValid())
        return DelphiColor(clNone);
    const QColor rgb = color.toRgb();
    return DelphiColor(qint32(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16)));
}

QColor DelphiColor::toQColor() const
{
    if (isSystem())
        return toQColor(QGuiApplication::palette());
    if (isRgb())
        return QColor(m_number & 0xFF, (m_number >> 8) & 0xFF, (m_number >> 16) & 0xFF);
    return QColor();
}

QColor DelphiColor::toQColor(const QPalette &palette) const
{
    if (isRgb())
        return QColor(m_number & 0xFF, (m_number >> 8) & 0xFF, (m_number >> 16) & 0xFF);
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    if (isSystem() && systemColorRole(systemIndex(), &group, &role))
        return palette.color(group, role);
    return QColor();
}

} // namespace zv
