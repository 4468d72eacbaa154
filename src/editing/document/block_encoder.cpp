/*
 * Cuts the editor's text into blocks and turns each into the file's bytes. forEach() sends the
 * byte-order mark once, then has encode() convert each block from forEachTextBlock() and passes
 * the bytes to the writer. unencodable() walks the same blocks without writing, so it can be asked
 * before a file is touched.
 */
#include "block_encoder.h"

namespace zv {

namespace {
constexpr qint64 kTextBlock = qint64(4) << 20;

void addUnencodable(QString *all, const QString &found)
{
    for (qsizetype i = 0; i < found.size();) {
        // A surrogate pair is kept together as one character, so it is compared and listed whole.
        const qsizetype length = found.at(i).isHighSurrogate() && i + 1 < found.size() ? 2 : 1;
        const QString character = found.mid(i, length);
        if (!all->contains(character))
            all->append(character);
        i += length;
    }
}
} // namespace

bool forEachTextBlock(const TextSource &text, const std::function<bool(QByteArrayView)> &take)
{
    const qint64 size = text.size();
    for (qint64 from = 0; from < size;) {
        const qint64 length = qMin(kTextBlock, size - from);
        const QByteArrayView view = text.range(from, length);
        qsizetype end = from + length < size ? textBlockEnd(view) : view.size();
        // Without this, from would not advance and the loop would never end.
        if (end == 0) // nothing but continuation bytes: no character to keep whole
            end = view.size();
        if (!take(view.first(end)))
            return false;
        // Moves on by what was handed out, not by what was read, so a character or CR held back
        // starts the next block.
        from += end;
    }
    return true;
}

EncodedTextSource::EncodedTextSource(const TextSource &text, TextEncoding encoding, LineBreakFormat format,
                                     const CodePage &table)
    : m_text(text), m_encoding(encoding), m_format(format), m_table(table)
{
}

QByteArrayView EncodedTextSource::encode(QByteArrayView utf8, QByteArray *buffer, QString *unencodable) const
{
    const QByteArray block = QByteArray::fromRawData(utf8.data(), utf8.size());
    if (m_encoding == TextEncoding::Utf8 || m_encoding == TextEncoding::Utf8NoMark) {
        *buffer = normaliseLineBreaks(block, m_format);
        return *buffer;
    }
    EncodedText encoded = encodeText(block, m_encoding, m_format, m_table);
    if (!encoded.ok()) {
        addUnencodable(unencodable, encoded.unencodable);
        return {};
    }
    *buffer = std::move(encoded.bytes);
    // encodeText puts a mark before every block; it is cut off here because forEach() has already
    // sent it.
    return QByteArrayView(*buffer).sliced(byteOrderMark(m_encoding).size());
}

bool EncodedTextSource::forEach(const std::function<bool(QByteArrayView)> &take) const
{
    const QByteArray mark = byteOrderMark(m_encoding);
    if (!mark.isEmpty() && !take(mark))
        return false;
    QByteArray buffer;
    QString unencodable;
    return forEachTextBlock(m_text, [&](QByteArrayView utf8) {
        const QByteArrayView bytes = encode(utf8, &buffer, &unencodable);
        // Stops at the first block with a character the encoding cannot hold. False therefore
        // means either that or a writer that stopped.
        return unencodable.isEmpty() && (bytes.isEmpty() || take(bytes));
    });
}

QString EncodedTextSource::unencodable() const
{
    QString all;
    if (m_encoding != TextEncoding::Ansi)
        return all;
    forEachTextBlock(m_text, [&](QByteArrayView utf8) {
        if (hasNonAscii(utf8)) {
            QString found;
            m_table.encodeUtf8(utf8, &found);
            addUnencodable(&all, found);
        }
        // Goes on after a find, so that the list covers the whole text.
        return true;
    });
    return all;
}

} // namespace zv
