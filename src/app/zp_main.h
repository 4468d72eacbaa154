#pragma once
// The one main window: owns the settings file and every tab, opens what a
// command line names and takes the command lines that later starts hand over.

#include "zl_cmdline.h"
#include "zl_forms.h"

#include <QStringList>
#include <memory>

class QListWidget;
class QTabWidget;
class QDockWidget;
class TzvIniFile;

class TwZevrinPadMain : public TZevrinForm, public zv::IFileListTarget
{
    Q_OBJECT
public:
    explicit TwZevrinPadMain(QWidget *parent = nullptr);
    ~TwZevrinPadMain() override;

    TzvIniFile &IniFile() const { return *FIniFile; }

    // Opens the files, projects and start folder of the process command line,
    // then the automatic desktop.
    void ProcessParameters(const QStringList &arguments);

    void LoadFile(const QString &fileName, bool hex = false) override;
    void OpenProjectFile(const QString &fileName) override;
    void AddMessage(const QString &text) override;
    void SetStartFolder(const QString &folder) override;
    void LoadDesktop(const QString &fileName = QString(), bool closeOpenTabs = false);

    QString startFolder() const { return FStartFolder; }
    QStringList messages() const;

public slots:
    // A command line handed over by a later start. It is opened at once, or
    // as soon as no modal dialog is open any more.
    void OpenForwardedLine(const QString &line);

private:
    void processQueuedLines();

    std::unique_ptr<TzvIniFile> FIniFile;
    QTabWidget *pcEditor = nullptr;
    QDockWidget *dpMessages = nullptr;
    QListWidget *lbMessages = nullptr;
    QString FStartFolder;
    QStringList FQueuedLines;
};

extern TwZevrinPadMain *wZevrinPadMain;
