/*
 * Serves canned answers to a test in the same process, driven by the event loop. A test first
 * stores its answers under paths with route, redirect or silent, then requests the address that
 * url builds. The bytes of each connection are gathered until the request's headers are complete,
 * and then the stored answer is looked up and sent in one piece. The event loop must run while a
 * request is under way, or nothing is answered.
 */
#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for the download tests: each path
// answers with fixed bytes, or never answers at all.

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

class TestHttpServer : public QObject
{
public:
    TestHttpServer()
    {
        // Port 0 lets the system pick a free port, which url reads back; a failed start shows in
        // listening().
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    bool listening() const { return m_server.isListening(); }
    QString url(const QString &path) const
    {
        // The path is appended directly after the port, so it has to start with a slash.
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    // A complete response: status line, headers, body.
    void route(const QString &path, int status, const QByteArray &body,
               const QList<QPair<QByteArray, QByteArray>> &headers = {}, bool withLength = true)
    {
        QByteArray response = "HTTP/1.0 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
        for (const auto &[name, value] : headers)
            response += name + ": " + value + "\r\n";
        // Without the length, a client can tell the end of the body only by the closing of the
        // connection.
        if (withLength)
            response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        response += "Connection: close\r\n\r\n" + body;
        m_routes.insert(path, response);
    }
    void redirect(const QString &path, const QString &location, int status = 302)
    {
        route(path, status, QByteArray(), {{"Location", location.toUtf8()}});
    }
    // The request is read and never answered.
    void silent(const QString &path) { m_routes.insert(path, QByteArray()); }

    int requests() const { return m_requests; }

private:
    static QByteArray reason(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        default: return "Status";
        }
    }

    void serve(QTcpSocket *socket)
    {
        // A request may arrive in several pieces, so the bytes are kept per socket until the blank
        // line that ends the headers.
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        ++m_requests;
        // "GET /a HTTP/1.0" splits into three words and gives the path "/a". A query string stays
        // part of the path and must be in the key given to route.
        const QList<QByteArray> words = pending.left(pending.indexOf("\r\n")).split(' ');
        const QString path = words.size() > 1 ? QString::fromUtf8(words[1]) : QString();
        const QByteArray response = m_routes.value(path, "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        // Only silent stores an empty answer, since route always writes a status line. The request
        // has been counted already, and the connection stays open.
        if (response.isEmpty())
            return;
        // disconnectFromHost waits until the written bytes have gone out before it closes the
        // socket.
        socket->write(response);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, QByteArray> m_routes;
    QHash<QTcpSocket *, QByteArray> m_pending;
    int m_requests = 0;
};
