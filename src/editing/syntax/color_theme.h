#pragma once
// The colour themes: "Standard" with the highlighters' own colours and the
// style's palette, "Dunkel" with a dark palette and a dark colour set derived
// from the standard one, and "Systemvorgabe", which follows the desktop.
// Pure colour logic, no widgets.
//
// Invariants:
// - Every colour of the dark set reaches kMinimumContrast against every
//   background it is painted on (paper, active line; margin text on the
//   margin; selected text on the selection).
// - Each theme keeps its colour files in a folder of its own, so the user's
//   standard ".syn" files are never written with dark colours.

#include "desktop_color_scheme.h"
#include "syn_file.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <optional>

namespace zv {

enum class ColorTheme { Standard, Dark };

// The stored names of the themes that are not one of Qt's styles.
inline const QString kThemeDefault = QStringLiteral("Default");
inline const QString kThemeDark = QStringLiteral("Dark");
inline const QString kThemeSystem = QStringLiteral("System");

constexpr double kMinimumContrast = 4.5;

// The colour theme a stored theme name stands for: "Dark" is dark, "System"
// what the desktop prefers, else dark when the platform's window colour is
// dark; every other name (Qt's styles, "Default") is the standard theme.
ColorTheme colorThemeFor(const QString &theme, std::optional<DesktopColorScheme> desktop,
                         const QColor &platformWindow);

QPalette darkPalette();

// The editor's own parts in the dark theme.
struct EditorThemeColors
{
    QColor paper, text;
    QColor margin, marginText;
    QColor selection, selectedText;
    QColor activeLine;
    QColor edge;
    QColor brace;
};
const EditorThemeColors &darkEditorColors();

// The dark counterpart of a standard attribute: the same hue and font style,
// its colour made readable on the dark paper; "the editor's colour" (clNone)
// stays so.
SynAttributeStyle darkAttributeStyle(const SynAttributeStyle &standard);

// Where a theme's ".syn" files live below the standard colour folder.
QString themeColorFolder(const QString &standardFolder, ColorTheme theme);

} // namespace zv
