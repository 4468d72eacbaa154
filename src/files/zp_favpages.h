#pragma once
// The favourite lists of the side panel: folder favourites show their titles,
// file favourites their paths, both shortened in the middle of a path so the
// file name stays visible. The file list takes files dropped from the shell.
//
// Invariants:
// - Each item's Qt::UserRole holds the stored entry; the shown text is
//   derived from it and never written back.

#include <QListWidget>

class QAction;

class TFavouriteList : public QListWidget
{
    Q_OBJECT
public:
    enum Kind { Folders, Files, Tools };
    TFavouriteList(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return FKind; }
    QStringList Entries() const;
    // Replaces the entries; the first is selected when there is one.
    void SetEntries(const QStringList &entries);
    QString Entry(int row) const;
    void AppendEntry(const QString &entry);
    void SetEntry(int row, const QString &entry);
    int SelectedIndex() const;
    void SelectIndex(int row);

signals:
    // A click or a keyboard move changed what the commands act on.
    void selectionTouched();
    // A double click; in the tool list also Enter.
    void entryActivated(int row);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyText(QListWidgetItem *item) const;
    Kind FKind;
};

// Lays out a favourite page: a toolbar of the page's commands above its list;
// the list's context menu offers `menuActions` (nullptr = separator).
void BuildFavouritePage(QWidget *page, QWidget *list, const QList<QAction *> &toolbarActions,
                        const QList<QAction *> &menuActions);
