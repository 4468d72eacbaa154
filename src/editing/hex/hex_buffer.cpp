/*
 * Holds the content as an ordered table of pieces, each pointing into a read-only source or into a
 * buffer that edits only append to. A read finds the piece covering an offset through m_starts and
 * copies from there. An edit appends its bytes, swaps pieces in replacePieces() and records the
 * removed and inserted ones, so undo and redo are the same swap with the roles exchanged. m_starts
 * and m_size have to match the table before the next lookup, hence recount() after a change. Free
 * functions store a piece list as bytes, read it back and build the case folding table.
 */
#include "hex_buffer.h"

#include "codepage.h"
#include "durable_io.h"
#include "native_path.h"

#include <QChar>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>

namespace zv {

namespace {
// Stands for a saved state that cannot be reached any more. m_undoPos never gets this large, so
// isModified() stays true until setModified(false) or a reset.
constexpr size_t kNoSavePoint = size_t(-1);
constexpr qint64 kSearchChunk = 1 << 20;

class MemorySource : public HexByteSource
{
public:
    explicit MemorySource(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    qint64 size() const override { return m_bytes.size(); }
    bool read(qint64 offset, qint64 len, char *out) const override
    {
        std::memcpy(out, m_bytes.constData() + offset, size_t(len));
        return true;
    }

private:
    QByteArray m_bytes;
};

class ZeroSource : public HexByteSource
{
public:
    explicit ZeroSource(qint64 size) : m_size(size) {}
    qint64 size() const override { return m_size; }
    bool read(qint64, qint64 len, char *out) const override
    {
        std::memset(out, 0, size_t(len));
        return true;
    }

private:
    qint64 m_size;
};

// Reads the file in blocks on demand and keeps the most recently used ones.
class FileSource : public HexByteSource
{
public:
    explicit FileSource(const QString &path) : m_path(path) {}
    bool open()
    {
        if (!openForReading(m_file, m_path)) {
            m_error = errno;
            return false;
        }
        m_size = m_file.size();
        return true;
    }
#ifdef Q_OS_UNIX
    QString errorString() const { return describeFileError(m_error); }
#else
    QString errorString() const { return m_file.errorString(); }
#endif
    qint64 size() const override { return m_size; }
    bool failed() const { return m_failed; }

    // Splits the request at block boundaries: with blocks of 65536 bytes, 10 bytes from offset
    // 65530 take 6 from block 0 and 4 from block 1. Bytes the block lacks are filled with zeros
    // and turn the result to false, but the loop goes on, so out is filled to its full length
    // either way.
    bool read(qint64 offset, qint64 len, char *out) const override
    {
        bool ok = true;
        while (len > 0) {
            const qint64 index = offset / HexBuffer::kBlockSize;
            const qint64 within = offset - index * HexBuffer::kBlockSize;
            const Block &block = blockAt(index);
            const qint64 take = std::min(len, HexBuffer::kBlockSize - within);
            const qint64 have = std::clamp<qint64>(block.bytes.size() - within, 0, take);
            std::memcpy(out, block.bytes.constData() + within, size_t(have));
            if (have < take) {
                std::memset(out + have, 0, size_t(take - have));
                ok = false;
            }
            out += take;
            offset += take;
            len -= take;
        }
        return ok;
    }

private:
    struct Block
    {
        qint64 index = -1;
        quint64 used = 0;
        QByteArray bytes;
    };

    // Finds the block in the cache or loads it into a new slot, or into the least recently used
    // one once kCacheBlocks slots exist. The reference holds only until the next call, which may
    // grow m_cache or reuse the slot; read() therefore finishes copying from one block before it
    // asks for the next.
    const Block &blockAt(qint64 index) const
    {
        for (Block &block : m_cache)
            if (block.index == index) {
                block.used = ++m_clock;
                return block;
            }
        Block *slot = nullptr;
        if (int(m_cache.size()) < HexBuffer::kCacheBlocks) {
            slot = &m_cache.emplace_back();
        } else {
            slot = &*std::min_element(m_cache.begin(), m_cache.end(),
                                      [](const Block &a, const Block &b) { return a.used < b.used; });
        }
        slot->index = index;
        slot->used = ++m_clock;
        const qint64 start = index * HexBuffer::kBlockSize;
        const qint64 want = std::min(HexBuffer::kBlockSize, m_size - start);
        // Empties a reused slot first, so a failed seek leaves no bytes of the old block under the
        // new index.
        slot->bytes.resize(0);
        if (m_file.seek(start))
            slot->bytes = m_file.read(want);
        if (slot->bytes.size() < want)
            m_failed = true;
        return *slot;
    }

    QString m_path;
    int m_error = 0;
    mutable QFile m_file;
    qint64 m_size = 0;
    mutable std::vector<Block> m_cache;
    mutable quint64 m_clock = 0;
    mutable bool m_failed = false;
};
} // namespace

HexBuffer::HexBuffer()
{
    reset(std::make_unique<MemorySource>(QByteArray()));
}

HexBuffer::~HexBuffer() = default;

// The pieces and the added bytes belong to the old source, so they go together with it. An empty
// source gets no piece at all, since a piece of length zero would share its start offset with the
// next one and upset the lookup in m_starts.
void HexBuffer::reset(std::unique_ptr<HexByteSource> original)
{
    m_original = std::move(original);
    m_added.clear();
    m_pieces.clear();
    if (m_original->size() > 0)
        m_pieces.push_back({false, 0, m_original->size()});
    recount();
    clearHistory();
    m_savePos = 0;
}

bool HexBuffer::openFile(const QString &path, QString *error)
{
    if (!isRegularFilePath(path)) {
        if (error)
            *error = QStringLiteral("%1 ist keine normale Datei.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    auto source = std::make_unique<FileSource>(path);
    if (!source->open()) {
        if (error)
            *error = QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                         .arg(QDir::toNativeSeparators(path), source->errorString());
        return false;
    }
    const FileStamp stamp = fileStamp(path);
    reset(std::move(source));
    m_origin = Origin::File;
    m_originalPath = path;
    m_originalStamp = stamp;
    return true;
}

void HexBuffer::setData(const QByteArray &bytes)
{
    reset(std::make_unique<MemorySource>(bytes));
    m_origin = Origin::Memory;
    m_originalPath.clear();
    m_originalStamp = {};
}

void HexBuffer::setZeros(qint64 size)
{
    reset(std::make_unique<ZeroSource>(std::max<qint64>(size, 0)));
    m_origin = Origin::Zeros;
    m_originalPath.clear();
    m_originalStamp = {};
}

// Copies only the used ranges of m_added and points each piece at its new place: if m_added is
// abcXYZ and the one added piece uses 3 bytes from 3, the list holds XYZ and a start of 0.
HexPieceList HexBuffer::pieceList() const
{
    HexPieceList list;
    list.pieces.reserve(m_pieces.size());
    for (const Piece &p : m_pieces) {
        HexPieceList::Piece out{p.added, p.start, p.length};
        if (p.added) {
            // Bytes of undone edits stay behind.
            out.start = list.added.size();
            list.added.append(m_added.constData() + p.start, p.length);
        }
        list.pieces.push_back(out);
    }
    return list;
}

bool HexBuffer::restorePieces(const HexPieceList &list)
{
    for (const HexPieceList::Piece &p : list.pieces) {
        const qint64 limit = p.added ? list.added.size() : m_original->size();
        if (p.start < 0 || p.length <= 0 || p.start > limit || p.length > limit - p.start)
            return false;
    }
    m_added = list.added;
    m_pieces.clear();
    for (const HexPieceList::Piece &p : list.pieces)
        m_pieces.push_back({p.added, p.start, p.length});
    recount();
    m_history.clear();
    m_undoPos = 0;
    m_savePos = kNoSavePoint;
    return true;
}

bool HexBuffer::readFailed() const
{
    const auto *file = dynamic_cast<const FileSource *>(m_original.get());
    return file && file->failed();
}

QByteArray HexBuffer::read(qint64 offset, qint64 len) const
{
    offset = std::clamp<qint64>(offset, 0, m_size);
    len = std::clamp<qint64>(len, 0, m_size - offset);
    QByteArray out;
    if (len == 0)
        return out;
    out.resize(len);
    char *dest = out.data();
    // m_starts is sorted and begins with 0, so the piece before the first start beyond offset is
    // the one that covers it: starts 0, 10, 14 and offset 12 give piece 1.
    auto it = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    size_t i = size_t(it - m_starts.begin()) - 1;
    while (len > 0 && i < m_pieces.size()) {
        const Piece &p = m_pieces[i];
        const qint64 within = offset - m_starts[i];
        const qint64 take = std::min(len, p.length - within);
        if (p.added)
            std::memcpy(dest, m_added.constData() + p.start + within, size_t(take));
        else
            m_original->read(p.start + within, take, dest);
        dest += take;
        offset += take;
        len -= take;
        ++i;
    }
    return out;
}

void HexBuffer::recount()
{
    m_starts.resize(m_pieces.size());
    qint64 offset = 0;
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        m_starts[i] = offset;
        offset += m_pieces[i].length;
    }
    m_size = offset;
}

// Makes offset a piece boundary and returns the index of the piece that starts there, or the piece
// count at the end of the data. Splitting at 12 a piece that covers 10 to 20 leaves lengths 2 and
// 8. m_starts is updated along with the table, so a second call works without recount().
size_t HexBuffer::splitAt(qint64 offset)
{
    if (offset >= m_size)
        return m_pieces.size();
    auto it = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    const size_t i = size_t(it - m_starts.begin()) - 1;
    const qint64 within = offset - m_starts[i];
    if (within == 0)
        return i;
    Piece tail = m_pieces[i];
    tail.start += within;
    tail.length -= within;
    m_pieces[i].length = within;
    m_pieces.insert(m_pieces.begin() + qsizetype(i) + 1, tail);
    m_starts.insert(m_starts.begin() + qsizetype(i) + 1, offset);
    return i + 1;
}

std::vector<HexBuffer::Piece> HexBuffer::replacePieces(qint64 pos, qint64 len, const std::vector<Piece> &pieces)
{
    // The order matters: the second split lies at or after the first, so it can only insert behind
    // first and that index stays valid.
    const size_t first = splitAt(pos);
    const size_t last = splitAt(pos + len);
    std::vector<Piece> removed(m_pieces.begin() + qsizetype(first), m_pieces.begin() + qsizetype(last));
    m_pieces.erase(m_pieces.begin() + qsizetype(first), m_pieces.begin() + qsizetype(last));
    m_pieces.insert(m_pieces.begin() + qsizetype(first), pieces.begin(), pieces.end());
    // Neighbours that continue each other in the same store become one piece,
    // so typing byte by byte does not grow the table.
    const size_t from = first > 0 ? first - 1 : 0;
    // Only the new pieces and one neighbour on each side can have become mergeable, so the rest of
    // the table is not looked at. Typing one byte and then another behind it turns {added, 0, 1}
    // and {added, 1, 1} into {added, 0, 2}.
    const size_t to = std::min(m_pieces.size(), first + pieces.size() + 1);
    size_t out = from;
    for (size_t i = from; i < to; ++i) {
        if (out > from) {
            Piece &prev = m_pieces[out - 1];
            const Piece &p = m_pieces[i];
            if (prev.added == p.added && prev.start + prev.length == p.start) {
                prev.length += p.length;
                continue;
            }
        }
        m_pieces[out++] = m_pieces[i];
    }
    m_pieces.erase(m_pieces.begin() + qsizetype(out), m_pieces.begin() + qsizetype(to));
    recount();
    return removed;
}

std::vector<HexBuffer::Piece> HexBuffer::appendAdded(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    const qint64 start = m_added.size();
    m_added.append(bytes.data(), bytes.size());
    return {Piece{true, start, bytes.size()}};
}

// Cuts off the redoable edits before adding the new one. If the state was saved at position 3,
// undo went back to 1 and an edit follows, position 3 would soon mean other content, so the save
// point is given up.
void HexBuffer::record(Edit edit)
{
    m_history.resize(m_undoPos);
    if (m_savePos != kNoSavePoint && m_savePos > m_undoPos)
        m_savePos = kNoSavePoint;
    m_history.push_back(std::move(edit));
    m_undoPos = m_history.size();
}

void HexBuffer::replace(qint64 pos, qint64 len, QByteArrayView bytes)
{
    pos = std::clamp<qint64>(pos, 0, m_size);
    len = std::clamp<qint64>(len, 0, m_size - pos);
    if (len == 0 && bytes.isEmpty())
        return;
    if (len == bytes.size() && read(pos, len) == bytes)
        return;
    Edit edit;
    edit.pos = pos;
    edit.inserted = appendAdded(bytes);
    edit.removed = replacePieces(pos, len, edit.inserted);
    record(std::move(edit));
}

void HexBuffer::insert(qint64 pos, QByteArrayView bytes)
{
    replace(pos, 0, bytes);
}

void HexBuffer::overwrite(qint64 pos, QByteArrayView bytes)
{
    // Clamped here as well, since the length below is computed from pos. With 10 bytes of data,
    // writing 4 at offset 8 replaces 2 and extends the data to 12.
    pos = std::clamp<qint64>(pos, 0, m_size);
    replace(pos, std::min<qint64>(bytes.size(), m_size - pos), bytes);
}

void HexBuffer::remove(qint64 pos, qint64 len)
{
    replace(pos, len, QByteArrayView());
}

qint64 HexBuffer::undo()
{
    if (!canUndo())
        return -1;
    Edit &edit = m_history[--m_undoPos];
    qint64 insertedLen = 0;
    for (const Piece &p : edit.inserted)
        insertedLen += p.length;
    // Merging may have joined the inserted bytes with their neighbours, so the range is given by
    // length and splitAt() cuts it out again.
    replacePieces(edit.pos, insertedLen, edit.removed);
    return edit.pos;
}

qint64 HexBuffer::redo()
{
    if (!canRedo())
        return -1;
    Edit &edit = m_history[m_undoPos++];
    qint64 removedLen = 0;
    for (const Piece &p : edit.removed)
        removedLen += p.length;
    replacePieces(edit.pos, removedLen, edit.inserted);
    return edit.pos;
}

void HexBuffer::clearHistory()
{
    const bool modified = isModified();
    m_history.clear();
    m_undoPos = 0;
    m_savePos = modified ? kNoSavePoint : 0;
}

void HexBuffer::setModified(bool modified)
{
    m_savePos = modified ? kNoSavePoint : m_undoPos;
}

qint64 HexBuffer::indexOf(QByteArrayView needle, qint64 from, qint64 to, const HexFoldTable *fold) const
{
    from = std::clamp<qint64>(from, 0, m_size);
    to = std::clamp<qint64>(to, from, m_size);
    const qint64 n = needle.size();
    if (n == 0 || to - from < n)
        return -1;
    QByteArray pattern = needle.toByteArray();
    if (fold)
        for (char &c : pattern)
            c = char((*fold)[uchar(c)]);
    const std::boyer_moore_horspool_searcher searcher(pattern.cbegin(), pattern.cend());
    // Each window reaches n - 1 bytes into the next, so a match that starts
    // in this window is seen whole whatever boundary it crosses.
    for (qint64 pos = from; pos + n <= to; pos += kSearchChunk) {
        // With a needle of 4 bytes a full window holds 1048579 bytes, so a match starting at its
        // byte 1048575 still fits, while one starting at 1048576 is left to the next window.
        QByteArray window = read(pos, std::min(kSearchChunk + n - 1, to - pos));
        if (fold)
            for (char &c : window)
                c = char((*fold)[uchar(c)]);
        const auto hit = std::search(window.cbegin(), window.cend(), searcher);
        if (hit != window.cend())
            return pos + (hit - window.cbegin());
    }
    return -1;
}

QByteArray encodePieceList(const HexPieceList &list)
{
    QByteArray out = QByteArray::number(qulonglong(list.pieces.size())) + '\n';
    for (const HexPieceList::Piece &p : list.pieces)
        out += (p.added ? "A " : "O ") + QByteArray::number(p.start) + ' ' + QByteArray::number(p.length) + '\n';
    out += list.added;
    return out;
}

bool decodePieceList(const QByteArray &bytes, HexPieceList *list)
{
    HexPieceList result;
    qsizetype pos = 0;
    const auto nextLine = [&](QByteArray *line) {
        const qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0)
            return false;
        *line = bytes.mid(pos, end - pos);
        pos = end + 1;
        return true;
    };
    QByteArray line;
    bool ok = false;
    if (!nextLine(&line))
        return false;
    const qulonglong count = line.toULongLong(&ok);
    // Every piece takes at least a line of six bytes.
    if (!ok || count > qulonglong(bytes.size() / 6))
        return false;
    qint64 addedUsed = 0;
    for (qulonglong i = 0; i < count; ++i) {
        if (!nextLine(&line))
            return false;
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 3 || (fields[0] != "A" && fields[0] != "O"))
            return false;
        bool okStart = false;
        bool okLength = false;
        HexPieceList::Piece p{fields[0] == "A", fields[1].toLongLong(&okStart), fields[2].toLongLong(&okLength)};
        // The last test makes sure that start plus length, computed below for added pieces, does
        // not exceed the qint64 range.
        if (!okStart || !okLength || p.start < 0 || p.length <= 0
            || p.start > std::numeric_limits<qint64>::max() - p.length)
            return false;
        if (p.added)
            addedUsed = std::max(addedUsed, p.start + p.length);
        result.pieces.push_back(p);
    }
    result.added = bytes.mid(pos);
    if (addedUsed > result.added.size())
        return false;
    *list = std::move(result);
    return true;
}

HexFoldTable hexCaseFoldTable(const CodePage &table)
{
    HexFoldTable fold{};
    for (int b = 0; b < 256; ++b) {
        const char16_t lower = QChar(table.toUnicode(uchar(b))).toLower().unicode();
        // A lower case form the code page lacks gives a negative value, and the byte then stands
        // for itself. In windows-1252 the byte C4 maps to E4, and E4 stays E4.
        const int back = table.fromUnicode(lower);
        fold[b] = uchar(back >= 0 ? back : b);
    }
    return fold;
}

} // namespace zv
