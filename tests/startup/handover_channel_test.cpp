// The hand-over channel in one process: a sender whose time ran out
// withdraws its request, so a first instance that was busy never opens the
// files of a start that went on with its own window.

#include "native_path.h"
#include "zl_cmdline.h"
#include "zl_instance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using zv::SingleInstance;

namespace {
void runEventsFor(int ms, const std::function<bool()> &done = [] { return false; })
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired() && !done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A listening first instance that records every command line it receives.
class HandOverChannel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(receiver.tryLock());
        ASSERT_TRUE(receiver.listen());
        QObject::connect(&receiver, &SingleInstance::commandLineReceived,
                         [this](const QString &line) { received << line; });
    }

    // One channel per test (a short name: it becomes a socket path), so a
    // test never meets the one before it.
    static inline int s_channels = 0;
    const QString key =
        QStringLiteral("zvtest-handover-%1-%2").arg(QCoreApplication::applicationPid()).arg(++s_channels);
    SingleInstance receiver{key};
    QStringList received;
};
} // namespace

TEST_F(HandOverChannel, RequestOfASenderThatGaveUpIsDropped)
{
    // The receiver is busy: its thread runs no events while the sender waits.
    std::atomic<bool> forwarded{true};
    std::thread late([&] { forwarded = SingleInstance(key).forward(QStringLiteral("/tmp/late.txt"), 300); });
    late.join();
    EXPECT_FALSE(forwarded);
    runEventsFor(800);
    EXPECT_TRUE(received.isEmpty()) << qPrintable(received.join(' '));

    // A receiver that answers in time gets the line exactly once.
    std::atomic<bool> finished{false};
    std::thread onTime([&] {
        forwarded = SingleInstance(key).forward(QStringLiteral("/tmp/on time.txt"), 5000);
        finished = true;
    });
    runEventsFor(5000, [&] { return finished && !received.isEmpty(); });
    onTime.join();
    runEventsFor(200);
    EXPECT_TRUE(forwarded);
    EXPECT_EQ(received, QStringList({QStringLiteral("/tmp/on time.txt")}));
}

TEST_F(HandOverChannel, NameThatIsNotUtf8ArrivesWithItsBytes)
{
    const QByteArray raw = "/tmp/caf\xe9 neu.txt";
    const QString line = zv::buildForwardedLine({zv::decodePath(raw)}, QStringLiteral("/"));
    std::atomic<bool> finished{false};
    std::atomic<bool> forwarded{false};
    std::thread sender([&] {
        forwarded = SingleInstance(key).forward(line, 5000);
        finished = true;
    });
    runEventsFor(5000, [&] { return finished && !received.isEmpty(); });
    sender.join();
    EXPECT_TRUE(forwarded);
    ASSERT_EQ(received.size(), 1);
    const QStringList args = zv::parseForwardedLine(received.first());
    ASSERT_EQ(args.size(), 1);
    EXPECT_EQ(zv::encodePath(args.first()), raw);
}
