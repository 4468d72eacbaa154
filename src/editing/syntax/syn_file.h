#pragma once
// The colour file of one highlighter: an INI file with one section per
// attribute (its storage name) and the keys Background, Foreground (colour
// numbers) and Style (bit 0 bold, 1 italic, 2 underline, 3 strike-out).

#include <QList>
#include <QString>

struct SynAttributeStyle
{
    static constexpr int kBold = 1;
    static constexpr int kItalic = 2;
    static constexpr int kUnderline = 4;
    static constexpr int kStrikeOut = 8;

    QString storageName;
    qint32 background = 0x1FFFFFFF; // clNone: the editor's own colour
    qint32 foreground = 0x1FFFFFFF;
    int style = 0;

    friend bool operator==(const SynAttributeStyle &, const SynAttributeStyle &) = default;
};

// Takes every key the file has for a listed attribute; keys and sections the
// file lacks leave the attribute as it is, and a missing file changes nothing.
// Returns false when the file exists but cannot be read as a settings file.
bool readSynFile(const QString &path, QList<SynAttributeStyle> &attributes);
// Writes all attributes in one atomic replace; throws EIniFileError when the
// file cannot be written.
void writeSynFile(const QString &path, const QList<SynAttributeStyle> &attributes);
