#pragma once
// The page margins and orientation kept in section "Print" of the settings
// file, in whole millimetres.
//
// Invariants:
// - Every margin is within [0, kMaxMarginMm], whatever the file holds.
// - Values read from the file or taken from the page-setup dialog are
//   truncated to whole millimetres (12.7 becomes 12).

#include <QString>

class TzvIniFile;

namespace zv {

struct TPrintSettings
{
    static constexpr int kDefaultMarginMm = 25;
    static constexpr int kMaxMarginMm = 100;

    int marginTop = kDefaultMarginMm;
    int marginLeft = kDefaultMarginMm;
    int marginBottom = kDefaultMarginMm;
    int marginRight = kDefaultMarginMm;
    bool landscape = false;

    bool operator==(const TPrintSettings &other) const = default;

    static TPrintSettings Read(const TzvIniFile &ini);
    void Write(TzvIniFile &ini) const;
};

// A margin from the dialog or the file: truncated towards zero, then bounded.
int boundedMarginMm(double millimetres);

// The name an export proposes for a document's file: the extension
// (after the last dot of the name, not of the folder) replaced by ext, or
// ext appended when the name has none. Empty for an untitled document.
QString proposedExportName(const QString &fileName, const QString &ext);

} // namespace zv
