#include "zl_ini.h"

#include "codepage.h"
#include "file_stamp.h"
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSaveFile>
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

QString writeError(const QString &fileName)
{
    return QStringLiteral("In %1 kann nicht geschrieben werden").arg(QDir::toNativeSeparators(fileName));
}

} // namespace

EIniFileError::EIniFileError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

struct TzvIniFile::Private
{
    QString fileName;

    // The parsed file; valid while `stamp` matches the disk or a batch is open.
    mutable bool loaded = false;
    mutable zv::FileStamp stamp;
    mutable QList<IniLine> lines;
    mutable IniEncoding encoding = IniEncoding::Utf8;
    mutable bool crlf = false;
    mutable QString loadError;

    struct SectionIndex
    {
        qsizetype header = -1;
        qsizetype end = -1; // the next section's header or lines.size()
        QHash<QString, qsizetype> keys;
        QList<qsizetype> keyOrder;
    };
    mutable QHash<QString, SectionIndex> sections;
    mutable QStringList sectionOrder;

    int batchDepth = 0;
    bool dirty = false;

    void ensureFresh() const;
    void parse(const QByteArray &bytes) const;
    void reindex() const;
    const SectionIndex *section(const QString &name) const;
    const IniLine *keyLine(const QString &section, const QString &ident) const;
    QByteArray serialize();
};

void TzvIniFile::Private::ensureFresh() const
{
    if (batchDepth > 0 && loaded)
        return;
    const zv::FileStamp now = zv::fileStamp(fileName);
    if (loaded && now == stamp)
        return;
    lines.clear();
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
    reindex();
}

void TzvIniFile::Private::parse(const QByteArray &bytes) const
{
    QString text;
    const auto unknownEncoding = [this] {
        loadError = QStringLiteral("Die Einstellungsdatei %1 hat eine unbekannte Zeichenkodierung.")
                        .arg(QDir::toNativeSeparators(fileName));
    };
    if (bytes.startsWith("\xFF\xFE")) {
        if (bytes.size() % 2 != 0)
            return unknownEncoding();
        encoding = IniEncoding::Utf16LE;
        const qsizetype units = (bytes.size() - 2) / 2;
        text.resize(units);
        const auto *src = reinterpret_cast<const uchar *>(bytes.constData() + 2);
        for (qsizetype i = 0; i < units; ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(src + 2 * i));
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        const QByteArrayView body = QByteArrayView(bytes).sliced(3);
        if (!zv::isValidUtf8(body) || body.contains('\0'))
            return unknownEncoding();
        encoding = IniEncoding::Utf8WithMark;
        text = QString::fromUtf8(body);
    } else if (bytes.startsWith("\xFE\xFF") || bytes.contains('\0')) {
        return unknownEncoding();
    } else if (zv::isValidUtf8(bytes)) {
        encoding = IniEncoding::Utf8;
        text = QString::fromUtf8(bytes);
    } else {
        encoding = IniEncoding::Cp1252;
        text = zv::CodePage::windows1252().decode(bytes);
    }

    crlf = text.contains(u"\r\n");
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(classify(text.mid(start, i - start)));
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(classify(text.mid(start)));
}

void TzvIniFile::Private::reindex() const
{
    sections.clear();
    sectionOrder.clear();
    SectionIndex *current = nullptr;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const IniLine &line = lines[i];
        if (line.kind == IniLine::Section) {
            if (current)
                current->end = i;
            const QString &key = line.key;
            // The first section of a name wins; later duplicates are not read.
            if (sections.contains(key)) {
                current = nullptr;
                continue;
            }
            current = &sections[key];
            current->header = i;
            sectionOrder.append(line.name);
        } else if (line.kind == IniLine::Key && current) {
            const QString &key = line.key;
            if (!current->keys.contains(key)) {
                current->keys.insert(key, i);
                current->keyOrder.append(i);
            }
        }
    }
    if (current)
        current->end = lines.size();
    // Sections that were followed by an ignored duplicate end there.
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        if (it->end < 0)
            it->end = lines.size();
    }
}

const TzvIniFile::Private::SectionIndex *TzvIniFile::Private::section(const QString &name) const
{
    ensureFresh();
    const auto it = sections.constFind(keyOf(name.trimmed()));
    return it == sections.cend() ? nullptr : &*it;
}

const IniLine *TzvIniFile::Private::keyLine(const QString &sectionName, const QString &ident) const
{
    const SectionIndex *s = section(sectionName);
    if (!s)
        return nullptr;
    const auto it = s->keys.constFind(keyOf(ident.trimmed()));
    return it == s->keys.cend() ? nullptr : &lines[*it];
}

QByteArray TzvIniFile::Private::serialize()
{
    const QString lineBreak = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const IniLine &line : std::as_const(lines))
        text += line.text + lineBreak;

    if (encoding == IniEncoding::Cp1252) {
        QString unencodable;
        const QByteArray bytes = zv::CodePage::windows1252().encode(text, &unencodable);
        if (unencodable.isEmpty())
            return bytes;
        // A value the old code page cannot hold moves the whole file to UTF-8.
        encoding = IniEncoding::Utf8;
    }
    if (encoding == IniEncoding::Utf16LE) {
        QByteArray bytes("\xFF\xFE");
        bytes.resize(2 + text.size() * 2);
        auto *dst = reinterpret_cast<uchar *>(bytes.data() + 2);
        for (qsizetype i = 0; i < text.size(); ++i)
            qToLittleEndian<quint16>(text[i].unicode(), dst + 2 * i);
        return bytes;
    }
    const QByteArray utf8 = text.toUtf8();
    return encoding == IniEncoding::Utf8WithMark ? QByteArray("\xEF\xBB\xBF") + utf8 : utf8;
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
    if (const Private::SectionIndex *s = d->section(section)) {
        for (const qsizetype i : s->keyOrder)
            names.append(d->lines[i].name);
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

namespace {
template<typename Index>
qsizetype lastKeyLine(const QList<IniLine> &lines, const Index &section)
{
    qsizetype last = section.header;
    for (qsizetype i = section.header + 1; i < section.end; ++i) {
        if (lines[i].kind == IniLine::Key)
            last = i;
    }
    return last;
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
    const Private::SectionIndex *s = d->section(sectionName);
    if (!s) {
        if (!d->lines.isEmpty() && !d->lines.back().text.trimmed().isEmpty())
            d->lines.append(IniLine());
        d->lines.append(classify(u'[' + sectionName + u']'));
        d->lines.append(classify(identName + u'=' + stored));
    } else if (const IniLine *existing = d->keyLine(sectionName, identName)) {
        IniLine &line = d->lines[existing - d->lines.constData()];
        line = classify(line.name + u'=' + stored);
    } else {
        // After the section's last key; comments and blank lines that follow
        // it usually belong to the next section.
        const qsizetype at = (s->keyOrder.isEmpty() ? s->header : lastKeyLine(d->lines, *s)) + 1;
        d->lines.insert(at, classify(identName + u'=' + stored));
    }
    d->reindex();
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
    bool removing = false;
    bool changed = false;
    QList<IniLine> kept;
    kept.reserve(d->lines.size());
    for (const IniLine &line : std::as_const(d->lines)) {
        if (line.kind == IniLine::Section)
            removing = line.key == key;
        if (removing)
            changed = true;
        else
            kept.append(line);
    }
    if (!changed)
        return;
    d->lines = kept;
    d->reindex();
    d->dirty = true;
    flush();
}

void TzvIniFile::DeleteKey(const QString &section, const QString &ident)
{
    d->ensureFresh();
    refuseUnreadable(d->loadError, d->fileName);
    const IniLine *line = d->keyLine(section, ident);
    if (!line)
        return;
    d->lines.removeAt(line - d->lines.constData());
    d->reindex();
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
    QSaveFile file(d->fileName);
    // Where the folder forbids new files but the file itself may be written,
    // the profile functions wrote in place; do the same rather than refuse.
    file.setDirectWriteFallback(true);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok) {
        // Forget the unwritten change: the next read parses the disk again.
        d->loaded = false;
        throw EIniFileError(writeError(d->fileName));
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
