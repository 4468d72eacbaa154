#pragma once
// The side panels in the main window: the file collection panel, the
// clipboard history, the character map and the calendar. This group puts
// their frames into the window's pages, serves the clipboard commands and
// carries what the pages insert into the current editor (never into the
// hex view).

#include <QObject>
#include <QString>
#include <functional>

class TFileCommands;
class TfrCharMap;
class TfrClipboard;
class TfrFilePanel;
class TwZevrinPadMain;
class TYearPlanner;
class TZevrinSynEdit;

class TSidePanels : public QObject
{
    Q_OBJECT
public:
    TSidePanels(TwZevrinPadMain &window, TFileCommands &files);
    // Writes the file collection panel's settings while the window lives.
    ~TSidePanels() override;

    TfrFilePanel *FilePanel() const { return FFilePanel; }
    TfrClipboard *Clipboard() const { return FClipboard; }
    TfrCharMap *CharMap() const { return FCharMap; }
    TYearPlanner *Calendar() const { return FCalendar; }

    // The save dialog of the clipboard history; tests replace it.
    std::function<QString()> clipboardSaveDialog;

    void PasteClipboardEntry(int entry);
    void SaveClipboard();
    // Replaces the current editor's selection with the text and focuses it.
    void InsertText(const QString &text);
    // Types the character like a key: in overwrite mode it replaces the
    // character after the caret.
    void TypeCharacter(const QString &character);

private:
    TZevrinSynEdit *textEditor() const;
    void buildFilePanel();
    void buildClipboard();
    void buildCharMap();
    void buildCalendar();
    void setMonitoring(bool on);
    void followCurrentEditor();
    void followMultipanelDock();

    TwZevrinPadMain &FWindow;
    TFileCommands &FFiles;
    TfrFilePanel *FFilePanel = nullptr;
    TfrClipboard *FClipboard = nullptr;
    TfrCharMap *FCharMap = nullptr;
    TYearPlanner *FCalendar = nullptr;
};
