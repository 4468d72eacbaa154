#include "replace_all.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace zv {
namespace {

// A buffer of `size` bytes, not yet written. Big buffers ask the kernel for
// huge pages first: filling 100 MB of fresh 4 KB pages costs far more in
// page faults than copying the bytes.
QByteArray uninitializedBuffer(qint64 size)
{
    QByteArray buffer(size, Qt::Uninitialized);
#ifdef Q_OS_LINUX
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    if (size >= qint64(8 * kHugePage)) {
        const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
        const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
        const std::uintptr_t last = (begin + std::uintptr_t(size)) & ~(kHugePage - 1);
        if (last > first)
            madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE); // a hint; failure is harmless
    }
#endif
    return buffer;
}

template <typename ReplacementOf>
ReplaceEdit buildEdit(QByteArrayView text, const QList<SearchMatch> &matches, ReplacementOf replacementOf,
                      bool caretAtFirst)
{
    ReplaceEdit edit;
    if (matches.isEmpty())
        return edit;
    edit.from = matches.constFirst().start;
    edit.to = matches.constLast().end;
    edit.count = matches.size();
    qint64 size = edit.to - edit.from;
    for (qsizetype i = 0; i < matches.size(); ++i)
        size += replacementOf(i).size() - (matches.at(i).end - matches.at(i).start);
    edit.text = uninitializedBuffer(size);
    char *out = edit.text.data();
    qint64 copied = edit.from;
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const SearchMatch &m = matches.at(i);
        const QByteArrayView replacement = replacementOf(i);
        std::memcpy(out, text.data() + copied, m.start - copied);
        out += m.start - copied;
        std::memcpy(out, replacement.data(), replacement.size());
        out += replacement.size();
        copied = m.end;
    }
    edit.caretAfter = caretAtFirst ? edit.from : edit.from + edit.text.size();
    return edit;
}

} // namespace

ReplaceEdit ReplaceAll(QByteArrayView text, const SearchPattern &pattern, QByteArrayView replacement,
                       const EditorSelection &selection, TSearchOptions options)
{
    // The matches are collected first so that the new text is allocated once
    // at its exact size: growing it while scanning would copy it repeatedly.
    SearchScope scope = SearchScopeFor(text.size(), selection, options);
    QList<SearchMatch> matches;
    // Matching from the end picks other matches than from the start when the
    // pattern overlaps itself. Every match moves the scan on, an empty one
    // by a character.
    while (const auto m = FindInScope(text, pattern, scope)) {
        matches.append(*m);
        scope.from = pattern.resumeAfter(text, *m, scope.backwards);
    }
    if (scope.backwards)
        std::reverse(matches.begin(), matches.end());
    if (!pattern.isRegex())
        return BuildReplaceEdit(text, matches, replacement, scope.backwards);
    QList<QByteArray> replacements;
    replacements.reserve(matches.size());
    const QByteArray replacementBytes = replacement.toByteArray();
    for (SearchMatch &m : matches) {
        replacements.append(pattern.replacementFor(text, m, replacementBytes));
        m.groups = {}; // done with; frees the memory early in a big replace
    }
    return BuildReplaceEdit(text, matches, replacements, scope.backwards);
}

ReplaceEdit BuildReplaceEdit(QByteArrayView text, const QList<SearchMatch> &matches,
                             QByteArrayView replacement, bool caretAtFirst)
{
    return buildEdit(text, matches, [replacement](qsizetype) { return replacement; }, caretAtFirst);
}

ReplaceEdit BuildReplaceEdit(QByteArrayView text, const QList<SearchMatch> &matches,
                             const QList<QByteArray> &replacements, bool caretAtFirst)
{
    return buildEdit(
        text, matches, [&replacements](qsizetype i) { return QByteArrayView(replacements.at(i)); }, caretAtFirst);
}
QByteArray ApplyReplaceEdit(QByteArrayView text, const ReplaceEdit &edit)
{
    if (edit.count == 0)
        return text.toByteArray();
    const qint64 tail = text.size() - edit.to;
    QByteArray out = uninitializedBuffer(edit.from + edit.text.size() + tail);
    char *data = out.data();
    std::memcpy(data, text.data(), edit.from);
    std::memcpy(data + edit.from, edit.text.constData(), edit.text.size());
    std::memcpy(data + edit.from + edit.text.size(), text.data() + edit.to, tail);
    return out;
}

} // namespace zv
