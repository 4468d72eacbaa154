#pragma once
// The settings the options dialog edits, as one value: read from the
// settings file with every key's default, bounded, and written back key by
// key where a value differs from what was read, so that a dialog closed with
// OK and no change leaves the file byte for byte as it was.

#include "editor_settings.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class TzvIniFile;

struct TOptionsValues
{
    // Page "Allgemein".
    bool extendedSearch = false;
    bool saveDesktop = true;
    bool saveWindowPos = true;
    bool deleteBeforeSave = false;
    bool multipleFileManagerTabs = false;
    bool singleInstance = false;
    QString theme = QStringLiteral("Default");
    int fileManagerDblClick = 0; // 0 new text tab, 1 the desktop's program
    int backupFiles = 0;         // 0 none, 1 "name.~ext", 2 "name.ext.bak"

    // Page "Editor".
    EditorSettings editor;
    int backgroundStylingLimitMB = 200;
    bool detectUtf8 = true;
    bool monitorClipboard = false;
    // Indexes into zv::kNewFileEncodingChoices and zv::kNewFileLineBreakChoices.
    int newFileEncoding = 0;
    int newFileLineBreak = 0;

    // Page "Filter": component name -> active, for list entries 1..45.
    QMap<QString, bool> filters;
    bool userDefinedColors = false;

    // Page "Konverter".
    bool htmlConverter = false;
    QString htmlConverterExtensions = QStringLiteral(".htm;.html;.php");

    // Reads every key, bounded; `filterComponents` are the component names
    // of list entries 1..45.
    static TOptionsValues read(const TzvIniFile *ini, const QStringList &filterComponents);
    // Sizes and edges pulled into their bounds (settings_bounds.h); item
    // indexes outside their groups fall back to 0.
    void bound();

    // (section, key, value) of every key, in the order they are saved.
    struct Entry
    {
        QString section;
        QString key;
        QVariant value; // bool, int or QString
    };
    QList<Entry> entries() const;

    // Writes, in one atomic batch, the keys whose value differs from
    // `loaded`; returns "Section/Key" of each key written.
    QStringList writeChanges(TzvIniFile &ini, const TOptionsValues &loaded) const;
};

// A short source text that shows a highlighter's elements at work; the
// Pascal sample for highlighters without one of their own.
QString highlighterSample(const QString &component);
