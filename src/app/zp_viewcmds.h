#pragma once
// The view commands of the current text editor: zoom, visible blanks and
// line ends, and folding every block. Each acts on the active tab's editor
// only; the settings keep their values.

#include <QObject>

class TFileCommands;
class TwZevrinPadMain;
class TZevrinSynEdit;

class TViewCommands : public QObject
{
    Q_OBJECT
public:
    TViewCommands(TwZevrinPadMain &window, TFileCommands &files);
    ~TViewCommands() override;

    void ZoomIn();
    void ZoomOut();
    void ZoomReset();
    void ToggleWhitespace();
    void ToggleLineEnds();
    void FoldAll(bool folded);

private:
    // The editor of the active text tab in text view, else nullptr.
    TZevrinSynEdit *editor() const;

    TwZevrinPadMain &FWindow;
    TFileCommands &FFiles;
};
