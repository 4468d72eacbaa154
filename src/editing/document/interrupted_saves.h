#pragma once
// Records of in-place saves, so that a crash in the middle of overwriting a
// file never costs its old content.
//
// An in-place save first writes a record naming the target and its safety
// copy ("intent"), fills and fsyncs the copy, completes the record with the
// size and hash of the old and of the new content, overwrites the target,
// and only then removes the copy and the record. A record found later
// therefore tells exactly what happened:
// - intent only: the target was never touched; copy and record go;
// - complete and the target holds the whole old or the whole new content:
//   nothing was lost; copy and record go;
// - complete otherwise: the target is damaged and the copy holds its old
//   content; the user decides (restore or discard).

#include "byte_source.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zv {

// Where the records live; by default "Sicherungen" below
// QStandardPaths::AppDataLocation. Tests point it elsewhere.
QString interruptedSavesFolder();
void setInterruptedSavesFolder(const QString &folder);

struct InterruptedSave
{
    QString record; // the record file
    QString target; // the file whose overwrite was interrupted
    QString copy;   // the complete copy of its old content
};

// The interrupted saves that need the user's decision; records that need
// nobody (see above) are tidied away on the way.
QList<InterruptedSave> findInterruptedSaves();
// Puts the old content back (in place, so owner and links stay) and removes
// copy and record. False with a German *error; the copy then stays.
bool restoreInterruptedSave(const InterruptedSave &save, QString *error);
// Keeps the target as it is and removes copy and record.
void discardInterruptedSave(const InterruptedSave &save);

// The record as the writer keeps it during an in-place save.
struct SaveRecord
{
    QString path;   // the record file, empty until written
    QString target;
    QString copy;
    bool complete = false;
    qint64 oldSize = -1;
    QByteArray oldHash;
    qint64 newSize = -1;
    QByteArray newHash;

    bool write(QString *cause); // durable; creates the record file the first time
    void remove();
    static bool read(const QString &recordFile, SaveRecord *record);
};

QByteArray contentHash(const QByteArray &bytes);
// The same hash of content made piece by piece; *size gets its length and
// *complete whether the content could be read to its end.
QByteArray contentHash(const ByteSource &content, qint64 *size, bool *complete = nullptr);

} // namespace zv
