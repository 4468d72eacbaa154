/*
 * Shows one kind of favourites in a list widget and builds the page around it. The stored entry
 * sits in an item's user data, and applyText derives text, tooltip and shortening from it, so a
 * change to an entry has to go through AppendEntry or SetEntry to reach the screen. Mouse,
 * keyboard, drops and selection by code end in selectionTouched, which tells the owner to work out
 * its commands again; entryActivated asks it to run a row.
 */
#include "zp_favpages.h"

#include "native_path.h"
#include "zp_favfiles.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Holds a Qt::TextElideMode as int. The stored entry occupies Qt::UserRole itself, hence the
// offset.
constexpr int kElideRole = Qt::UserRole + 1;

// Each item chooses where its text is shortened.
class TElideDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call comes first because it fills the option, taking over the view's own elide
    // mode, which is then replaced. An item without the role would read as 0, Qt::ElideLeft, so
    // applyText sets it for each kind.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = Qt::TextElideMode(index.data(kElideRole).toInt());
    }
};

bool isPathSeparated(const QString &text)
{
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'));
}
} // namespace

TFavouriteList::TFavouriteList(Kind kind, QWidget *parent)
    : QListWidget(parent)
    , FKind(kind)
{
    setObjectName(kind == Folders ? QStringLiteral("lbFavFolders")
                  : kind == Files ? QStringLiteral("lbFavFiles")
                                  : QStringLiteral("lbTools"));
    // The view does not own its delegate; the parent passed here deletes it.
    setItemDelegate(new TElideDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideMiddle);
    if (kind == Files) {
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DropOnly);
        setDropIndicatorShown(false);
    }
    connect(this, &QListWidget::currentRowChanged, this, &TFavouriteList::selectionTouched);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { emit entryActivated(row(item)); });
}

// The item must already carry its entry in Qt::UserRole. For folders the path, not the shown
// title, decides where the title is shortened: a path with separators gives the middle, other text
// the right end.
void TFavouriteList::applyText(QListWidgetItem *item) const
{
    const QString entry = item->data(Qt::UserRole).toString();
    if (FKind == Folders) {
        const TFavouriteFolder folder = ParseFavouriteFolder(entry);
        item->setText(folder.Title);
        item->setData(kElideRole, int(isPathSeparated(folder.Folder) ? Qt::ElideMiddle : Qt::ElideRight));
        item->setToolTip(folder.Folder);
    } else {
        item->setText(entry);
        item->setData(kElideRole, int(FKind == Files ? Qt::ElideMiddle : Qt::ElideRight));
        item->setToolTip(FKind == Files ? entry : QString());
    }
}

QStringList TFavouriteList::Entries() const
{
    QStringList entries;
    for (int i = 0; i < count(); ++i)
        entries.append(Entry(i));
    return entries;
}

void TFavouriteList::SetEntries(const QStringList &entries)
{
    clear();
    for (const QString &entry : entries)
        AppendEntry(entry);
    SelectIndex(entries.isEmpty() ? -1 : 0);
}

QString TFavouriteList::Entry(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->data(Qt::UserRole).toString() : QString();
}

// The entry is set and applied before addItem, so the list never shows the item without its text.
void TFavouriteList::AppendEntry(const QString &entry)
{
    auto *it = new QListWidgetItem;
    it->setData(Qt::UserRole, entry);
    applyText(it);
    addItem(it);
}

void TFavouriteList::SetEntry(int row, const QString &entry)
{
    if (QListWidgetItem *it = item(row)) {
        it->setData(Qt::UserRole, entry);
        applyText(it);
    }
}

// Asks the selection, not the current row: a Ctrl click can deselect a row that stays current.
int TFavouriteList::SelectedIndex() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void TFavouriteList::SelectIndex(int row)
{
    if (row >= 0 && row < count()) {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(row));
    } else {
        clearSelection();
        setCurrentRow(-1);
    }
    // Sent here as well because setCurrentRow reports nothing when the row was already current.
    // Receivers can therefore be called twice for one change and must bear that.
    emit selectionTouched();
}

void TFavouriteList::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, so receivers of the signal see the selection after the click.
    QListWidget::mousePressEvent(event);
    emit selectionTouched();
}

void TFavouriteList::keyPressEvent(QKeyEvent *event)
{
    // Enter runs the selected tool, as a double click does; the key goes no
    // further (the window's default button would take it otherwise).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The Enter key of the number pad carries KeypadModifier, so that one is masked out;
    // Shift+Enter and the like go to the base class. With nothing selected the key is still
    // consumed.
    if (FKind == Tools && enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        if (const int row = SelectedIndex(); row >= 0)
            emit entryActivated(row);
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TFavouriteList::dragEnterEvent(QDragEnterEvent *event)
{
    if (FKind == Files && event->mimeData()->hasUrls() && (event->possibleActions() & Qt::CopyAction)) {
        // Forces a copy even when the source proposes a move, since a source may delete its files
        // after a move.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TFavouriteList::dragMoveEvent(QDragMoveEvent *event)
{
    // Qt asks again while the pointer moves, so the test of dragEnterEvent is repeated here.
    if (FKind == Files && event->mimeData()->hasUrls() && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TFavouriteList::dropEvent(QDropEvent *event)
{
    if (FKind != Files || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    // Appended in the order given, without a duplicate check, selection unchanged.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            AppendEntry(zv::localFileOfUrl(url));
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The selection is the same but the count is not: a row that was last may now be moved down.
    emit selectionTouched();
}

// The page needs its object name before this call, as the toolbar's name is derived from it. The
// list becomes a child of the page, and nullptr in either action list stands for a separator.
void BuildFavouritePage(QWidget *page, QWidget *list, const QList<QAction *> &toolbarActions,
                        const QList<QAction *> &menuActions)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *toolbar = new QToolBar(page);
    toolbar->setObjectName(page->objectName() + QStringLiteral("Toolbar"));
    toolbar->setIconSize(QSize(16, 16));
    for (QAction *action : toolbarActions) {
        if (action)
            toolbar->addAction(action);
        else
            toolbar->addSeparator();
    }
    layout->addWidget(toolbar);
    list->setParent(page);
    layout->addWidget(list, 1);
    // Without this policy customContextMenuRequested is not emitted.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The actions are captured by value because the menu opens long after this function has
    // returned; the list as context object ends the connection with it.
    QObject::connect(list, &QWidget::customContextMenuRequested, list, [list, menuActions](const QPoint &pos) {
        QMenu menu(list);
        for (QAction *action : menuActions) {
            if (action)
                menu.addAction(action);
            else
                menu.addSeparator();
        }
        menu.exec(list->mapToGlobal(pos));
    });
}
