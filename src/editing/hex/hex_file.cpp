#include "hex_file.h"

#include "file_stamp.h"
#include "hex_buffer.h"
#include "native_path.h"
#include "safe_file_writer.h"

#include <QDir>

#include <cstring>

namespace zv {

namespace {
class HexBufferContent : public SaveContent
{
public:
    explicit HexBufferContent(const HexBuffer &buffer) : m_buffer(buffer) {}
    qint64 size() const override { return m_buffer.size(); }
    bool read(qint64 offset, qint64 len, char *out) const override
    {
        const QByteArray bytes = m_buffer.read(offset, len);
        if (bytes.size() != len || m_buffer.readFailed())
            return false;
        std::memcpy(out, bytes.constData(), size_t(len));
        return true;
    }
    // The original bytes are read lazily from the file the view opened.
    bool readsTheTarget() const override { return m_buffer.readsFromFile(); }

private:
    const HexBuffer &m_buffer;
};
} // namespace

void bindHexFile(DocumentFile &document, const QString &fileName)
{
    document.bindFile(fileName, fileStamp(fileName));
}

SaveResult saveHexBuffer(DocumentFile &document, const QString &fileName, const HexBuffer &buffer)
{
    SaveResult result;
    if (!mayReplaceFile(fileName, &result.error))
        return result;
    if (pathExists(fileName)) {
        const QString backup = backupFileName(fileName, document.settings().backupFiles);
        if (!backup.isEmpty() && !copyFileReplacing(resolveSymbolicLinks(fileName), backup))
            result.warning = QStringLiteral("Die Sicherungskopie %1 konnte nicht angelegt werden.")
                                 .arg(QDir::toNativeSeparators(backup));
    }
    if (!writeFileSafely(fileName, HexBufferContent(buffer), &result.error))
        return result;
    result.ok = true;
    document.bindFile(fileName, fileStamp(fileName));
    return result;
}

} // namespace zv
