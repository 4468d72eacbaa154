#pragma once
// The expand/reduce and limit commands of the two dock panels.

#include <QObject>

class TwZevrinPadMain;

class TPanelCommands : public QObject
{
    Q_OBJECT
public:
    explicit TPanelCommands(TwZevrinPadMain &window);

    void ExpandFileManager();
    void ExpandMultipanel();

private:
    TwZevrinPadMain &FWindow;
};
