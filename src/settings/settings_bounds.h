#pragma once
// The values a user can enter in the options dialog for the bounded settings.
// The dialog offers exactly these, and every reader of the settings file pulls
// a stored value into them, so a hand-edited "AnsiFontSize=200" gives the
// largest size on offer rather than a 200-point editor.

#include <algorithm>

namespace zv {

struct SettingRange
{
    int min;
    int max;
    constexpr int bound(int value) const { return std::clamp(value, min, max); }
};

inline constexpr SettingRange kTabWidthRange{1, 20};
inline constexpr SettingRange kFontSizeRange{6, 72};
inline constexpr SettingRange kRightEdgeRange{0, 1000};
inline constexpr SettingRange kStylingLimitMBRange{1, 100000};

// Radio groups store the index of the chosen item; an index outside the
// group gives its first item, the default.
inline constexpr int kBackupFileKinds = 3;     // Options/Backupfiles
inline constexpr int kDoubleClickActions = 2;  // Options/FileManagerDblClick
inline constexpr int kNewFileEncodings = 4;    // Editor/NewFileEncoding
inline constexpr int kNewFileLineBreaks = 3;   // Editor/NewFileLineBreak
constexpr int boundChoice(int index, int count)
{
    return index >= 0 && index < count ? index : 0;
}

} // namespace zv
