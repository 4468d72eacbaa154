#include "zp_opt_values.h"

#include "zl_ini.h"

#include <algorithm>

namespace {
const QString kOptions = QStringLiteral("Options");
const QString kEditor = QStringLiteral("Editor");
const QString kFilter = QStringLiteral("Filter");
} // namespace

TOptionsValues TOptionsValues::read(const TzvIniFile *ini, const QStringList &filterComponents)
{
    TOptionsValues v;
    for (const QString &component : filterComponents)
        v.filters.insert(component, true);
    if (!ini)
        return v;
    const auto boolean = [&](const QString &section, const char *key, bool def) {
        return ini->ReadBool(section, QLatin1String(key), def);
    };
    const auto integer = [&](const QString &section, const char *key, int def) {
        return ini->ReadInteger(section, QLatin1String(key), def);
    };
    v.extendedSearch = boolean(kOptions, "ExtendedSearch", v.extendedSearch);
    v.saveDesktop = boolean(kOptions, "SaveDesktop", v.saveDesktop);
    v.saveWindowPos = boolean(kOptions, "SaveWindowPos", v.saveWindowPos);
    v.deleteBeforeSave = boolean(kOptions, "DeleteBeforeSave", v.deleteBeforeSave);
    v.multipleFileManagerTabs = boolean(kOptions, "MultipleFileManagerTabs", v.multipleFileManagerTabs);
    v.singleInstance = boolean(kOptions, "SingleInstance", v.singleInstance);
    v.theme = ini->ReadString(kOptions, QStringLiteral("Theme"), v.theme);
    v.fileManagerDblClick = integer(kOptions, "FileManagerDblClick", v.fileManagerDblClick);
    v.backupFiles = integer(kOptions, "Backupfiles", v.backupFiles);

    v.editor = readEditorSettings(ini);
    v.backgroundStylingLimitMB = integer(kEditor, "BackgroundStylingLimit", v.backgroundStylingLimitMB);
    v.detectUtf8 = boolean(kEditor, "DetectUTF8", v.detectUtf8);
    v.monitorClipboard = boolean(kOptions, "MonitorClipboard", v.monitorClipboard);

    for (auto it = v.filters.begin(); it != v.filters.end(); ++it)
        it.value() = ini->ReadBool(kFilter, it.key(), true);
    v.userDefinedColors = boolean(kOptions, "UserDefinedColors", v.userDefinedColors);

    v.htmlConverter = boolean(kEditor, "HTMLConverter", v.htmlConverter);
    v.htmlConverterExtensions =
        ini->ReadString(kEditor, QStringLiteral("HTMLConverterExtensions"), v.htmlConverterExtensions);
    return v;
}

void TOptionsValues::bound()
{
    EditorSettings &e = editor;
    e.tabWidth = std::clamp(e.tabWidth, kMinTabWidth, kMaxTabWidth);
    e.ansiFontSize = std::clamp(e.ansiFontSize, kMinFontSize, kMaxFontSize);
    e.oemFontSize = std::clamp(e.oemFontSize, kMinFontSize, kMaxFontSize);
    e.rightEdge = std::clamp(e.rightEdge, kMinRightEdge, kMaxRightEdge);
    backgroundStylingLimitMB = std::clamp(backgroundStylingLimitMB, kMinStylingLimitMB, kMaxStylingLimitMB);
    if (fileManagerDblClick < 0 || fileManagerDblClick > 1)
        fileManagerDblClick = 0;
    if (backupFiles < 0 || backupFiles > 2)
        backupFiles = 0;
}

QList<TOptionsValues::Entry> TOptionsValues::entries() const
{
    const EditorSettings &e = editor;
    QList<Entry> list = {
        {kOptions, QStringLiteral("ExtendedSearch"), extendedSearch},
        {kOptions, QStringLiteral("SaveDesktop"), saveDesktop},
        {kOptions, QStringLiteral("SaveWindowPos"), saveWindowPos},
        {kOptions, QStringLiteral("DeleteBeforeSave"), deleteBeforeSave},
        {kOptions, QStringLiteral("MultipleFileManagerTabs"), multipleFileManagerTabs},
        {kOptions, QStringLiteral("SingleInstance"), singleInstance},
        {kOptions, QStringLiteral("MonitorClipboard"), monitorClipboard},
        {kOptions, QStringLiteral("FileManagerDblClick"), fileManagerDblClick},
        {kOptions, QStringLiteral("Backupfiles"), backupFiles},
    };
    for (auto it = filters.begin(); it != filters.end(); ++it)
        list.append({kFilter, it.key(), it.value()});
    list += {
        {kOptions, QStringLiteral("Theme"), theme},
        {kEditor, QStringLiteral("TabWidth"), e.tabWidth},
        {kEditor, QStringLiteral("Foreground"), int(e.foreground)},
        {kEditor, QStringLiteral("Background"), int(e.background)},
        {kEditor, QStringLiteral("WordWrap"), e.wordWrap},
        {kEditor, QStringLiteral("Gutter"), e.gutter},
        {kEditor, QStringLiteral("GutterColor"), int(e.gutterColor)},
        {kEditor, QStringLiteral("RightEdge"), e.rightEdge},
        {kEditor, QStringLiteral("RightEdgeColor"), int(e.rightEdgeColor)},
        {kEditor, QStringLiteral("ActiveLine"), int(e.activeLine)},
        {kEditor, QStringLiteral("ShowLineNumbers"), e.showLineNumbers},
        {kEditor, QStringLiteral("ShowLineNumbersMod5"), e.showLineNumbersMod5},
        {kEditor, QStringLiteral("AnsiFont"), e.ansiFont},
        {kEditor, QStringLiteral("AnsiFontSize"), e.ansiFontSize},
        {kEditor, QStringLiteral("OemFont"), e.oemFont},
        {kEditor, QStringLiteral("OemFontSize"), e.oemFontSize},
        {kEditor, QStringLiteral("BackgroundStylingLimit"), backgroundStylingLimitMB},
        {kEditor, QStringLiteral("DetectUTF8"), detectUtf8},
        {kOptions, QStringLiteral("UserDefinedColors"), userDefinedColors},
        {kEditor, QStringLiteral("HTMLConverter"), htmlConverter},
        {kEditor, QStringLiteral("HTMLConverterExtensions"), htmlConverterExtensions},
    };
    return list;
}

QStringList TOptionsValues::writeChanges(TzvIniFile &ini, const TOptionsValues &loaded) const
{
    const QList<Entry> now = entries();
    const QList<Entry> before = loaded.entries();
    QStringList written;
    TzvIniFile::Batch batch(ini);
    for (const Entry &entry : now) {
        const auto old = std::find_if(before.begin(), before.end(), [&](const Entry &b) {
            return b.section == entry.section && b.key == entry.key;
        });
        if (old != before.end() && old->value == entry.value)
            continue;
        switch (entry.value.typeId()) {
        case QMetaType::Bool:
            ini.WriteBool(entry.section, entry.key, entry.value.toBool());
            break;
        case QMetaType::Int:
            ini.WriteInteger(entry.section, entry.key, entry.value.toInt());
            break;
        default:
            ini.WriteString(entry.section, entry.key, entry.value.toString());
            break;
        }
        written.append(entry.section + u'/' + entry.key);
    }
    return written;
}

QString highlighterSample(const QString &component)
{
    static const QMap<QString, QString> samples = {
        {QStringLiteral("syCpp"),
         QStringLiteral("#include <stdio.h>\n\n/* Kommentar */\nint main(int argc, char **argv)\n{\n"
                        "    // Zeilenkommentar\n    const char *text = \"Hallo\";\n"
                        "    for (int i = 0; i < 10; ++i)\n        printf(\"%s %d\\n\", text, i * 2);\n"
                        "    return 0;\n}\n")},
        {QStringLiteral("syJava"),
         QStringLiteral("/** Dokumentation */\npublic class Hallo {\n    // Kommentar\n"
                        "    public static void main(String[] args) {\n        int n = 42;\n"
                        "        System.out.println(\"Hallo \" + n);\n    }\n}\n")},
        {QStringLiteral("syHtml"),
         QStringLiteral("<!DOCTYPE html>\n<html>\n<!-- Kommentar -->\n<head><title>Beispiel</title></head>\n"
                        "<body bgcolor=\"#FFFFFF\">\n  <p class=\"text\">&Auml;rger &amp; Freude</p>\n"
                        "</body>\n</html>\n")},
        {QStringLiteral("syXML"),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Kommentar -->\n"
                        "<liste typ=\"beispiel\">\n  <eintrag nr=\"1\">Text &amp; mehr</eintrag>\n"
                        "  <![CDATA[ roh ]]>\n</liste>\n")},
        {QStringLiteral("sySQL"),
         QStringLiteral("-- Kommentar\nSELECT name, COUNT(*) AS anzahl\n  FROM kunden\n"
                        " WHERE ort = 'Berlin' AND umsatz > 1000\n GROUP BY name\n ORDER BY anzahl DESC;\n")},
        {QStringLiteral("syPython"),
         QStringLiteral("# Kommentar\ndef summe(werte):\n    \"\"\"Dokumentation\"\"\"\n    gesamt = 0\n"
                        "    for w in werte:\n        gesamt += w * 2\n    return gesamt\n\n"
                        "print(\"Summe:\", summe([1, 2, 3]))\n")},
        {QStringLiteral("syPerl"),
         QStringLiteral("#!/usr/bin/perl\n# Kommentar\nuse strict;\nmy $name = \"Welt\";\nmy @liste = (1, 2, 3);\n"
                        "foreach my $n (@liste) {\n    print \"Hallo $name $n\\n\";\n}\n")},
        {QStringLiteral("syBatches"),
         QStringLiteral("@echo off\nrem Kommentar\nset ZIEL=C:\\Temp\nif exist %ZIEL% goto weiter\n"
                        "mkdir %ZIEL%\n:weiter\ncopy *.txt %ZIEL%\n")},
        {QStringLiteral("syIni"),
         QStringLiteral("; Kommentar\n[Abschnitt]\nSchluessel=Wert\nZahl=42\n\n[Editor]\nTabWidth=2\n")},
        {QStringLiteral("syCss"),
         QStringLiteral("/* Kommentar */\nbody {\n  color: #333333;\n  margin: 0 auto;\n}\n"
                        "a:hover { text-decoration: underline; }\n")},
        {QStringLiteral("syJavaScript"),
         QStringLiteral("// Kommentar\nfunction gruss(name) {\n  var text = 'Hallo ' + name;\n"
                        "  for (var i = 0; i < 3; i++) {\n    console.log(text, i);\n  }\n  return true;\n}\n")},
    };
    static const QString pascal = QStringLiteral(
        "{ Syntaxhervorhebung }\nprogram Beispiel;\n\nuses\n  SysUtils;\n\n"
        "procedure Ausgabe(const Text: string; Anzahl: Integer);\nvar\n  I: Integer;\nbegin\n"
        "  for I := 1 to Anzahl do\n    WriteLn(Text, ' ', I * 2.5); // Kommentar\nend;\n\n"
        "begin\n  {$IFDEF DEBUG} Ausgabe('Hallo', $10); {$ENDIF}\n  asm\n    mov eax, 1\n  end;\nend.\n");
    return samples.value(component, pascal);
}
