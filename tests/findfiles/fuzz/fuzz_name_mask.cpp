// libFuzzer entry for the name masks of a file search: the mask line, then
// a file name's bytes. Matching never fails or stalls (the masks run in
// time proportional to name times mask), and agrees without regard to case.

#include "fuzz_input.h"
#include "wildcard_match.h"

#include <string_view>

using namespace zv::findfiles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvfuzz::Input in(data, size);
    const QString mask = QString::fromUtf8(in.piece('\n'));
    const QByteArray name = in.rest();
    const QString text = QString::fromUtf8(name);

    const NameMask prepared(mask);
    const bool byName = prepared.matches(std::string_view(name.constData(), std::size_t(name.size())));
    const bool byText = WildcardMatch(text, mask);
    const bool asciiName = std::all_of(name.cbegin(), name.cend(), [](char c) { return c > 0 && c < 0x7F; });
    const bool asciiMask = std::all_of(mask.cbegin(), mask.cend(), [](QChar c) { return c.unicode() > 0 && c.unicode() < 0x7F; });
    if (asciiName && asciiMask) {
        zvfuzz::check(WildcardMatch(text.toUpper(), mask) == byText && WildcardMatch(text.toLower(), mask) == byText,
                      "a mask matches without regard to case", mask);
        zvfuzz::check(NameMask(mask.toUpper()).matches(name.toLower().toStdString()) == byName,
                      "a prepared mask matches without regard to case", mask);
    }
    return 0;
}
