/*
 * Runs one HTTP fetch at a time and works out the encoding of what arrives. start() checks the
 * completed address, request() issues the GET, and the reply's signals fill the body until
 * finish() settles the status and emits finished(). Redirects are followed by hand: onFinished()
 * drops the 3xx reply and followRedirect() either refuses the target or calls request() again, so
 * one fetch may use several replies. The timer is restarted whenever the server sends something,
 * so it measures silence and not the whole duration.
 */
#include "zp_url_fetch.h"

#include "codepage.h"
#include "zl_ini.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

namespace {
const QString kOptions = QStringLiteral("Options");

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Takes the first parameter that begins with "charset=", in upper or lower case: text/html;
// Charset="UTF-8" gives utf-8. Without one the result is empty and matches no label in
// decodeDownloadedText().
QByteArray charsetOf(const QByteArray &contentType)
{
    for (const QByteArray &part : contentType.split(';')) {
        const QByteArray item = part.trimmed();
        if (!item.toLower().startsWith("charset="))
            continue;
        QByteArray value = item.mid(8).trimmed();
        // Quotes go only as a matching pair; the size check keeps a single quote character from
        // counting as both ends.
        if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\'')) && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value.trimmed().toLower();
    }
    return {};
}

// The division drops any remainder; the default limit of 67108864 bytes is shown as 64.
QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}
} // namespace

TzvFetchLimits TzvFetchLimits::read(const TzvIniFile *ini)
{
    TzvFetchLimits limits;
    if (!ini)
        return limits;
    const int seconds = ini->ReadInteger(kOptions, QStringLiteral("UrlTimeout"), limits.timeoutSeconds);
    // The upper bound also keeps the later conversion to milliseconds well inside an int: 3600 *
    // 1000 is 3600000.
    if (seconds >= 1 && seconds <= 3600)
        limits.timeoutSeconds = seconds;
    const int mb = ini->ReadInteger(kOptions, QStringLiteral("UrlMaxMB"), int(limits.maxBytes >> 20));
    // The value is widened before the shift because 4096 << 20 is 4294967296, too much for a
    // 32-bit int.
    if (mb >= 1 && mb <= 4096)
        limits.maxBytes = qint64(mb) << 20;
    return limits;
}

namespace zv {

QString completeAddress(const QString &text)
{
    static const QRegularExpression schemed(QStringLiteral("^[A-Za-z]+://"));
    const QString address = text.trimmed();
    return schemed.match(address).hasMatch() ? address : QStringLiteral("http://") + address;
}

QString refusalForAddress(const QUrl &url)
{
    if (!url.isValid() || (isWebScheme(url.scheme().toLower()) && url.host().isEmpty()))
        return QStringLiteral("Die Adresse \"%1\" ist ungültig.").arg(url.toString());
    if (!isWebScheme(url.scheme().toLower()))
        return QStringLiteral("Nur Adressen mit \"http://\" oder \"https://\" können geöffnet werden.");
    return {};
}

QString refusalForRedirect(const QUrl &from, const QUrl &to)
{
    const QString scheme = to.scheme().toLower();
    // The target must already be resolved: a relative one has no scheme and would be refused here.
    if (!to.isValid() || !isWebScheme(scheme) || to.host().isEmpty()) {
        return QStringLiteral("Die Weiterleitung nach \"%1\" wurde abgelehnt: nur \"http://\" und "
                              "\"https://\" sind erlaubt.")
            .arg(to.toString());
    }
    if (from.scheme().toLower() == QLatin1String("https") && scheme == QLatin1String("http")) {
        return QStringLiteral("Die Weiterleitung von einer sicheren (https) auf eine unsichere (http) "
                              "Adresse wurde abgelehnt:\n%1")
            .arg(to.toString());
    }
    return {};
}

DecodedText decodeDownloadedText(const QByteArray &body, const QByteArray &contentType)
{
    const CodePage &ansi = CodePage::windows1252();
    const bool hasMark = body.startsWith(byteOrderMark(TextEncoding::Utf8))
                         || body.startsWith(byteOrderMark(TextEncoding::Utf16LE))
                         || body.startsWith(byteOrderMark(TextEncoding::Utf16BE));
    if (hasMark)
        return decodeText(body, ansi, true);

    const QByteArray charset = charsetOf(contentType);
    if (charset == "utf-8" || charset == "utf8") {
        DecodedText text = decodeText(body, ansi, true);
        // The label counts only when the bytes bear it out; otherwise the encoding that decodeText
        // settled on is kept.
        if (isValidUtf8(body))
            text.encoding = TextEncoding::Utf8NoMark; // also when it is plain ASCII
        return text;
    }
    if (charset == "utf-16le" || charset == "utf-16be" || charset == "utf-16") {
        // UTF-16 without a mark is big-endian unless the label says otherwise.
        const TextEncoding encoding = charset == "utf-16le" ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        // The body has no mark of its own at this point, so the one put in front tells decodeText
        // which byte order to use.
        DecodedText text = decodeText(byteOrderMark(encoding) + body, ansi, false);
        // A body that is no UTF-16 after all (odd length, a lone surrogate)
        // is read as if it had no label, without the mark put in front.
        if (text.encoding != encoding)
            return decodeText(body, ansi, true);
        return text;
    }
    // Latin-1 and ASCII labels share the Windows-1252 table, as in web browsers: byte 0x93 becomes
    // a curly quote instead of a control character.
    if (charset == "windows-1252" || charset == "cp1252" || charset == "iso-8859-1"
        || charset == "latin1" || charset == "us-ascii" || charset == "ascii") {
        return decodeText(body, ansi, false);
    }
    return decodeText(body, ansi, true);
}

} // namespace zv

TzvHttpFetch::TzvHttpFetch(const TzvFetchLimits &limits, QObject *parent)
    : QObject(parent), FLimits(limits), FManager(new QNetworkAccessManager(this))
{
    FTimeout.setSingleShot(true);
    connect(&FTimeout, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("Der Server hat %1 Sekunden lang nicht geantwortet; der Abruf wurde beendet.")
                 .arg(FLimits.timeoutSeconds));
    });
}

TzvHttpFetch::~TzvHttpFetch()
{
    // The reply is disconnected before it is aborted, so no handler runs on an object that is
    // being destroyed.
    dropReply();
}

void TzvHttpFetch::start(const QString &address)
{
    dropReply();
    // Must be set before a refusal is reported, since fail() ignores calls while nothing is
    // running.
    FStatus = Running;
    FError.clear();
    FBody.clear();
    FContentType.clear();
    FRedirects = 0;
    const QUrl url(zv::completeAddress(address), QUrl::TolerantMode);
    FUrl = url;
    const QString refusal = zv::refusalForAddress(url);
    if (!refusal.isEmpty()) {
        // Reported from the event loop, like every other end of a fetch.
        QTimer::singleShot(0, this, [this, refusal] { fail(refusal); });
        return;
    }
    request(url);
}

void TzvHttpFetch::cancel()
{
    if (FStatus != Running)
        return;
    dropReply();
    finish(Cancelled);
}

void TzvHttpFetch::request(const QUrl &url)
{
    // Follows each hop, so finalUrl() names the address the text came from and followRedirect()
    // compares with the hop that sent the redirect.
    FUrl = url;
    // A redirect's own page may have left bytes here, which must not end up in front of the text.
    FBody.clear();
    QNetworkRequest req(url);
    // Redirects are checked here, one by one, against the rules above.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("zevrinPad3"));
    FReply = FManager->get(req);
    connect(FReply, &QNetworkReply::metaDataChanged, this, &TzvHttpFetch::onMetaData);
    connect(FReply, &QNetworkReply::readyRead, this, &TzvHttpFetch::onReadyRead);
    connect(FReply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        FTimeout.start(FLimits.timeoutSeconds * 1000);
        emit progress(received, total);
    });
    connect(FReply, &QNetworkReply::finished, this, &TzvHttpFetch::onFinished);
    FTimeout.start(FLimits.timeoutSeconds * 1000);
}

void TzvHttpFetch::onMetaData()
{
    if (!FReply)
        return;
    FTimeout.start(FLimits.timeoutSeconds * 1000);
    const QVariant length = FReply->header(QNetworkRequest::ContentLengthHeader);
    // Gives up before the body is loaded when the announced length is too large. Without that
    // header the count in onReadyRead() decides.
    if (length.isValid() && length.toLongLong() > FLimits.maxBytes) {
        fail(QStringLiteral("Der Inhalt ist größer als %1 MB und wurde nicht geöffnet.")
                 .arg(megabytes(FLimits.maxBytes)));
    }
}

void TzvHttpFetch::onReadyRead()
{
    if (!FReply)
        return;
    FTimeout.start(FLimits.timeoutSeconds * 1000);
    FBody += FReply->readAll();
    // Counts what really arrived, as the announced length may be missing. A body of exactly
    // maxBytes passes.
    if (FBody.size() > FLimits.maxBytes) {
        FBody.clear();
        fail(QStringLiteral("Der Inhalt ist größer als %1 MB und wurde nicht geöffnet.")
                 .arg(megabytes(FLimits.maxBytes)));
    }
}

void TzvHttpFetch::onFinished()
{
    if (!FReply || FStatus != Running)
        return;
    // All that is needed from the reply is copied out first, because the branches below drop it
    // before they report.
    QNetworkReply *reply = FReply;
    FBody += reply->readAll();
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Stays 0 when no HTTP answer came, for example after a failed connection; that case falls
    // through to the check of the network error.
    const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorString = reply->errorString();
    FContentType = reply->rawHeader("Content-Type");

    if (status >= 300 && status < 400 && !target.toUrl().isEmpty()) {
        const QUrl next = reply->url().resolved(target.toUrl());
        dropReply();
        followRedirect(next);
        return;
    }
    if (status >= 300 && status < 400) {
        // A redirect without a target leads nowhere: its page is no text.
        dropReply();
        fail(QStringLiteral("Der Server meldet %1 ohne Weiterleitungsziel; es wurde nichts geöffnet.").arg(status));
        return;
    }
    // Tested before the network error, because Qt reports such a status as an error too and the
    // message with the number would be lost.
    if (status >= 400) {
        dropReply();
        fail(QStringLiteral("Der Server meldet den Fehler %1%2; es wurde nichts geöffnet.")
                 .arg(status)
                 .arg(reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + u')'));
        return;
    }
    if (error != QNetworkReply::NoError) {
        dropReply();
        fail(QStringLiteral("Die Adresse konnte nicht geladen werden:\n") + errorString);
        return;
    }
    // The last readAll() above can push the body over the cap after onReadyRead() has checked it.
    if (FBody.size() > FLimits.maxBytes) {
        dropReply();
        fail(QStringLiteral("Der Inhalt ist größer als %1 MB und wurde nicht geöffnet.")
                 .arg(megabytes(FLimits.maxBytes)));
        return;
    }
    dropReply();
    finish(Done);
}

void TzvHttpFetch::followRedirect(const QUrl &target)
{
    // With a limit of 5 the fifth redirect is still followed and the sixth fails.
    if (++FRedirects > FLimits.maxRedirects) {
        fail(QStringLiteral("Die Adresse wurde mehr als %1-mal weitergeleitet; der Abruf wurde beendet.")
                 .arg(FLimits.maxRedirects));
        return;
    }
    const QString refusal = zv::refusalForRedirect(FUrl, target);
    if (!refusal.isEmpty()) {
        fail(refusal);
        return;
    }
    request(target);
}

void TzvHttpFetch::fail(const QString &reason)
{
    // The first end wins: a late time-out or signal cannot change a fetch that is already settled.
    if (FStatus != Running)
        return;
    dropReply();
    FBody.clear();
    FError = reason;
    finish(Failed);
}

void TzvHttpFetch::finish(Status status)
{
    // The signal comes last, so a slot finds the final status and may start another fetch right
    // away.
    FTimeout.stop();
    FStatus = status;
    emit finished();
}

void TzvHttpFetch::dropReply()
{
    FTimeout.stop();
    if (!FReply)
        return;
    QNetworkReply *reply = FReply;
    // Cleared before abort(), which emits finished() itself; together with the disconnect this
    // keeps the handlers from being entered again.
    FReply = nullptr;
    reply->disconnect(this);
    if (reply->isRunning())
        reply->abort();
    // Deleted later because this may run inside one of the reply's own signals.
    reply->deleteLater();
}
