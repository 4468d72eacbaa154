// A hex save of a file larger than the memory the process may use: the bytes
// stream from the piece table to the file and are never all in memory.
// A test executable of its own, since it lowers the address-space limit of
// the whole process.

#include "document_file.h"
#include "hex_buffer.h"
#include "hex_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
qint64 virtualMemorySize()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Marks at the start, in the middle and at the end of an otherwise sparse file.
struct Mark
{
    qint64 offset;
    QByteArray bytes;
};
} // namespace

TEST(HexSaveMemory, FileTwiceTheAllowedMemorySavesByteExact)
{
    const qint64 vmSize = virtualMemorySize();
    ASSERT_GT(vmSize, 0);
    const qint64 allowed = vmSize + (qint64(256) << 20);
    const qint64 size = 2 * allowed;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sparse.bin"));
    const Mark marks[] = {{0, "start"}, {size / 2 + 12345, "middle"}, {size - 3, "end"}};
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
        for (const Mark &mark : marks)
            ASSERT_TRUE(file.seek(mark.offset) && file.write(mark.bytes) == mark.bytes.size());
    }

    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &limit), 0);
    limit.rlim_cur = rlim_t(allowed);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);

    zv::HexBuffer buffer;
    QString error;
    ASSERT_TRUE(buffer.openFile(path, &error)) << qPrintable(error);
    buffer.insert(buffer.size(), "!");
    zv::DocumentFile document;
    const zv::SaveResult result = zv::saveHexBuffer(document, path, buffer);
    ASSERT_TRUE(result.ok) << qPrintable(result.error);

    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    ASSERT_EQ(saved.size(), size + 1);
    // Every byte: zeros except the marks and the appended one.
    const QByteArray zeros(1 << 20, '\0');
    qint64 offset = 0;
    while (offset < size + 1) {
        QByteArray chunk = saved.read(zeros.size());
        ASSERT_FALSE(chunk.isEmpty()) << offset;
        for (const Mark &mark : marks) {
            const qint64 from = qMax(mark.offset, offset);
            const qint64 to = qMin(mark.offset + mark.bytes.size(), offset + chunk.size());
            for (qint64 at = from; at < to; ++at) {
                ASSERT_EQ(chunk[at - offset], mark.bytes[at - mark.offset]) << at;
                chunk[at - offset] = '\0';
            }
        }
        if (offset + chunk.size() == size + 1) {
            ASSERT_EQ(chunk.back(), '!');
            chunk.back() = '\0';
        }
        ASSERT_EQ(chunk, zeros.left(chunk.size())) << offset;
        offset += chunk.size();
    }
    // The copy keeps the holes: the disk holds far less than the file's size.
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_LT(qint64(st.st_blocks) * 512, qint64(64) << 20);
}
#endif
