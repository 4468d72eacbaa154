/*
 * Keeps a history of the texts the clipboard takes and shows it as a list. Qt's change signal
 * reaches onClipboardChanged, which passes the data on only while the box is ticked; Record then
 * classifies it, adds its text to the history model and makes the top row current. The list draws
 * that model through a delegate whose measured height and painted lines must match. Pasting is
 * left to others: a double click only emits the row.
 */
#include "zp_clipbrd.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QToolBar>
#include <QVBoxLayout>

// Three lines in a font 15 pixels high give 3 * 15 + 3 = 48 pixels. The text fills offsets 0 to 44
// and paint puts the separator at offset 46, so the 3 spare pixels keep the two apart. Change both
// methods together.
QSize TClipboardItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int lines = std::max(1, index.data(TClipboardHistory::ShownLinesRole).toInt());
    const QFontMetrics metrics(option.font);
    // An empty entry is as high as one line.
    return QSize(option.rect.width(), lines * metrics.height() + 3);
}

void TClipboardItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // The view uses one painter for its rows, so the pen and font set here must not leak into the
    // next row.
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    // The base class is not called, so the selected look comes only from this fill and the pen
    // chosen next.
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    painter->setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);
    const QStringList lines = index.data().toString().split(QLatin1Char('\n'));
    const bool cut = index.data(TClipboardHistory::CutRole).toBool();
    // Leaves 2 pixels free on each side.
    const int width = option.rect.width() - 4;
    int y = option.rect.top();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // The last shown line of a longer text carries the ellipsis.
        if (cut && i == lines.size() - 1)
            line += QChar(0x2026);
        // Elided after the cut mark is added, so a last line that is also too wide still ends in a
        // single ellipsis.
        const QString shown = metrics.elidedText(line, Qt::ElideRight, width);
        painter->drawText(QRect(option.rect.left() + 2, y, width, metrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        y += metrics.height();
    }
    QPen separator(QColor(192, 192, 192));
    separator.setStyle(Qt::DotLine);
    painter->setPen(separator);
    const int lineY = option.rect.bottom() - 1;
    painter->drawLine(option.rect.left(), lineY, option.rect.right(), lineY);
    painter->restore();
}

TfrClipboard::TfrClipboard(QAction *paste, QAction *clear, QAction *save, QWidget *parent)
    : QWidget(parent)
    , FHistory(new TClipboardHistory(this))
{
    setObjectName(QStringLiteral("frClipboard"));
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("tbClipboard"));
    FToolBar->setIconSize(QSize(16, 16));
    cbMonitorClipboard = new QCheckBox(QStringLiteral("überwachen"), FToolBar);
    cbMonitorClipboard->setObjectName(QStringLiteral("cbMonitorClipboard"));
    FToolBar->addWidget(cbMonitorClipboard);
    // The stretching spacer pushes the actions to the right end of the bar.
    auto *spacer = new QWidget(FToolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    FToolBar->addWidget(spacer);
    for (QAction *action : {paste, clear, save})
        if (action)
            FToolBar->addAction(action);

    lbClipboard = new QListView(this);
    lbClipboard->setObjectName(QStringLiteral("lbClipboard"));
    lbClipboard->setModel(FHistory);
    // The view does not take ownership of a delegate; making the view its parent gets it deleted.
    lbClipboard->setItemDelegate(new TClipboardItemDelegate(lbClipboard));
    lbClipboard->setSelectionMode(QAbstractItemView::SingleSelection);
    lbClipboard->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Entries differ in height, so scrolling by whole items would move the list in uneven jumps.
    lbClipboard->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lbClipboard->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbClipboard->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu borrows the window's actions and does not own them, so they outlive this local
    // object. The position arrives in viewport coordinates and must be mapped from the viewport,
    // not from the list.
    connect(lbClipboard, &QWidget::customContextMenuRequested, this, [this, paste, clear, save](const QPoint &pos) {
        QMenu menu(this);
        for (QAction *action : {paste, clear, save})
            if (action)
                menu.addAction(action);
        if (paste)
            menu.setDefaultAction(paste);
        menu.exec(lbClipboard->viewport()->mapToGlobal(pos));
    });
    connect(lbClipboard, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit pasteRequested(index.row()); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FToolBar);
    layout->addWidget(lbClipboard, 1);

    // Fires for SetMonitoring as well as for a click, but not when the state stays the same.
    connect(cbMonitorClipboard, &QCheckBox::toggled, this, &TfrClipboard::monitoringChanged);
    // Qt tells every change once; joining or leaving twice is harmless.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfrClipboard::onClipboardChanged);
}

bool TfrClipboard::Monitoring() const
{
    return cbMonitorClipboard->isChecked();
}

void TfrClipboard::SetMonitoring(bool on)
{
    cbMonitorClipboard->setChecked(on);
}

// Single selection allows at most one row, and its number is the entry's index in the history.
int TfrClipboard::SelectedEntry() const
{
    const QModelIndexList selected = lbClipboard->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// The tick box is checked only here; a direct call of Record adds an entry even while monitoring
// is off.
void TfrClipboard::onClipboardChanged()
{
    if (!Monitoring())
        return;
    Record(QApplication::clipboard()->mimeData(QClipboard::Clipboard));
}

TClipboardVerdict TfrClipboard::Record(const QMimeData *data)
{
    const TClipboardVerdict verdict = ClassifyClipboard(data);
    if (verdict == TClipboardVerdict::TooLarge)
        emit statusMessage(QStringLiteral("Zwischenablage: Eintrag über 1 MB nicht aufgezeichnet"));
    if (verdict != TClipboardVerdict::Record)
        return verdict;
    FHistory->Add(data->text());
    // The newest entry sits in row 0, so the selection moves to the text just added.
    lbClipboard->setCurrentIndex(FHistory->index(0));
    return verdict;
}

// QSaveFile writes to a temporary file and replaces the target only in commit, so a failed save
// leaves an existing file as it was. The chain stops at the first step that fails, and errorString
// then describes that step. Writing zero bytes counts as success.
bool TfrClipboard::SaveToFile(const QString &fileName, QString *error) const
{
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(FHistory->SaveBytes()) >= 0 && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
