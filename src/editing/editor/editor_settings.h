#pragma once
// The display settings of section Editor that every editor control takes.
// Colours are colour numbers (system colours follow the palette, clNone is
// 536870911). Without a settings file every value is its default; sizes,
// widths and limits are read into the options dialog's bounds.

#include <QString>

class TzvIniFile;

struct EditorSettings
{
    qint32 background = qint32(0xFF000005);   // clWindow
    qint32 foreground = qint32(0xFF000008);   // clWindowText
    QString oemFont = QStringLiteral("Lucida Console");
    int oemFontSize = 10;
    QString ansiFont = QStringLiteral("Courier New");
    int ansiFontSize = 10;
    int tabWidth = 2;
    bool wordWrap = false;
    bool gutter = true;
    qint32 gutterColor = qint32(0xFF00000F);  // clBtnFace
    bool showLineNumbers = true;
    bool showLineNumbersMod5 = false;
    int rightEdge = 80;
    qint32 rightEdgeColor = 12632256;         // silver
    qint32 activeLine = 0x1FFFFFFF;           // clNone: no highlight
    // A fold margin for highlighters whose lexer gives fold levels.
    bool folding = false;
    // Above this size (MB) nothing after the visible text is styled in idle
    // time: highlighting a huge file through to its end would keep a core
    // busy for minutes.
    int backgroundStylingLimitMB = 200;
};

EditorSettings readEditorSettings(const TzvIniFile *ini);
