/*
 * Shows a collected list of files in a tree view with a toolbar and a context menu, from which
 * they can be opened, exported, copied, removed or dragged out. The list model owns the entries,
 * and the commands work on it through the view's selected rows. Opening and drops leave the panel
 * as signals; a drop adds nothing by itself. Keys, drags and drops are handled in an event filter,
 * and the enabled state of the commands is recomputed after each change of list or selection.
 */
#include "zp_fpanl.h"
#include "zl_modal.h"

#include "native_path.h"
#include "zl_ini.h"
#include "zl_msgbx.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSaveFile>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("FilePanel");
const QString kToolbarKey = QStringLiteral("Toolbar");

// Keeps the URLs that name local files, in their order, so web links in a mixed drop fall away.
// Null data or data without URLs gives an empty list, which the drag handlers take as a reason to
// refuse.
QStringList localFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files << zv::localFileOfUrl(url);
    return files;
}
} // namespace

namespace {
// Every entry shows the document picture before its name.
class TFilePanelIcons : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the picture of the name column is answered here. The identity proxy leaves rows and
    // columns as they are, so the panel may use view rows as rows of the list without mapping
    // them; a sorting or filtering proxy would break that.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DecorationRole && index.column() == TFilePanelList::NameColumn)
            return FIcon;
        return QIdentityProxyModel::data(index, role);
    }

private:
    // The picture is looked up once for the model rather than for each cell; the style's file icon
    // stands in when the icon theme lacks the name.
    QIcon FIcon = QIcon::fromTheme(QStringLiteral("text-x-generic"),
                                   QApplication::style()->standardIcon(QStyle::SP_FileIcon));
};
} // namespace

// The frame owns the action. The name becomes its object name, by which FrameAction finds it; a
// null icon leaves it without a picture.
QAction *TfrFilePanel::makeAction(const char *name, const QString &caption, const QString &hint, const char *icon)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    if (icon)
        action->setIcon(QIcon::fromTheme(QLatin1String(icon)));
    return action;
}

TfrFilePanel::TfrFilePanel(QWidget *parent)
    : QWidget(parent)
    , FList(new TFilePanelList(this))
{
    setObjectName(QStringLiteral("frFilePanel"));
    acFileOpen = makeAction("acFileOpen", QStringLiteral("&Öffnen"),
                            QStringLiteral("Öffnet die markierten Dateien im Editor"), "document-open");
    acFileExport = makeAction("acFileExport", QStringLiteral("&Exportieren..."),
                              QStringLiteral("Exportiert die Liste in eine Datei"), "document-export");
    acFileClear = makeAction("acFileClear", QStringLiteral("&Löschen"),
                             QStringLiteral("Entfernt alle Einträge aus der Liste"), "edit-clear-list");
    acFileCopy = makeAction("acFileCopy", QStringLiteral("Kopieren"),
                            QStringLiteral("Kopiert die Liste der Dateien in die Zwischenablage"), "edit-copy");
    acToggleToolbar = makeAction("acToggleToolbar", QStringLiteral("S&ymbolleiste anzeigen"),
                                 QStringLiteral("Blendet die Symbolleiste ein bzw. wieder aus"), nullptr);
    acToggleToolbar->setCheckable(true);
    connect(acFileOpen, &QAction::triggered, this, &TfrFilePanel::OpenSelected);
    connect(acFileExport, &QAction::triggered, this, &TfrFilePanel::Export);
    connect(acFileClear, &QAction::triggered, this, &TfrFilePanel::ClearList);
    connect(acFileCopy, &QAction::triggered, this, &TfrFilePanel::CopyToClipboard);
    // Bound to triggered and not to toggled: SetToolbarVisible sets the check mark itself, and
    // setChecked does not emit triggered, so the slot is not entered again.
    connect(acToggleToolbar, &QAction::triggered, this, &TfrFilePanel::SetToolbarVisible);

    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("tbFilePanel"));
    FToolBar->setIconSize(QSize(16, 16));
    FToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QAction *action : {acFileOpen, acFileExport, acFileClear, acFileCopy})
        FToolBar->addAction(action);

    FMenu = new QMenu(this);
    for (QAction *action : {acFileOpen, acFileExport, acFileClear, acFileCopy})
        FMenu->addAction(action);
    FMenu->setDefaultAction(acFileOpen);
    FMenu->addSeparator();
    FMenu->addAction(acToggleToolbar);

    lvFilePanel = new QTreeView(this);
    lvFilePanel->setObjectName(QStringLiteral("lvFilePanel"));
    auto *icons = new TFilePanelIcons(this);
    icons->setSourceModel(FList);
    lvFilePanel->setModel(icons);
    lvFilePanel->setRootIsDecorated(false);
    lvFilePanel->setUniformRowHeights(true);
    lvFilePanel->setItemsExpandable(false);
    lvFilePanel->setAllColumnsShowFocus(true);
    lvFilePanel->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvFilePanel->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFilePanel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFilePanel->setContextMenuPolicy(Qt::CustomContextMenu);
    // The view's own drag and drop stays off (it would move rows); the
    // panel serves drags and drops itself, through the viewport's events.
    lvFilePanel->setDragDropMode(QAbstractItemView::NoDragDrop);
    // Has to follow setDragDropMode, which switches drops off for the view in this mode.
    lvFilePanel->setAcceptDrops(true);
    lvFilePanel->viewport()->setAcceptDrops(true);
    // The header is made clickable by hand because the list sorts itself; the view's own sorting
    // is not switched on.
    lvFilePanel->header()->setSectionsClickable(true);
    lvFilePanel->header()->setSortIndicatorShown(true);
    lvFilePanel->header()->setSortIndicator(0, Qt::AscendingOrder);
    lvFilePanel->header()->resizeSection(0, 180);
    lvFilePanel->installEventFilter(this);
    // Key presses reach the view, mouse and drag events its viewport, so the filter is needed on
    // both.
    lvFilePanel->viewport()->installEventFilter(this);
    connect(lvFilePanel->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        FList->ToggleSortColumn(section);
        // The order is read back from the list: its absolute value less one is the column, its
        // sign the direction. For example -2 marks column 1 as descending.
        lvFilePanel->header()->setSortIndicator(std::abs(FList->SortOrder()) - 1,
                                                FList->SortOrder() > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
        // Sorting resets the model, which clears the selection without a selectionChanged signal;
        // without this call "Öffnen" would stay enabled with nothing selected.
        updateActions();
    });
    // A double click opens the whole selection, not just the row under the mouse.
    connect(lvFilePanel, &QAbstractItemView::doubleClicked, this, [this] { OpenSelected(); });
    connect(lvFilePanel, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        updateActions();
        FMenu->exec(lvFilePanel->viewport()->mapToGlobal(pos));
    });
    // Has to come after setModel, since that gives the view a new selection model.
    connect(lvFilePanel->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateActions(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FToolBar);
    layout->addWidget(lvFilePanel, 1);
    SetToolbarVisible(true);
    updateActions();
}

QAction *TfrFilePanel::FrameAction(const QString &name) const
{
    for (QAction *action : {acFileOpen, acFileExport, acFileClear, acFileCopy, acToggleToolbar})
        if (action->objectName() == name)
            return action;
    return nullptr;
}

void TfrFilePanel::LoadSettings(const TzvIniFile &ini)
{
    SetToolbarVisible(ini.ReadBool(kSection, kToolbarKey, true));
    updateActions();
}

void TfrFilePanel::SaveSettings(TzvIniFile &ini) const
{
    // Asks isHidden and not isVisible: a toolbar on a page that is not showing is invisible too,
    // and would be stored as switched off.
    ini.WriteBool(kSection, kToolbarKey, !FToolBar->isHidden());
}

void TfrFilePanel::SetToolbarVisible(bool visible)
{
    FToolBar->setVisible(visible);
    acToggleToolbar->setChecked(visible);
}

int TfrFilePanel::AddFiles(const QStringList &fileNames)
{
    const int added = FList->AddFiles(fileNames);
    updateActions();
    return added;
}

// Opening depends on the selection, the other three commands on the list having entries. Call it
// after every model reset, because a reset drops the selection silently.
void TfrFilePanel::updateActions()
{
    const bool any = FList->Count() > 0;
    acFileOpen->setEnabled(lvFilePanel->selectionModel()->hasSelection());
    acFileExport->setEnabled(any);
    acFileClear->setEnabled(any);
    acFileCopy->setEnabled(any);
}

QStringList TfrFilePanel::SelectedPaths() const
{
    QList<int> rows;
    for (const QModelIndex &index : lvFilePanel->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model promises no row order, so sorting makes the paths come out as the list
    // shows them.
    std::sort(rows.begin(), rows.end());
    QStringList paths;
    for (int row : rows)
        paths << FList->FullPath(row);
    return paths;
}

void TfrFilePanel::OpenSelected()
{
    const QStringList paths = SelectedPaths();
    if (!paths.isEmpty())
        emit openFiles(paths);
}

void TfrFilePanel::Export()
{
    if (FList->Count() == 0)
        return;
    QString fileName;
    if (exportDialog) {
        fileName = exportDialog();
    } else {
        QFileDialog dialog(window(), QStringLiteral("Dateiablage speichern"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("Text-Dateien (*.txt)"));
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        if (ExecModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            fileName = dialog.selectedFiles().first();
    }
    if (fileName.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target in commit, so a failed export
    // leaves an existing file as it was.
    QSaveFile file(fileName);
    // The first step that fails ends the chain and falls through to the message, where errorString
    // gives the reason.
    if (file.open(QIODevice::WriteOnly) && file.write(FList->ExportBytes()) >= 0 && file.commit())
        return;
    // Both values go into one arg call, so a "%2" within the file name is not taken for a
    // placeholder.
    MessageDialog(QStringLiteral("Speichern nicht möglich"),
                  QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden:\n%2")
                      .arg(QDir::toNativeSeparators(fileName), file.errorString()),
                  mtError, mbOKOnly);
}

void TfrFilePanel::ClearList()
{
    FList->Clear();
    updateActions();
}

void TfrFilePanel::CopyToClipboard()
{
    if (FList->Count() == 0)
        return;
    // Same text as the export: one path per line, each ended by CR LF.
    QApplication::clipboard()->setText(QString::fromUtf8(FList->ExportBytes()));
}

// Takes entries off the list only; the files on disk stay. The rows may go over unsorted, as
// RemoveRows just marks them.
void TfrFilePanel::RemoveSelected()
{
    QList<int> rows;
    for (const QModelIndex &index : lvFilePanel->selectionModel()->selectedRows())
        rows << index.row();
    FList->RemoveRows(rows);
    updateActions();
}

void TfrFilePanel::startDrag()
{
    QList<QUrl> urls;
    // Entries whose path no longer exists are left out; when none remains, no drag starts.
    for (const QString &path : DraggableFiles(SelectedPaths()))
        urls << zv::urlOfLocalFile(path);
    if (urls.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setUrls(urls);
    auto *drag = new QDrag(lvFilePanel);
    drag->setMimeData(data);
    // exec returns only when the drag is over, and meanwhile this panel's event filter still sees
    // drag events. The flag lets it refuse its own files, and has to be set before exec and
    // cleared after it.
    FDragging = true;
    // Move is not offered, so a target is not invited to take the files away from their folder.
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
    FDragging = false;
}

bool TfrFilePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvFilePanel && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            RemoveSelected();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            OpenSelected();
            return true;
        }
    }
    // Past this point only viewport events count; other ones go on to the base class.
    if (watched != lvFilePanel->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        FPressPos = mouse->position().toPoint();
        // Only a left press arms a drag; a press with another button disarms it.
        FPressed = mouse->button() == Qt::LeftButton;
        updateActions();
        break;
    }
    case QEvent::MouseButtonRelease:
        FPressed = false;
        break;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The distance is the sum of both axes: with a start distance of 10, moving 6 right and 4
        // down is enough. Without a selection there is nothing to drag.
        if (FPressed && (mouse->buttons() & Qt::LeftButton) && lvFilePanel->selectionModel()->hasSelection()
            && (mouse->position().toPoint() - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
            // The drag loop can swallow the button release, so the press is used up before it
            // starts; otherwise a later move could start a second drag.
            FPressed = false;
            startDrag();
            return true;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Sent before the checks, so also for a drag that is refused below.
        if (event->type() == QEvent::DragEnter)
            emit dragEntered();
        // Refused are the panel's own drags, data without local files, and sources that offer
        // neither copy nor link. True is returned even so, to keep the view from handling the
        // event itself.
        if (FDragging || localFiles(drag->mimeData()).isEmpty()
            || !(drag->possibleActions() & (Qt::CopyAction | Qt::LinkAction))) {
            drag->ignore();
            return true;
        }
        // Copy is preferred to link. A source that proposes a move must be told copy, because the
        // list only refers to the files and they have to stay where they are.
        drag->setDropAction(drag->possibleActions() & Qt::CopyAction ? Qt::CopyAction : Qt::LinkAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList files = localFiles(drop->mimeData());
        if (FDragging || files.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(drop->possibleActions() & Qt::CopyAction ? Qt::CopyAction : Qt::LinkAction);
        drop->accept();
        // The list is unchanged here; the receiver has to pass the files to AddFiles.
        emit filesDropped(files);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
