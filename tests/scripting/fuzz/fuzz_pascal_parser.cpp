// libFuzzer entry: any bytes, read as UTF-8 script text, must compile to a
// program or to messages, never crash, hang or touch undefined behaviour.
// Built with ZV_FUZZ_RUN, a script that compiles is also run, within small
// limits, against a host with a fixed buffer.
#include "compiler.h"
#include "script_engine.h"
#include "std_routines.h"

#include <cstddef>
#include <cstdint>

namespace {

class FuzzHost : public zvpascal::ScriptHost
{
public:
    QString GetBuffer() override { return QStringLiteral("erste Zeile\r\nzweite <b>Zeile</b>\n"); }
    void SetBuffer(const QString &buffer) override { m_size += buffer.size(); }
    void NewTab() override {}

private:
    qsizetype m_size = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QString source = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
#ifdef ZV_FUZZ_RUN
    zvpascal::ScriptEngine engine;
    zvpascal::RunLimits limits;
    limits.maxSteps = 20000;
    limits.maxDepth = 64;
    limits.maxStringLength = 1 << 16;
    engine.setLimits(limits);
    FuzzHost host;
    const zvpascal::RunResult r = engine.run(source, host);
    (void)r.messageLines();
#else
    const zvpascal::CompileResult r = zvpascal::compileScript(source, zvpascal::standardRoutines());
    for (const auto &m : r.messages)
        (void)m.toString();
#endif
    return 0;
}
