#include "document_file.h"

#include "zl_utils.h"

#include "file_reader.h"
#include "file_stamp.h"
#include "block_decoder.h"
#include "native_path.h"
#include "safe_file_writer.h"
#include "text_scan.h"

#include <QDir>
#include <QFile>

#include <cstring>

namespace zv {

namespace {
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Big enough that a read costs little per byte, small enough that a block
// beside the editor's text is no burden.
constexpr qint64 kLoadBlock = qint64(4) << 20;

QString tooBigForTextMessage(const QString &path, qint64 textBytes)
{
    return QStringLiteral("Die Datei %1 ergibt %2 MB Text. Die Textansicht fasst Texte unter %3 MB.")
        .arg(native(path))
        .arg((textBytes + (1 << 20) - 1) >> 20)
        .arg(kTextViewLimit >> 20);
}

QString unencodableMessage(const QString &characters)
{
    return QStringLiteral("Die folgenden Zeichen können in der Zeichenkodierung der Datei nicht "
                          "gespeichert werden: %1")
        .arg(characters);
}

// Text for an HTML file: every line, the last one too, ends with CR+LF; a
// text that already ends with a break gets no empty line more.
QByteArray htmlFileLines(const QByteArray &utf8)
{
    QByteArray text = normaliseLineBreaks(utf8, LineBreakFormat::Dos);
    if (!text.isEmpty() && !text.endsWith("\r\n"))
        text += "\r\n";
    return text;
}
} // namespace

DocumentFile::DocumentFile(const DocumentSettings &settings)
    : m_settings(settings)
    , m_html(HtmlConverterHook::installed())
    , m_encoding(settings.newFileEncoding)
    , m_lineBreak(settings.newFileLineBreak)
{
}

const CodePage &DocumentFile::codePage() const
{
    const CodePage &ansi = CodePage::byNumberOr(m_settings.ansiCodepage, CodePage::windows1252());
    return m_oem ? CodePage::byNumberOr(m_settings.oemCodepage, CodePage::cp850()) : ansi;
}

std::optional<QByteArray> DocumentFile::setOemEditor(bool on, const QByteArray &utf8, QString *unencodable)
{
    if (on == m_oem)
        return utf8;
    if (m_encoding != TextEncoding::Ansi) {
        m_oem = on;
        return utf8;
    }
    const CodePage &from = codePage();
    m_oem = on;
    const CodePage &to = codePage();
    const EncodedText recoded = recodeThroughTables(utf8, from, to);
    if (!recoded.ok()) {
        m_oem = !on;
        if (unencodable)
            *unencodable = recoded.unencodable;
        return std::nullopt;
    }
    return recoded.bytes;
}

bool DocumentFile::UsesHtmlConverter(const QString &fileName) const
{
    return ::UsesHtmlConverter(fileName, m_settings.htmlConverter, m_settings.htmlConverterExtensions);
}

void DocumentFile::bindWithoutLoading(const QString &fileName, TextEncoding encoding, LineBreakFormat lineBreak)
{
    m_fileName = fileName;
    m_encoding = encoding;
    m_lineBreak = lineBreak;
    m_stamp = fileName.isEmpty() ? FileStamp() : fileStamp(fileName);
}

void DocumentFile::bindLoaded(const QString &fileName, TextEncoding encoding, LineBreakFormat lineBreak,
                              const FileStamp &stamp)
{
    m_encoding = encoding;
    m_lineBreak = lineBreak;
    m_fileName = fileName;
    m_stamp = stamp;
}

LoadResult DocumentFile::LoadFile(const QString &fileName)
{
    LoadResult result;
    FileReadResult read = readRegularFile(fileName, m_settings.maxFileSize);
    if (read.status != FileReadResult::Read) {
        result.status = read.status == FileReadResult::NotFound ? LoadResult::NotFound : LoadResult::Failed;
        result.error = read.error;
        result.tooBig = read.tooBig;
        return result;
    }
    const FileStamp stamp = read.stamp;
    const QByteArray bytes = std::move(read.bytes);

    DecodedText decoded = decodeText(bytes, codePage(), m_settings.detectUtf8);
    if (UsesHtmlConverter(fileName))
        decoded.utf8 = m_html.toText(QString::fromUtf8(decoded.utf8)).toUtf8();
    if (decoded.utf8.size() >= kTextViewLimit) {
        result.status = LoadResult::Failed;
        result.tooBig = true;
        result.error = tooBigForTextMessage(fileName, decoded.utf8.size());
        return result;
    }

    bindLoaded(fileName, decoded.encoding, decoded.lineBreak, stamp);
    result.status = LoadResult::Loaded;
    result.utf8 = std::move(decoded.utf8);
    return result;
}

LoadResult DocumentFile::LoadFile(const QString &fileName, TextSink &sink)
{
    LoadResult result;
    const auto cancelled = [&] {
        result.status = LoadResult::Failed;
        result.cancelled = true;
        return result;
    };
    const auto failed = [&](const QString &error) {
        result.status = LoadResult::Failed;
        result.error = error;
        return result;
    };
    if (UsesHtmlConverter(fileName)) {
        // The converter works on the whole text.
        result = LoadFile(fileName);
        if (result.status == LoadResult::Loaded
            && (!sink.begin(result.utf8.size()) || !sink.append(result.utf8)))
            return cancelled();
        result.utf8.clear();
        return result;
    }

    RegularFile file;
    const FileReadResult opened = file.open(fileName, m_settings.maxFileSize);
    if (opened.status != FileReadResult::Read) {
        result.status = opened.status == FileReadResult::NotFound ? LoadResult::NotFound : LoadResult::Failed;
        result.error = opened.error;
        result.tooBig = opened.tooBig;
        return result;
    }
    QString error;
    // Room for the block and what the decoder leaves of the one before.
    QByteArray buffer(kLoadBlock + 8, Qt::Uninitialized);
    TextScanner scanner(codePage(), m_settings.detectUtf8);
    for (;;) {
        const qint64 n = file.read(buffer.data(), kLoadBlock, &error);
        if (n < 0)
            return failed(error);
        scanner.feed(QByteArrayView(buffer.constData(), n));
        if (!sink.goOn())
            return cancelled();
        if (n < kLoadBlock)
            break;
    }
    const TextScan scan = scanner.finish();
    if (scan.decodedSize >= kTextViewLimit) {
        result.tooBig = true;
        return failed(tooBigForTextMessage(fileName, scan.decodedSize));
    }
    if (!file.rewind())
        return failed(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(native(fileName)));
    if (!sink.begin(scan.decodedSize))
        return cancelled();

    BlockDecoder decoder(scan, codePage());
    qsizetype carried = 0;
    qint64 delivered = 0;
    for (;;) {
        const qint64 n = file.read(buffer.data() + carried, kLoadBlock, &error);
        if (n < 0)
            return failed(error);
        const bool last = n < kLoadBlock;
        const qsizetype available = carried + qsizetype(n);
        QByteArrayView text;
        const qsizetype used = decoder.decode(QByteArrayView(buffer.constData(), available), last, &text);
        delivered += text.size();
        if (!text.isEmpty() && !sink.append(text))
            return cancelled();
        carried = available - used;
        std::memmove(buffer.data(), buffer.constData() + used, size_t(carried));
        if (last)
            break;
        if (!sink.goOn())
            return cancelled();
    }
    // The first pass decided for the file as it was then.
    if (delivered != scan.decodedSize || !file.unchanged())
        return failed(QStringLiteral("Die Datei %1 wurde während des Ladens von einem anderen Programm verändert. "
                                     "Laden Sie sie erneut.")
                          .arg(native(fileName)));

    bindLoaded(fileName, scan.encoding, scan.lineBreak, file.stamp());
    result.status = LoadResult::Loaded;
    return result;
}

EncodedText DocumentFile::encodeFor(const QString &fileName, const QByteArray &utf8) const
{
    if (UsesHtmlConverter(fileName)) {
        const QByteArray html = m_html.toHtml(QString::fromUtf8(utf8)).toUtf8();
        // ANSI; a character with neither an entity nor an ANSI byte is kept
        // by the document's own Unicode encoding (read so, or chosen when
        // saving asked about it) instead of making the file unsavable.
        const QByteArray lines = htmlFileLines(html);
        EncodedText ansi = encodeText(lines, TextEncoding::Ansi, LineBreakFormat::Dos, codePage());
        if (ansi.ok() || m_encoding == TextEncoding::Ansi)
            return ansi;
        return encodeText(lines, m_encoding, LineBreakFormat::Dos, codePage());
    }
    return encodeText(utf8, m_encoding, m_lineBreak, codePage());
}

namespace {
// The whole text at once, for the HTML converter, which works on all of it.
QByteArray wholeText(const TextSource &text)
{
    QByteArray utf8;
    utf8.reserve(text.size());
    forEachTextBlock(text, [&utf8](QByteArrayView block) {
        utf8.append(block);
        return true;
    });
    return utf8;
}
} // namespace

QString DocumentFile::unencodableCharacters(const TextSource &text, const QString &targetFileName) const
{
    const QString target = targetFileName.isEmpty() ? m_fileName : targetFileName;
    if (UsesHtmlConverter(target))
        return encodeFor(target, wholeText(text)).unencodable;
    return EncodedTextSource(text, m_encoding, m_lineBreak, codePage()).unencodable();
}

SaveResult DocumentFile::writeTo(const QString &fileName, const TextSource &text)
{
    SaveResult result;
    const auto write = [&](const ByteSource &content) {
        // A file that cannot be replaced gets no backup copy either.
        if (!mayReplaceFile(fileName, &result.error))
            return result;
        if (pathExists(fileName)) {
            const QString backup = backupFileName(fileName, m_settings.backupFiles);
            if (!backup.isEmpty() && !copyFileReplacing(resolveSymbolicLinks(fileName), backup))
                result.warning =
                    QStringLiteral("Die Sicherungskopie %1 konnte nicht angelegt werden.").arg(native(backup));
            // DeleteBeforeSave asks for a newly created file. The atomic replace
            // below always creates one, and unlike deleting first it never leaves
            // the user without a file when the write fails.
        }
        if (!writeFileSafely(fileName, content, &result.error))
            return result;
        result.ok = true;
        m_stamp = fileStamp(fileName);
        return result;
    };
    const auto refuse = [&](const QString &unencodable) {
        result.unencodable = unencodable;
        result.error = unencodableMessage(unencodable);
        return result;
    };

    if (UsesHtmlConverter(fileName)) {
        const EncodedText encoded = encodeFor(fileName, wholeText(text));
        if (!encoded.ok())
            return refuse(encoded.unencodable);
        return write(ByteArraySource(encoded.bytes));
    }
    const EncodedTextSource encoded(text, m_encoding, m_lineBreak, codePage());
    if (const QString unencodable = encoded.unencodable(); !unencodable.isEmpty())
        return refuse(unencodable);
    return write(encoded);
}

SaveResult DocumentFile::SaveFile(const TextSource &text)
{
    if (m_fileName.isEmpty()) {
        SaveResult result;
        result.error = QStringLiteral("Das Dokument hat noch keinen Dateinamen.");
        return result;
    }
    return writeTo(m_fileName, text);
}

SaveResult DocumentFile::SaveFileAs(const QString &fileName, const TextSource &text)
{
    SaveResult result = writeTo(fileName, text);
    if (result.ok)
        m_fileName = fileName;
    return result;
}

bool DocumentFile::FileChanged() const
{
    if (!m_stamp.exists || m_fileName.isEmpty())
        return false;
    const FileStamp now = fileStamp(m_fileName);
    return now.exists && now != m_stamp;
}

} // namespace zv
