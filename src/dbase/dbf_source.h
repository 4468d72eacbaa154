#pragma once
// Read-only access to the bytes of a file: memory-mapped when the system
// allows it, else by positioned reads. Used for tables and memo files alike.
//
// Invariants:
// - The file is opened with QIODevice::ReadOnly only; nothing is ever written.
// - read() never returns bytes beyond size(); a range partly outside the
//   file is cut, one wholly outside it is empty. Offsets are 64-bit and
//   checked before any arithmetic that could overflow.
// - Views returned from a mapped file stay valid until close(); reads from
//   an unmapped file are copies.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

namespace zv::dbase {

class ByteSource
{
public:
    // False when the file cannot be opened for reading; error() says why.
    bool open(const QString &fileName);
    // The bytes are shared, not copied; they must outlive this source.
    void openBytes(const QByteArray &bytes);
    void close();

    bool isOpen() const { return FOpen; }
    qint64 size() const { return FSize; }
    QString error() const { return FError; }
    bool isMapped() const { return FMapped != nullptr; }

    // Up to `length` bytes from `offset`, cut at the end of the file.
    QByteArray read(qint64 offset, qint64 length) const;

private:
    std::unique_ptr<QFile> FFile;
    QByteArray FBytes;
    const uchar *FMapped = nullptr;
    qint64 FSize = 0;
    bool FOpen = false;
    QString FError;
};

} // namespace zv::dbase
