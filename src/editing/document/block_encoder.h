#pragma once
// The editor's UTF-8 text -> a file's bytes, block by block, straight from
// wherever the text lives (the editor's buffer when saving).
//
// Invariants:
// - The blocks' bytes joined are exactly encodeText of the whole text.
// - A block of the text never ends inside a UTF-8 sequence or between CR
//   and LF (textBlockEnd), so each block is encoded on its own.
// - UTF-8 text whose breaks are already the format's goes out without a
//   copy: the bytes view the text block itself.

#include "byte_source.h"
#include "text_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zv {

// The text as it is held, handed out in ranges.
class TextSource
{
public:
    virtual ~TextSource() = default;
    virtual qint64 size() const = 0;
    // The bytes [from, from + length); valid until the next call or edit.
    virtual QByteArrayView range(qint64 from, qint64 length) const = 0;
};

class ByteArrayTextSource : public TextSource
{
public:
    explicit ByteArrayTextSource(const QByteArray &utf8) : m_utf8(utf8) {}
    qint64 size() const override { return m_utf8.size(); }
    QByteArrayView range(qint64 from, qint64 length) const override
    {
        return QByteArrayView(m_utf8).sliced(from, length);
    }

private:
    const QByteArray &m_utf8;
};

// The longest front of a text block that ends neither inside a UTF-8
// sequence nor right after a CR (which may be the first half of CR+LF).
qsizetype textBlockEnd(QByteArrayView utf8);

// The text's blocks in order: each view is valid until the next call.
// Returns false when `take` stopped it.
bool forEachTextBlock(const TextSource &text, const std::function<bool(QByteArrayView)> &take);

// The file's bytes of a text, made block by block as the writer asks.
class EncodedTextSource : public ByteSource
{
public:
    EncodedTextSource(const TextSource &text, TextEncoding encoding, LineBreakFormat format, const CodePage &table);
    bool forEach(const std::function<bool(QByteArrayView)> &take) const override;
    // The characters the encoding cannot hold, each once; empty when it
    // holds all. Nothing may be written while there are any.
    QString unencodable() const;

private:
    QByteArrayView encode(QByteArrayView utf8, QByteArray *buffer, QString *unencodable) const;

    const TextSource &m_text;
    TextEncoding m_encoding;
    LineBreakFormat m_format;
    const CodePage &m_table;
};

} // namespace zv
