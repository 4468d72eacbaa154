// Leaving the program while the disk refuses writes: the favourites and the
// settings file stay exactly as they were, no temporary file is left, and
// the user is told which file was not written and why.

#include "dialog_answers.h"
#include "durable_io.h"
#include "test_util.h"
#include "zl_msgbx.h"
#include "zp_program.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace {
// failStep captures nothing, so it reads the step and the error from these two globals, which
// FaultScope fills in. The error starts as 0, the value failStep also returns for the steps it
// leaves alone.
zv::FileIoStep g_failingStep = zv::FileIoStep::Write;
int g_failWith = 0;

// With Flush and EIO chosen, a Write gets 0 and a Flush gets EIO, so a case can reach a later step
// of the save before it fails.
int failStep(zv::FileIoStep step)
{
    return step == g_failingStep ? g_failWith : 0;
}

// Scopes must not be nested: they share the two globals, and the destructor clears the hook
// instead of putting an earlier one back.
struct FaultScope
{
    FaultScope(zv::FileIoStep step, int error)
    {
        // Step and error are set before the hook is installed, so failStep cannot answer with the
        // values of the case before.
        g_failingStep = step;
        g_failWith = error;
        zv::setFileIoFault(failStep);
    }
    ~FaultScope() { zv::setFileIoFault(nullptr); }
};

// Hidden and system files are listed too, since a temporary file may have a dot name. Sorting by
// name lets two lists be compared directly.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
} // namespace

#ifdef Q_OS_UNIX
TEST(ExitFaults, RefusedWritesAtExitKeepFavouritesAndSettingsAndSaySo)
{
    // Three steps, each with a full disk and an I/O error. The cause is the German wording the
    // user must read for that error.
    const struct
    {
        const char *name;
        zv::FileIoStep step;
        int error;
        const char *cause;
    } cases[] = {
        {"write, disk full", zv::FileIoStep::Write, ENOSPC, "nicht genug freier Speicherplatz"},
        {"write, i/o error", zv::FileIoStep::Write, EIO, "Ein- oder Ausgabefehler"},
        {"flush, disk full", zv::FileIoStep::Flush, ENOSPC, "nicht genug freier Speicherplatz"},
        {"flush, i/o error", zv::FileIoStep::Flush, EIO, "Ein- oder Ausgabefehler"},
        {"sync, disk full", zv::FileIoStep::Sync, ENOSPC, "nicht genug freier Speicherplatz"},
        {"sync, i/o error", zv::FileIoStep::Sync, EIO, "Ein- oder Ausgabefehler"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        zvtest::TemporaryHome home{dir};
        DialogAnswers dialogs;
        QStringList messages;
        // Headline and text are joined with a bar, so that told() below can test the start of the
        // message and its contents in one string.
        dialogs.on<TwZvMessage>([&](TwZvMessage &dlg) {
            messages << dlg.Headline() + QLatin1Char('|') + dlg.MessageText();
            return int(mrOk);
        });

        QString settings;
        QString favourites;
        {
            // A first session leaves both files behind.
            TZevrinProgram first;
            // The names are taken while the first program lives, because the settings object that
            // gives them belongs to it.
            settings = first.Window().IniFile().FileName();
            favourites = first.Window().IniFile().FavouritesFileName();
        }
        const QString folder = QFileInfo(settings).absolutePath();
        QByteArray favouritesBefore = zvtest::readBytes(favourites);
        ASSERT_FALSE(favouritesBefore.isEmpty());
        // Nothing has been reported so far, so the messages examined at the end come from the
        // second program.
        ASSERT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));

        auto program = std::make_unique<TZevrinProgram>();
        // The marker must be on disk before the exit starts, which the check on settingsBefore
        // proves. The refused exit then has to keep this newer state, not just what the first
        // session wrote.
        program->Window().IniFile().WriteString(QStringLiteral("Test"), QStringLiteral("Marker"), QStringLiteral("1"));
        const QByteArray settingsBefore = zvtest::readBytes(settings);
        ASSERT_TRUE(settingsBefore.contains("Marker=1"));
        const QStringList filesBefore = filesIn(folder);
        {
            // Destroying the program is the exit under test. The fault covers that alone and is
            // gone before the files are read again.
            const FaultScope fault(c.step, c.error);
            program.reset();
        }

        EXPECT_EQ(zvtest::readBytes(settings), settingsBefore);
        EXPECT_EQ(zvtest::readBytes(favourites), favouritesBefore);
        EXPECT_EQ(filesIn(folder), filesBefore);
        const QString joined = messages.join(QLatin1Char('\n'));
        // One single message must have the headline, the file in native notation and the cause.
        // Spread over two messages, the three parts would not count.
        const auto told = [&](const char *headline, const QString &file) {
            for (const QString &message : messages)
                if (message.startsWith(QString::fromUtf8(headline)) && message.contains(QDir::toNativeSeparators(file))
                    && message.contains(QString::fromUtf8(c.cause)))
                    return true;
            return false;
        };
        EXPECT_TRUE(told("Die Favoriten können nicht gespeichert werden.", favourites)) << qPrintable(joined);
        EXPECT_TRUE(told("Die Einstellungen wurden nicht gespeichert.", settings)) << qPrintable(joined);
    }
}
#endif
