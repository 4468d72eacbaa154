#include "dbf_memo.h"

#include <QtEndian>

namespace zv::dbase {

namespace {
constexpr qint64 kMemoHeaderSize = 512;
constexpr char kDbt3End = 0x1A;

quint32 be32(const QByteArray &b, int at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(b.constData()) + at);
}
quint16 be16(const QByteArray &b, int at)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(b.constData()) + at);
}
quint32 le32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(b.constData()) + at);
}
quint16 le16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(b.constData()) + at);
}
} // namespace

bool DbfMemoFile::open(const QString &fileName, MemoKind kind)
{
    FFileName = fileName;
    FKind = kind;
    if (!FSource.open(fileName))
        return false;
    FHeaderOk = readHeader();
    return FHeaderOk;
}

void DbfMemoFile::openBytes(const QByteArray &bytes, MemoKind kind)
{
    FFileName.clear();
    FKind = kind;
    FSource.openBytes(bytes);
    FHeaderOk = readHeader();
}

bool DbfMemoFile::readHeader()
{
    const QByteArray header = FSource.read(0, kMemoHeaderSize);
    switch (FKind) {
    case MemoKind::Dbt3:
        FBlockSize = 512;
        return header.size() >= 4;
    case MemoKind::Dbt4: {
        if (header.size() < 22)
            return false;
        const quint16 size = le16(header, 20);
        // Files written by dBase III tools leave the field 0.
        FBlockSize = size == 0 ? 512 : size;
        return true;
    }
    case MemoKind::Fpt: {
        if (header.size() < 8)
            return false;
        FBlockSize = be16(header, 6);
        return FBlockSize > 0;
    }
    }
    return false;
}

DbfMemoFile::Memo DbfMemoFile::read(quint64 block, qint64 limit) const
{
    Memo memo;
    if (block == 0)
        return memo;
    if (!FSource.isOpen() || !FHeaderOk) {
        memo.status = Status::Unreadable;
        return memo;
    }
    // Block sizes are at most 65535 and block numbers at most 32 bits wide
    // (ten decimal digits are cut to that by the caller), so this cannot
    // overflow 64 bits; checking the range first keeps that true anyway.
    if (block > (quint64(1) << 40)) {
        memo.status = Status::OutOfRange;
        return memo;
    }
    const qint64 offset = qint64(block) * FBlockSize;
    // FoxPro's block size may be smaller than its 512-byte header.
    if (offset < kMemoHeaderSize || offset >= FSource.size()) {
        memo.status = Status::OutOfRange;
        return memo;
    }
    memo.status = Status::Ok;

    if (FKind == MemoKind::Fpt) {
        const QByteArray head = FSource.read(offset, 8);
        if (head.size() < 8) {
            memo.status = Status::OutOfRange;
            return memo;
        }
        const quint32 type = be32(head, 0);
        const qint64 length = be32(head, 4);
        const qint64 available = FSource.size() - offset - 8;
        if (length > available) {
            memo.status = Status::OutOfRange;
            return memo;
        }
        memo.binary = type != 1;
        memo.cut = length > limit;
        memo.data = FSource.read(offset + 8, qMin(length, limit));
        return memo;
    }

    if (FKind == MemoKind::Dbt4) {
        const QByteArray head = FSource.read(offset, 8);
        const bool hasHeader = head.size() == 8 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xFF
                               && uchar(head[2]) == 0x08 && uchar(head[3]) == 0x00;
        if (hasHeader) {
            // The stored length counts the 8-byte block header.
            const qint64 length = qint64(le32(head, 4)) - 8;
            const qint64 available = FSource.size() - offset - 8;
            if (length < 0 || length > available) {
                memo.status = Status::OutOfRange;
                return memo;
            }
            memo.cut = length > limit;
            memo.data = FSource.read(offset + 8, qMin(length, limit));
            return memo;
        }
        // dBase IV tables converted from dBase III keep the old blocks.
    }
    return readDbt3(offset, limit);
}

DbfMemoFile::Memo DbfMemoFile::readDbt3(qint64 offset, qint64 limit) const
{
    Memo memo;
    memo.status = Status::Ok;
    // The text runs to the first end mark, over as many blocks as it needs.
    const QByteArray rest = FSource.read(offset, limit + 1);
    qsizetype end = rest.indexOf(kDbt3End);
    if (end < 0) {
        end = qMin<qsizetype>(rest.size(), limit);
        memo.cut = rest.size() > limit;
    }
    memo.data = QByteArray(rest.constData(), end);
    return memo;
}

} // namespace zv::dbase
