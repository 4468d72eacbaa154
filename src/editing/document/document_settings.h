#pragma once
// The settings that decide how a text document reads and writes its file.

#include "settings_bounds.h"
#include "text_codec.h"

#include <QString>

#include <array>

class TzvIniFile;

namespace zv {

// What a new document is written as, in the order the options dialog offers
// them; the settings file stores the index (Editor/NewFileEncoding,
// Editor/NewFileLineBreak).
inline constexpr std::array<TextEncoding, kNewFileEncodings> kNewFileEncodingChoices{
    TextEncoding::Utf8NoMark, TextEncoding::Ansi, TextEncoding::Utf16LE, TextEncoding::Utf16BE};
inline constexpr std::array<LineBreakFormat, kNewFileLineBreaks> kNewFileLineBreakChoices{
    LineBreakFormat::Unix, LineBreakFormat::Dos, LineBreakFormat::Mac};

struct DocumentSettings
{
    int backupFiles = 0; // 0 none, 1 "name.~ext", 2 "name.ext.bak"
    bool deleteBeforeSave = false;
    bool htmlConverter = false;
    QString htmlConverterExtensions = QStringLiteral(".htm;.html;.php");
    bool detectUtf8 = true;
    // Larger files are refused before reading (Options/MaxFileSizeMB).
    qint64 maxFileSize = qint64(4096) * 1024 * 1024;
    int ansiCodepage = 1252;
    int oemCodepage = 850;
    QString ansiFont = QStringLiteral("Courier New");
    int ansiFontSize = 10;
    QString oemFont = QStringLiteral("Lucida Console");
    int oemFontSize = 10;
    // A document without a file starts so; a loaded file keeps its own.
    TextEncoding newFileEncoding = kNewFileEncodingChoices[0];
    LineBreakFormat newFileLineBreak = kNewFileLineBreakChoices[0];

    static DocumentSettings read(const TzvIniFile &ini);
};

// "Dateiname.txt" -> "Dateiname.~txt" (a name without extension gets "~"
// appended) for kind 1, "Dateiname.txt.bak" for kind 2, empty otherwise.
QString backupFileName(const QString &fileName, int backupKind);

} // namespace zv
