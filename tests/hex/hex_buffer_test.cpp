/*
 * Tests the byte buffer behind hex editing: edits with undo and redo, the modified state, lazy
 * reading from a file, searching and saving. Expected contents come from plain byte arrays that
 * receive the same edits in the same order. Sizes and offsets are derived from the buffer's own
 * block and cache constants where a border matters, so the cases stay on the border if those
 * constants change.
 */
#include "hex_buffer.h"

#include "codepage.h"
#include "document_file.h"
#include "hex_file.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace zv;

namespace {
// The product alone would repeat every 256 bytes; the second term shifts it by one every 251
// bytes, so byte 0 is 0 but byte 256 is 1. A block read from the wrong place therefore shows up as
// a difference.
QByteArray pattern(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}
} // namespace

// Random edits, undos and redos against a plain byte array that keeps every
// state: the piece table must agree after each step.
TEST(HexBuffer, EditsUndoAndRedoAgreeWithAPlainModel)
{
    // The fixed seed gives the same sequence on each run, so a failing step number can be
    // reproduced.
    QRandomGenerator rng(18);
    HexBuffer buffer;
    const QByteArray start = pattern(300);
    buffer.setData(start);
    QList<QByteArray> states{start};
    int position = 0; // index of the current state in `states`
    for (int step = 0; step < 3000; ++step) {
        const QByteArray &now = states[position];
        const int kind = rng.bounded(10);
        // Kinds 0 and 1 undo and redo when there is a state to go to; otherwise they fall through
        // to an edit.
        if (kind == 0 && position > 0) {
            buffer.undo();
            --position;
        } else if (kind == 1 && position + 1 < states.size()) {
            buffer.redo();
            ++position;
        } else {
            // The position may equal the size, so inserting and overwriting at the very end are
            // covered too.
            const qint64 pos = rng.bounded(int(now.size()) + 1);
            const qint64 len = rng.bounded(8);
            const QByteArray bytes = pattern(rng.bounded(1, 6)).toHex().left(rng.bounded(1, 6));
            QByteArray next = now;
            switch (kind % 3) {
            case 0: buffer.insert(pos, bytes); next.insert(pos, bytes); break;
            case 1: buffer.remove(pos, len); next.remove(pos, len); break;
            default:
                buffer.overwrite(pos, bytes);
                // An overwrite may run past the end and then grows the data. With 300 bytes,
                // writing 5 at position 298 replaces 2 and appends 3, giving 303.
                next.replace(pos, std::min<qint64>(bytes.size(), now.size() - pos), bytes);
                break;
            }
            if (next == now)
                continue; // no change is no undo step
            // An edit after some undos drops the states that could have been redone, as the buffer
            // must do as well.
            states.resize(position + 1);
            states << next;
            ++position;
        }
        ASSERT_EQ(buffer.readAll(), states[position]) << "step " << step;
        ASSERT_EQ(buffer.size(), states[position].size());
        ASSERT_EQ(buffer.canUndo(), position > 0);
        ASSERT_EQ(buffer.canRedo(), position + 1 < states.size());
    }
    while (buffer.canUndo())
        buffer.undo();
    EXPECT_EQ(buffer.readAll(), start);
}

TEST(HexBuffer, TypingByteByByteKeepsTheTableSmall)
{
    HexBuffer buffer;
    buffer.setData(pattern(1000));
    for (int i = 0; i < 500; ++i)
        buffer.insert(100 + i, QByteArray(1, char(i)));
    // The pieces are the 100 bytes before the typing, the 500 typed bytes and the 900 bytes after
    // it. Inserts that follow one another must extend the middle piece and not add 500 new ones.
    EXPECT_EQ(buffer.pieceCount(), 3);
    EXPECT_EQ(buffer.size(), 1500);
}

TEST(HexBuffer, ModifiedFollowsTheSavePoint)
{
    HexBuffer buffer;
    buffer.setData("abc");
    EXPECT_FALSE(buffer.isModified());
    buffer.overwrite(0, "x");
    EXPECT_TRUE(buffer.isModified());
    // Marks the current state "xbc" as saved, so undo leaves the save point and redo returns to
    // it.
    buffer.setModified(false);
    EXPECT_FALSE(buffer.isModified());
    buffer.undo();
    EXPECT_TRUE(buffer.isModified());
    buffer.redo();
    EXPECT_FALSE(buffer.isModified());
    // Once the saved state cannot be reached again, no undo comes back to it.
    buffer.undo();
    // This edit replaces the redo step that led to the saved "xbc", so the undo after it reaches
    // "abc", which was not the saved state.
    buffer.overwrite(1, "y");
    buffer.undo();
    EXPECT_TRUE(buffer.isModified());
    // Setting the flag by hand must also leave no save point that the following redo could hit.
    buffer.setModified(true);
    buffer.redo();
    EXPECT_TRUE(buffer.isModified());
    // Writing the same byte is no edit.
    buffer.setModified(false);
    buffer.overwrite(1, "y");
    EXPECT_FALSE(buffer.isModified());
}

TEST(HexBuffer, UndoingAnOverwriteMadeFromTheSavedStateIsUnmodified)
{
    // The save point is once the freshly loaded data and once a state reached by an edit.
    for (bool savedAfterAnEdit : {false, true}) {
        SCOPED_TRACE(savedAfterAnEdit);
        HexBuffer buffer;
        buffer.setData("abc");
        if (savedAfterAnEdit) {
            buffer.insert(3, "d");
            buffer.setModified(false);
        }
        buffer.overwrite(1, "X");
        ASSERT_TRUE(buffer.isModified());
        buffer.undo();
        EXPECT_FALSE(buffer.isModified());
        EXPECT_EQ(buffer.readAll(), savedAfterAnEdit ? QByteArray("abcd") : QByteArray("abc"));
    }
}

TEST(HexBuffer, NewDocumentsOfZerosAndEmpty)
{
    HexBuffer buffer;
    buffer.setZeros(1024);
    EXPECT_EQ(buffer.readAll(), QByteArray(1024, '\0'));
    EXPECT_FALSE(buffer.isModified());
    buffer.setZeros(0);
    EXPECT_TRUE(buffer.isEmpty());
    // Reading from an empty buffer gives no bytes, although ten are asked for.
    EXPECT_EQ(buffer.read(0, 10), QByteArray());
}

TEST(HexBuffer, FileIsReadLazilyAndNeverWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.bin");
    // More blocks than the cache holds, so blocks are read again after eviction.
    const qint64 size = HexBuffer::kBlockSize * (HexBuffer::kCacheBlocks + 10) + 123;
    const QByteArray bytes = pattern(size);
    zvtest::writeBytes(path, bytes);

    HexBuffer buffer;
    QString error;
    ASSERT_TRUE(buffer.openFile(path, &error)) << error.toStdString();
    EXPECT_EQ(buffer.size(), size);
    // Takes 3 bytes from the first block and 7 from the second.
    EXPECT_EQ(buffer.read(HexBuffer::kBlockSize - 3, 10), bytes.mid(HexBuffer::kBlockSize - 3, 10));
    EXPECT_EQ(buffer.readAll(), bytes);
    // A read past the end is cut to the bytes that exist, here the last 5.
    EXPECT_EQ(buffer.read(size - 5, 100), bytes.right(5));
    buffer.insert(5, "neu");
    // The offset counts in the buffer as it is after the insert, so the model below has to make
    // its edits in the same order.
    buffer.remove(size - 10, 4);
    QByteArray expected = bytes;
    expected.insert(5, "neu");
    expected.remove(size - 10, 4);
    EXPECT_EQ(buffer.readAll(), expected);
    // The edits live in the buffer only; the file on disk keeps its bytes.
    EXPECT_EQ(zvtest::readBytes(path), bytes);
    EXPECT_FALSE(buffer.readFailed());

    EXPECT_FALSE(buffer.openFile(dir.filePath("fehlt.bin"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(buffer.readAll(), expected); // a failed open changes nothing
}

TEST(HexBuffer, AFileThatShrinksReadsAsZeros)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kurz.bin");
    zvtest::writeBytes(path, pattern(1000));
    HexBuffer buffer;
    ASSERT_TRUE(buffer.openFile(path, nullptr));
    // The file is shortened behind the buffer's back, after its size of 1000 was taken. The size
    // must stay, with the 990 lost bytes read as zeros and the failure reported by readFailed.
    zvtest::writeBytes(path, pattern(10));
    const QByteArray all = buffer.readAll();
    EXPECT_EQ(all.size(), 1000);
    EXPECT_EQ(all.left(10), pattern(10));
    EXPECT_EQ(all.mid(10), QByteArray(990, '\0'));
    EXPECT_TRUE(buffer.readFailed());
}

TEST(HexBuffer, SearchFindsMatchesAcrossBlockChunkAndPieceBoundaries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("suche.bin");
    const qint64 size = 3 * (1 << 20);
    QByteArray bytes(size, 'x');
    // Two bytes of the five-letter word lie before the 1 MiB border and three after it.
    const qint64 chunkEdge = (1 << 20) - 2;          // across the search window
    const qint64 blockEdge = 2 * HexBuffer::kBlockSize - 3; // across a read block
    bytes.replace(blockEdge, 6, "NADELn");
    bytes.replace(chunkEdge, 6, "nadelN");
    zvtest::writeBytes(path, bytes);

    HexBuffer buffer;
    ASSERT_TRUE(buffer.openFile(path, nullptr));
    EXPECT_EQ(buffer.indexOf("NADEL", 0, size), blockEdge);
    EXPECT_EQ(buffer.indexOf("nadel", 0, size), chunkEdge);
    // Starting one byte after the match must not find it again, and the other word differs in
    // case.
    EXPECT_EQ(buffer.indexOf("NADEL", blockEdge + 1, size), -1);
    // The range must hold the whole match.
    EXPECT_EQ(buffer.indexOf("nadel", 0, chunkEdge + 4), -1);
    // The end of the range is exclusive: five letters need chunkEdge + 5, while + 4 cuts off the
    // last one.
    EXPECT_EQ(buffer.indexOf("nadel", 0, chunkEdge + 5), chunkEdge);

    const HexFoldTable fold = hexCaseFoldTable(CodePage::windows1252());
    // With case folded, the search from just behind the first word finds the second, and the
    // search from 0 finds the first.
    EXPECT_EQ(buffer.indexOf("nadel", blockEdge + 1, size, &fold), chunkEdge);
    EXPECT_EQ(buffer.indexOf("Nadel", 0, size, &fold), blockEdge);

    // A match made of two pieces after an insert.
    buffer.insert(1000, "Ä");
    buffer.insert(1000, QByteArray("\xE4-", 2));
    // At 1000 the buffer now holds E4 2D C3 84. The needle C4 2D C4 fails even with folding,
    // because its third byte meets C3.
    const QByteArray needle("\xC4-\xC4", 3);
    EXPECT_EQ(buffer.indexOf(needle, 0, buffer.size()), -1);
    EXPECT_EQ(buffer.indexOf(needle, 0, buffer.size(), &fold), -1);
    buffer.remove(1002, 2); // drop the UTF-8 "Ä", keep "\xE4-"
    buffer.insert(1002, QByteArray("\xC4", 1));
    // The bytes are now E4 2D C4. In Windows-1252 E4 and C4 are the small and capital form of one
    // letter, so folding makes the needle match across the pieces.
    EXPECT_EQ(buffer.indexOf(needle, 0, buffer.size(), &fold), 1000);
    EXPECT_EQ(buffer.indexOf(QByteArray("\xE4-\xC4", 3), 0, buffer.size()), 1000);
}

#ifdef Q_OS_UNIX
// A file with a second name is overwritten in place; the bytes it is read
// from lazily must not be overwritten before they are read.
TEST(HexSave, InPlaceSaveOfBytesMovedBackwardsKeepsThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("linked.bin"));
    // More than the buffer's block cache holds, so the bytes are read again.
    const QByteArray old = pattern(qint64(HexBuffer::kBlockSize) * HexBuffer::kCacheBlocks * 2);
    zvtest::writeBytes(path, old);
    // The second hard link is what makes the save write into the existing file.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath(QStringLiteral("other.bin"))).constData()), 0);
    HexBuffer buffer;
    ASSERT_TRUE(buffer.openFile(path, nullptr));
    // The insert moves the old bytes back by 3 MiB. Writing from the front would thus overwrite
    // old bytes 3 MiB before their turn to be copied.
    const QByteArray inserted(3 << 20, 'I');
    buffer.insert(0, inserted);
    DocumentFile document;
    const SaveResult result = saveHexBuffer(document, path, buffer);
    ASSERT_TRUE(result.ok) << qPrintable(result.error);
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of data.
    EXPECT_TRUE(zvtest::readBytes(path) == inserted + old);
    // The other name must show the new bytes too, which proves that the link was kept.
    EXPECT_TRUE(zvtest::readBytes(dir.filePath(QStringLiteral("other.bin"))) == inserted + old);
}
#endif
