// libFuzzer entry: any bytes, read as UTF-8 script text, must compile to a
// program or to messages, never crash, hang or touch undefined behaviour.
#include "compiler.h"
#include "std_routines.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QString source = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const zvpascal::CompileResult r = zvpascal::compileScript(source, zvpascal::standardRoutines());
    for (const auto &m : r.messages)
        (void)m.toString();
    return 0;
}
