/*
 * Turns a tool's command lines into processes run one after another for a file, and their output
 * into lines for a message list. A line is split into words before its placeholders are filled,
 * then goes to the launcher, which reports back through a callback carrying the exit code and the
 * output bytes. The run stores text and bytes as segments in order, starts the next line on result
 * 0, and stops on another result or a cancel. A launcher holds one waited-for process at a time,
 * so the next launch has to come after the previous report. The feeder later works through the
 * stored segments in batches, and a last function reads the line number out of a message.
 */
#include "zp_toolrun.h"

#include "codepage.h"
#include "zp_project.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <cstring>
#include <utility>

// ------------------------------------------------------------- placeholders

namespace {
// The pieces of one file name that placeholders can insert. An empty file name leaves them all
// empty, which lets placeholder-only arguments vanish later.
struct TNameParts
{
    QString drive, folder, full, name, base, bare;
};

// Cuts the file name once, so that one set of parts serves every word of a command line. For
// "/src/a.b/main.tar.gz" name is "main.tar.gz", bare is "main.tar" and base is
// "/src/a.b/main.tar".
TNameParts nameParts(const QString &fileName)
{
    TNameParts p;
    if (fileName.isEmpty())
        return p;
    p.full = fileName;
    if (fileName.size() >= 2 && fileName.at(1) == QLatin1Char(':'))
        p.drive = fileName.left(2);
    p.folder = FolderOf(fileName);
    // The separator conversion swaps single characters, so an index found in normal is also valid
    // in fileName, from which the parts are cut.
    const QString normal = QDir::fromNativeSeparators(fileName);
    const qsizetype slash = normal.lastIndexOf(QLatin1Char('/'));
    p.name = fileName.mid(slash + 1);
    // The dot is looked for in the name alone, so a dot in a folder such as "a.b" is not taken for
    // the start of an extension.
    const qsizetype dot = p.name.lastIndexOf(QLatin1Char('.'));
    p.bare = dot < 0 ? p.name : p.name.left(dot);
    // Here dot counts from the start of the name, so slash + 1 shifts it to a position in the
    // whole path. Without a separator slash is -1 and the shift is 0.
    p.base = dot < 0 ? fileName : fileName.left(slash + 1 + dot);
    return p;
}

// Maps a placeholder letter of either case to its part. A null pointer means the letter is no
// placeholder, while a pointer to an empty string means a placeholder without text; callers depend
// on that difference. The pointer refers into p and is valid as long as p is.
const QString *partFor(const TNameParts &p, QChar letter)
{
    switch (letter.toLower().unicode()) {
    case 'd': return &p.drive;
    case 'p': return &p.folder;
    case 'f': return &p.full;
    case 'n': return &p.name;
    case 'b': return &p.base;
    case 'm': return &p.bare;
    default: return nullptr;
    }
}

// Copies the text and replaces placeholders on the way. Inserted text goes straight to out and is
// not scanned again, so a file named "%p.c" stays as it is. There is no escape for a percent sign:
// in "%%p" the first one is copied and "%p" is then replaced. The flag is set on a replacement but
// not cleared, so the caller initialises it.
QString expand(const QString &text, const TNameParts &parts, bool *replaced = nullptr)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            // The short forms: this system has no 8.3 names, so they equal
            // the long ones ("%sd" is no placeholder).
            if (next.toLower() == QLatin1Char('s') && i + 2 < text.size() && next != QLatin1Char('%')) {
                const QChar letter = text.at(i + 2);
                if (letter.toLower() != QLatin1Char('d')) {
                    if (const QString *part = partFor(parts, letter)) {
                        out += *part;
                        // Skips the two letters after the percent sign; the loop's own increment
                        // skips the sign itself.
                        i += 2;
                        if (replaced)
                            *replaced = true;
                        continue;
                    }
                }
            }
            if (const QString *part = partFor(parts, next)) {
                out += *part;
                ++i;
                if (replaced)
                    *replaced = true;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Quotes an argument for display in the notation SplitToolCommandLine reads: a literal double
// quote becomes three. An empty argument shows as a pair of quotes, so it stays visible.
QString quoted(const QString &argument)
{
    if (!argument.isEmpty() && !argument.contains(QLatin1Char(' ')) && !argument.contains(QLatin1Char('"'))
        && !argument.contains(QLatin1Char('\'')) && !argument.contains(QLatin1Char('\t')))
        return argument;
    QString inner = argument;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}
} // namespace

// Double quotes are counted first and take effect at the next other character, because one quote
// switches grouping, two cancel out and three give a literal quote. In "a b" c the first quote
// opens the group at the a, and the second closes it at the blank, which then ends the word a b.
// An unclosed quote lets the word run to the end of the line without an error.
QStringList SplitToolCommandLine(const QString &commandLine)
{
    QStringList words;
    QString word;
    bool inDouble = false;
    bool inSingle = false;
    int quoteRun = 0; // '"' seen in a row; the third of three is a literal '"'
    for (const QChar c : commandLine) {
        // Inside single quotes nothing but the closing quote has a meaning, so double quotes and
        // blanks are copied here before the counting below sees them.
        if (inSingle) {
            if (c == QLatin1Char('\''))
                inSingle = false;
            else
                word += c;
            continue;
        }
        if (c == QLatin1Char('"')) {
            if (++quoteRun == 3) {
                quoteRun = 0;
                word += c;
            }
            continue;
        }
        // A run of two falls through without a switch, as opening and closing at once changes
        // nothing.
        if (quoteRun == 1)
            inDouble = !inDouble;
        quoteRun = 0;
        if (!inDouble && c == QLatin1Char('\'')) {
            inSingle = true;
        } else if (!inDouble && c.isSpace()) {
            if (!word.isEmpty())
                words << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

QString ExpandPlaceholders(const QString &text, const QString &fileName)
{
    return expand(text, nameParts(fileName));
}

// The text is for reading; the launcher receives program and arguments separately, so this quoting
// has no influence on what is started.
QString TToolCommand::display() const
{
    QStringList parts{quoted(program)};
    for (const QString &argument : arguments)
        parts << quoted(argument);
    return parts.join(QLatin1Char(' '));
}

// Splitting comes before expansion, so blanks and quotes in a file name stay inside their
// argument: with "/my dir/a.c" the line "cc %f" gives the program cc and one argument. No command
// results when the line holds no words or all of them vanished.
std::optional<TToolCommand> ExpandCommandLine(const QString &commandLine, const QString &fileName)
{
    const TNameParts parts = nameParts(fileName);
    const QStringList words = SplitToolCommandLine(commandLine);
    QStringList expanded;
    for (const QString &word : words) {
        bool replaced = false;
        const QString value = expand(word, parts, &replaced);
        // The replaced flag tells that placeholders were the cause of the empty value.
        if (value.isEmpty() && replaced)
            continue;
        expanded << value;
    }
    if (expanded.isEmpty() || expanded.first().isEmpty())
        return std::nullopt;
    TToolCommand command;
    command.program = expanded.takeFirst();
    command.arguments = expanded;
    return command;
}

// --------------------------------------------------------------- validation

void TUtf8Validator::Feed(const char *data, qsizetype size)
{
    // One wrong byte settles the result for the whole stream, so later pieces are not examined.
    if (!FValid)
        return;
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const auto *end = p + size;
    while (p < end) {
        // A character may be split between two calls, so the pending count and the allowed range
        // live in the object. If E2 82 ends one piece, one byte is still expected and AC at the
        // start of the next completes it; a stream that ends before that is not valid.
        if (FPending == 0) {
            // ASCII runs are the common case: skip them eight at a time.
            while (end - p >= 8) {
                quint64 word;
                // Copying into word avoids an unaligned read. The mask tests the top bit of eight
                // bytes at once, and a hit leaves p in place for the bytewise code below.
                memcpy(&word, p, 8);
                if (word & 0x8080808080808080ULL)
                    break;
                p += 8;
            }
            if (p == end)
                break;
            const unsigned char b = *p++;
            if (b < 0x80)
                continue;
            // Lead bytes C0, C1 and F5 upwards are refused. Some allowed ones narrow the next
            // byte: E0 and F0 raise the lower limit against overlong forms, ED lowers the upper
            // one against surrogates, and F4 keeps values within U+10FFFF.
            FLow = 0x80;
            FHigh = 0xBF;
            if (b >= 0xC2 && b <= 0xDF) {
                FPending = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                FPending = 2;
                if (b == 0xE0)
                    FLow = 0xA0;
                else if (b == 0xED)
                    FHigh = 0x9F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                FPending = 3;
                if (b == 0xF0)
                    FLow = 0x90;
                else if (b == 0xF4)
                    FHigh = 0x8F;
            } else {
                FValid = false;
                return;
            }
        } else {
            const unsigned char b = *p++;
            if (b < FLow || b > FHigh) {
                FValid = false;
                return;
            }
            // The narrowed range applies to the first continuation byte; those after it may be
            // anything from 80 to BF.
            FLow = 0x80;
            FHigh = 0xBF;
            --FPending;
        }
    }
}

// ----------------------------------------------------------------- launcher

namespace {
// Captured output is handed on in pieces of about this size.
constexpr qsizetype kPieceBytes = 1 << 20;
// A line longer than this is cut, at a character, into pieces of its own.
constexpr qsizetype kLongLineBytes = 8 << 20;

// The last place before `end` where a UTF-8 character starts.
qsizetype characterStart(const QByteArray &bytes, qsizetype end)
{
    // The byte at end is read, so end must be a valid index, not the size. With E2 82 AC at
    // positions 7 to 9 and end 9, the search steps back to 7 and the character stays whole. When
    // it would reach 0, end is returned instead, so the cut is not empty.
    qsizetype at = end;
    while (at > end - 4 && at > 0 && (uchar(bytes.at(at)) & 0xC0) == 0x80)
        --at;
    return at > 0 ? at : end;
}
} // namespace

// State of one process that is waited for. The launcher owns it, and the signal handlers keep a
// plain pointer to it, so it has to live until the queued report has run.
struct TProcessLauncher::Running
{
    QProcess process;
    QList<QByteArray> pieces;
    QByteArray pending; // the output after the last whole piece
    TUtf8Validator validator;
    Done done;
    bool ended = false;

    // Collects output and moves whole lines to pieces once about 1 MiB is pending. The part after
    // the last line feed stays pending. Without any line feed it waits until 8 MiB, then cuts at a
    // character start, so decoding the pieces separately gives the same text.
    void take(const QByteArray &bytes)
    {
        validator.Feed(bytes);
        pending += bytes;
        if (pending.size() < kPieceBytes)
            return;
        qsizetype cut = pending.lastIndexOf('\n') + 1;
        if (cut == 0) {
            if (pending.size() < kLongLineBytes)
                return;
            cut = characterStart(pending, pending.size() - 1);
        }
        pieces.append(pending.first(cut));
        pending.remove(0, cut);
    }
    // Hands over the pieces and leaves both buffers empty. The last piece may end without a line
    // feed.
    QList<QByteArray> takeAll()
    {
        if (!pending.isEmpty())
            pieces.append(std::exchange(pending, QByteArray()));
        return std::exchange(pieces, {});
    }
};

TProcessLauncher::TProcessLauncher(QObject *parent) : QObject(parent) {}

TProcessLauncher::~TProcessLauncher()
{
    if (FRunning) {
        // Marking the run as ended and disconnecting come before the wait, because waiting can
        // emit finished and the handlers would then work on a launcher being destroyed. No report
        // is made from here.
        FRunning->ended = true;
        FRunning->process.disconnect();
        FRunning->process.kill();
        FRunning->process.waitForFinished(1000);
    }
}

void TProcessLauncher::Launch(const TToolCommand &command, TLaunchMode mode, const QString &workingFolder,
                              Done done)
{
    const QString cannotStart = QStringLiteral("Das Programm \"%1\" konnte nicht gestartet werden.")
                                    .arg(QDir::toNativeSeparators(command.program));
    if (mode == TLaunchMode::Detached) {
        QProcess process;
        process.setProgram(command.program);
        process.setArguments(command.arguments);
        process.setWorkingDirectory(workingFolder);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        const bool started = process.startDetached();
        // A detached start reports before Launch returns, and its result tells whether the start
        // worked, not how the program ended.
        done(started ? 0 : -1, {}, true, started ? QString() : cannotStart);
        return;
    }
    FRunning = std::make_unique<Running>();
    Running *run = FRunning.get();
    run->done = std::move(done);
    QProcess &process = run->process;
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    if (mode == TLaunchMode::Capture) {
        process.setProcessChannelMode(QProcess::MergedChannels);
        // Room for a full piece plus 64 KiB, so a read that passes the limit by no more than that
        // does not make the buffer grow.
        run->pending.reserve(kPieceBytes + (64 << 10));
        connect(&process, &QProcess::readyReadStandardOutput, this,
                [run] { run->take(run->process.readAllStandardOutput()); });
    } else {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    // The common end of a waited-for run. The ended flag lets the first of several signals win, so
    // done is called once.
    auto end = [this, run](int result, const QString &problem) {
        if (run->ended)
            return;
        run->ended = true;
        // Fetches what no read signal has delivered yet. This must come before takeAll and Valid,
        // or the tail would be lost and the encoding judged without it.
        run->take(run->process.readAllStandardOutput());
        Done report = std::move(run->done);
        const QList<QByteArray> output = run->takeAll();
        const bool utf8 = run->validator.Valid();
        // The process object may not be destroyed inside its own signal.
        QTimer::singleShot(0, this, [this, run, report, output, utf8, result, problem] {
            // The slot is freed before the report, so the callback may launch the next command at
            // once. The comparison protects a newer run that has already taken the place.
            if (FRunning.get() == run)
                FRunning.reset();
            report(result, output, utf8, problem);
        });
    };
    connect(&process, &QProcess::finished, this, [run, end](int exitCode, QProcess::ExitStatus status) {
        if (status == QProcess::CrashExit)
            end(-1, QStringLiteral("Das Programm wurde abgebrochen oder ist abgestürzt."));
        else
            end(exitCode, QString());
        (void)run;
    });
    connect(&process, &QProcess::errorOccurred, this, [end, cannotStart](QProcess::ProcessError error) {
        // Other errors are passed over here; a crash also emits finished, which reports it.
        if (error == QProcess::FailedToStart)
            end(-1, cannotStart);
    });
    process.start(command.program, command.arguments, QIODevice::ReadOnly);
}

void TProcessLauncher::Cancel()
{
    // Kills without reporting; the finished handler sees the crash exit and reports -1. After the
    // end there is nothing to kill, as the report is already queued.
    if (FRunning && !FRunning->ended)
        FRunning->process.kill();
}

// ------------------------------------------------------------------- output

QString TToolOutput::ToText() const
{
    // Segments are decoded one by one because the encoding can change from command to command.
    QString text;
    for (const Segment &segment : segments)
        text += segment.cp1252 ? zv::CodePage::windows1252().decode(segment.bytes) : QString::fromUtf8(segment.bytes);
    return text;
}

// Counts stored bytes, not characters: "ü" kept as UTF-8 counts as 2.
qsizetype TToolOutput::Size() const
{
    qsizetype size = 0;
    for (const Segment &segment : segments)
        size += segment.bytes.size();
    return size;
}

// ---------------------------------------------------------------------- run

TToolRun::TToolRun(IToolLauncher &launcher, QObject *parent) : QObject(parent), FLauncher(launcher) {}

// Messages are emitted before this returns, and with no usable command line finished is too, so
// connect the signals first.
void TToolRun::Start(const TEditorTool &tool, const QString &fileName)
{
    FTool = tool;
    FOutput = {};
    FCancelled = false;
    FFileName = fileName;
    FFolder = fileName.isEmpty() ? QString() : FolderOf(fileName);
    FLines.clear();
    for (const QString &line : tool.CommandLines)
        if (!line.trimmed().isEmpty())
            FLines << line;
    FNext = 0;
    FRunning = true;
    startNext();
}

void TToolRun::Cancel()
{
    if (!FRunning)
        return;
    // The flag is set before the launcher is told, so the report of the killed process is taken as
    // a cancel. Between two commands the flag alone stops the run, when startNext checks it.
    FCancelled = true;
    FLauncher.Cancel();
}

void TToolRun::startNext()
{
    if (FCancelled || FNext >= FLines.size()) {
        finish();
        return;
    }
    const QString line = FLines.at(FNext++);
    const std::optional<TToolCommand> command = ExpandCommandLine(line, FFileName);
    const QString shown = command ? command->display() : line;
    emit message(shown);
    if (FTool.OutputInNewTab)
        emit message(QStringLiteral("Execute: ") + shown);
    else
        FOutput.AppendText(QStringLiteral("Execute: ") + shown + QStringLiteral("\r\n\r\n"));
    emit message(QStringLiteral("Bitte warten..."));
    if (!command) {
        // Takes the same path as a failed start, so a line without a program also ends the run and
        // the lines after it are not started.
        commandDone(-1, {}, true, QStringLiteral("Die Befehlszeile nennt kein Programm."));
        return;
    }
    // Every program here has standard output and error, so a tool that is
    // waited for gets them captured on request whether or not it is marked
    // as a console program; a start that is not waited for captures nothing.
    const TLaunchMode mode = FTool.Console          ? TLaunchMode::Capture
                             : FTool.FireAndForget ? TLaunchMode::Detached
                             : FTool.CaptureOutput ? TLaunchMode::Capture
                                                   : TLaunchMode::Wait;
    // The choice of mode takes the first match, so Console wins over FireAndForget. The callback
    // may come before Launch returns and uses this object, which therefore has to outlive the
    // launch.
    FLauncher.Launch(*command, mode, FFolder,
                     [this](int result, const QList<QByteArray> &output, bool utf8, const QString &problem) {
                         commandDone(result, output, utf8, problem);
                     });
}

void TToolRun::commandDone(int result, const QList<QByteArray> &output, bool utf8, const QString &problem)
{
    for (const QByteArray &piece : output)
        FOutput.AppendBytes(piece, utf8);
    FOutput.AppendText(QStringLiteral("\r\n"));
    // Tested before the problem text, so a cancelled command reads as cancelled and not as a
    // crash.
    if (FCancelled) {
        FOutput.AppendText(QStringLiteral("Abgebrochen.\r\n"));
        finish();
        return;
    }
    if (!problem.isEmpty())
        FOutput.AppendText(problem + QStringLiteral("\r\n"));
    // A failure ends the chain: if the first of three commands returns 2, the output closes with
    // "Errorlevel = 2" and the other two do not start.
    if (result != 0) {
        FOutput.AppendText(QStringLiteral("Errorlevel = %1").arg(result));
        finish();
        return;
    }
    // The next start waits for the event loop, so a long chain never nests.
    QTimer::singleShot(0, this, &TToolRun::startNext);
}

void TToolRun::finish()
{
    if (!FRunning)
        return;
    // Cleared before the signal, so a slot sees Running() as false and may call Start again.
    FRunning = false;
    emit finished();
}

// ------------------------------------------------------------------- feeder

TMessageFeeder::TMessageFeeder(const TToolOutput &output, int cap) : FOutput(output), FCap(cap) {}

void TMessageFeeder::addLine(QByteArrayView line, bool cp1252)
{
    // Trailing blanks (only code 32) and a CR before LF go; leading blanks
    // stay, so a compiler's "^" keeps standing under the column it marks.
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\r'))
        --end;
    // Empty lines leave before the comparison with the last line, so "a", an empty line and "a"
    // again give a single "a".
    if (end == 0)
        return;
    line = line.first(end);
    QString text = cp1252 ? zv::CodePage::windows1252().decode(line) : QString::fromUtf8(line);
    if (text.contains(QLatin1Char('\t')))
        text.replace(QLatin1Char('\t'), QLatin1String("  "));
    if (FHasLast && text == FLast)
        return;
    FLast = text;
    FHasLast = true;
    FLines.push_back(std::move(text));
    if (int(FLines.size()) > FCap)
        FLines.pop_front();
}

// FSegment and FPos keep the place between calls. The budget is checked between lines, so a call
// may overrun it by one line, and a budget above 0 is needed to make progress.
bool TMessageFeeder::Step(qsizetype budget)
{
    qsizetype used = 0;
    while (FSegment < FOutput.segments.size()) {
        const TToolOutput::Segment &segment = FOutput.segments.at(FSegment);
        const QByteArray &bytes = segment.bytes;
        while (FPos < bytes.size()) {
            if (used >= budget)
                return false;
            qsizetype eol = bytes.indexOf('\n', FPos);
            const qsizetype lineEnd = eol < 0 ? bytes.size() : eol;
            // A lone CR also ends a line (looked for inside this line only).
            const char *start = bytes.constData() + FPos;
            const auto *cr = static_cast<const char *>(memchr(start, '\r', size_t(lineEnd - FPos)));
            qsizetype cut = lineEnd;
            // A CR directly before the line end belongs to CR LF and is trimmed in addLine. In
            // "10%\r20%\r\n" the CR at 3 cuts off "10%"; the one at 7 stands right before the LF
            // at 8, so "20%" runs to the line end.
            if (cr && FPos + (cr - start) + 1 < lineEnd)
                cut = FPos + (cr - start);
            addLine(QByteArrayView(bytes).sliced(FPos, cut - FPos), segment.cp1252);
            used += cut - FPos + 1;
            // Moves past the terminator. Without a final line feed FPos ends one beyond the size,
            // which the loop condition accepts.
            FPos = cut == lineEnd ? lineEnd + 1 : cut + 1;
        }
        // The end of a segment also ends a line; text is not joined across segments.
        ++FSegment;
        FPos = 0;
    }
    return true;
}

QStringList MessageLines(const TToolOutput &output)
{
    // The feeder's default cap applies here too, so from very long output the last 100000 lines
    // remain.
    TMessageFeeder feeder(output);
    while (!feeder.Step(1 << 20)) {
    }
    return QStringList(feeder.Lines().begin(), feeder.Lines().end());
}

// --------------------------------------------------------------------- jump

int MessageLineNumber(const QString &message)
{
    // "name:12:" as compilers on this system print it, before the form with
    // parentheses, whose text may hold "(…)" of its own.
    static const QRegularExpression colonForm(QStringLiteral("^[^:(]*[^:(\\s]:(\\d+)(:|$)"));
    // "main.cpp:12:5: error" gives 12. The name may hold neither a colon nor a parenthesis, and
    // the digits must be followed by a colon or the end. A number too large for int gives 0.
    if (const QRegularExpressionMatch m = colonForm.match(message); m.hasMatch()) {
        bool ok = false;
        const int line = m.captured(1).toInt(&ok);
        return ok && line > 0 ? line : 0;
    }
    const qsizetype open = message.indexOf(QLatin1Char('('));
    if (open < 0)
        return 0;
    // The first parenthesis decides: "unit.pas(12) text (3)" gives 12, and "name(abc)" gives 0
    // even if a number follows later.
    QString rest = message.mid(open + 1);
    if (const qsizetype close = rest.indexOf(QLatin1Char(')')); close >= 0)
        rest.truncate(close);
    // "(12,5)": line and column.
    static const QRegularExpression lineColumn(QStringLiteral("^(\\d+),\\s*\\d+$"));
    if (const QRegularExpressionMatch m = lineColumn.match(rest); m.hasMatch())
        rest = m.captured(1);
    bool ok = false;
    const int line = rest.toInt(&ok);
    return ok && line > 0 ? line : 0;
}
