/*
 * Writes a hex view's bytes to disk and binds documents to files by name and stamp. A save goes
 * through the permission check, the optional backup, the safe write and the binding, in that
 * order; only the check and the write can stop it.
 */
#include "hex_file.h"

#include "file_stamp.h"
#include "hex_buffer.h"
#include "native_path.h"
#include "safe_file_writer.h"

#include <QDir>


namespace zv {

namespace {
class HexBufferContent : public ByteSource
{
public:
    explicit HexBufferContent(const HexBuffer &buffer) : m_buffer(buffer) {}
    qint64 knownSize() const override { return m_buffer.size(); }
    bool forEach(const std::function<bool(QByteArrayView)> &take) const override
    {
        constexpr qint64 kBlock = 4 << 20;
        const qint64 size = m_buffer.size();
        for (qint64 offset = 0; offset < size; offset += kBlock) {
            // The last block takes the rest: 10 MiB goes out as 4, 4 and 2 MiB. An empty buffer
            // skips the loop and succeeds.
            const qint64 len = qMin(kBlock, size - offset);
            const QByteArray bytes = m_buffer.read(offset, len);
            // A short read counts as a failure, otherwise a truncated stream would be reported as
            // complete.
            if (bytes.size() != len || m_buffer.readFailed() || !take(bytes))
                return false;
        }
        return true;
    }
    // The original bytes are read lazily from the file the view opened.
    bool readsTheTarget() const override { return m_buffer.readsFromFile(); }

private:
    // Only a reference is held, so the buffer must outlive this object.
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
        // A failed backup ends up as a warning beside the result; the save itself goes on.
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
