#pragma once
// Recovery copies of changed documents, so that no edit is lost to a crash,
// a kill or a logout.
//
// Every running program holds a session: a lock file in each folder it
// writes to, locked for the process's lifetime, and copies named after it.
// A copy that cannot go to the data folder (a full or read-only disk) goes
// to a per-user fallback folder on another file system; the scan for
// leftovers looks in both. A copy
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
    // A hex view's copy: utf8 holds its edits (an encoded piece list). With
    // a file size of 0 or more they are edits against fileName as it was
    // then (size and modification time); otherwise the pieces hold every
    // byte themselves.
    bool hex = false;
    qint64 fileSize = -1;
    qint64 fileTimeNs = 0;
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
    // "zevrin-<uid>" below the fallback root (/var/tmp, which survives a
    // reboot). Tests point the root elsewhere.
    static QString defaultFallbackFolder();
    static void setFallbackRoot(const QString &root);

    explicit RecoveryStore(const QString &folder = defaultFolder(),
                           const QString &fallbackFolder = defaultFallbackFolder());
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore &) = delete;
    RecoveryStore &operator=(const RecoveryStore &) = delete;

    QString folder() const { return m_places[0].folder; }
    QString fallbackFolder() const { return m_places[1].folder; }

    // A name for the copies of one document, unique in this session.
    QString newDocumentId();
    // Writes (replaces) the document's copy durably, in the data folder or
    // else in the fallback folder, and removes its older copy in the other
    // one; false with a German *cause when neither takes it. Starts the
    // session in a folder on its first use.
    bool write(const QString &documentId, const RecoveryCopy &meta, const QByteArray &utf8, QString *cause);
    void remove(const QString &documentId);
    bool hasCopy(const QString &documentId) const;

    // Copies left by sessions that ended without removing them (text not
    // read), oldest first.
    QList<RecoveryCopy> leftovers() const;
    static void discard(const RecoveryCopy &copy);

private:
    struct Place
    {
        QString folder;
        int lockFd = -1;
        bool begun = false;
    };

    bool beginSession(Place &place, QString *cause);
    QString copyPath(const Place &place, const QString &documentId) const;
    void collectLeftovers(const QString &folder, QList<RecoveryCopy> &copies) const;

    Place m_places[2]; // the data folder, the fallback folder
    QString m_session;
    int m_nextId = 0;
};

} // namespace zv
