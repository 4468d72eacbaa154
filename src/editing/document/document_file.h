#pragma once
// The file side of a text document: which file it is bound to, how that
// file's bytes become the editor's UTF-8 text and back, backups, and whether
// another program wrote the file.
//
// Invariants:
// - A failed load or save changes nothing: not the file on disk, not the
//   backup, not the bound name, encoding, format or time stamp.
// - Saving replaces the file atomically (a temporary file renamed over it,
//   permissions kept, symbolic links followed). Only where that is impossible
//   (the folder refuses new files, the file is a hard link or belongs to
//   someone else) is the file overwritten in place, and then only after a
//   safety copy of its old content exists.
// - Nothing is written while a character of the text has no byte in the
//   document's encoding; the caller gets the characters to offer UTF-8.
// - TimeStamp is the modification time in nanoseconds at the last load or
//   save, -1 before any; the whole stamp (time, size, inode) decides
//   FileChanged.

#include "block_encoder.h"
#include "document_settings.h"
#include "file_stamp.h"
#include "html_converter_hook.h"
#include "text_codec.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zv {

struct LoadResult
{
    enum Status { Loaded, NotFound, Failed };
    Status status = NotFound;
    QString error;   // German, for the user; empty unless Failed
    bool tooBig = false; // Failed because the file exceeds what the text view may load
    bool cancelled = false; // Failed because the receiver stopped the load; no message
    QByteArray utf8; // the text for the editor (not when loading into a TextSink)
};

// The editor's positions are 32-bit: a text of this many UTF-8 bytes or
// more never goes into the text view.
constexpr qint64 kTextViewLimit = qint64(1) << 31;

// Takes a loaded text block by block. Any call may stop the load by
// returning false; the load then ends as cancelled.
class TextSink
{
public:
    virtual ~TextSink() = default;
    // Asked between blocks of both passes over the file.
    virtual bool goOn() { return true; }
    // Before the first block: the exact size of the whole text.
    virtual bool begin(qint64 size) = 0;
    // The next piece of the text; it never ends inside a character or a CR+LF.
    virtual bool append(QByteArrayView utf8) = 0;
};

struct SaveResult
{
    bool ok = false;
    QString error;       // German; set when !ok
    QString warning;     // German; a failed backup copy that did not stop the write
    QString unencodable; // the characters that stopped the write, if that was the reason
};

class DocumentFile
{
public:
    explicit DocumentFile(const DocumentSettings &settings = DocumentSettings());

    const DocumentSettings &settings() const { return m_settings; }
    void setSettings(const DocumentSettings &settings) { m_settings = settings; }
    void setHtmlConverter(const HtmlConverterHook &hook) { m_html = hook; }

    QString Filename() const { return m_fileName; }
    TextEncoding encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding) { m_encoding = encoding; }
    LineBreakFormat lineBreak() const { return m_lineBreak; }
    // The line-break commands of the Format menu; the next write uses it.
    void setLineBreak(LineBreakFormat format) { m_lineBreak = format; }
    qint64 TimeStamp() const { return m_stamp.exists ? m_stamp.mtimeNs : -1; }
    // The hex view reads and writes a file's bytes itself; this binds the
    // document to that file and the stamp seen at that read or write.
    void bindFile(const QString &fileName, const FileStamp &stamp)
    {
        m_fileName = fileName;
        m_stamp = stamp;
    }

    // The table code-page text goes through: OEM or ANSI by the mode.
    const CodePage &codePage() const;
    bool OemEditor() const { return m_oem; }
    // Switches the mode. For a code-page document the same bytes are read
    // again through the other table: returns the new editor text, or nothing
    // (and no switch) when the text holds characters the old table cannot
    // encode, which are then listed in *unencodable. Other encodings keep
    // their text.
    std::optional<QByteArray> setOemEditor(bool on, const QByteArray &utf8, QString *unencodable = nullptr);

    // Binds a file with the given encoding and format without reading it:
    // a recovered text goes back into a tab that belongs to its file.
    void bindWithoutLoading(const QString &fileName, TextEncoding encoding, LineBreakFormat lineBreak);

    // A missing file gives NotFound and changes nothing.
    LoadResult LoadFile(const QString &fileName);
    // The same, with the text going into the sink block by block: the file
    // is read twice (the first pass settles the encoding and the text's
    // size), so neither the file nor the text is ever held whole. A text of
    // kTextViewLimit bytes or more is refused as too big before the sink
    // hears of it.
    LoadResult LoadFile(const QString &fileName, TextSink &sink);
    // Writes to the bound file; an untitled document cannot be saved here.
    // The text is encoded block by block as it is written, straight from
    // where it lives (the editor's buffer): no whole copy is made.
    SaveResult SaveFile(const TextSource &text);
    SaveResult SaveFile(const QByteArray &utf8) { return SaveFile(ByteArrayTextSource(utf8)); }
    // Writes to fileName and binds it only when the write succeeded.
    SaveResult SaveFileAs(const QString &fileName, const TextSource &text);
    SaveResult SaveFileAs(const QString &fileName, const QByteArray &utf8)
    {
        return SaveFileAs(fileName, ByteArrayTextSource(utf8));
    }

    // The characters of the text that the document's encoding cannot hold
    // (empty when it can hold all); for asking before a save. The target
    // decides whether the HTML converter's ANSI output applies; empty means
    // the bound file.
    QString unencodableCharacters(const TextSource &text, const QString &targetFileName = QString()) const;
    QString unencodableCharacters(const QByteArray &utf8, const QString &targetFileName = QString()) const
    {
        return unencodableCharacters(ByteArrayTextSource(utf8), targetFileName);
    }

    // Another program wrote the file since the last load or save: its time,
    // size or inode differ from the stamp taken then. A deleted file does
    // not count.
    bool FileChanged() const;

    bool UsesHtmlConverter(const QString &fileName) const;

private:
    void bindLoaded(const QString &fileName, TextEncoding encoding, LineBreakFormat lineBreak, const FileStamp &stamp);
    SaveResult writeTo(const QString &fileName, const TextSource &text);
    EncodedText encodeFor(const QString &fileName, const QByteArray &utf8) const;

    DocumentSettings m_settings;
    HtmlConverterHook m_html;
    QString m_fileName;
    TextEncoding m_encoding;
    LineBreakFormat m_lineBreak;
    bool m_oem = false;
    FileStamp m_stamp; // at the last load or save; not `exists` before any
};

} // namespace zv
