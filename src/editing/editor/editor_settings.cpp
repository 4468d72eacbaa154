/*
 * Fills an EditorSettings from the settings file, starting from the struct's own defaults and
 * replacing them value by value. Font sizes, tab width, right edge and styling limit pass through
 * the shared ranges after reading, so a number edited by hand cannot get past the options dialog's
 * bounds.
 */
#include "editor_settings.h"

#include "settings_bounds.h"
#include "zl_ini.h"

EditorSettings readEditorSettings(const TzvIniFile *ini)
{
    EditorSettings s;
    if (!ini)
        return s;
    const QString section = QStringLiteral("Editor");
    // The field's present value is handed in as the default, so the defaults stand only in
    // EditorSettings and need no second copy here.
    const auto integer = [&](const char *key, int value) {
        return ini->ReadInteger(section, QLatin1String(key), value);
    };
    const auto boolean = [&](const char *key, bool value) {
        return ini->ReadBool(section, QLatin1String(key), value);
    };
    // Colours are taken without a range, since system colours are negative as qint32.
    s.background = integer("Background", s.background);
    s.foreground = integer("Foreground", s.foreground);
    s.oemFont = ini->ReadString(section, QStringLiteral("OemFont"), s.oemFont);
    s.oemFontSize = zv::kFontSizeRange.bound(integer("OemFontSize", s.oemFontSize));
    s.ansiFont = ini->ReadString(section, QStringLiteral("AnsiFont"), s.ansiFont);
    s.ansiFontSize = zv::kFontSizeRange.bound(integer("AnsiFontSize", s.ansiFontSize));
    s.tabWidth = zv::kTabWidthRange.bound(integer("TabWidth", s.tabWidth));
    s.wordWrap = boolean("WordWrap", s.wordWrap);
    s.gutter = boolean("Gutter", s.gutter);
    s.gutterColor = integer("GutterColor", s.gutterColor);
    s.showLineNumbers = boolean("ShowLineNumbers", s.showLineNumbers);
    s.showLineNumbersMod5 = boolean("ShowLineNumbersMod5", s.showLineNumbersMod5);
    s.rightEdge = zv::kRightEdgeRange.bound(integer("RightEdge", s.rightEdge));
    s.rightEdgeColor = integer("RightEdgeColor", s.rightEdgeColor);
    s.backgroundStylingLimitMB =
        zv::kStylingLimitMBRange.bound(integer("BackgroundStylingLimit", s.backgroundStylingLimitMB));
    s.activeLine = integer("ActiveLine", s.activeLine);
    s.folding = boolean("Folding", s.folding);
    return s;
}
