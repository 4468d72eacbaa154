// libFuzzer entry for a tool's command line: a file name line, then the
// command line. Splitting and filling in never let the file name add
// words, the output decoder agrees with itself fed in any pieces, and the
// message lines (trimmed of code-32 blanks only, so a tab stays) are the same
// whether taken at once or a little at a time.

#include "fuzz_input.h"
#include "zp_toolrun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvfuzz::Input in(data, size);
    const qsizetype piece = in.byte() % 13 + 1;
    const QString fileName = QString::fromUtf8(in.piece('\n'));
    const QByteArray rest = in.rest();
    const QString commandLine = QString::fromUtf8(rest);

    const QStringList words = SplitToolCommandLine(commandLine);
    for (const QString &word : words)
        zvfuzz::check(!word.isEmpty(), "no empty words");
    const std::optional<TToolCommand> command = ExpandCommandLine(commandLine, fileName);
    // A program word that only placeholders made empty gives no command.
    zvfuzz::check(!command || !words.isEmpty(), "a command only when there are words");
    if (command) {
        zvfuzz::check(1 + command->arguments.size() <= words.size(), "the file name adds no words", commandLine);
        command->display();
    }
    ExpandPlaceholders(commandLine, fileName);
    MessageLineNumber(commandLine);

    // The bytes as a tool's output.
    TUtf8Validator whole;
    whole.Feed(rest);
    TUtf8Validator pieces;
    for (qsizetype at = 0; at < rest.size(); at += piece)
        pieces.Feed(rest.constData() + at, qMin(piece, rest.size() - at));
    const bool valid = zvfuzz::isValidUtf8(rest);
    zvfuzz::check(whole.Valid() == valid && pieces.Valid() == valid, "UTF-8 validity fed in pieces");

    TToolOutput output;
    output.AppendText(fileName);
    output.AppendBytes(rest, valid);
    const QStringList lines = MessageLines(output);
    TMessageFeeder feeder(output);
    while (!feeder.Step(piece)) {
    }
    const QStringList stepped(feeder.Lines().begin(), feeder.Lines().end());
    zvfuzz::check(stepped == lines, "message lines taken a little at a time are the same");
    for (const QString &line : lines)
        zvfuzz::check(!line.isEmpty() && !line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')),
                      "a message line is one line", line);
    return 0;
}
