#pragma once
// The memo file of a dBase table: .dbt (dBase III: 512-byte blocks, text ends
// at 0x1A; dBase IV/7: block size in the header, blocks with a length header)
// or .fpt (FoxPro: big-endian header and block headers).
//
// Invariants:
// - A block number is turned into an offset in 64 bits and checked against
//   the memo file's size; one that points into the header or past the end
//   gives Status::OutOfRange, never a read.
// - A memo is never longer than the bytes that follow it in the file, nor
//   than the limit the caller gives.

#include "dbf_source.h"

#include <QByteArray>
#include <QString>

namespace zv::dbase {

enum class MemoKind { Dbt3, Dbt4, Fpt };

class DbfMemoFile
{
public:
    enum class Status { Ok, Empty, OutOfRange, Unreadable };
    struct Memo
    {
        Status status = Status::Empty;
        QByteArray data;
        bool binary = false; // FoxPro picture/object blocks
        bool cut = false; // longer than the limit
    };

    // False when the file cannot be opened or its header is not usable.
    bool open(const QString &fileName, MemoKind kind);
    void openBytes(const QByteArray &bytes, MemoKind kind);
    void close() { FSource.close(); }
    bool isOpen() const { return FSource.isOpen(); }
    QString fileName() const { return FFileName; }
    quint32 blockSize() const { return FBlockSize; }

    Memo read(quint64 block, qint64 limit) const;

private:
    bool readHeader();
    Memo readDbt3(qint64 offset, qint64 limit) const;

    ByteSource FSource;
    QString FFileName;
    MemoKind FKind = MemoKind::Dbt3;
    quint32 FBlockSize = 512;
    bool FHeaderOk = false;
};

} // namespace zv::dbase
