#include "hex_file.h"

#include "file_stamp.h"
#include "native_path.h"
#include "safe_file_writer.h"

#include <QDir>

namespace zv {

namespace {
qint64 timeStampOf(const QString &path)
{
    const FileStamp stamp = fileStamp(path);
    return stamp.exists ? stamp.mtimeNs : -1;
}
} // namespace

void bindHexFile(DocumentFile &document, const QString &fileName)
{
    document.bindFile(fileName, timeStampOf(fileName));
}

SaveResult saveHexBytes(DocumentFile &document, const QString &fileName, const QByteArray &bytes)
{
    SaveResult result;
    if (pathExists(fileName)) {
        const QString backup = backupFileName(fileName, document.settings().backupFiles);
        if (!backup.isEmpty() && !copyFileReplacing(resolveSymbolicLinks(fileName), backup))
            result.warning = QStringLiteral("Die Sicherungskopie %1 konnte nicht angelegt werden.")
                                 .arg(QDir::toNativeSeparators(backup));
    }
    if (!writeFileSafely(fileName, bytes, &result.error))
        return result;
    result.ok = true;
    document.bindFile(fileName, timeStampOf(fileName));
    return result;
}

} // namespace zv
