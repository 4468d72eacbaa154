/*
 * Tests fetching a text from the web: completing and refusing addresses, reading the limits,
 * decoding a body, and whole fetches against a test HTTP server. A fetch goes from start() through
 * any redirects to the finished signal, after which status() tells how it ended. When it is Done,
 * body() holds the raw bytes and decoded() the text with its encoding and line break; when it has
 * Failed, errorText() gives the reason. Most whole fetches run through fetchOnce(), which waits
 * for the signal.
 */
#include "http_test_server.h"
#include "zl_ini.h"
#include "zp_url_fetch.h"

#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using zv::TextEncoding;

namespace {
// Runs one fetch to its end (at most 10 s).
TzvHttpFetch::Status fetchOnce(TzvHttpFetch &fetch, const QString &address)
{
    // The spy has to exist before start(), or a finished signal sent from within start() would be
    // missed.
    QSignalSpy finished(&fetch, &TzvHttpFetch::finished);
    fetch.start(address);
    // wait() looks for a further signal, so calling it after finished has already come would idle
    // for the full 10 s.
    if (finished.isEmpty())
        finished.wait(10000);
    EXPECT_EQ(finished.size(), 1);
    return fetch.status();
}
} // namespace

TEST(UrlAddress, HttpGoesInFrontUnlessTheTextStartsWithLettersAndSchemeMark)
{
    const struct { const char *in; const char *out; } cases[] = {
        {"example.org/a.txt", "http://example.org/a.txt"},
        {"  example.org  ", "http://example.org"},
        {"https://example.org", "https://example.org"},
        {"ftp://example.org/x", "ftp://example.org/x"},
        {"HTTP://example.org", "HTTP://example.org"},
        {"example.org/?next=http://other", "http://example.org/?next=http://other"},
        {"svn+ssh://host", "http://svn+ssh://host"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zv::completeAddress(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(UrlAddress, OnlyWebSchemesAreFetchedAndRedirectsNeverLoseTls)
{
    // An empty result means that the address is allowed; otherwise it is the reason for the
    // refusal.
    EXPECT_TRUE(zv::refusalForAddress(QUrl(QStringLiteral("http://example.org/"))).isEmpty());
    EXPECT_TRUE(zv::refusalForAddress(QUrl(QStringLiteral("https://example.org/"))).isEmpty());
    EXPECT_FALSE(zv::refusalForAddress(QUrl(QStringLiteral("file:///etc/passwd"))).isEmpty());
    EXPECT_FALSE(zv::refusalForAddress(QUrl(QStringLiteral("ftp://example.org/"))).isEmpty());
    // The scheme is right, but there is no host to ask.
    EXPECT_FALSE(zv::refusalForAddress(QUrl(QStringLiteral("http://"))).isEmpty());

    const QUrl http(QStringLiteral("http://a.example/"));
    const QUrl https(QStringLiteral("https://a.example/"));
    EXPECT_TRUE(zv::refusalForRedirect(http, https).isEmpty());
    // A redirect may change the host as long as the scheme stays or goes up to https; only the
    // step from https down to http is refused as insecure.
    EXPECT_TRUE(zv::refusalForRedirect(http, QUrl(QStringLiteral("http://b.example/x"))).isEmpty());
    EXPECT_TRUE(zv::refusalForRedirect(https, QUrl(QStringLiteral("https://b.example/"))).isEmpty());
    EXPECT_TRUE(zv::refusalForRedirect(https, http).contains(QStringLiteral("unsichere")));
    EXPECT_FALSE(zv::refusalForRedirect(http, QUrl(QStringLiteral("file:///etc/passwd"))).isEmpty());
    EXPECT_FALSE(zv::refusalForRedirect(http, QUrl(QStringLiteral("ftp://b.example/"))).isEmpty());
}

TEST(UrlLimits, ReadFromTheSettingsWithDefaultsForMissingOrWildValues)
{
    // Without an ini object the defaults apply: 30 seconds and 64 MB, which is 67108864 bytes.
    EXPECT_EQ(TzvFetchLimits::read(nullptr).timeoutSeconds, 30);
    EXPECT_EQ(TzvFetchLimits::read(nullptr).maxBytes, 64ll << 20);
    QTemporaryDir dir;
    TzvIniFile ini(dir.filePath(QStringLiteral("zvpad3.ini")), {});
    ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("UrlTimeout"), 5);
    ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("UrlMaxMB"), 2);
    EXPECT_EQ(TzvFetchLimits::read(&ini).timeoutSeconds, 5);
    EXPECT_EQ(TzvFetchLimits::read(&ini).maxBytes, 2ll << 20);
    // Zero and negative values count as unset and give the defaults again. They are not raised to
    // the smallest useful value, so -3 MB becomes 64 MB and not 1 MB.
    ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("UrlTimeout"), 0);
    ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("UrlMaxMB"), -3);
    EXPECT_EQ(TzvFetchLimits::read(&ini).timeoutSeconds, 30);
    EXPECT_EQ(TzvFetchLimits::read(&ini).maxBytes, 64ll << 20);
}

TEST(UrlDecoding, MarkThenCharsetThenUtf8ThenAnsi)
{
    // The literal is split before "e" because that letter is a hex digit and would otherwise be
    // read as part of the \x9F escape.
    const QByteArray umlauts = QByteArrayLiteral("Gr\xC3\xBC\xC3\x9F" "e");
    // The cases follow the order of precedence. A mark beats the charset, a charset beats
    // guessing, and without either valid UTF-8 is preferred to the code page. The latin-1 case is
    // decoded as windows-1252: the bytes C3 BC C3 9F become "Ã¼ÃŸ", where 9F gives "Ÿ" (C5 B8 in
    // UTF-8). A charset of utf-8 does not hold for broken bytes: a lone FC falls back to the code
    // page and gives "ü".
    const struct {
        const char *name;
        // Bodies with zero bytes need QByteArrayLiteral, since a plain literal would be cut at the
        // first zero.
        QByteArray body;
        QByteArray contentType;
        QByteArray utf8;
        TextEncoding encoding;
    } cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF" + umlauts, "text/plain; charset=iso-8859-1", umlauts, TextEncoding::Utf8},
        {"UTF-16 LE mark", QByteArrayLiteral("\xFF\xFE" "A\0" "\xE4\0"), "", QByteArrayLiteral("A\xC3\xA4"),
         TextEncoding::Utf16LE},
        {"charset utf-8", umlauts, "text/html; charset=\"UTF-8\"", umlauts, TextEncoding::Utf8NoMark},
        {"charset utf-8, plain ASCII", "abc", "text/plain;charset=utf-8", "abc", TextEncoding::Utf8NoMark},
        {"charset latin-1 wins over valid UTF-8", umlauts, "text/plain; charset=ISO-8859-1",
         QByteArrayLiteral("Gr\xC3\x83\xC2\xBC\xC3\x83\xC5\xB8" "e"), TextEncoding::Ansi},
        {"no charset, valid UTF-8", umlauts, "text/plain", umlauts, TextEncoding::Utf8NoMark},
        {"no charset, not UTF-8", QByteArrayLiteral("Gr\xFC\xDF" "e"), "", umlauts, TextEncoding::Ansi},
        {"charset utf-8 but broken bytes", QByteArrayLiteral("\xFC"), "text/plain; charset=utf-8",
         QByteArrayLiteral("\xC3\xBC"), TextEncoding::Ansi},
        {"charset utf-16le without mark", QByteArrayLiteral("h\0i\0"), "text/plain; charset=utf-16le", "hi",
         TextEncoding::Utf16LE},
        {"empty body", "", "text/plain", "", TextEncoding::Ansi},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const zv::DecodedText text = zv::decodeDownloadedText(c.body, c.contentType);
        EXPECT_EQ(text.utf8, c.utf8);
        EXPECT_EQ(int(text.encoding), int(c.encoding));
    }
}

// The label's mark was put in front before decoding; a body that then failed
// as UTF-16 was shown with that mark as two code-page characters "þÿ".
TEST(UrlDecoding, Utf16LabelOnABodyThatIsNoUtf16AddsNoMarkCharacters)
{
    // Both bodies fall back to the code page and keep all their bytes as characters. Three bytes
    // cannot form 16-bit units. In the second body 00 D8 is the high surrogate D800, but the next
    // unit is "A" and no low surrogate, so D8 is shown as "Ø" (C3 98 in UTF-8) between the zero
    // byte and the "A".
    const struct {
        const char *name;
        QByteArray body;
        QByteArray contentType;
        QByteArray utf8;
    } cases[] = {
        {"odd length", QByteArrayLiteral("\0A\0"), "text/plain; charset=utf-16", QByteArrayLiteral("\0A\0")},
        {"lone surrogate", QByteArrayLiteral("\x00\xD8" "A\0"), "text/plain; charset=utf-16le",
         QByteArrayLiteral("\0\xC3\x98" "A\0")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const zv::DecodedText text = zv::decodeDownloadedText(c.body, c.contentType);
        EXPECT_EQ(text.utf8, c.utf8);
        EXPECT_EQ(int(text.encoding), int(TextEncoding::Ansi));
    }
}

// Gives each test a server of its own, so routes and the request count start fresh. The fatal
// check in SetUp() keeps the test body from running when the server does not listen.
class UrlFetch : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.listening()); }
    TestHttpServer server;
};

TEST_F(UrlFetch, OkResponseHandsOutTheBody)
{
    server.route(QStringLiteral("/a.txt"), 200, "eins\r\nzwei\r\n", {{"Content-Type", "text/plain"}});
    TzvHttpFetch fetch;
    ASSERT_EQ(fetchOnce(fetch, server.url(QStringLiteral("/a.txt"))), TzvHttpFetch::Done) << qPrintable(fetch.errorText());
    EXPECT_EQ(fetch.body(), QByteArray("eins\r\nzwei\r\n"));
    EXPECT_EQ(int(fetch.decoded().lineBreak), int(zv::LineBreakFormat::Dos));
}

TEST_F(UrlFetch, AddressWithoutSchemeGetsHttp)
{
    server.route(QStringLiteral("/b"), 200, "b");
    TzvHttpFetch fetch;
    const QString address = server.url(QStringLiteral("/b")).mid(int(qstrlen("http://")));
    ASSERT_EQ(fetchOnce(fetch, address), TzvHttpFetch::Done);
    EXPECT_EQ(fetch.body(), QByteArray("b"));
}

TEST_F(UrlFetch, HttpErrorStatusIsReportedNotOpened)
{
    // The error page has a body on purpose: it must not be handed out as if it were the requested
    // text.
    server.route(QStringLiteral("/missing"), 404, "<html>Not here</html>");
    TzvHttpFetch fetch;
    ASSERT_EQ(fetchOnce(fetch, server.url(QStringLiteral("/missing"))), TzvHttpFetch::Failed);
    EXPECT_TRUE(fetch.errorText().contains(QStringLiteral("404"))) << qPrintable(fetch.errorText());
    EXPECT_TRUE(fetch.body().isEmpty());
}

TEST_F(UrlFetch, RedirectChainIsFollowedUpToFive)
{
    // Each /rN leads to the next up to /r7, with 301 and 302 taking turns. Starting at /r2 takes
    // five redirects, which is the limit, and /r1 takes six and fails. /abs leads to /r3 and so
    // needs five as well, the first of them with a full address instead of a path.
    for (int i = 1; i <= 6; ++i)
        server.redirect(QStringLiteral("/r%1").arg(i), QStringLiteral("/r%1").arg(i + 1), i % 2 ? 302 : 301);
    server.route(QStringLiteral("/r7"), 200, "angekommen");
    server.redirect(QStringLiteral("/abs"), server.url(QStringLiteral("/r3")));

    TzvHttpFetch five;
    ASSERT_EQ(fetchOnce(five, server.url(QStringLiteral("/r2"))), TzvHttpFetch::Done) << qPrintable(five.errorText());
    EXPECT_EQ(five.body(), QByteArray("angekommen"));
    EXPECT_EQ(five.finalUrl().path(), QStringLiteral("/r7"));

    TzvHttpFetch absolute;
    ASSERT_EQ(fetchOnce(absolute, server.url(QStringLiteral("/abs"))), TzvHttpFetch::Done);

    TzvHttpFetch six;
    ASSERT_EQ(fetchOnce(six, server.url(QStringLiteral("/r1"))), TzvHttpFetch::Failed);
    EXPECT_TRUE(six.errorText().contains(QStringLiteral("weitergeleitet"))) << qPrintable(six.errorText());
}

TEST_F(UrlFetch, RedirectToAnotherSchemeOrNowhereIsRefused)
{
    server.redirect(QStringLiteral("/tofile"), QStringLiteral("file:///etc/passwd"));
    // A 302 without a target address cannot be followed, so it is reported by its status number
    // like an HTTP error.
    server.route(QStringLiteral("/nowhere"), 302, "<a>moved</a>");
    TzvHttpFetch fetch;
    ASSERT_EQ(fetchOnce(fetch, server.url(QStringLiteral("/tofile"))), TzvHttpFetch::Failed);
    EXPECT_TRUE(fetch.errorText().contains(QStringLiteral("abgelehnt")));
    // The same object is started again after a failure; the new error text has to replace the one
    // from the refused redirect.
    ASSERT_EQ(fetchOnce(fetch, server.url(QStringLiteral("/nowhere"))), TzvHttpFetch::Failed);
    EXPECT_TRUE(fetch.errorText().contains(QStringLiteral("302"))) << qPrintable(fetch.errorText());
    EXPECT_TRUE(fetch.body().isEmpty());
}

TEST_F(UrlFetch, SilentServerTimesOut)
{
    server.silent(QStringLiteral("/slow"));
    TzvFetchLimits limits;
    limits.timeoutSeconds = 1;
    TzvHttpFetch fetch(limits);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(fetchOnce(fetch, server.url(QStringLiteral("/slow"))), TzvHttpFetch::Failed);
    EXPECT_TRUE(fetch.errorText().contains(QStringLiteral("1 Sekunden"))) << qPrintable(fetch.errorText());
    // Well below the 10 s that fetchOnce() waits, so the fetch must have ended through its own
    // limit of 1 s.
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(UrlFetch, BodyOverTheCapStopsWithAMessage)
{
    TzvFetchLimits limits;
    limits.maxBytes = 1000;
    server.route(QStringLiteral("/big"), 200, QByteArray(5000, 'x'));
    server.route(QStringLiteral("/big-unsized"), 200, QByteArray(5000, 'x'), {}, false);
    // Exactly at the cap: 1000 bytes are still accepted, so only a body larger than maxBytes
    // fails.
    server.route(QStringLiteral("/fits"), 200, QByteArray(1000, 'x'));
    for (const char *path : {"/big", "/big-unsized"}) {
        TzvHttpFetch fetch(limits);
        ASSERT_EQ(fetchOnce(fetch, server.url(QLatin1String(path))), TzvHttpFetch::Failed) << path;
        EXPECT_TRUE(fetch.errorText().contains(QStringLiteral("größer"))) << qPrintable(fetch.errorText());
        // What arrived before the stop is dropped, so no cut-off text can be taken for the whole.
        EXPECT_TRUE(fetch.body().isEmpty());
    }
    TzvHttpFetch fits(limits);
    ASSERT_EQ(fetchOnce(fits, server.url(QStringLiteral("/fits"))), TzvHttpFetch::Done);
    EXPECT_EQ(fits.body().size(), 1000);
}

TEST_F(UrlFetch, EmptyBodyIsAText)
{
    server.route(QStringLiteral("/empty"), 200, QByteArray());
    TzvHttpFetch fetch;
    // An empty reply with status 200 is a success, so callers must not take an empty body() for a
    // failure.
    ASSERT_EQ(fetchOnce(fetch, server.url(QStringLiteral("/empty"))), TzvHttpFetch::Done);
    EXPECT_TRUE(fetch.body().isEmpty());
}

TEST_F(UrlFetch, Utf8PageWithAndWithoutCharset)
{
    const QByteArray page = QByteArrayLiteral("<p>\xC3\x84rger</p>");
    server.route(QStringLiteral("/with"), 200, page, {{"Content-Type", "text/html; charset=utf-8"}});
    server.route(QStringLiteral("/without"), 200, page, {{"Content-Type", "text/html"}});
    for (const char *path : {"/with", "/without"}) {
        TzvHttpFetch fetch;
        ASSERT_EQ(fetchOnce(fetch, server.url(QLatin1String(path))), TzvHttpFetch::Done) << path;
        // Both pages decode alike: one through its charset, the other because its bytes are valid
        // UTF-8.
        EXPECT_EQ(fetch.decoded().utf8, page) << path;
        EXPECT_EQ(int(fetch.decoded().encoding), int(TextEncoding::Utf8NoMark)) << path;
    }
}

TEST_F(UrlFetch, FileSchemeIsRefusedWithoutRequest)
{
    TzvHttpFetch fetch;
    ASSERT_EQ(fetchOnce(fetch, QStringLiteral("file:///etc/hostname")), TzvHttpFetch::Failed);
    EXPECT_FALSE(fetch.errorText().isEmpty());
    // The refusal has to come before any request goes out, not after a failed attempt.
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(UrlFetch, CancelEndsTheFetch)
{
    server.silent(QStringLiteral("/hang"));
    TzvHttpFetch fetch;
    QSignalSpy finished(&fetch, &TzvHttpFetch::finished);
    fetch.start(server.url(QStringLiteral("/hang")));
    // Waits up to 5 s (100 times 50 ms) for the request to reach the server, so that cancel()
    // meets a request under way and not one still being set up.
    for (int i = 0; i < 100 && server.requests() == 0; ++i)
        QTest::qWait(50);
    ASSERT_EQ(server.requests(), 1);
    fetch.cancel();
    EXPECT_EQ(fetch.status(), TzvHttpFetch::Cancelled);
    // No events run between cancel() and this check, so finished has to be sent from within
    // cancel(), and just once.
    EXPECT_EQ(finished.size(), 1);
}
