#pragma once
// The per-user single-instance lock and the local channel on which a second
// start hands its command line to the running instance.
//
// Protocol: the sender connects, writes the forwarded line as UTF-8 behind a
// 32-bit length (a file name's bytes that are not UTF-8 pass unchanged, see
// encodePath) and waits for one acknowledgement byte; once it has it, in
// time, it confirms with one byte of its own and ends. The receiver opens
// the files only on that confirmation. A sender that gets no
// acknowledgement in time starts its own window and closes the connection
// unconfirmed, so a first instance that was busy and reads the request
// late drops it instead of opening the files a second time.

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
