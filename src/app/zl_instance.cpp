/*
 * Decides by a lock file which process of a user is the first, and passes the command line of
 * later ones to it over a local socket. The first process calls tryLock and then listen; from
 * there the event loop drives acceptConnection and its handlers. A process that did not get the
 * lock calls forward, which blocks and needs no event loop. Both sides derive the lock and socket
 * names from the key and the user, so they must be constructed with the same key.
 */
#include "zl_instance.h"

#include "native_path.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <memory>
#include <optional>

namespace zv {

namespace {
// Tries USER, then USERNAME, then a fixed word, so the result is never empty. A name such as "a.b"
// becomes "a_b".
QString userName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    if (name.isEmpty())
        name = QStringLiteral("user");
    // Only characters that are safe in a file and pipe name.
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    return name;
}

QString runtimeFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir;
}

// The announced length is held against this limit before the payload is awaited; a 32-bit length
// alone could ask for nearly 4 GB.
constexpr quint32 kMaxLineBytes = 16 * 1024 * 1024;
constexpr char kAcknowledge[] = "\x06";
constexpr char kConfirm[] = "\x06";
} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
{
    const QString base = key + QLatin1Char('-') + userName();
#ifdef Q_OS_WIN
    m_serverName = base;
#else
    m_serverName = runtimeFolder() + QLatin1Char('/') + base + QLatin1String(".socket");
#endif
    m_lockPath = runtimeFolder() + QLatin1Char('/') + base + QLatin1String(".lock");
}

SingleInstance::~SingleInstance()
{
    // m_lock is declared before m_server and therefore destroyed after it, so the lock is given up
    // only once the server is gone.
    if (m_server)
        m_server->close();
}

bool SingleInstance::tryLock()
{
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // A lock never goes stale by age, only when its process is gone.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    // m_lock stays set only while this process holds the lock.
    m_lock.reset();
    return false;
}

bool SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock proves any socket file left here is from a dead process.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName))
        return false;
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return true;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The line waits here for the sender's confirmation.
        auto pending = std::make_shared<std::optional<QString>>();
        // The handler has two states: with pending empty it collects the line, with pending filled
        // it waits for the confirmation byte. It may be called with any part of a packet in the
        // buffer.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, pending] {
            if (pending->has_value()) {
                if (socket->read(1) == QByteArray(kConfirm, 1)) {
                    // The line is copied before reset destroys it, and pending is emptied before
                    // the signal, so later bytes cannot deliver it twice.
                    const QString line = **pending;
                    pending->reset();
                    socket->disconnectFromServer();
                    emit commandLineReceived(line);
                }
                return;
            }
            if (socket->bytesAvailable() < qint64(sizeof(quint32)))
                return;
            // peek leaves the length in the buffer, so each later call can read it again until the
            // whole packet is there: 14 bytes for a line of 10.
            QByteArray head = socket->peek(sizeof(quint32));
            QDataStream hs(head);
            quint32 len = 0;
            hs >> len;
            if (len > kMaxLineBytes) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < qint64(sizeof(quint32) + len))
                return;
            socket->read(sizeof(quint32));
            *pending = decodePath(socket->read(len));
            socket->write(kAcknowledge, 1);
            socket->flush();
        });
    }
}

bool SingleInstance::forward(const QString &line, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The first instance may still be starting: try until the deadline.
    while (true) {
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired())
            return false;
        // Without a listening server an attempt can fail at once; the pause keeps the loop from
        // spinning.
        QThread::msleep(100);
        if (deadline.hasExpired())
            return false;
    }
    // Paths in the line may hold bytes that are not UTF-8.
    const QByteArray bytes = encodePath(line);
    QByteArray packet;
    QDataStream ps(&packet, QIODevice::WriteOnly);
    // The length counts encoded bytes, not characters. QDataStream writes it big-endian by
    // default, as the receiver's stream expects.
    ps << quint32(bytes.size());
    packet += bytes;
    socket.write(packet);
    if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    // Too late: this process opens its own window, so the request is
    // withdrawn by leaving it unconfirmed.
    if (socket.read(1) != QByteArray(kAcknowledge, 1) || deadline.hasExpired())
        return false;
    socket.write(kConfirm, 1);
    return socket.waitForBytesWritten(1000);
}

} // namespace zv
