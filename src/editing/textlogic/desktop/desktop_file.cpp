/*
 * Turns a desktop layout into keys of one ini section and back. Writing numbers the entries by
 * their place in the list; reading collects the numbers really present, drops entries whose file
 * is gone and keeps the stored number of the others. The two directions share the key helpers but
 * spell the suffixes themselves, so a suffix has to change in both. The active tab is stored as an
 * entry number, which ChooseActiveEntry matches against the entries that were loaded.
 */
#include "desktop_file.h"

#include "zl_ini.h"

#include <QFileInfo>

#include <set>

namespace zv {
namespace {

const QString kCount = QStringLiteral("Count");
const QString kActive = QStringLiteral("Active");

QString key(int entry, const char *suffix)
{
    return QString::number(entry) + QLatin1String(suffix);
}

// Entry 3, bookmark 2 and axis 'X' give "3_BookMark2X".
QString bookmarkKey(int entry, int bookmark, char axis)
{
    return QString::number(entry) + QLatin1String("_BookMark") + QString::number(bookmark) + QLatin1Char(axis);
}

// Entry numbers below `count` that have a filename key, ascending. Key names
// compare without regard to case, and only the plain decimal form of a
// number names an entry (as a lookup of "N_Filename" would find it).
std::set<int> entryNumbers(const TzvIniFile &ini, int count)
{
    static const QString suffix = QStringLiteral("_Filename");
    // The set sorts by value, so 2 comes before 10 whatever the order of the keys, and names that
    // differ only in case yield one entry.
    std::set<int> numbers;
    for (const QString &name : ini.ReadSection(kDesktopSection)) {
        if (!name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        const QString digits = name.left(name.size() - suffix.size());
        bool ok = false;
        const int n = digits.toInt(&ok);
        // Turning the number back into text rejects forms such as "007": it parses as 7, but
        // ReadDesktop would then ask for "7_Filename".
        if (ok && n >= 0 && n < count && QString::number(n) == digits)
            numbers.insert(n);
    }
    return numbers;
}

bool isExistingFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.exists() && !info.isDir();
}

} // namespace

void WriteDesktop(TzvIniFile &ini, const DesktopLayout &layout)
{
    TzvIniFile::Batch batch(ini);
    ini.EraseSection(kDesktopSection);
    ini.WriteInteger(kDesktopSection, kCount, 0);
    int n = 0;
    for (const DesktopEntry &entry : layout.entries) {
        // With active at -1 no Active key is written, and ReadDesktop then reports 0.
        if (layout.active == n)
            ini.WriteInteger(kDesktopSection, kActive, n);
        ini.WriteExactString(kDesktopSection, key(n, "_Filename"), entry.fileName);
        ini.WriteBool(kDesktopSection, key(n, "_Hex"), entry.hex);
        if (!entry.hex) {
            ini.WriteInteger(kDesktopSection, key(n, "_Line"), entry.line);
            ini.WriteInteger(kDesktopSection, key(n, "_Column"), entry.column);
            for (const DesktopBookmark &b : entry.bookmarks) {
                if (b.number < 0 || b.number >= kDesktopBookmarkCount || b.line <= 0 || b.column <= 0)
                    continue;
                ini.WriteInteger(kDesktopSection, bookmarkKey(n, b.number, 'X'), b.column);
                ini.WriteInteger(kDesktopSection, bookmarkKey(n, b.number, 'Y'), b.line);
            }
        }
        // Zero is what ReadDesktop assumes for a missing key, so leaving it out loses nothing.
        if (entry.zoom != 0)
            ini.WriteInteger(kDesktopSection, key(n, "_Zoom"), entry.zoom);
        ++n;
    }
    ini.WriteInteger(kDesktopSection, kCount, n);
}

DesktopLayout ReadDesktop(const TzvIniFile &ini, const FileExistsCheck &exists)
{
    DesktopLayout layout;
    const int count = ini.ReadInteger(kDesktopSection, kCount, 0);
    // This number is not checked against the entries kept below; ChooseActiveEntry does that once
    // the loaded numbers are known.
    layout.active = ini.ReadInteger(kDesktopSection, kActive, 0);
    if (count <= 0)
        return layout;
    for (const int n : entryNumbers(ini, count)) {
        DesktopEntry entry;
        entry.number = n;
        entry.fileName = ini.ReadString(kDesktopSection, key(n, "_Filename"), QString());
        if (entry.fileName.isEmpty() || !(exists ? exists(entry.fileName) : isExistingFile(entry.fileName)))
            continue;
        entry.hex = ini.ReadBool(kDesktopSection, key(n, "_Hex"), false);
        if (!entry.hex) {
            for (int b = 0; b < kDesktopBookmarkCount; ++b) {
                const int column = ini.ReadInteger(kDesktopSection, bookmarkKey(n, b, 'X'), 0);
                const int line = ini.ReadInteger(kDesktopSection, bookmarkKey(n, b, 'Y'), 0);
                if (column > 0 && line > 0)
                    entry.bookmarks.append({b, line, column});
            }
            // The editor limits the caret to its text; below 1 means nothing.
            entry.line = qMax(1, ini.ReadInteger(kDesktopSection, key(n, "_Line"), 1));
            entry.column = qMax(1, ini.ReadInteger(kDesktopSection, key(n, "_Column"), 1));
        }
        // A stored 50 becomes 20 and a stored -40 becomes -10.
        entry.zoom = qBound(kDesktopMinZoom, ini.ReadInteger(kDesktopSection, key(n, "_Zoom"), 0), kDesktopMaxZoom);
        layout.entries.append(entry);
    }
    return layout;
}

// Compares entry numbers, not list positions, since skipped files leave gaps: with 0, 2 and 5
// loaded, a stored 2 stays 2 and a stored 3 becomes 0.
int ChooseActiveEntry(const QList<int> &loadedNumbers, int storedActive)
{
    if (loadedNumbers.isEmpty())
        return -1;
    return loadedNumbers.contains(storedActive) ? storedActive : loadedNumbers.constFirst();
}

} // namespace zv
