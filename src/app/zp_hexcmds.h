#pragma once
// The hex commands of the main window: switching the active text tab
// between text and hex view, a new hex document of a chosen size, and
// opening a file directly in the hex view.

#include <QObject>
#include <QString>

class TFileCommands;
class TwZevrinPadMain;

class THexCommands : public QObject
{
    Q_OBJECT
public:
    // The largest new hex document. Its zeros cost no memory until saved,
    // but a save holds the whole content in memory once.
    static constexpr int kMaxNewHexSize = 1024 * 1024 * 1024;

    THexCommands(TwZevrinPadMain &window, TFileCommands &files);

    void ToggleHexView();
    void NewHexFile();
    void OpenHexFile();
    // After the dialog: a dBase table opens as such, every other file in the
    // hex view (not entering the file history).
    void OpenHexFile(const QString &fileName);

private:
    QString runHexOpenDialog();

    TwZevrinPadMain &FWindow;
    TFileCommands &FFiles;
};
