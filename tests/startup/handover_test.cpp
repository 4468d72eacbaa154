// Starts the real program twice: the second start hands a relative file name
// with a blank to the first one and ends; the first one opens it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool waitFor(const std::function<bool()> &condition, int ms)
{
    for (int waited = 0; waited < ms; waited += 50) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return condition();
}
} // namespace

class HandOver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        const QString config = home.path() + "/config/zevrin";
        QDir().mkpath(config);
        QFile ini(config + "/zvpad3.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Options]\nSingleInstance=1\nSaveDesktop=0\n");
        ini.close();
        QDir().mkpath(home.path() + "/run");
        // Qt ignores a runtime folder that others may read.
        QFile::setPermissions(home.path() + "/run",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(home.path()).mkpath("X");
        QFile file(home.path() + "/X/a b.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("hello\n");
        env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_RUNTIME_DIR", home.path() + "/run");
        env.insert("QT_QPA_PLATFORM", "offscreen");
    }

    void TearDown() override
    {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(5000);
        }
    }

    // Ends an instance the way a logout does (SIGTERM: no questions, the
    // settings and the file history written) and returns the settings file.
    QString settingsAfterEnding(QProcess &instance)
    {
        instance.terminate();
        instance.waitForFinished(15000);
        return readAll(home.path() + "/config/zevrin/zvpad3.ini");
    }

    bool listening() const
    {
        return !QDir(home.path() + "/run")
                    .entryList({"*.socket"}, QDir::System | QDir::Files | QDir::Hidden)
                    .isEmpty();
    }

    QTemporaryDir home;
    QProcessEnvironment env;
    QProcess first;
};

TEST_F(HandOver, SecondStartForwardsARelativeNameWithBlanks)
{
    first.setProcessEnvironment(env);
    first.setWorkingDirectory(home.path());
    first.start(ZVPAD3_BINARY, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(waitFor([&] { return listening(); }, 15000))
        << "first instance never listened: " << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(home.path() + "/X");
    second.start(ZVPAD3_BINARY, {"a b.txt"});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);

    const QString expected = QDir(home.path() + "/X").absoluteFilePath("a b.txt");
    // The first instance opens the file; its history shows it once it ends.
    QThread::msleep(2000);
    const QString settings = settingsAfterEnding(first);
    EXPECT_TRUE(settings.contains(expected)) << settings.toStdString();
}

TEST_F(HandOver, NewInstanceSwitchNeverForwards)
{
    first.setProcessEnvironment(env);
    first.start(ZVPAD3_BINARY, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(waitFor([&] { return listening(); }, 15000));

    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(home.path() + "/X");
    second.start(ZVPAD3_BINARY, {"/n", "a b.txt"});
    ASSERT_TRUE(second.waitForStarted(10000));
    // The second start opens its own window with the file and keeps running.
    QThread::msleep(2000);
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_TRUE(settingsAfterEnding(second).contains("a b.txt"));
}
