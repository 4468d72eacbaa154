/*
 * Matches names and paths against "*" and "?" masks by reducing the mask to a short standard form,
 * then walking text and mask side by side with one remembered restart point. WildcardMatch does
 * both steps on each call, while NameMask prepares an ASCII mask once and reuses it. If mask and
 * name are both ASCII they are compared as bytes; otherwise the name goes through UTF-16 and
 * WildcardMatch.
 */
#include "wildcard_match.h"

#include "fold_tables.h"

#include <algorithm>
#include <vector>

namespace zv::findfiles {

namespace {

// Keeps the "?"s before the first "*" of each wildcard run and one "*";
// the "?"s after a "*" match nothing, so they are dropped.
template <typename Unit>
std::basic_string<Unit> prepareMask(const Unit *mask, size_t n)
{
    std::basic_string<Unit> out;
    out.reserve(n);
    // Stays set across dropped "?"s, so "a?*?*.txt" becomes "a?*.txt".
    bool inStarRun = false;
    for (size_t i = 0; i < n; ++i) {
        const Unit u = mask[i];
        if (u == Unit('*')) {
            if (!inStarRun)
                out.push_back(u);
            inStarRun = true;
        } else if (u == Unit('?')) {
            if (!inStarRun)
                out.push_back(u);
        } else {
            inStarRun = false;
            out.push_back(u);
        }
    }
    return out;
}

// Glob with backtracking to the last "*" only; equivalent to trying every
// position after a "*" but linear in practice.
template <typename Unit, typename Fold>
bool globMatch(const Unit *t, size_t tn, const Unit *m, size_t mn, Fold fold)
{
    size_t ti = 0, mi = 0;
    size_t starMask = std::string::npos, starText = 0;
    while (ti < tn) {
        if (mi < mn && m[mi] == Unit('*')) {
            starMask = ++mi;
            starText = ti;
            continue;
        }
        if (mi < mn && (m[mi] == Unit('?') || fold(m[mi]) == fold(t[ti]))) {
            ++mi;
            ++ti;
            continue;
        }
        if (starMask == std::string::npos)
            return false;
        // Lets the last "*" swallow one more unit and retries. For "aab" with "*ab", the "b" fails
        // against the second "a", so the text index returns to 1 and "ab" then fits.
        mi = starMask;
        ti = ++starText;
    }
    while (mi < mn && (m[mi] == Unit('*') || m[mi] == Unit('?')))
        ++mi;
    return mi == mn;
}

bool wideMatch(QStringView text, const std::u16string &preparedMask)
{
    const auto &lower = foldTables().wideLower;
    return globMatch(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()),
                     preparedMask.data(), preparedMask.size(),
                     [&lower](char16_t u) { return lower[u]; });
}

bool isAscii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

bool WildcardMatch(QStringView text, QStringView mask)
{
    const auto prepared = prepareMask(reinterpret_cast<const char16_t *>(mask.utf16()), size_t(mask.size()));
    return wideMatch(text, prepared);
}

NameMask::NameMask(const QString &mask)
    : text_(mask)
{
    const QByteArray utf8 = mask.toUtf8();
    const std::string_view view(utf8.constData(), size_t(utf8.size()));
    ascii_ = isAscii(view);
    if (ascii_)
        asciiMask_ = prepareMask(view.data(), view.size());
    // A shortcut only. It tests the prepared mask, so "**" and "*?" count as "*" too.
    matchAll_ = ascii_ && (asciiMask_ == "*" || asciiMask_ == "*.*");
}

bool NameMask::matches(std::string_view name) const
{
    if (matchAll_)
        return true;
    if (matchesOnce(name))
        return true;
    if (name.find('.') != std::string_view::npos)
        return false;
    // A name without extension is also tried with a final ".".
    char stackBuf[256];
    std::string heapBuf;
    char *dotted = stackBuf;
    // The added dot counts: a 255-byte name still fits the stack buffer, a 256-byte one goes to
    // the heap.
    if (name.size() + 1 > sizeof(stackBuf)) {
        heapBuf.resize(name.size() + 1);
        dotted = heapBuf.data();
    }
    std::copy(name.begin(), name.end(), dotted);
    dotted[name.size()] = '.';
    return matchesOnce(std::string_view(dotted, name.size() + 1));
}

bool NameMask::matchesOnce(std::string_view name) const
{
    // Bytes may stand for characters only when both sides are ASCII; otherwise "?" would match
    // half of a two-byte "ä".
    if (ascii_ && isAscii(name)) {
        const auto &lower = foldTables().utf8Lower;
        return globMatch(name.data(), name.size(), asciiMask_.data(), asciiMask_.size(),
                         [&lower](char c) { return lower[static_cast<unsigned char>(c)]; });
    }
    return WildcardMatch(QString::fromUtf8(name.data(), qsizetype(name.size())), text_);
}

} // namespace zv::findfiles
