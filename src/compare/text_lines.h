#pragma once
// Reading a text file as lines for the compare. The encoding is taken from a
// byte-order mark (UTF-8, UTF-16 LE/BE); without one, valid UTF-8 is read as
// UTF-8 and anything else byte for byte as Latin-1, so every byte sequence
// gives lines and distinct bytes stay distinct.
//
// TTextFileLines keeps the file as UTF-8 or Latin-1 bytes with the position
// of every line, so a large file is keyed without decoding every line into
// a string of its own; lines are decoded when asked for.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Splits at CR+LF, LF and CR; a break at the very end does not start
// another line; an empty text has no lines.
QStringList splitTextLines(QStringView text);

QString decodeTextBytes(const QByteArray &bytes);

class TTextFileLines
{
public:
    // Replaces the content; on failure returns false with a German message
    // in *error and leaves the content empty.
    bool load(const QString &path, QString *error);
    void setBytes(const QByteArray &bytes);

    int count() const { return FStarts.empty() ? 0 : int(FStarts.size()) - 1; }
    qsizetype byteCount() const { return FBytes.size(); }
    bool isUtf8() const { return FUtf8; }
    // The line's bytes without its break; UTF-8 when isUtf8(), else Latin-1.
    QByteArrayView rawLine(int index) const;
    QString line(int index) const;
    QStringList lines() const;

private:
    QByteArray FBytes;
    bool FUtf8 = true;
    // Where each line starts, then the end of the text; a line runs to the
    // next start less its break.
    std::vector<qsizetype> FStarts;
};
