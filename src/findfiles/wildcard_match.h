#pragma once
// Wildcard matching of file names and full paths, without regard to case.
// "*" matches any run of units, "?" one unit; a "?" that directly follows a
// "*" matches nothing, and "?"s left over at the end of the text match
// nothing too. Runs in O(text × mask) whatever the mask, so a hostile mask
// cannot stall a search.
#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace zv::findfiles {

bool WildcardMatch(QStringView text, QStringView mask);

// A name mask prepared once per search; names arrive as the file system's
// bytes (UTF-8). "*.*" matches every name, and a name without "." also
// matches a mask that needs a final "." ("*." lists names without extension).
class NameMask {
public:
    explicit NameMask(const QString &mask);
    bool matches(std::string_view name) const;
    const QString &text() const { return text_; }

private:
    bool matchesOnce(std::string_view name) const;

    QString text_;
    std::string asciiMask_; // prepared mask, filled when the mask is ASCII
    bool ascii_ = false;
    bool matchAll_ = false;
};

} // namespace zv::findfiles
