/*
 * Reads and writes highlighter colours as INI sections named after the attributes. Both directions
 * walk the caller's attribute list, so that list, not the file, decides which sections count.
 */
#include "syn_file.h"

#include "zl_ini.h"

#include <QFileInfo>

namespace {
const QString kBackground = QStringLiteral("Background");
const QString kForeground = QStringLiteral("Foreground");
const QString kStyle = QStringLiteral("Style");
} // namespace

bool readSynFile(const QString &path, QList<SynAttributeStyle> &attributes)
{
    if (!QFileInfo(path).isFile())
        return true;
    try {
        const TzvIniFile ini(path, {});
        // Read everything first so that a failure assigns nothing.
        QList<SynAttributeStyle> read = attributes;
        for (SynAttributeStyle &a : read) {
            a.background = ini.ReadInteger(a.storageName, kBackground, a.background);
            a.foreground = ini.ReadInteger(a.storageName, kForeground, a.foreground);
            // The mask keeps the four font style bits: a stored 19 (binary 10011) becomes 3, bold
            // and italic.
            a.style = ini.ReadInteger(a.storageName, kStyle, a.style) & 0xF;
        }
        attributes = read;
        return true;
    } catch (const EIniFileError &) {
        return false;
    }
}

void writeSynFile(const QString &path, const QList<SynAttributeStyle> &attributes)
{
    TzvIniFile ini(path, {});
    // Declared after ini, so it is destroyed before the file object it refers to.
    TzvIniFile::Batch batch(ini);
    for (const SynAttributeStyle &a : attributes) {
        ini.WriteInteger(a.storageName, kBackground, a.background);
        ini.WriteInteger(a.storageName, kForeground, a.foreground);
        ini.WriteInteger(a.storageName, kStyle, a.style);
    }
}
