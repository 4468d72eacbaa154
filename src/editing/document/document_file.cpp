#include "document_file.h"

#include "zl_utils.h"

#include "file_reader.h"
#include "file_stamp.h"
#include "native_path.h"
#include "safe_file_writer.h"

#include <QDir>
#include <QFile>

namespace zv {

namespace {
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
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

    m_encoding = decoded.encoding;
    m_lineBreak = decoded.lineBreak;
    m_fileName = fileName;
    m_stamp = stamp;
    result.status = LoadResult::Loaded;
    result.utf8 = std::move(decoded.utf8);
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

QString DocumentFile::unencodableCharacters(const QByteArray &utf8, const QString &targetFileName) const
{
    return encodeFor(targetFileName.isEmpty() ? m_fileName : targetFileName, utf8).unencodable;
}

SaveResult DocumentFile::writeTo(const QString &fileName, const QByteArray &utf8)
{
    SaveResult result;
    const EncodedText encoded = encodeFor(fileName, utf8);
    if (!encoded.ok()) {
        result.unencodable = encoded.unencodable;
        result.error = unencodableMessage(encoded.unencodable);
        return result;
    }

    if (pathExists(fileName)) {
        const QString backup = backupFileName(fileName, m_settings.backupFiles);
        if (!backup.isEmpty() && !copyFileReplacing(resolveSymbolicLinks(fileName), backup))
            result.warning = QStringLiteral("Die Sicherungskopie %1 konnte nicht angelegt werden.").arg(native(backup));
        // DeleteBeforeSave asks for a newly created file. The atomic replace
        // below always creates one, and unlike deleting first it never leaves
        // the user without a file when the write fails.
    }

    if (!writeFileSafely(fileName, encoded.bytes, &result.error))
        return result;
    result.ok = true;
    m_stamp = fileStamp(fileName);
    return result;
}

SaveResult DocumentFile::SaveFile(const QByteArray &utf8)
{
    if (m_fileName.isEmpty()) {
        SaveResult result;
        result.error = QStringLiteral("Das Dokument hat noch keinen Dateinamen.");
        return result;
    }
    return writeTo(m_fileName, utf8);
}

SaveResult DocumentFile::SaveFileAs(const QString &fileName, const QByteArray &utf8)
{
    SaveResult result = writeTo(fileName, utf8);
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
