#include "dbf_source.h"

namespace zv::dbase {

bool ByteSource::open(const QString &fileName)
{
    close();
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly)) {
        FError = file->errorString();
        return false;
    }
    FSize = file->size();
    // An empty file cannot be mapped; it needs no mapping either.
    if (FSize > 0)
        FMapped = file->map(0, FSize);
    FFile = std::move(file);
    FOpen = true;
    return true;
}

void ByteSource::openBytes(const QByteArray &bytes)
{
    close();
    FBytes = bytes;
    FMapped = reinterpret_cast<const uchar *>(FBytes.constData());
    FSize = FBytes.size();
    FOpen = true;
}

void ByteSource::close()
{
    if (FFile) {
        if (FMapped)
            FFile->unmap(const_cast<uchar *>(FMapped));
        FFile->close();
        FFile.reset();
    }
    FMapped = nullptr;
    FBytes.clear();
    FSize = 0;
    FOpen = false;
    FError.clear();
}

QByteArray ByteSource::read(qint64 offset, qint64 length) const
{
    if (!FOpen || offset < 0 || length <= 0 || offset >= FSize)
        return {};
    const qint64 count = qMin(length, FSize - offset);
    if (FMapped)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(FMapped + offset), count);
    if (!FFile || !FFile->seek(offset))
        return {};
    return FFile->read(count);
}

} // namespace zv::dbase
