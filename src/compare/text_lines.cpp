/*
 * Reads text and splits it into lines, as strings or as slices of one byte buffer. load hands the
 * file's bytes to setBytes, which settles the encoding, drops a recognised byte order mark and
 * records the line starts; rawLine and line then cut lines out of FBytes. UTF-16 input is
 * converted first, so the stored bytes are read as either UTF-8 or Latin-1.
 */
#include "text_lines.h"

#include "line_breaks.h"
#include "native_path.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Collects the bits of all bytes and tests the top bits once at the end; empty input counts as
// ASCII.
bool isAscii(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    quint64 high = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        high |= word;
    }
    for (; i < n; ++i)
        high |= uchar(p[i]);
    return (high & 0x8080808080808080ULL) == 0;
}

bool isValidUtf8(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return true;
    // Stateless makes a sequence cut off at the end an error instead of a remainder kept for a
    // next call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8.decode(bytes); // the conversion runs on assignment
    return !utf8.hasError();
}

QString cannotRead(const QString &path, bool denied)
{
    // Folder and missing path are tested before denied, so the more specific reason wins.
    const zv::PathType type = zv::pathType(path);
    QString reason;
    if (type == zv::PathType::Folder)
        reason = QStringLiteral("Es ist ein Ordner.");
    else if (type == zv::PathType::Missing)
        reason = QStringLiteral("Sie existiert nicht.");
    else if (denied)
        reason = QStringLiteral("Der Zugriff wurde verweigert.");
    else
        reason = QStringLiteral("Lesefehler.");
    // Passing both arguments to one arg call keeps a "%2" inside the path from being replaced.
    return QStringLiteral("Die Datei \u201E%1\u201C kann nicht gelesen werden. %2").arg(path, reason);
}

} // namespace

QStringList splitTextLines(QStringView text)
{
    QStringList lines;
    forEachLine(text.utf16(), text.size(),
                [&](qsizetype start, qsizetype length) { lines.append(text.mid(start, length).toString()); });
    return lines;
}

QString decodeTextBytes(const QByteArray &bytes)
{
    // Marks are tested before plain UTF-8. If invalid UTF-8 follows the three-byte mark, the text
    // falls through to Latin-1 and the mark's bytes stay as characters.
    if (bytes.startsWith("\xEF\xBB\xBF") && isValidUtf8(QByteArrayView(bytes).sliced(3)))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        return decoder.decode(QByteArrayView(bytes).sliced(2));
    }
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return QString::fromLatin1(bytes);
}

void TTextFileLines::setBytes(const QByteArray &bytes)
{
    FStarts.clear();
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        FBytes = decodeTextBytes(bytes).toUtf8();
        FUtf8 = true;
    } else if (bytes.startsWith("\xEF\xBB\xBF") && isValidUtf8(QByteArrayView(bytes).sliced(3))) {
        FBytes = bytes.mid(3);
        FUtf8 = true;
    } else {
        FBytes = bytes;
        FUtf8 = isValidUtf8(FBytes);
    }
    // Room for lines of 16 bytes on average; untouched room costs nothing.
    FStarts.reserve(size_t(FBytes.size() / 16) + 2);
    forEachLine(FBytes.constData(), FBytes.size(), [this](qsizetype start, qsizetype) { FStarts.push_back(start); });
    // The closing entry gives the last line an end: "a\nb" stores 0, 2 and 3. Empty text stores
    // nothing.
    if (!FStarts.empty())
        FStarts.push_back(FBytes.size());
}

// A line holds no CR or LF, so whatever of them ends the slice is its break.
QByteArrayView TTextFileLines::rawLine(int index) const
{
    const qsizetype start = FStarts[size_t(index)];
    qsizetype end = FStarts[size_t(index) + 1];
    if (end > start && FBytes[end - 1] == '\n')
        --end;
    if (end > start && FBytes[end - 1] == '\r')
        --end;
    return QByteArrayView(FBytes).sliced(start, end - start);
}

bool TTextFileLines::load(const QString &path, QString *error)
{
    // Emptied first, so a failed load leaves no lines of an earlier file.
    setBytes(QByteArray());
    QFile file;
    if (!zv::openForReading(file, path)) {
#ifdef Q_OS_UNIX
        // errno is read at once, before cannotRead examines the path and may overwrite it.
        const bool denied = errno == EACCES || errno == EPERM;
#else
        const bool denied = file.error() == QFileDevice::PermissionsError || !QFileInfo(path).isReadable();
#endif
        *error = cannotRead(path, denied);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got, so a failed read shows only in error().
    if (file.error() != QFileDevice::NoError) {
        *error = cannotRead(path, false);
        return false;
    }
    setBytes(bytes);
    return true;
}

// Decodes anew on each call; the string owns its text, unlike rawLine's view.
QString TTextFileLines::line(int index) const
{
    const QByteArrayView raw = rawLine(index);
    return FUtf8 ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
}

QStringList TTextFileLines::lines() const
{
    QStringList result;
    result.reserve(count());
    for (int i = 0; i < count(); ++i)
        result.append(line(i));
    return result;
}
