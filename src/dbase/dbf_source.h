#pragma once
// Read-only access to the bytes of a file by positioned reads through a
// small window, so a table costs the same memory whatever its size. Used for
// tables and memo files alike.
//
// The file is deliberately not memory-mapped: another program that shortens
// a mapped file while it is shown would crash the viewer (SIGBUS); a read
// of a shortened file just comes back short.
//
// Invariants:
// - The file is opened with QIODevice::ReadOnly only; nothing is ever written.
// - read() never returns bytes beyond size(); a range partly outside the
//   file is cut, one wholly outside it is empty. Offsets are 64-bit and
//   checked before any arithmetic that could overflow.
// - read() returns bytes the caller owns (or shares with openBytes' array).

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

    // Up to `length` bytes from `offset`, cut at the end of the file.
    QByteArray read(qint64 offset, qint64 length) const;

private:
    // Reads nearby in the file (the next records) come from this window.
    static constexpr qint64 kWindowSize = 64 * 1024;

    std::unique_ptr<QFile> FFile;
    QByteArray FBytes; // openBytes: the whole content
    mutable QByteArray FWindow;
    mutable qint64 FWindowStart = -1;
    qint64 FSize = 0;
    bool FOpen = false;
    QString FError;
};

} // namespace zv::dbase
