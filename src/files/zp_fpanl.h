#pragma once
// TfrFilePanel: the file collection page "Dateiablage". A scratch list of
// files gathered from the find-in-files tab, the file browsers and drops,
// from which files are opened, dragged elsewhere, exported or copied.
//
// The frame reaches the rest of the program only through its signals; it
// adds whole batches in one pass (one merge, one repaint).

#include "zp_fpanl_list.h"

#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QToolBar;
class QTreeView;
class TzvIniFile;

class TfrFilePanel : public QWidget
{
    Q_OBJECT
public:
    explicit TfrFilePanel(QWidget *parent = nullptr);

    void LoadSettings(const TzvIniFile &ini);
    void SaveSettings(TzvIniFile &ini) const;

    // Adds the files not in the list yet, in one batch; refreshes the
    // commands. Returns the number added.
    int AddFiles(const QStringList &fileNames);
    int AddFileToList(const QString &fileName) { return AddFiles({fileName}); }

    TFilePanelList &List() { return *FList; }
    QTreeView *View() const { return lvFilePanel; }
    QToolBar *ToolBar() const { return FToolBar; }
    QAction *FrameAction(const QString &name) const;
    QStringList SelectedPaths() const;
    // Whether a drag started here is running: drops on the panel are refused.
    bool Dragging() const { return FDragging; }

    // The export dialog; tests replace it. Returns the chosen file or empty.
    std::function<QString()> exportDialog;

    void OpenSelected();
    void Export();
    void ClearList();
    void CopyToClipboard();
    void RemoveSelected();
    void SetToolbarVisible(bool visible);

signals:
    void openFiles(const QStringList &fileNames);
    // Files dropped from outside, to be added through the window.
    void filesDropped(const QStringList &fileNames);
    // Something is dragged over the panel.
    void dragEntered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateActions();
    void startDrag();
    QAction *makeAction(const char *name, const QString &caption, const QString &hint, const char *icon);

    TFilePanelList *FList;
    QToolBar *FToolBar;
    QTreeView *lvFilePanel;
    QMenu *FMenu;
    QAction *acFileOpen, *acFileExport, *acFileClear, *acFileCopy, *acToggleToolbar;
    QPoint FPressPos;
    bool FPressed = false;
    bool FDragging = false;
};
