#include "text_lines.h"

#include "line_breaks.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (uchar(c) & 0x80) == 0; });
}

bool isValidUtf8(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return true;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8.decode(bytes); // the conversion runs on assignment
    return !utf8.hasError();
}

QString cannotRead(const QString &path, const QString &reason)
{
    return QStringLiteral("Die Datei \u201E%1\u201C kann nicht gelesen werden: %2").arg(path, reason);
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
    FLengths.clear();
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
    forEachLine(FBytes.constData(), FBytes.size(), [this](qsizetype start, qsizetype length) {
        FStarts.push_back(start);
        FLengths.push_back(length);
    });
}

bool TTextFileLines::load(const QString &path, QString *error)
{
    setBytes(QByteArray());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = cannotRead(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = cannotRead(path, file.errorString());
        return false;
    }
    setBytes(bytes);
    return true;
}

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
