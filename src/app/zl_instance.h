#pragma once
// The per-user single-instance lock and the local channel on which a second
// start hands its command line to the running instance.
//
// Protocol: the sender connects, writes the forwarded line as UTF-8 behind a
// 32-bit length, and waits for one acknowledgement byte. The receiver
// acknowledges as soon as the line is queued; it opens the files itself.
// A sender that gets no acknowledgement in time starts its own window, so a
// hanging first instance never swallows the files of a later start.

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace zv {

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // key: "zevrinPadOnly3"; the user's name and the runtime folder make it per user.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock; true when this process is the first instance.
    bool tryLock();
    // Starts listening for hand-overs; only after tryLock() succeeded.
    bool listen();
    // Sends a line to the running instance; true once it acknowledged.
    bool forward(const QString &line, int timeoutMs) const;

    QString serverName() const { return m_serverName; }
    QString lockFilePath() const { return m_lockPath; }

signals:
    void commandLineReceived(const QString &line);

private:
    void acceptConnection();

    QString m_serverName;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace zv
