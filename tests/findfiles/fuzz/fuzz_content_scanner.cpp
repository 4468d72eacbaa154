// libFuzzer entry for the content test of a file search: a byte of options,
// a byte of block size, the phrase line, then the file's bytes. The answer
// never depends on the block size, and a plain ASCII phrase searched with
// case in a file without a byte-order mark is found exactly where its bytes
// are.

#include "content_scanner.h"
#include "find_criteria.h"
#include "fuzz_input.h"

using namespace zv::findfiles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvfuzz::Input in(data, size);
    const uint8_t options = in.byte() & (csoCaseSensitive | csoWholeWord | csoNegate);
    const std::size_t block = in.byte();
    const QByteArray phrase = in.piece('\n');
    const QByteArray content = in.rest();
    const zvfuzz::ScratchFile file(QStringLiteral("content.txt"), content);

    TContentCriteria criteria;
    criteria.SetPhrase(QString::fromUtf8(phrase));
    criteria.SetOptions(options);
    ContentScanner scanner(criteria);
    if (!scanner.Active())
        return 0;
    const bool found = scanner.MatchesPath(file.path());
    ContentScanner small(criteria);
    small.SetBlockSize(block);
    zvfuzz::check(small.MatchesPath(file.path()) == found, "the answer does not depend on the block size");

    const bool asciiPhrase = std::all_of(phrase.cbegin(), phrase.cend(), [](char c) { return c > 0 && c < 0x7F; });
    const bool marked = content.startsWith("\xEF\xBB\xBF") || content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF");
    if (asciiPhrase && !marked && options == csoCaseSensitive)
        zvfuzz::check(found == content.contains(phrase), "an ASCII phrase is found where its bytes are",
                      QString::fromLatin1(phrase));
    return 0;
}
