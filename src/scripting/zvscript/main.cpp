// zvscript SCRIPT.pas: runs a Pascal script outside the editor. GetBuffer
// reads standard input, SetBuffer writes standard output, NewTab does nothing.
// Messages go to standard error; any error ends with exit code 1.
#include "script_engine.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

class StdioHost : public zvpascal::ScriptHost
{
public:
    QString GetBuffer() override
    {
        // Standard input can be drained only once, so the text is kept for later calls; m_read is
        // set even if opening fails, and the script then keeps getting an empty buffer.
        if (!m_read) {
            QFile in;
            if (in.open(stdin, QIODevice::ReadOnly))
                m_input = QString::fromUtf8(in.readAll());
            m_read = true;
        }
        return m_input;
    }
    void SetBuffer(const QString &buffer) override
    {
        // The bytes are flushed on each call, so what the script has written is out even if it
        // fails later; a second call adds to the output rather than replacing it.
        const QByteArray bytes = buffer.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }
    void NewTab() override {}

private:
    bool m_read = false;
    QString m_input;
};

void printErr(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// Exit code 2 keeps a wrong command line apart from a failed script, which gives 1.
int usage()
{
    printErr(QStringLiteral("Aufruf: zvscript [--check] [--max-steps N] SKRIPT.pas"));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    bool checkOnly = false;
    zvpascal::RunLimits limits;
    QString path;
    // Options and the path may come in any order. A second path, an unknown option or a
    // --max-steps as the last argument falls through to usage().
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--check")) {
            checkOnly = true;
        } else if (args[i] == QLatin1String("--max-steps") && i + 1 < args.size()) {
            bool ok = false;
            // The increment consumes the number as well; 0, a negative value or text that is no
            // number is refused.
            limits.maxSteps = args[++i].toLongLong(&ok);
            if (!ok || limits.maxSteps <= 0)
                return usage();
        } else if (path.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            path = args[i];
        } else {
            return usage();
        }
    }
    if (path.isEmpty())
        return usage();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printErr(QStringLiteral("Skript-Datei kann nicht gelesen werden: %1").arg(path));
        return 1;
    }
    const QString source = QString::fromUtf8(file.readAll());

    zvpascal::ScriptEngine engine;
    engine.setLimits(limits);
    if (checkOnly) {
        const auto messages = engine.check(source);
        for (const auto &m : messages)
            printErr(m.toString());
        // Messages that are not errors are printed too but leave the exit code at 0.
        return zvpascal::hasErrors(messages) ? 1 : 0;
    }
    StdioHost host;
    const zvpascal::RunResult result = engine.run(source, host);
    if (result.ok()) {
        for (const auto &m : result.messages)
            printErr(m.toString());
        return 0;
    }
    for (const QString &line : result.messageLines())
        printErr(line);
    return 1;
}
