/*
 * Decides whether clipboard content may be recorded and keeps the recorded texts as a list model.
 * ClassifyClipboard only gives a verdict and Add does not check it, so the caller has to ask
 * first. Add splits a text into lines and prepares its short display form once; data then serves
 * the view from that form, while PasteText and SaveBytes rebuild text from the full lines.
 */
#include "clip_history.h"

#include <QMimeData>

namespace {
const QString kSecretHintFormat = QStringLiteral("x-kde-passwordManagerHint");
} // namespace

TClipboardVerdict ClassifyClipboard(const QMimeData *data)
{
    if (!data)
        return TClipboardVerdict::NoText;
    // Tested before the text is looked at, so a marked entry is refused whatever else it holds.
    if (data->hasFormat(kSecretHintFormat) && data->data(kSecretHintFormat).trimmed() == "secret")
        return TClipboardVerdict::Secret;
    if (!data->hasText())
        return TClipboardVerdict::NoText;
    // A UTF-16 unit needs at most three UTF-8 bytes, so texts up to 349525 units (1048575 bytes at
    // most) pass without being converted.
    const QString text = data->text();
    if (text.isEmpty())
        return TClipboardVerdict::NoText;
    // Every UTF-16 unit is at least one UTF-8 byte; count exactly only near the limit.
    if (text.size() > TClipboardHistory::kMaxEntryBytes
        || (text.size() * 3 > TClipboardHistory::kMaxEntryBytes
            && text.toUtf8().size() > TClipboardHistory::kMaxEntryBytes))
        return TClipboardVerdict::TooLarge;
    return TClipboardVerdict::Record;
}

QStringList SplitClipboardLines(const QString &text)
{
    QStringList lines;
    qsizetype begin = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = text.at(i);
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        lines << text.mid(begin, i - begin);
        // CR LF counts as one break; without the skip, "a", CR LF, "b" would gain an empty line in
        // the middle.
        if (ch == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        begin = i + 1;
    }
    // Text after the last break is a line of its own. When the text ends with a break, begin
    // equals size and nothing is added.
    if (begin < size)
        lines << text.mid(begin);
    return lines;
}

TClipboardHistory::TClipboardHistory(QObject *parent)
    : QAbstractListModel(parent)
{
}

TClipboardHistory::TEntry TClipboardHistory::makeEntry(const QString &text)
{
    TEntry entry;
    entry.lines = SplitClipboardLines(text);
    entry.shownLines = int(std::min<qsizetype>(entry.lines.size(), kShownLines));
    // Tells only of lines left out, not of long lines shortened below.
    entry.cut = entry.lines.size() > kShownLines;
    QStringList shown;
    for (int i = 0; i < entry.shownLines; ++i) {
        const QString &line = entry.lines.at(i);
        shown << (line.size() > kShownLineChars ? line.left(kShownLineChars) : line);
    }
    entry.shown = shown.join(QLatin1Char('\n'));
    return entry;
}

int TClipboardHistory::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant TClipboardHistory::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= Count())
        return {};
    const TEntry &entry = FEntries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.shown;
    case ShownLinesRole:
        return entry.shownLines;
    case CutRole:
        return entry.cut;
    default:
        return {};
    }
}

// Inserts first and trims afterwards, each inside its own begin/end pair, so that views follow
// both steps. With 2000 entries the list briefly holds 2001, then row 2000 goes.
void TClipboardHistory::Add(const QString &text)
{
    beginInsertRows(QModelIndex(), 0, 0);
    FEntries.prepend(makeEntry(text));
    endInsertRows();
    if (Count() > kMaxEntries) {
        beginRemoveRows(QModelIndex(), kMaxEntries, Count() - 1);
        FEntries.resize(kMaxEntries);
        endRemoveRows();
    }
}

void TClipboardHistory::Clear()
{
    beginResetModel();
    FEntries.clear();
    endResetModel();
}

QStringList TClipboardHistory::Lines(int i) const
{
    return i >= 0 && i < Count() ? FEntries.at(i).lines : QStringList();
}

QString TClipboardHistory::PasteText(int i, const QString &lineBreak) const
{
    QString text;
    for (const QString &line : Lines(i))
        text += line + lineBreak;
    return text;
}

// Entries follow each other without a separator, so their boundaries cannot be read back from the
// bytes.
QByteArray TClipboardHistory::SaveBytes() const
{
    QByteArray bytes;
    for (const TEntry &entry : FEntries)
        for (const QString &line : entry.lines) {
            bytes += line.toUtf8();
            bytes += "\r\n";
        }
    return bytes;
}
