#pragma once
// One HTTP GET of a text for a new document: the address rule, the limits
// (time-out, size cap, redirects) and the decoding of the body.
//
// Invariants:
// - Only http and https are ever requested, also after a redirect; a
//   redirect never leads from https to http, and at most maxRedirects are
//   followed.
// - A fetch ends exactly once with finished(): Done with the whole body, or
//   Failed with a German reason, or Cancelled. An HTTP error status is a
//   failure; its page is never handed out as the text.
// - No more than maxBytes are kept: a larger body fails the fetch.

#include "text_codec.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class TzvIniFile;

struct TzvFetchLimits
{
    int timeoutSeconds = 30;        // without any data from the server
    qint64 maxBytes = 64ll << 20;
    int maxRedirects = 5;

    // Options/UrlTimeout (seconds, 1..3600) and Options/UrlMaxMB (1..4096);
    // values outside the range give the default.
    static TzvFetchLimits read(const TzvIniFile *ini);
};

namespace zv {
// "http://" in front unless the text starts with letters followed by "://".
QString completeAddress(const QString &text);
// Empty when the address may be fetched, else the German reason.
QString refusalForAddress(const QUrl &url);
// Empty when a redirect from `from` to `to` may be followed, else the German
// reason: only to http and https, never from https to http.
QString refusalForRedirect(const QUrl &from, const QUrl &to);
// Byte-order mark first, then the charset of the Content-Type header, then
// UTF-8 when the bytes are valid UTF-8, else Windows-1252. The encoding is
// the one the text was decoded with, so that saving writes it back alike.
DecodedText decodeDownloadedText(const QByteArray &body, const QByteArray &contentType);
} // namespace zv

class TzvHttpFetch : public QObject
{
    Q_OBJECT
public:
    enum Status { Idle, Running, Done, Failed, Cancelled };

    explicit TzvHttpFetch(const TzvFetchLimits &limits = TzvFetchLimits(), QObject *parent = nullptr);
    ~TzvHttpFetch() override;

    // Starts a GET of the completed address; a refused address fails at
    // once (finished() is still emitted, from the event loop).
    void start(const QString &address);
    void cancel();

    Status status() const { return FStatus; }
    QString errorText() const { return FError; }
    QByteArray body() const { return FBody; }
    QByteArray contentType() const { return FContentType; }
    QUrl finalUrl() const { return FUrl; }
    zv::DecodedText decoded() const { return zv::decodeDownloadedText(FBody, FContentType); }

signals:
    // total is -1 while the server has not said how much comes.
    void progress(qint64 received, qint64 total);
    void finished();

private:
    void request(const QUrl &url);
    void onReadyRead();
    void onMetaData();
    void onFinished();
    void followRedirect(const QUrl &target);
    void fail(const QString &reason);
    void finish(Status status);
    void dropReply();

    TzvFetchLimits FLimits;
    QNetworkAccessManager *FManager;
    QPointer<QNetworkReply> FReply;
    QTimer FTimeout;
    Status FStatus = Idle;
    QString FError;
    QByteArray FBody;
    QByteArray FContentType;
    QUrl FUrl;
    int FRedirects = 0;
};
