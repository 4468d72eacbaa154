/*
 * Serves positioned reads from a file or from an array in memory; while the source is open, a null
 * FFile marks the second case. Both ways of opening close the previous source first. Although
 * read() is const, it moves the file position and may refill the shared window.
 */
#include "dbf_source.h"

namespace zv::dbase {

bool ByteSource::open(const QString &fileName)
{
    close();
    auto file = std::make_unique<QFile>(fileName);
    // Unbuffered: the window below is the only buffer.
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        FError = file->errorString();
        return false;
    }
    FSize = file->size();
    FFile = std::move(file);
    FOpen = true;
    return true;
}

void ByteSource::openBytes(const QByteArray &bytes)
{
    close();
    FBytes = bytes;
    FSize = FBytes.size();
    FOpen = true;
}

void ByteSource::close()
{
    if (FFile) {
        FFile->close();
        FFile.reset();
    }
    FBytes.clear();
    FWindow.clear();
    FWindowStart = -1;
    FSize = 0;
    FOpen = false;
    FError.clear();
}

QByteArray ByteSource::read(qint64 offset, qint64 length) const
{
    // With offset below FSize, the subtraction that follows cannot overflow, however large length
    // is.
    if (!FOpen || offset < 0 || length <= 0 || offset >= FSize)
        return {};
    const qint64 count = qMin(length, FSize - offset);
    if (!FFile)
        return FBytes.mid(offset, count);
    // A request larger than the window could never be served from it, so it goes straight to the
    // file.
    if (count > kWindowSize) {
        if (!FFile->seek(offset))
            return {};
        return FFile->read(count);
    }
    const bool inWindow = FWindowStart >= 0 && offset >= FWindowStart
                          && offset + count <= FWindowStart + FWindow.size();
    if (!inWindow) {
        // Forgotten before the seek, so that a failure leaves no stale window behind.
        FWindowStart = -1;
        FWindow.clear();
        if (!FFile->seek(offset))
            return {};
        FWindow = FFile->read(kWindowSize);
        FWindowStart = offset;
    }
    // A file shortened by another program since it was opened reads short.
    return FWindow.mid(offset - FWindowStart, count);
}

} // namespace zv::dbase
