#pragma once
// The clipboard history: the texts the clipboard held while monitoring was
// on, newest first, as a list model for the history view.
//
// Invariants:
// - At most kMaxEntries entries; adding one more drops the oldest.
// - Row i of the model is entry i; index 0 is the newest.
// - An entry keeps its text as lines (split at CR LF, LF or CR; a final
//   line break adds no empty line). Repeated texts are separate entries.
// - The display text of an entry holds at most kShownLines lines, each cut
//   to kShownLineChars characters, so drawing never touches a huge text.

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QStringList>

class QMimeData;

// Why a clipboard change is or is not recorded.
enum class TClipboardVerdict { Record, NoText, Secret, TooLarge };
// Password managers mark their entries with this format set to "secret";
// texts above kMaxEntryBytes (UTF-8) are not recorded.
TClipboardVerdict ClassifyClipboard(const QMimeData *data);

// The lines of a text as the history keeps them.
QStringList SplitClipboardLines(const QString &text);

class TClipboardHistory : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 2000;
    static constexpr qsizetype kMaxEntryBytes = 1024 * 1024;
    static constexpr int kShownLines = 5;
    static constexpr int kShownLineChars = 512;
    // Data roles beside Qt::DisplayRole (the display text).
    enum Role { ShownLinesRole = Qt::UserRole + 1, CutRole };

    explicit TClipboardHistory(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int Count() const { return int(FEntries.size()); }
    // Inserts the text as entry 0 and drops entries beyond the limit.
    void Add(const QString &text);
    void Clear();
    // The lines of entry i; empty for an index outside the list.
    QStringList Lines(int i) const;
    // The lines of entry i, each followed by the line break.
    QString PasteText(int i, const QString &lineBreak) const;
    // The lines of all entries, newest first, each followed by CR LF, as
    // UTF-8 without a byte-order mark.
    QByteArray SaveBytes() const;

private:
    struct TEntry
    {
        QStringList lines;
        QString shown;
        int shownLines = 0;
        bool cut = false;
    };
    static TEntry makeEntry(const QString &text);

    QList<TEntry> FEntries;
};
