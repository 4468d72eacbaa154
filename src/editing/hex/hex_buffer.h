#pragma once
// The bytes of a hex view: a piece table over an original (a file read
// lazily, bytes in memory, or zeros) and an append-only buffer of added
// bytes, with undo and redo.
//
// Invariants:
// - Opening a file reads nothing but its size; bytes are read in blocks when
//   asked for, and at most kCacheBlocks blocks are kept. Memory grows with
//   the number of edits, never with the size of the file.
// - The original and the added bytes are never changed; an edit only
//   rearranges pieces. An undo record keeps the pieces it removed, so undo
//   and redo are exact and cost no copies of the data.
// - Every edit is one undo step; a new edit drops what could be redone.
// - isModified() is true exactly when the undo position differs from the
//   position of the last setModified(false) (a position that a later edit
//   made unreachable never comes back).
// - Offsets and lengths are clamped to the data; reads beyond the end give
//   fewer bytes, never garbage. A file that shrinks under a lazy read reads
//   as zeros there and sets readFailed().

#include "file_stamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace zv {

class CodePage;

// Read-only bytes the pieces point into.
class HexByteSource
{
public:
    virtual ~HexByteSource() = default;
    virtual qint64 size() const = 0;
    // Copies len bytes from offset to out (offset + len <= size()). A part
    // that cannot be read is filled with zeros and the result is false.
    virtual bool read(qint64 offset, qint64 len, char *out) const = 0;
};

// A 256-entry byte translation used to compare without regard to case.
using HexFoldTable = std::array<unsigned char, 256>;

// The content as edits against the original: pieces of the original or of
// the added bytes, in order. `added` holds only bytes some piece uses.
struct HexPieceList
{
    struct Piece
    {
        bool added = false;
        qint64 start = 0;
        qint64 length = 0;
        friend bool operator==(const Piece &, const Piece &) = default;
    };
    std::vector<Piece> pieces;
    QByteArray added;
};

class HexBuffer
{
public:
    static constexpr qint64 kBlockSize = 64 * 1024;
    static constexpr int kCacheBlocks = 64;

    HexBuffer();
    ~HexBuffer();
    HexBuffer(const HexBuffer &) = delete;
    HexBuffer &operator=(const HexBuffer &) = delete;

    // Each of these replaces the whole content, clears the history and
    // leaves the buffer unmodified. openFile changes nothing and gives a
    // German *error when the file cannot be opened.
    bool openFile(const QString &path, QString *error);
    void setData(const QByteArray &bytes);
    void setZeros(qint64 size);
    void clear() { setData(QByteArray()); }

    qint64 size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    QByteArray read(qint64 offset, qint64 len) const;
    QByteArray readAll() const { return read(0, m_size); }
    // A lazy read of the original file came short (the file shrank or broke).
    bool readFailed() const;

    // Edits; each is one undo step. An edit that changes nothing is none.
    void insert(qint64 pos, QByteArrayView bytes);
    // Overwrites from pos; bytes beyond the end extend the data.
    void overwrite(qint64 pos, QByteArrayView bytes);
    void remove(qint64 pos, qint64 len);
    void replace(qint64 pos, qint64 len, QByteArrayView bytes);

    bool canUndo() const { return m_undoPos > 0; }
    bool canRedo() const { return m_undoPos < m_history.size(); }
    // The offset where the undone or redone edit took place, -1 when none.
    qint64 undo();
    qint64 redo();
    void clearHistory();

    bool isModified() const { return m_undoPos != m_savePos; }
    void setModified(bool modified);

    // Where the original bytes come from. A file original is read from the
    // file named by originalPath(); the others live in memory.
    enum class Origin { File, Memory, Zeros };
    Origin origin() const { return m_origin; }
    QString originalPath() const { return m_originalPath; }
    // The file's state when it was opened (a file original only).
    FileStamp originalStamp() const { return m_originalStamp; }
    qint64 originalSize() const { return m_original->size(); }
    HexPieceList pieceList() const;
    // Puts the content together from pieces over the current original: the
    // edits of a recovery copy go back onto the file they were made to.
    // False (nothing changed) when a piece reaches beyond the original or
    // the added bytes. Clears the history; the buffer counts as modified.
    bool restorePieces(const HexPieceList &list);

    // First match of needle lying wholly in [from, to), or -1. With a fold
    // table both sides are compared through it. Reads in blocks, so a match
    // across any block or piece boundary is found.
    qint64 indexOf(QByteArrayView needle, qint64 from, qint64 to, const HexFoldTable *fold = nullptr) const;

    // For tests and benchmarks: how many pieces the content is made of.
    int pieceCount() const { return int(m_pieces.size()); }

private:
    struct Piece
    {
        bool added = false; // in the added bytes, else in the original
        qint64 start = 0;
        qint64 length = 0;
    };
    struct Edit
    {
        qint64 pos = 0;
        std::vector<Piece> removed;
        std::vector<Piece> inserted;
    };

    void reset(std::unique_ptr<HexByteSource> original);
    // Puts `pieces` in place of [pos, pos + len) and returns what was there.
    std::vector<Piece> replacePieces(qint64 pos, qint64 len, const std::vector<Piece> &pieces);
    size_t splitAt(qint64 offset);
    void recount();
    std::vector<Piece> appendAdded(QByteArrayView bytes);
    void record(Edit edit);

    std::unique_ptr<HexByteSource> m_original;
    Origin m_origin = Origin::Memory;
    QString m_originalPath;
    FileStamp m_originalStamp;
    QByteArray m_added;
    std::vector<Piece> m_pieces;
    std::vector<qint64> m_starts; // m_starts[i]: offset of piece i
    qint64 m_size = 0;
    std::vector<Edit> m_history;
    size_t m_undoPos = 0;
    size_t m_savePos = 0;
};

// A piece list as bytes and back: a line with the number of pieces, a line
// per piece ("A" added or "O" original, start, length), then the added
// bytes. Decoding checks that everything is there and nothing more.
QByteArray encodePieceList(const HexPieceList &list);
bool decodePieceList(const QByteArray &bytes, HexPieceList *list);

// Compares letters of a code page without regard to case.
HexFoldTable hexCaseFoldTable(const CodePage &table);

} // namespace zv
