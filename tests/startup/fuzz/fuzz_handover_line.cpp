// libFuzzer entry for the line a second start hands over: any bytes as the
// line's bytes. The name codec keeps every byte, the split and the file
// list never fail, and a line built from split words splits into as many.

#include "fuzz_input.h"
#include "native_path.h"
#include "zl_cmdline.h"

#include <QDir>

namespace {

class Recorder : public zv::IFileListTarget
{
public:
    void LoadFile(const QString &fileName, bool) override { take(fileName); }
    void OpenProjectFile(const QString &fileName) override { take(fileName); }
    void AddMessage(const QString &) override {}
    void SetStartFolder(const QString &folder) override { take(folder); }

private:
    static void take(const QString &path)
    {
        zvfuzz::check(QDir::isAbsolutePath(path) && QDir::cleanPath(path) == path,
                      "a file of the list is a clean absolute path", path);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString line = zv::decodePath(bytes);
    zvfuzz::check(zv::encodePath(line) == bytes, "the hand-over line keeps every byte");

    const QStringList words = zv::parseForwardedLine(line);
    Recorder recorder;
    zv::OpenFileList(words, true, recorder, zvfuzz::scratchFolder());

    for (const QString &word : words) {
        zv::isSwitchArgument(word);
        if (word.contains(QLatin1Char('"')) || word.trimmed().isEmpty() || word.contains(QChar(0)))
            return 0;
    }
    const QString rebuilt = zv::buildForwardedLine(words, QStringLiteral("/"));
    zvfuzz::check(zv::parseForwardedLine(rebuilt).size() == words.size(), "a built line splits into its words", rebuilt);
    return 0;
}
