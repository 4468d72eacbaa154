/*
 * Tests the dialog that asks for a web address and fetches the text behind it. Execute() runs the
 * dialog, and after an accepted address and a good reply the decoded text lands in the caller's
 * TzvDownloadedText. Tests that use Execute() first register an answer in DialogAnswers, which
 * stands in for the user and returns the dialog result; the others drive the widgets directly. A
 * test HTTP server supplies the replies.
 */
#include "dialog_answers.h"
#include "http_test_server.h"
#include "zl_msgbx.h"
#include "zp_url.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(UrlDialog, StartsWithHttpAndTheCaretBehindIt)
{
    TwHttpDownload dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Öffnen von URL"));
    EXPECT_EQ(dialog.edUrl->text(), QStringLiteral("http://"));
    EXPECT_EQ(dialog.edUrl->cursorPosition(), 7);
    EXPECT_FALSE(dialog.edUrl->hasSelectedText());
    EXPECT_EQ(dialog.btOk->text(), QStringLiteral("Ok"));
    EXPECT_EQ(dialog.btCancel->text(), QStringLiteral("Abbrechen"));
}

// Shown, the first key typed goes after "http://" instead of replacing it.
TEST(UrlDialog, ShownTheCaretStandsBehindHttpWithNothingSelected)
{
    TwHttpDownload dialog;
    dialog.show();
    // Focus arrives through events after show() and can make a line edit select its text, so the
    // events have to run before the checks.
    QApplication::processEvents();
    EXPECT_FALSE(dialog.edUrl->hasSelectedText());
    EXPECT_EQ(dialog.edUrl->cursorPosition(), 7);
    QTest::keyClicks(dialog.edUrl, QStringLiteral("w"));
    EXPECT_EQ(dialog.edUrl->text(), QStringLiteral("http://w"));
    dialog.hide();
}

TEST(UrlDialog, OkFetchesAndHandsOutTheDecodedText)
{
    TestHttpServer server;
    // The body is "Äpfel" in UTF-8. The charset without a mark gives Utf8NoMark, and the single LF
    // gives Unix.
    server.route(QStringLiteral("/seite"), 200, QByteArrayLiteral("\xC3\x84pfel\n"),
                 {{"Content-Type", "text/plain; charset=utf-8"}});
    DialogAnswers answers;
    answers.on<TwHttpDownload>([&](TwHttpDownload &d) {
        d.edUrl->setText(server.url(QStringLiteral("/seite")));
        return int(QDialog::Accepted);
    });
    TwHttpDownload dialog;
    TzvDownloadedText text;
    ASSERT_TRUE(dialog.Execute(text));
    EXPECT_EQ(text.utf8, QByteArrayLiteral("\xC3\x84pfel\n"));
    EXPECT_EQ(int(text.encoding), int(zv::TextEncoding::Utf8NoMark));
    EXPECT_EQ(int(text.lineBreak), int(zv::LineBreakFormat::Unix));
}

TEST(UrlDialog, FailureIsReportedAndNothingHandedOut)
{
    TestHttpServer server;
    server.route(QStringLiteral("/weg"), 404, "gone");
    DialogAnswers answers;
    answers.on<TwHttpDownload>([&](TwHttpDownload &d) {
        d.edUrl->setText(server.url(QStringLiteral("/weg")));
        return int(QDialog::Accepted);
    });
    QString reported;
    // The message box opens while Execute() is still running, so its answer has to be registered
    // beforehand too.
    answers.on<TwZvMessage>([&](TwZvMessage &m) {
        reported = m.MessageText();
        return int(mrOk);
    });
    TwHttpDownload dialog;
    TzvDownloadedText text;
    // Old content shows that a failed Execute() empties the text instead of leaving it alone.
    text.utf8 = "alt";
    EXPECT_FALSE(dialog.Execute(text));
    EXPECT_TRUE(text.utf8.isEmpty());
    EXPECT_TRUE(reported.contains(QStringLiteral("404"))) << qPrintable(reported);
}

TEST(UrlDialog, CancelOpensNothing)
{
    DialogAnswers answers;
    answers.on<TwHttpDownload>([](TwHttpDownload &) { return int(QDialog::Rejected); });
    TwHttpDownload dialog;
    TzvDownloadedText text;
    EXPECT_FALSE(dialog.Execute(text));
}

TEST(UrlDialog, CancelDuringTheDownloadStopsIt)
{
    TestHttpServer server;
    server.silent(QStringLiteral("/haengt"));
    TwHttpDownload dialog;
    // Shown without Execute(), so the test keeps control between the two clicks. The address gets
    // no reply, which keeps the fetch running until Cancel is clicked.
    dialog.show();
    dialog.edUrl->setText(server.url(QStringLiteral("/haengt")));
    QTest::mouseClick(dialog.btOk, Qt::LeftButton);
    EXPECT_FALSE(dialog.btOk->isEnabled());
    EXPECT_EQ(dialog.fetch().status(), TzvHttpFetch::Running);
    QTest::mouseClick(dialog.btCancel, Qt::LeftButton);
    EXPECT_EQ(dialog.fetch().status(), TzvHttpFetch::Cancelled);
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    EXPECT_FALSE(dialog.isVisible());
}
