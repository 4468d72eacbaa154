#pragma once
// Stream instances: TFileStream works on an open file, TMemoryStream and
// TStringStream on bytes in memory. A String handed to Read and Write holds
// one byte per character (Latin-1); text goes through DataString, the string
// lists' LoadFromStream/SaveToStream as UTF-8.
#include "value.h"

#include <QByteArray>
#include <QFile>
#include <memory>

namespace zvpascal {

class Runtime;
struct Node;

struct StreamData : ObjectData {
    QString cls;
    QByteArray bytes;            // memory and string streams
    std::unique_ptr<QFile> file; // file streams
    qint64 pos = 0;              // memory and string streams; files keep their own
    QString className() const override { return cls; }
    void release() override
    {
        file.reset();
        bytes.clear();
    }
};

qint64 streamSize(const StreamData &s);
qint64 streamPosition(const StreamData &s);
void streamSeek(Runtime &rt, const Node &at, StreamData &s, qint64 pos);
// Up to `count` bytes from the position on, which moves past them.
QByteArray streamRead(Runtime &rt, const Node &at, StreamData &s, qint64 count);
void streamWrite(Runtime &rt, const Node &at, StreamData &s, const QByteArray &bytes);

// Text of a file or stream: UTF-8 or UTF-16 with a byte order mark, UTF-8,
// or Latin-1 where the bytes are not UTF-8.
QString decodeText(const QByteArray &bytes);

} // namespace zvpascal
