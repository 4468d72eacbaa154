#include "zl_ini.h"

#include "codepage.h"
#include "durable_io.h"
#include "file_stamp.h"
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QtEndian>

#include <exception>
#include <optional>

namespace {

// The longest string a read returns, as the profile functions' buffer allows.
constexpr qsizetype kMaxReadLength = 2047;

enum class IniEncoding { Utf8, Utf8WithMark, Cp1252, Utf16LE };

struct IniLine
{
    enum Kind { Other, Section, Key };
    Kind kind = Other;
    QString text;  // the line as it stands in the file, without its break
    QString name;  // section or key name, blanks trimmed
    QString key;   // the name case-folded, for lookups
    QString value; // Key only: everything after the first "=", blanks trimmed
};

QString keyOf(const QString &name)
{
    return name.toCaseFolded();
}

IniLine classify(const QString &text)
{
    IniLine line;
    line.text = text;
    const QString t = text.trimmed();
    if (t.startsWith(u'[')) {
        const qsizetype end = t.indexOf(u']');
        line.kind = IniLine::Section;
        line.name = (end < 0 ? t.mid(1) : t.mid(1, end - 1)).trimmed();
    } else if (!t.isEmpty() && !t.startsWith(u';')) {
        const qsizetype eq = t.indexOf(u'=');
        if (eq > 0) {
            const QString name = t.left(eq).trimmed();
            if (!name.isEmpty()) {
                line.kind = IniLine::Key;
                line.name = name;
                line.value = t.mid(eq + 1).trimmed();
            }
        }
    }
    if (line.kind != IniLine::Other)
        line.key = keyOf(line.name);
    return line;
}


QString removeEnclosingQuotes(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// Decimal, or hexadecimal with "$", "0x" or "0X"; hexadecimal numbers wrap
// into 32 bits as the original reader's did ("$FFFFFFFF" is -1).
std::optional<int> parseInteger(const QString &text)
{
    bool ok = false;
    if (text.startsWith(u'$') || text.startsWith(u"0x") || text.startsWith(u"0X")) {
        const QString digits = text.mid(text.startsWith(u'$') ? 1 : 2);
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        const uint value = digits.toUInt(&ok, 16);
        if (!ok || digits.startsWith(u'+') || digits.startsWith(u'-'))
            return std::nullopt;
        return int(value);
    }
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString writeError(const QString &fileName, const QString &cause = QString())
{
    const QString message = QStringLiteral("In %1 kann nicht geschrieben werden").arg(QDir::toNativeSeparators(fileName));
    return cause.isEmpty() ? message : message + QStringLiteral(": ") + cause;
}

} // namespace

EIniFileError::EIniFileError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace {
// The file is kept as a list of sections. A section's lines are parsed only
// when something reads or writes it; until then its text stays as read and
// is written back unchanged, so a large file costs one scan at start and
// one write at the end, whatever it holds.
struct IniSection
{
    bool preamble = false; // the lines before the first header
    IniLine header;
    QByteArray headerBreak; // as read; empty for a header written here
    mutable bool parsed = false;
    bool modified = false; // written since read: the lines are written, not raw
    // The lines after the header as read, breaks included: UTF-8, or cp1252
    // in a cp1252 file. Written back unchanged while !modified.
    mutable QByteArray raw;
    mutable QList<IniLine> body;
    mutable QHash<QString, qsizetype> keys; // first occurrence of each key in body
    mutable QList<qsizetype> keyOrder;

    void parse(bool cp1252) const
    {
        if (parsed)
            return;
        parsed = true;
        body.clear();
        const QString text = cp1252 ? zv::CodePage::windows1252().decode(raw) : QString::fromUtf8(raw);
        qsizetype start = 0;
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            const QChar c = text[i];
            if (c != u'\r' && c != u'\n')
                continue;
            body.append(classify(text.mid(start, i - start)));
            if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        if (start < size)
            body.append(classify(text.mid(start)));
        reindex();
    }

    void reindex() const
    {
        keys.clear();
        keyOrder.clear();
        for (qsizetype i = 0; i < body.size(); ++i) {
            if (body[i].kind == IniLine::Key && !keys.contains(body[i].key)) {
                keys.insert(body[i].key, i);
                keyOrder.append(i);
            }
        }
    }

    // After the section's last key; comments and blank lines that follow it
    // usually belong to the next section.
    qsizetype insertionPoint() const
    {
        for (qsizetype i = body.size() - 1; i >= 0; --i) {
            if (body[i].kind == IniLine::Key)
                return i + 1;
        }
        return 0;
    }

    bool endsWithBlankLine(bool cp1252) const
    {
        parse(cp1252);
        return !body.isEmpty() && body.back().text.trimmed().isEmpty();
    }
};
} // namespace

struct TzvIniFile::Private
{
    QString fileName;

    // The parsed file; valid while `stamp` matches the disk or a batch is open.
    mutable bool loaded = false;
    mutable zv::FileStamp stamp;
    mutable QList<IniSection> sections;
    mutable QHash<QString, qsizetype> firstSection; // case-folded name -> index
    mutable QStringList sectionOrder;
    mutable IniEncoding encoding = IniEncoding::Utf8;
    mutable bool crlf = false;
    mutable QString loadError;

    bool rawIsCp1252() const { return encoding == IniEncoding::Cp1252; }

    int batchDepth = 0;
    bool dirty = false;

    void ensureFresh() const;
    void parse(const QByteArray &bytes) const;
    void split(const QByteArray &bytes) const;
    void reindex() const;
    const IniSection *section(const QString &name) const;
    IniSection *mutableSection(const QString &name) { return const_cast<IniSection *>(section(name)); }
    const IniLine *keyLine(const QString &section, const QString &ident) const;
    bool isEmpty() const;
    QByteArray serialize();
};

void TzvIniFile::Private::ensureFresh() const
{
    if (batchDepth > 0 && loaded)
        return;
    const zv::FileStamp now = zv::fileStamp(fileName);
    if (loaded && now == stamp)
        return;
    sections.clear();
    loadError.clear();
    encoding = IniEncoding::Utf8;
    crlf = false;
    stamp = now;
    loaded = true;
    if (now.exists) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly) || QFileInfo(fileName).isDir()) {
            loadError = QStringLiteral("Die Einstellungsdatei %1 kann nicht gelesen werden.")
                            .arg(QDir::toNativeSeparators(fileName));
        } else {
            parse(file.readAll());
        }
    }
    if (!loadError.isEmpty())
        sections.clear();
    reindex();
}

void TzvIniFile::Private::parse(const QByteArray &bytes) const
{
    const auto unknownEncoding = [this] {
        loadError = QStringLiteral("Die Einstellungsdatei %1 hat eine unbekannte Zeichenkodierung.")
                        .arg(QDir::toNativeSeparators(fileName));
    };
    // The sections keep their bytes: UTF-8 (also for a UTF-16 file, whose
    // text is converted once) or cp1252. Nothing else is decoded until read.
    if (bytes.startsWith("\xFF\xFE")) {
        if (bytes.size() % 2 != 0)
            return unknownEncoding();
        encoding = IniEncoding::Utf16LE;
        const qsizetype units = (bytes.size() - 2) / 2;
        QString text(units, Qt::Uninitialized);
        const auto *src = reinterpret_cast<const uchar *>(bytes.constData() + 2);
        for (qsizetype i = 0; i < units; ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(src + 2 * i));
        if (text.contains(QChar(u'\0')))
            return unknownEncoding();
        return split(text.toUtf8());
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        const QByteArray body = bytes.sliced(3);
        if (!zv::isValidUtf8(body) || body.contains('\0'))
            return unknownEncoding();
        encoding = IniEncoding::Utf8WithMark;
        return split(body);
    }
    if (bytes.startsWith("\xFE\xFF") || bytes.contains('\0'))
        return unknownEncoding();
    encoding = zv::isValidUtf8(bytes) ? IniEncoding::Utf8 : IniEncoding::Cp1252;
    split(bytes);
}

// One pass over the bytes: section headers found, control characters that no
// settings file holds refused, every section's lines kept unparsed. Line
// breaks, blanks and "[" are the same single bytes in UTF-8 and cp1252.
void TzvIniFile::Private::split(const QByteArray &bytes) const
{
    const auto notSettings = [this] {
        loadError = QStringLiteral("Die Einstellungsdatei %1 ist keine lesbare INI-Datei.")
                        .arg(QDir::toNativeSeparators(fileName));
    };
    // A DOS end-of-file mark may close the text. It is not kept: a write
    // that adds lines would put it in the middle, where no reader takes it.
    if (bytes.endsWith('\x1A'))
        return split(bytes.chopped(1));
    crlf = bytes.contains("\r\n");
    IniSection preamble;
    preamble.preamble = true;
    sections.append(preamble);
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype bodyStart = 0; // of the current section's raw text
    bool contentBeforeHeader = false;
    qsizetype lineStart = 0;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; };
    for (qsizetype i = 0; i <= size; ++i) {
        const uchar c = i < size ? uchar(data[i]) : uchar('\n');
        if (c >= 0x20)
            continue;
        if (c != '\n' && c != '\r') {
            if (!isBlank(char(c)))
                return notSettings();
            continue;
        }
        // A line [lineStart, i).
        qsizetype first = lineStart;
        while (first < i && isBlank(data[first]))
            ++first;
        if (first < i && data[first] == '[') {
            sections.back().raw = bytes.sliced(bodyStart, lineStart - bodyStart);
            IniSection next;
            const QByteArrayView line(data + lineStart, i - lineStart);
            next.header = classify(rawIsCp1252() ? zv::CodePage::windows1252().decode(line) : QString::fromUtf8(line));
            qsizetype after = i;
            if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
                ++after;
            next.headerBreak = bytes.sliced(qMin(i, size), qMin(after + 1, size) - qMin(i, size));
            sections.append(next);
            bodyStart = qMin(after + 1, size);
        } else if (first < i && sections.size() == 1 && data[first] != ';') {
            contentBeforeHeader = true;
        }
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        lineStart = i + 1;
    }
    sections.back().raw = bytes.sliced(qMin(bodyStart, size));
    // Text without a single section is nothing a settings file holds.
    if (contentBeforeHeader && sections.size() == 1)
        return notSettings();
}

void TzvIniFile::Private::reindex() const
{
    firstSection.clear();
    sectionOrder.clear();
    if (sections.isEmpty() || !sections.front().preamble) {
        IniSection preamble;
        preamble.preamble = true;
        preamble.parsed = true;
        preamble.modified = true;
        sections.prepend(preamble);
    }
    for (qsizetype i = 1; i < sections.size(); ++i) {
        const IniLine &header = sections[i].header;
        // The first section of a name wins; later duplicates are not read.
        if (firstSection.contains(header.key))
            continue;
        firstSection.insert(header.key, i);
        sectionOrder.append(header.name);
    }
}

const IniSection *TzvIniFile::Private::section(const QString &name) const
{
    ensureFresh();
    const auto it = firstSection.constFind(keyOf(name.trimmed()));
    if (it == firstSection.cend())
        return nullptr;
    const IniSection &s = sections[*it];
    s.parse(rawIsCp1252());
    return &s;
}

const IniLine *TzvIniFile::Private::keyLine(const QString &sectionName, const QString &ident) const
{
    const IniSection *s = section(sectionName);
    if (!s)
        return nullptr;
    const auto it = s->keys.constFind(keyOf(ident.trimmed()));
    return it == s->keys.cend() ? nullptr : &s->body[*it];
}

bool TzvIniFile::Private::isEmpty() const
{
    if (sections.size() > 1)
        return false;
    const IniSection &p = sections.front();
    return p.parsed ? p.body.isEmpty() : p.raw.isEmpty();
}

QByteArray TzvIniFile::Private::serialize()
{
    const QString lineBreak = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const zv::CodePage &cp1252 = zv::CodePage::windows1252();
    // The parsed lines in the raw sections' form; a value that cp1252
    // cannot hold moves the whole file to UTF-8.
    const auto encodeLines = [&](const QString &text, QString *unencodable) {
        return rawIsCp1252() ? cp1252.encode(text, unencodable) : text.toUtf8();
    };
    QList<QByteArray> parts;
    parts.reserve(sections.size() * 2);
    QString unencodable;
    for (const IniSection &s : std::as_const(sections)) {
        QString text;
        if (!s.preamble)
            text += s.header.text + (s.modified || s.headerBreak.isEmpty() ? lineBreak : QString::fromLatin1(s.headerBreak));
        if (s.modified) {
            for (const IniLine &line : std::as_const(s.body))
                text += line.text + lineBreak;
        }
        QString missing;
        parts.append(encodeLines(text, &missing));
        unencodable += missing;
        if (!s.modified && !s.raw.isEmpty()) {
            parts.append(s.raw);
            if (!s.raw.endsWith('\n') && !s.raw.endsWith('\r'))
                parts.append(lineBreak.toLatin1());
        }
    }
    if (rawIsCp1252() && !unencodable.isEmpty()) {
        for (const IniSection &s : std::as_const(sections))
            s.raw = cp1252.decodeToUtf8(s.raw);
        encoding = IniEncoding::Utf8;
        return serialize();
    }
    qsizetype total = 0;
    for (const QByteArray &part : std::as_const(parts))
        total += part.size();
    QByteArray bytes;
    bytes.reserve(total + 3);
    if (encoding == IniEncoding::Utf8WithMark)
        bytes += "\xEF\xBB\xBF";
    for (const QByteArray &part : std::as_const(parts))
        bytes += part;
    if (encoding != IniEncoding::Utf16LE)
        return bytes;
    const QString text = QString::fromUtf8(bytes);
    QByteArray utf16("\xFF\xFE");
    utf16.resize(2 + text.size() * 2);
    auto *dst = reinterpret_cast<uchar *>(utf16.data() + 2);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text[i].unicode(), dst + 2 * i);
    return utf16;
}

// --- construction -----------------------------------------------------------

namespace {
QString &programFilePathOverride()
{
    static QString path;
    return path;
}
} // namespace

QString TzvIniFile::programFilePath()
{
    const QString &path = programFilePathOverride();
    if (!path.isEmpty())
        return path;
    return QCoreApplication::applicationFilePath();
}

void TzvIniFile::setProgramFilePath(const QString &path)
{
    programFilePathOverride() = path;
}

QString TzvIniFile::userSettingsFolder()
{
    return zv::userSettingsFolder();
}

TzvIniFile::TzvIniFile(const QString &fileName, TzvIniFileOptions options)
    : d(std::make_unique<Private>())
{
    init(fileName, options);
}

TzvIniFile::TzvIniFile(bool userSpecific)
    : d(std::make_unique<Private>())
{
    init(QString(), userSpecific ? TzvIniFileOptions(ifoApplicationIni | ifoUserSpecific)
                                 : TzvIniFileOptions(ifoApplicationIni));
}

TzvIniFile::TzvIniFile(bool userSpecific, const QString &extension)
    : d(std::make_unique<Private>())
{
    init(zv::changeFileExt(programFilePath(), extension),
         userSpecific ? TzvIniFileOptions(ifoUserSpecific) : TzvIniFileOptions());
}

TzvIniFile::TzvIniFile(const QString &section, const QString &entry, bool defaultValue)
    : d(std::make_unique<Private>())
{
    bool userSpecific = defaultValue;
    {
        const TzvIniFile bootstrap(false);
        userSpecific = bootstrap.ReadBool(section, entry, defaultValue);
    }
    init(QString(), userSpecific ? TzvIniFileOptions(ifoApplicationIni | ifoUserSpecific)
                                 : TzvIniFileOptions(ifoApplicationIni));
}

TzvIniFile::~TzvIniFile() = default;

void TzvIniFile::init(const QString &fileName, TzvIniFileOptions options)
{
    QString name = options.testFlag(ifoApplicationIni) ? zv::changeFileExt(programFilePath(), QStringLiteral(".ini"))
                                                       : fileName;
    if (options.testFlag(ifoUserSpecific)) {
        // Unlike the Windows registry value, the configuration folder may not
        // exist yet on a fresh account; it is created with the "zevrin" folder.
        const QString folder = userSettingsFolder();
        if (QDir().mkpath(folder))
            name = zv::joinPath(folder, QFileInfo(name).fileName());
    }
    d->fileName = name;
}

QString TzvIniFile::FileName() const
{
    return d->fileName;
}

QString TzvIniFile::FavouritesFileName() const
{
    return zv::changeFileExt(d->fileName, QStringLiteral(".xml"));
}

QString TzvIniFile::LoadError() const
{
    d->ensureFresh();
    return d->loadError;
}

// --- reading ----------------------------------------------------------------

QString TzvIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue) const
{
    const IniLine *line = d->keyLine(section, ident);
    if (!line)
        return defaultValue;
    QString value = removeEnclosingQuotes(line->value).left(kMaxReadLength);
    if (value.size() >= 5 && value.startsWith(u"\"\"") && value.endsWith(u"\"\""))
        value = value.mid(1, value.size() - 2);
    return value;
}

void TzvIniFile::WriteExactString(const QString &section, const QString &ident, const QString &value)
{
    // The reader trims blanks and removes one pair of enclosing quotes, so
    // such a value goes in single quotes: only that removal takes them away,
    // and the double-quote rule of WriteString leaves them alone. ReadString
    // then takes one more character off both ends of a value that starts and
    // ends with two double quotes, so that one gets a further pair.
    if (value.size() >= 5 && value.startsWith(u"\"\"") && value.endsWith(u"\"\""))
        WriteString(section, ident, QStringLiteral("'\"") + value + QStringLiteral("\"'"));
    else if ((value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
             || value != value.trimmed())
        WriteString(section, ident, u'\'' + value + u'\'');
    else
        WriteString(section, ident, value);
}

int TzvIniFile::ReadInteger(const QString &section, const QString &ident, int defaultValue) const
{
    const QString text = ReadString(section, ident, QString());
    return parseInteger(text).value_or(defaultValue);
}

bool TzvIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

QStringList TzvIniFile::ReadSection(const QString &section) const
{
    QStringList names;
    if (const IniSection *s = d->section(section)) {
        for (const qsizetype i : s->keyOrder)
            names.append(s->body[i].name);
    }
    return names;
}

QStringList TzvIniFile::ReadSections() const
{
    d->ensureFresh();
    return d->sectionOrder;
}

bool TzvIniFile::SectionExists(const QString &section) const
{
    return d->section(section) != nullptr;
}

bool TzvIniFile::ValueExists(const QString &section, const QString &ident) const
{
    return d->keyLine(section, ident) != nullptr;
}

TzvWindowPosition TzvIniFile::LoadWindowPosition(const TzvWindowPosition &current, const QString &section) const
{
    TzvWindowPosition position;
    position.left = ReadInteger(section, QStringLiteral("Left"), current.left);
    position.top = ReadInteger(section, QStringLiteral("Top"), current.top);
    position.width = ReadInteger(section, QStringLiteral("Width"), current.width);
    position.height = ReadInteger(section, QStringLiteral("Height"), current.height);
    position.maximized = ReadBool(section, QStringLiteral("Maximized"), false);
    return position;
}

// --- writing ----------------------------------------------------------------

namespace {
void refuseUnreadable(const QString &loadError, const QString &fileName)
{
    // A file we could not parse would be replaced by what little we
    // understood of it: keep it and refuse the write instead.
    if (!loadError.isEmpty())
        throw EIniFileError(writeError(fileName));
}
} // namespace

void TzvIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    d->ensureFresh();
    refuseUnreadable(d->loadError, d->fileName);

    QString stored = value;
    // A line break inside a value would start new keys or sections, and a
    // NUL would make the whole file unreadable as text.
    stored.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar(u'\0'), u' ');
    if (stored.size() >= 3 && stored.startsWith(u'"') && stored.endsWith(u'"'))
        stored = u'"' + stored + u'"';

    const QString sectionName = section.trimmed();
    const QString identName = ident.trimmed();
    IniSection *s = d->mutableSection(sectionName);
    if (!s) {
        IniSection &last = d->sections.back();
        if (!d->isEmpty() && !last.endsWithBlankLine(d->rawIsCp1252())) {
            last.body.append(IniLine());
            last.modified = true;
        }
        IniSection added;
        added.header = classify(u'[' + sectionName + u']');
        added.parsed = true;
        added.modified = true;
        added.body.append(classify(identName + u'=' + stored));
        added.reindex();
        d->sections.append(added);
        d->reindex();
    } else if (const auto it = s->keys.constFind(keyOf(identName)); it != s->keys.cend()) {
        IniLine &line = s->body[*it];
        line = classify(line.name + u'=' + stored);
        s->modified = true;
    } else {
        // Every key line lies before the insertion point, so the index only
        // grows: a section of thousands of new keys (a desktop) is written
        // without indexing it anew for each one.
        const qsizetype at = s->insertionPoint();
        s->body.insert(at, classify(identName + u'=' + stored));
        const IniLine &line = s->body[at];
        if (line.kind == IniLine::Key && !s->keys.contains(line.key)) {
            s->keys.insert(line.key, at);
            s->keyOrder.append(at);
        }
        s->modified = true;
    }
    d->dirty = true;
    flush();
}

void TzvIniFile::WriteInteger(const QString &section, const QString &ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

void TzvIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TzvIniFile::EraseSection(const QString &section)
{
    d->ensureFresh();
    refuseUnreadable(d->loadError, d->fileName);
    // Every section of the name goes, so that no older duplicate shows
    // through once the first one is erased.
    const QString key = keyOf(section.trimmed());
    const qsizetype before = d->sections.size();
    d->sections.removeIf([&key](const IniSection &s) { return !s.preamble && s.header.key == key; });
    if (d->sections.size() == before)
        return;
    d->reindex();
    d->dirty = true;
    flush();
}

void TzvIniFile::DeleteKey(const QString &section, const QString &ident)
{
    d->ensureFresh();
    refuseUnreadable(d->loadError, d->fileName);
    IniSection *s = d->mutableSection(section);
    if (!s)
        return;
    const auto it = s->keys.constFind(keyOf(ident.trimmed()));
    if (it == s->keys.cend())
        return;
    s->body.removeAt(*it);
    s->reindex();
    s->modified = true;
    d->dirty = true;
    flush();
}

void TzvIniFile::SaveWindowPosition(const TzvWindowPosition &position, const QString &section)
{
    Batch batch(*this);
    WriteInteger(section, QStringLiteral("Left"), position.left);
    WriteInteger(section, QStringLiteral("Top"), position.top);
    WriteInteger(section, QStringLiteral("Width"), position.width);
    WriteInteger(section, QStringLiteral("Height"), position.height);
    WriteBool(section, QStringLiteral("Maximized"), position.maximized);
}

void TzvIniFile::flush()
{
    if (d->batchDepth > 0 || !d->dirty)
        return;
    d->dirty = false;
    const QByteArray bytes = d->serialize();
    QString cause;
    if (!zv::replaceFileContent(d->fileName, bytes, &cause)) {
        // Forget the unwritten change: the next read parses the disk again.
        d->loaded = false;
        throw EIniFileError(writeError(d->fileName, cause));
    }
    d->stamp = zv::fileStamp(d->fileName);
}

TzvIniFile::Batch::Batch(TzvIniFile &ini)
    : m_ini(ini)
{
    m_ini.d->ensureFresh();
    ++m_ini.d->batchDepth;
}

TzvIniFile::Batch::~Batch() noexcept(false)
{
    if (--m_ini.d->batchDepth > 0)
        return;
    if (std::uncaught_exceptions() > 0) {
        // Unwinding already: keep what can be kept, never throw a second time.
        try {
            m_ini.flush();
        } catch (const EIniFileError &) {
        }
        return;
    }
    m_ini.flush();
}

// --- take-over of the earlier generation's files ------------------------------

namespace {
void copyIfMissing(const QString &from, const QString &to)
{
    if (!QFileInfo::exists(to) && QFileInfo::exists(from))
        QFile::copy(from, to);
}
} // namespace

std::unique_ptr<TzvIniFile> TzvIniFile::TakeOverOldSettingsFiles()
{
    const QString program = programFilePath();
    const QString programFolder = QFileInfo(program).absolutePath();
    copyIfMissing(zv::joinPath(programFolder, QStringLiteral("zvpad.ini")),
                  zv::changeFileExt(program, QStringLiteral(".ini")));
    copyIfMissing(zv::joinPath(programFolder, QStringLiteral("zvpad.xml")),
                  zv::changeFileExt(program, QStringLiteral(".xml")));

    auto ini = std::make_unique<TzvIniFile>(QStringLiteral("Settings"), QStringLiteral("Userspecific"), true);
    const QString settingsFolder = QFileInfo(ini->FileName()).absolutePath();
    copyIfMissing(zv::joinPath(settingsFolder, QStringLiteral("zvpad.ini")), ini->FileName());
    copyIfMissing(zv::joinPath(settingsFolder, QStringLiteral("zvpad.xml")), ini->FavouritesFileName());
    return ini;
}
