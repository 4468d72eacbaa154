#include "document_settings.h"

#include "settings_bounds.h"
#include "zl_ini.h"

#include <QFileInfo>

namespace zv {

DocumentSettings DocumentSettings::read(const TzvIniFile &ini)
{
    const DocumentSettings d;
    DocumentSettings s;
    const QString options = QStringLiteral("Options");
    const QString editor = QStringLiteral("Editor");
    s.backupFiles = boundChoice(ini.ReadInteger(options, QStringLiteral("Backupfiles"), d.backupFiles), kBackupFileKinds);
    s.deleteBeforeSave = ini.ReadBool(options, QStringLiteral("DeleteBeforeSave"), d.deleteBeforeSave);
    s.htmlConverter = ini.ReadBool(editor, QStringLiteral("HTMLConverter"), d.htmlConverter);
    s.htmlConverterExtensions = ini.ReadString(editor, QStringLiteral("HTMLConverterExtensions"), d.htmlConverterExtensions);
    s.detectUtf8 = ini.ReadBool(editor, QStringLiteral("DetectUTF8"), d.detectUtf8);
    if (const int mb = ini.ReadInteger(options, QStringLiteral("MaxFileSizeMB"), int(d.maxFileSize >> 20)); mb > 0)
        s.maxFileSize = qint64(mb) << 20;
    s.ansiCodepage = ini.ReadInteger(editor, QStringLiteral("AnsiCodepage"), d.ansiCodepage);
    s.oemCodepage = ini.ReadInteger(editor, QStringLiteral("OemCodepage"), d.oemCodepage);
    s.ansiFont = ini.ReadString(editor, QStringLiteral("AnsiFont"), d.ansiFont);
    s.ansiFontSize = kFontSizeRange.bound(ini.ReadInteger(editor, QStringLiteral("AnsiFontSize"), d.ansiFontSize));
    s.oemFont = ini.ReadString(editor, QStringLiteral("OemFont"), d.oemFont);
    s.oemFontSize = kFontSizeRange.bound(ini.ReadInteger(editor, QStringLiteral("OemFontSize"), d.oemFontSize));
    s.newFileEncoding =
        kNewFileEncodingChoices[boundChoice(ini.ReadInteger(editor, QStringLiteral("NewFileEncoding"), 0), kNewFileEncodings)];
    s.newFileLineBreak = kNewFileLineBreakChoices[boundChoice(
        ini.ReadInteger(editor, QStringLiteral("NewFileLineBreak"), 0), kNewFileLineBreaks)];
    return s;
}

QString backupFileName(const QString &fileName, int backupKind)
{
    switch (backupKind) {
    case 1: {
        const qsizetype slash = fileName.lastIndexOf(u'/');
        const qsizetype dot = fileName.lastIndexOf(u'.');
        if (dot > slash)
            return fileName.left(dot + 1) + u'~' + fileName.mid(dot + 1);
        return fileName + u'~';
    }
    case 2:
        return fileName + QStringLiteral(".bak");
    default:
        return QString();
    }
}

} // namespace zv
