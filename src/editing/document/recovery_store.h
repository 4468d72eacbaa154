#pragma once
// Recovery copies of changed documents, so that no edit is lost to a crash,
// a kill or a logout.
//
// Every running program holds a session: a lock file in the store's folder,
// locked for the process's lifetime, and copies named after it. A copy
// records the document's file (empty for an untitled one), the tab's
// caption, encoding and line-break format, and the editor's text as UTF-8.
// Copies whose session lock is no longer held (the process ended without
// removing them) are leftovers for the next start. Nothing here ever
// writes to a document's own file.
//
// Thread safety: write() and remove() of one session may run on a worker
// thread; the caller orders them (one worker, or waiting for it).

#include "text_codec.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace zv {

struct RecoveryCopy
{
    QString path;     // the copy file
    QString fileName; // the document's file; empty for an untitled document
    QString caption;  // the tab's caption
    TextEncoding encoding = TextEncoding::Ansi;
    LineBreakFormat lineBreak = LineBreakFormat::Dos;
    QDateTime written;
    qint64 textBytes = 0;
    QByteArray utf8; // filled by readText()

    // The text, checked against the recorded length. False when the copy
    // is damaged or gone.
    bool readText();
};

class RecoveryStore
{
public:
    // "Wiederherstellung" below QStandardPaths::AppDataLocation.
    static QString defaultFolder();

    explicit RecoveryStore(const QString &folder = defaultFolder());
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore &) = delete;
    RecoveryStore &operator=(const RecoveryStore &) = delete;

    QString folder() const { return m_folder; }
    // Creates and locks the session; write() does it too when needed, but
    // callers that write from a worker thread begin on their own thread.
    bool beginSession(QString *cause);

    // A name for the copies of one document, unique in this session.
    QString newDocumentId();
    // Writes (replaces) the document's copy durably; false with a German
    // *cause. Starts the session on first use.
    bool write(const QString &documentId, const RecoveryCopy &meta, const QByteArray &utf8, QString *cause);
    void remove(const QString &documentId);
    bool hasCopy(const QString &documentId) const;

    // Copies left by sessions that ended without removing them (text not
    // read), oldest first.
    QList<RecoveryCopy> leftovers() const;
    static void discard(const RecoveryCopy &copy);

private:
    QString copyPath(const QString &documentId) const;

    QString m_folder;
    QString m_session;
    int m_lockFd = -1;
    int m_nextId = 0;
};

} // namespace zv
