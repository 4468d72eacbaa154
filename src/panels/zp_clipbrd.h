#pragma once
// TfrClipboard: the clipboard history page. While "überwachen" is ticked,
// every text the clipboard takes is recorded, newest first; the list shows
// each entry with up to five lines. The page's commands are the window's
// actions, handed in; pasting goes out through a signal.

#include "clip_history.h"

#include <QStyledItemDelegate>
#include <QWidget>

class QAction;
class QCheckBox;
class QListView;
class QToolBar;

// Draws an entry with up to five lines, an ellipsis where its text is cut,
// and a dotted separator line above its bottom edge.
class TClipboardItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class TfrClipboard : public QWidget
{
    Q_OBJECT
public:
    // The three actions: paste, clear, save (any may be nullptr in tests).
    TfrClipboard(QAction *paste, QAction *clear, QAction *save, QWidget *parent = nullptr);

    TClipboardHistory &History() { return *FHistory; }
    QListView *List() const { return lbClipboard; }
    QCheckBox *MonitorBox() const { return cbMonitorClipboard; }

    bool Monitoring() const;
    void SetMonitoring(bool on);
    // The selected entry, -1 when none.
    int SelectedEntry() const;

    // Records a clipboard change by the rules of ClassifyClipboard. Returns
    // the verdict; the status text for a text too large goes out through
    // statusMessage.
    TClipboardVerdict Record(const QMimeData *data);

    // Writes the history to a file: UTF-8 without a mark. False when the
    // file cannot be written.
    bool SaveToFile(const QString &fileName, QString *error = nullptr) const;

signals:
    void monitoringChanged(bool on);
    void pasteRequested(int entry);
    void statusMessage(const QString &text);

private:
    void onClipboardChanged();

    TClipboardHistory *FHistory;
    QToolBar *FToolBar;
    QCheckBox *cbMonitorClipboard;
    QListView *lbClipboard;
};
