#pragma once
// Running a tool's command lines for a file: placeholder expansion, the
// sequence of starts with its messages and output text, the decoding of
// console output, and the lines the messages list shows. Without widgets;
// the processes are started by a launcher that tests replace.
//
// Invariants:
// - A command line is split into program and arguments first
//   (SplitToolCommandLine); the placeholders are then replaced inside each
//   argument in one pass, so a file name never adds arguments, lines or
//   further placeholders, and its quotes are never taken away. No shell
//   sees a command.
// - The runner never changes the program's own current folder; each start
//   gets the file's folder as its working folder.
// - Captured output is kept as bytes per command, UTF-8 when the whole of
//   it is valid UTF-8, else cp1252; it is decoded a batch at a time.

#include "zp_edittool.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

// The words of a command line: blanks separate; double quotes group (three
// in a row inside stand for one '"') and so do single quotes (everything up
// to the next one as it is); a backslash is an ordinary character, so
// Windows paths stored in old tools keep working. Empty words are dropped.
QStringList SplitToolCommandLine(const QString &commandLine);

// The placeholder text of one file name ("%d", "%p", …, case-insensitive),
// replaced in one pass; "%" before anything else stays.
QString ExpandPlaceholders(const QString &text, const QString &fileName);

struct TToolCommand
{
    QString program;
    QStringList arguments;
    // The expanded command as the messages list shows it.
    QString display() const;
};

// Splits and expands one command line; an empty line gives no command. An
// argument that only placeholders made empty is dropped ("%d" on Linux).
std::optional<TToolCommand> ExpandCommandLine(const QString &commandLine, const QString &fileName);

// Decides UTF-8 validity of a byte stream fed in pieces.
class TUtf8Validator
{
public:
    void Feed(const char *data, qsizetype size);
    void Feed(const QByteArray &bytes) { Feed(bytes.constData(), bytes.size()); }
    bool Valid() const { return FValid && FPending == 0; }

private:
    bool FValid = true;
    int FPending = 0;      // continuation bytes still expected
    unsigned char FLow = 0x80, FHigh = 0xBF; // range of the next continuation byte
};

enum class TLaunchMode { Capture, Wait, Detached };

class IToolLauncher
{
public:
    virtual ~IToolLauncher() = default;
    // Starts the command; calls done exactly once, possibly before
    // returning. result: the exit code, 0 for a detached start that
    // succeeded, -1 when the program could not be started or crashed.
    // `problem` is a German sentence for a failed start or a crash.
    // The output comes in pieces that each end with a whole line (a line of
    // megabytes may be cut at a character), so that it is never gathered
    // into one block: growing one by doubling stalls the window.
    using Done = std::function<void(int result, const QList<QByteArray> &output, bool utf8, const QString &problem)>;
    virtual void Launch(const TToolCommand &command, TLaunchMode mode, const QString &workingFolder, Done done) = 0;
    // Ends a running start; its done follows with result -1.
    virtual void Cancel() = 0;
};

// Starts programs through QProcess: no shell, no terminal, an empty
// standard input, standard output and error merged (Capture) or discarded.
class TProcessLauncher : public QObject, public IToolLauncher
{
    Q_OBJECT
public:
    explicit TProcessLauncher(QObject *parent = nullptr);
    ~TProcessLauncher() override;
    void Launch(const TToolCommand &command, TLaunchMode mode, const QString &workingFolder, Done done) override;
    void Cancel() override;

private:
    struct Running;
    std::unique_ptr<Running> FRunning;
};

// The output text of a run: text pieces and captured bytes in order.
struct TToolOutput
{
    struct Segment
    {
        QByteArray bytes; // UTF-8 unless cp1252
        bool cp1252 = false;
    };
    QList<Segment> segments;
    void AppendText(const QString &text) { segments.append({text.toUtf8(), false}); }
    void AppendBytes(const QByteArray &bytes, bool utf8) { segments.append({bytes, !utf8}); }
    QString ToText() const;
    qsizetype Size() const;
};

class TToolRun : public QObject
{
    Q_OBJECT
public:
    explicit TToolRun(IToolLauncher &launcher, QObject *parent = nullptr);

    // Runs the tool's command lines for the file, one after another.
    void Start(const TEditorTool &tool, const QString &fileName);
    void Cancel();
    bool Running() const { return FRunning; }
    bool Cancelled() const { return FCancelled; }
    const TToolOutput &Output() const { return FOutput; }

signals:
    // A line for the messages list while the run goes on.
    void message(const QString &line);
    // The last command has ended (or the run stopped).
    void finished();

private:
    void startNext();
    void commandDone(int result, const QList<QByteArray> &output, bool utf8, const QString &problem);
    void finish();

    IToolLauncher &FLauncher;
    TEditorTool FTool;
    QString FFileName;
    QString FFolder;
    QStringList FLines;
    int FNext = 0;
    bool FRunning = false;
    bool FCancelled = false;
    TToolOutput FOutput;
};

// Turns output text into message lines a batch at a time: trailing blanks
// and CR trimmed, leading blanks kept, a tab as two blanks, empty lines and repeats of the line
// before skipped; only the last `cap` lines are kept.
class TMessageFeeder
{
public:
    explicit TMessageFeeder(const TToolOutput &output, int cap = 100000);
    // Works through about `budget` bytes; true when everything is done.
    bool Step(qsizetype budget);
    const std::deque<QString> &Lines() const { return FLines; }

private:
    void addLine(QByteArrayView line, bool cp1252);

    TToolOutput FOutput;
    int FCap;
    int FSegment = 0;
    qsizetype FPos = 0;
    std::deque<QString> FLines;
    QString FLast;
    bool FHasLast = false;
};

// Convenience for tests and small outputs: all message lines at once.
QStringList MessageLines(const TToolOutput &output);

// The line a message names, 0 when none: "name(12) text" as the messages
// of the tools print it, also "name(12,5)" and "name:12:" / "name:12:5:".
int MessageLineNumber(const QString &message);
