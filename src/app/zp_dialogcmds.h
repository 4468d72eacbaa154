#pragma once
// The options dialog, the Help menu and "Öffnen von URL" attached to the
// main window. After the options dialog's OK every editor control of the
// window (but the compare panes, which keep theirs until opened anew), the
// documents' file settings, the file browsers, the extended search page,
// clipboard recording and the theme follow the new settings.

#include "zl_about_info.h"
#include "zp_opt_values.h"

#include <QObject>
#include <QPalette>
#include <QPixmap>

class TdmEditModule;
class TFileCommands;
class TwZevrinPadMain;

class TDialogCommands : public QObject
{
    Q_OBJECT
public:
    TDialogCommands(TwZevrinPadMain &window, TFileCommands &files, TdmEditModule &highlighters);
    ~TDialogCommands() override;

    // piZevrinPad: the product as the about box and the update check know it.
    TzvProjectInfo &ProjectInfo() { return FProjectInfo; }

    // "Einstellungen...": true when OK was pressed.
    bool ExtrasOptions();
    // "Öffnen von URL...": the text arrives in a new, changed, untitled tab.
    void FileOpenFromUrl();

    // Makes the window follow the settings just written.
    void ApplyOptions(const TOptionsValues &values);
    // Qt's style for a theme name; "Default" is the style at program start,
    // "Dark" a dark palette and colour set, "System" the one of the two the
    // desktop prefers.
    void ApplyTheme(const QString &theme);

signals:
    // After ApplyOptions: for parts of the program that keep settings of their own.
    void optionsApplied(const TOptionsValues &values);

private:
    void connectActions();
    void openInBrowser(const QUrl &url);
    void updateEditors();

    TwZevrinPadMain &FWindow;
    TFileCommands &FFiles;
    TdmEditModule &FHighlighters;
    TzvProjectInfo FProjectInfo;
    QString FDefaultStyle;
    QPalette FDefaultPalette;
    QString FDefaultIconTheme;
};
