// libFuzzer entry for our own lexers: any bytes as text in any custom
// language. Styling never reads outside the text (the text sits in a heap
// block of its exact size), gives only the styles the language names, and
// styling restarted at any line with the state the line before ended in
// gives the same styles as styling the whole text.
// Input: a byte choosing the language, a byte choosing the restart line,
// then the text.

#include "custom_language.h"
#include "custom_lexer_engine.h"
#include "fuzz_input.h"

#include <memory>
#include <vector>

using namespace zv::customlexer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvfuzz::Input in(data, size);
    const std::vector<LanguageSpec> &languages = customLanguages();
    const LanguageSpec &spec = languages[in.byte() % languages.size()];
    const unsigned restartChoice = in.byte();
    const QByteArray bytes = in.rest();
    const CompiledLanguage *language = compiledLanguage(spec.component);
    zvfuzz::check(language != nullptr, "every custom language compiles", QString::fromLatin1(spec.component));

    const std::size_t length = std::size_t(bytes.size());
    const std::unique_ptr<char[]> text(new char[length]);
    std::copy(bytes.cbegin(), bytes.cend(), text.get());
    const std::unique_ptr<unsigned char[]> whole(new unsigned char[length]);
    lexText(*language, text.get(), length, whole.get());

    bool named[StyleCount] = {};
    named[Space] = true;
    for (const AttributeName &a : spec.attributes)
        named[a.style] = true;
    for (std::size_t i = 0; i < length; ++i)
        zvfuzz::check(whole[i] < StyleCount && named[whole[i]], "only the language's own styles",
                      QString::fromLatin1(spec.component));

    // The line starts and the state at the end of each line.
    std::vector<std::size_t> starts;
    std::vector<int> statesAfter;
    int state = 0;
    for (std::size_t at = 0; at < length;) {
        const std::size_t line = lineLength(text.get() + at, length - at);
        zvfuzz::check(line > 0 && line <= length - at, "a line lies inside the text");
        const std::unique_ptr<unsigned char[]> styles(new unsigned char[line]);
        state = language->lexLine(text.get() + at, line, state, styles.get());
        zvfuzz::check(std::equal(styles.get(), styles.get() + line, whole.get() + at), "line by line equals whole");
        starts.push_back(at);
        statesAfter.push_back(state);
        at += line;
    }
    if (starts.empty())
        return 0;

    // Restyle from one line on, as an edit there would.
    const std::size_t first = restartChoice % starts.size();
    state = first == 0 ? 0 : statesAfter[first - 1];
    for (std::size_t n = first; n < starts.size(); ++n) {
        const std::size_t at = starts[n];
        const std::size_t line = (n + 1 < starts.size() ? starts[n + 1] : length) - at;
        const std::unique_ptr<unsigned char[]> styles(new unsigned char[line]);
        state = language->lexLine(text.get() + at, line, state, styles.get());
        zvfuzz::check(std::equal(styles.get(), styles.get() + line, whole.get() + at), "a restart styles as the whole text");
        zvfuzz::check(state == statesAfter[n], "a restart ends each line in the same state");
    }
    // An unknown state counts as nothing open.
    if (length > 0) {
        const std::size_t line = starts.size() > 1 ? starts[1] : length;
        const std::unique_ptr<unsigned char[]> a(new unsigned char[line]);
        const std::unique_ptr<unsigned char[]> b(new unsigned char[line]);
        const int sa = language->lexLine(text.get(), line, 0, a.get());
        const int sb = language->lexLine(text.get(), line, int(0x7fff0000u | restartChoice), b.get());
        zvfuzz::check(sa == sb && std::equal(a.get(), a.get() + line, b.get()), "an unknown state counts as 0");
    }
    return 0;
}
