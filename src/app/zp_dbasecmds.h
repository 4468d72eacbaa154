#pragma once
// The dBase tabs of the main window: ".DBF" files from every way of opening
// a file come here through LoadFile/OpenDocument, and the OEM switch acts on
// the active dBase tab.

#include <QObject>
#include <QString>

class TFileCommands;
class TwZevrinPadMain;
class TdBaseTabSheet;

class TDBaseCommands : public QObject
{
    Q_OBJECT
public:
    TDBaseCommands(TwZevrinPadMain &window, TFileCommands &files);
    ~TDBaseCommands() override;

    // A new tab after the active one, captioned with the file's name; a table
    // that cannot be read shows the reason inside the tab.
    TdBaseTabSheet *OpenDBaseTab(const QString &fileName);

private:
    TdBaseTabSheet *currentDBaseSheet() const;
    void showOemState(TdBaseTabSheet *sheet, bool oem);

    TwZevrinPadMain &FWindow;
    TFileCommands &FFiles;
};
