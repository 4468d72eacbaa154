// The program body: decides between a new instance and handing the command
// line to the instance that already runs, then builds the editor.

#include "qscintilla_build.h"
#include "zl_about_info.h"
#include "zl_cmdline.h"
#include "zl_ini.h"
#include "zl_instance.h"
#include "native_path.h"
#include "zl_msgbx.h"
#include "zp_program.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
constexpr int kHandOverTimeoutMs = 5000;

void installGermanTranslations(QApplication &app)
{
    const QString path = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : {"qtbase_de", "qt_de", "qscintilla_de"}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QLatin1String(name), path))
            QApplication::installTranslator(translator);
        else
            delete translator;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// `zvpad3 --version` alone: the program's version and the build of the
// editor component it runs on, without a window. A file of that name still
// opens as "./--version".
bool printVersionWanted(int argc, char **argv)
{
    if (argc != 2 || std::strcmp(argv[1], "--version") != 0)
        return false;
    QString version;
    for (const auto &[key, value] : TzvVersionInfo::builtInStrings())
        if (key == QLatin1String("ProductVersion"))
            version = value;
    std::printf("zevrinPad3 %s\n%s\n", qPrintable(version), qPrintable(zv::qscintillaBuildDescription()));
    return true;
}

bool singleInstanceWanted()
{
    try {
        const TzvIniFile ini(QStringLiteral("Settings"), QStringLiteral("Userspecific"), true);
        return ini.ReadBool(QStringLiteral("Options"), QStringLiteral("SingleInstance"), false);
    } catch (const std::exception &) {
        return false;
    }
}
} // namespace

int main(int argc, char **argv)
{
    if (printVersionWanted(argc, argv))
        return 0;
    QApplication app(argc, argv);
    // The desktop matches the window to its installed entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.zevrin.zevrinPad3"));
    TZevrinProgram::SetUpApplication();
    installGermanTranslations(app);

    // Not QApplication::arguments(): it loses the bytes of a name that is not UTF-8.
    const QStringList args = zv::commandLineArguments(argc, argv);
    const bool forceNew = std::any_of(args.begin(), args.end(), zv::isNewInstanceSwitch);

    std::unique_ptr<zv::SingleInstance> instance;
    if (!forceNew && singleInstanceWanted()) {
        instance = std::make_unique<zv::SingleInstance>(QStringLiteral("zevrinPadOnly3"));
        if (instance->tryLock()) {
            instance->listen();
        } else {
            const QString line = zv::buildForwardedLine(args, QDir::currentPath());
            if (instance->forward(line, kHandOverTimeoutMs))
                return 0;
            // Nobody answered: this start opens its own window rather than
            // dropping the files it was given.
            instance.reset();
        }
    }

    TZevrinProgram program;
    TwZevrinPadMain &mainWindow = program.Window();
    if (instance)
        QObject::connect(instance.get(), &zv::SingleInstance::commandLineReceived, &mainWindow,
                         &TwZevrinPadMain::OpenForwardedLine);
    mainWindow.show();
    if (const QString error = mainWindow.IniFile().LoadError(); !error.isEmpty())
        MessageDialog(QStringLiteral("Die Einstellungen können nicht gelesen werden."),
                      error + QStringLiteral("\n\nDas Programm arbeitet mit den Vorgaben; die Datei "
                                             "bleibt unverändert."),
                      mtWarning, mbOKOnly);
    // A termination request ends every event loop, also a question's at
    // start; the start then goes no further.
    if (!mainWindow.Leaving())
        mainWindow.ProcessParameters(args);
    if (!mainWindow.Leaving())
        program.Recovery().OfferLeftovers();
    if (mainWindow.Leaving())
        return 0;
    return app.exec();
}
