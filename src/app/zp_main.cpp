#include "zp_main.h"

#include "zl_ini.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

TwZevrinPadMain *wZevrinPadMain = nullptr;

TwZevrinPadMain::TwZevrinPadMain(QWidget *parent)
    : TZevrinForm(parent)
{
    setObjectName(QStringLiteral("wZevrinPadMain"));
    setWindowTitle(QStringLiteral("zevrinPad3"));
    FIniFile = TzvIniFile::TakeOverOldSettingsFiles();

    pcEditor = new QTabWidget(this);
    pcEditor->setObjectName(QStringLiteral("pcEditor"));
    pcEditor->setDocumentMode(true);
    pcEditor->setTabsClosable(true);
    setCentralWidget(pcEditor);

    dpMessages = new QDockWidget(QStringLiteral("Multipanel"), this);
    dpMessages->setObjectName(QStringLiteral("dpMessages"));
    lbMessages = new QListWidget(dpMessages);
    lbMessages->setObjectName(QStringLiteral("lbMessages"));
    dpMessages->setWidget(lbMessages);
    addDockWidget(Qt::BottomDockWidgetArea, dpMessages);
    dpMessages->hide();

    resize(768, 694);
    wZevrinPadMain = this;
}

TwZevrinPadMain::~TwZevrinPadMain()
{
    if (wZevrinPadMain == this)
        wZevrinPadMain = nullptr;
}

void TwZevrinPadMain::ProcessParameters(const QStringList &arguments)
{
    QStringList files;
    for (const QString &arg : arguments)
        files << zv::stripEnclosingQuotes(arg);
    zv::OpenFileList(files, true, *this, QDir::currentPath());
    if (FIniFile->ReadBool(QStringLiteral("Options"), QStringLiteral("SaveDesktop"), true))
        LoadDesktop(QString(), false);
}

void TwZevrinPadMain::LoadFile(const QString &fileName, bool hex)
{
    Q_UNUSED(hex);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        AddMessage(QStringLiteral("Datei \"%1\" kann nicht gelesen werden.").arg(fileName));
        return;
    }
    auto *editor = new QsciScintilla(pcEditor);
    const QByteArray bytes = file.readAll();
    editor->SendScintilla(QsciScintilla::SCI_SETTEXT, bytes.constData());
    editor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    const int index = pcEditor->addTab(editor, QFileInfo(fileName).fileName());
    pcEditor->setCurrentIndex(index);
    pcEditor->setTabToolTip(index, fileName);
    // A diagnostic trail of opened files, used by the hand-over test.
    if (const QString log = qEnvironmentVariable("ZVPAD3_OPEN_LOG"); !log.isEmpty()) {
        QFile out(log);
        if (out.open(QIODevice::Append | QIODevice::Text))
            out.write((fileName + QLatin1Char('\n')).toUtf8());
    }
}

void TwZevrinPadMain::OpenProjectFile(const QString &fileName)
{
    LoadFile(fileName, false);
}

void TwZevrinPadMain::AddMessage(const QString &text)
{
    lbMessages->addItem(text);
    lbMessages->setCurrentRow(lbMessages->count() - 1);
    dpMessages->show();
}

QStringList TwZevrinPadMain::messages() const
{
    QStringList result;
    for (int i = 0; i < lbMessages->count(); ++i)
        result << lbMessages->item(i)->text();
    return result;
}

void TwZevrinPadMain::SetStartFolder(const QString &folder)
{
    FStartFolder = folder;
}

void TwZevrinPadMain::LoadDesktop(const QString &fileName, bool closeOpenTabs)
{
    Q_UNUSED(fileName);
    Q_UNUSED(closeOpenTabs);
}

void TwZevrinPadMain::OpenForwardedLine(const QString &line)
{
    FQueuedLines << line;
    processQueuedLines();
}

void TwZevrinPadMain::processQueuedLines()
{
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(250, this, &TwZevrinPadMain::processQueuedLines);
        return;
    }
    const QStringList lines = std::exchange(FQueuedLines, {});
    for (const QString &line : lines) {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
        const QStringList args = zv::parseForwardedLine(line);
        // A forwarded folder never falls back to this process's own folder.
        zv::OpenFileList(args, false, *this, QDir::currentPath());
    }
}
