#pragma once
// The desktop layout: which files are open in text tabs, with view, caret and
// bookmarks, and which tab is active. The same section "Tabs" serves the
// automatic desktop in the settings file, the user's ".zpd" files and the
// desktop beside a project.
//
// Keys of entry N: N_Filename, N_Hex, and for entries not in the hex view
// N_Line, N_Column (1-based) and, per set bookmark B (0..9),
// N_BookMarkBX (column) and N_BookMarkBY (line); N_Zoom, the tab's zoom in
// points, only when it is not 0. Count holds the number of entries, Active
// the entry number of the active tab.
//
// Invariants of reading:
// - Only entries that have a N_Filename key below Count are looked at, so a
//   hand-edited Count costs nothing beyond the keys the file really holds.
// - Entries naming files that do not exist are left out; the others keep
//   their entry number.
// - A bookmark counts only when both its line and its column are above 0.
// - A zoom is bounded to kDesktopMinZoom..kDesktopMaxZoom.

#include <QList>
#include <QString>

#include <functional>

class TzvIniFile;

namespace zv {

constexpr int kDesktopBookmarkCount = 10;
constexpr int kDesktopMinZoom = -10;
constexpr int kDesktopMaxZoom = 20;

struct DesktopBookmark
{
    int number = 0; // 0..9
    int line = 0;   // 1-based
    int column = 0; // 1-based
    friend bool operator==(const DesktopBookmark &, const DesktopBookmark &) = default;
};

struct DesktopEntry
{
    QString fileName;
    bool hex = false;
    int line = 1;   // caret, 1-based; not kept for hex entries
    int column = 1;
    QList<DesktopBookmark> bookmarks; // set ones only, by number
    int number = 0; // entry number in the file (read only)
    int zoom = 0;   // points added to the font size of the tab's text
    friend bool operator==(const DesktopEntry &, const DesktopEntry &) = default;
};

struct DesktopLayout
{
    QList<DesktopEntry> entries;
    // Writing: index into entries of the active tab, -1 when it is none of
    // them. Reading: the stored Active entry number (0 when missing).
    int active = -1;
};

inline const QString kDesktopSection = QStringLiteral("Tabs");

// Replaces the section Tabs by the layout in one write: Count is 0 while the
// entries are written and the final number at the end. Throws EIniFileError
// when the file cannot be written (it is then unchanged).
void WriteDesktop(TzvIniFile &ini, const DesktopLayout &layout);

using FileExistsCheck = std::function<bool(const QString &fileName)>;

// Reads the section Tabs. `exists` decides which files are still there
// (default: an existing file that is not a folder).
DesktopLayout ReadDesktop(const TzvIniFile &ini, const FileExistsCheck &exists = {});

// The entry number whose tab becomes active after loading: the stored Active
// when that entry was loaded, otherwise the first loaded one; -1 when none
// was loaded. `loadedNumbers` in loading order.
int ChooseActiveEntry(const QList<int> &loadedNumbers, int storedActive);

} // namespace zv
