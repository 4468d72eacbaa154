// Starts the real program with a modal question open at start and ends it
// with SIGTERM, as a logout does: the program must leave, and a desktop it
// has not read completely must stay as it is stored.

#include "desktop/desktop_file.h"
#include "recovery_store.h"
#include "zl_ini.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The lines of one section, its header included.
QByteArray section(const QByteArray &ini, const QByteArray &name)
{
    QByteArray out;
    bool inside = false;
    for (const QByteArray &line : ini.split('\n')) {
        if (line.startsWith('['))
            inside = line.trimmed() == "[" + name + "]";
        if (inside)
            out += line + '\n';
    }
    return out;
}

// The handler for SIGTERM is in place (the program's own, not the default).
bool catchesTermination(qint64 pid)
{
    const QByteArray status = readAll(QStringLiteral("/proc/%1/status").arg(pid));
    for (const QByteArray &line : status.split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}
} // namespace

class Termination : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        QDir().mkpath(configFolder());
        QDir().mkpath(home.path() + "/run");
        QFile::setPermissions(home.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        env.insert("XDG_RUNTIME_DIR", home.path() + "/run");
        env.insert("QT_QPA_PLATFORM", "offscreen");
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    QString configFolder() const { return home.path() + "/config/zevrin"; }
    QString settingsFile() const { return configFolder() + "/zvpad3.ini"; }
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = home.path() + "/" + name;
        writeAll(path, bytes);
        return path;
    }

    void writeSettings(const QByteArray &options, const zv::DesktopLayout &desktop)
    {
        writeAll(settingsFile(), "[Options]\n" + options);
        TzvIniFile ini(settingsFile(), {});
        zv::WriteDesktop(ini, desktop);
    }

    // Starts the program, waits until it sits in its question, ends it with
    // SIGTERM and tells whether it left by itself.
    void startAndTerminateInQuestion()
    {
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home.path());
        program.start(ZVPAD3_BINARY, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        for (int waited = 0; waited < 30000 && !catchesTermination(program.processId()); waited += 50)
            QThread::msleep(50);
        ASSERT_TRUE(catchesTermination(program.processId())) << program.readAllStandardError().toStdString();
        // The question opens after the handler; it waits for an answer.
        QThread::msleep(2500);
        ASSERT_EQ(program.state(), QProcess::Running);
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(20000)) << "still running after SIGTERM";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    QTemporaryDir home;
    QProcessEnvironment env;
    QProcess program;
};

// The desktop's active file is too big for the text view: the question about
// the hex view is open while the desktop is being read.
TEST_F(Termination, SigtermDuringAQuestionWhileTheDesktopIsReadLeavesTheDesktopAsStored)
{
    zv::DesktopLayout desktop;
    desktop.entries << zv::DesktopEntry{file("small.txt", "small\n"), false, 1, 1, {}, 0};
    desktop.entries << zv::DesktopEntry{file("big.txt", QByteArray(2 << 20, 'x')), false, 1, 1, {}, 0};
    // Gone now, but a desktop written from the tabs would drop it.
    desktop.entries << zv::DesktopEntry{home.path() + "/gone.txt", false, 4, 2, {}, 0};
    desktop.active = 1;
    writeSettings("MaxFileSizeMB=1\n", desktop);
    const QByteArray stored = section(readAll(settingsFile()), "Tabs");
    ASSERT_TRUE(stored.contains("gone.txt"));

    startAndTerminateInQuestion();
    EXPECT_EQ(section(readAll(settingsFile()), "Tabs"), stored);
}

// After the desktop: the start-up list of recovery copies is open.
TEST_F(Termination, SigtermDuringTheRecoveryQuestionLeavesAndKeepsTheCopies)
{
    const QString small = file("small.txt", "small\n");
    zv::DesktopLayout desktop;
    desktop.entries << zv::DesktopEntry{small, false, 1, 3, {{2, 1, 2}}, 0};
    desktop.active = 0;
    writeSettings("", desktop);
    const QByteArray stored = section(readAll(settingsFile()), "Tabs");

    const QString copies = home.path() + "/data/zevrin/zevrinPad3/Wiederherstellung";
    {
        // A session that ended without removing its copy.
        zv::RecoveryStore store(copies, home.path() + "/no-fallback");
        zv::RecoveryCopy meta;
        meta.fileName = small;
        QString cause;
        ASSERT_TRUE(store.write(QStringLiteral("1"), meta, "unsaved text", &cause)) << cause.toStdString();
    }
    ASSERT_EQ(QDir(copies).entryList({"*.zvr"}, QDir::Files).size(), 1);

    startAndTerminateInQuestion();
    EXPECT_EQ(section(readAll(settingsFile()), "Tabs"), stored);
    EXPECT_EQ(QDir(copies).entryList({"*.zvr"}, QDir::Files).size(), 1);
}
