/*
 * Moves the dialog's values between the settings file and one struct. The path in is read, which
 * starts from the struct's own defaults, takes over what the file holds and ends in bound. The
 * path out is writeChanges, which has entries flatten two objects into section, key and value and
 * compares them. A setting therefore has to be loaded by read and listed by entries under the same
 * section and key; missing from entries, it would load but never be saved.
 */
#include "zp_opt_values.h"

#include "settings_bounds.h"
#include "zl_ini.h"

#include <algorithm>

namespace {
const QString kOptions = QStringLiteral("Options");
const QString kEditor = QStringLiteral("Editor");
const QString kFilter = QStringLiteral("Filter");
} // namespace

// The component names enter the map first, each as active, so the result has an entry for every
// name even without a settings file. A null ini returns right after that with the plain defaults.
TOptionsValues TOptionsValues::read(const TzvIniFile *ini, const QStringList &filterComponents)
{
    TOptionsValues v;
    for (const QString &component : filterComponents)
        v.filters.insert(component, true);
    if (!ini)
        return v;
    // The default passed in is the member's current value, at this point still the initializer
    // from the struct. A missing key thus leaves the member as it was, and the header is the place
    // to change such a default.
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
    // Belongs to the editor page but is stored in the section Options. entries names the same
    // section; if the two differed, a saved value would not be found again.
    v.monitorClipboard = boolean(kOptions, "MonitorClipboard", v.monitorClipboard);
    v.newFileEncoding = integer(kEditor, "NewFileEncoding", v.newFileEncoding);
    v.newFileLineBreak = integer(kEditor, "NewFileLineBreak", v.newFileLineBreak);

    // Only the values are assigned, the set of keys stays as built above. A filter key in the file
    // for any other component is neither read nor listed by entries.
    for (auto it = v.filters.begin(); it != v.filters.end(); ++it)
        it.value() = ini->ReadBool(kFilter, it.key(), true);
    v.userDefinedColors = boolean(kOptions, "UserDefinedColors", v.userDefinedColors);

    v.htmlConverter = boolean(kEditor, "HTMLConverter", v.htmlConverter);
    v.htmlConverterExtensions =
        ini->ReadString(kEditor, QStringLiteral("HTMLConverterExtensions"), v.htmlConverterExtensions);
    // A value out of bounds shows as the dialog would store it; it is written
    // back only when the user changes something on its page.
    v.bound();
    return v;
}

// Sizes move to the nearer limit, while choices fall back to 0 because an unknown item number has
// no meaningful neighbour: a stored Backupfiles of 7 becomes 0, not 2.
void TOptionsValues::bound()
{
    EditorSettings &e = editor;
    e.tabWidth = zv::kTabWidthRange.bound(e.tabWidth);
    e.ansiFontSize = zv::kFontSizeRange.bound(e.ansiFontSize);
    e.oemFontSize = zv::kFontSizeRange.bound(e.oemFontSize);
    e.rightEdge = zv::kRightEdgeRange.bound(e.rightEdge);
    backgroundStylingLimitMB = zv::kStylingLimitMBRange.bound(backgroundStylingLimitMB);
    fileManagerDblClick = zv::boundChoice(fileManagerDblClick, zv::kDoubleClickActions);
    backupFiles = zv::boundChoice(backupFiles, zv::kBackupFileKinds);
    newFileEncoding = zv::boundChoice(newFileEncoding, zv::kNewFileEncodings);
    newFileLineBreak = zv::boundChoice(newFileLineBreak, zv::kNewFileLineBreaks);
}

// The type inside each variant matters, since writeChanges picks the write call from it. Colours
// are cast to int so that they take the integer branch; a type other than bool or int would be
// stored as text.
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
        {kEditor, QStringLiteral("Folding"), e.folding},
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
        {kEditor, QStringLiteral("NewFileEncoding"), newFileEncoding},
        {kEditor, QStringLiteral("NewFileLineBreak"), newFileLineBreak},
        {kOptions, QStringLiteral("UserDefinedColors"), userDefinedColors},
        {kEditor, QStringLiteral("HTMLConverter"), htmlConverter},
        {kEditor, QStringLiteral("HTMLConverterExtensions"), htmlConverterExtensions},
    };
    return list;
}

// If loaded holds TabWidth 4, this object 8 and all else is equal, one key is written and the
// result is the single string "Editor/TabWidth". When loaded came from read it holds bounded
// values, so an out-of-range number in the file is no difference by itself and stays until that
// key changes.
QStringList TOptionsValues::writeChanges(TzvIniFile &ini, const TOptionsValues &loaded) const
{
    const QList<Entry> now = entries();
    const QList<Entry> before = loaded.entries();
    QStringList written;
    TzvIniFile::Batch batch(ini);
    for (const Entry &entry : now) {
        // Looked up by section and key, not by position: the filter entries sit in the middle of
        // the list, and a different number of them would shift all that follows. A key absent from
        // loaded counts as changed and is written.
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
