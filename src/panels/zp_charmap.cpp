/*
 * Shows a character table with a large preview and three code fields, and sends the chosen
 * character or code out as a signal. The model stores only the layout and the OEM flag and
 * computes each cell from them through the charmap functions. The grid's current index is the
 * single record of the chosen character: when it changes, updateFields() refills the preview and
 * fields, and the event filter reads it for insertion. Font, zoom and layout changes all pass
 * through applyGridFont(), which sizes the cells and then fits the preview.
 */
#include "zp_charmap.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QTableView>
#include <QWheelEvent>

int TCharmapModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : charmap::Rows(FLayout);
}

int TCharmapModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : charmap::Columns(FLayout);
}

QVariant TCharmapModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int code = charmap::CodeAt(index.column(), index.row(), FLayout);
    // A negative code marks a cell without a character; it gets no text, tooltip or colours.
    if (code < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString(charmap::CharOf(code, FOem));
    case Qt::ToolTipRole:
        return charmap::DecimalForm(code);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        return index.row() % 2 ? QColor(Qt::white) : QColor(240, 240, 240);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    default:
        return {};
    }
}

void TCharmapModel::SetLayout(TCharmapLayout layout)
{
    if (layout == FLayout)
        return;
    // Rows and columns change together, which needs a full reset. The reset also clears the view's
    // current index, so TfrCharMap::SetLayout() saves the code first.
    beginResetModel();
    FLayout = layout;
    endResetModel();
}

void TCharmapModel::SetOem(bool oem)
{
    if (oem == FOem)
        return;
    FOem = oem;
    // The flag changes only the characters shown, not the codes or the table's shape, so the
    // current cell survives and the tooltips stay valid.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

namespace {
QLabel *codeField(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    // Plain text keeps the label from interpreting markup characters or entities, so the HTML form
    // appears as it will be inserted.
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(57);
    label->setMaximumWidth(96);
    label->setToolTip(QStringLiteral("Doppelklick fügt den Wert in den Editor ein"));
    return label;
}
} // namespace

TfrCharMap::TfrCharMap(QWidget *parent)
    : QWidget(parent)
    , FModel(new TCharmapModel(this))
{
    setObjectName(QStringLiteral("frCharMap"));
    pnPreview = new QWidget(this);
    pnPreview->setObjectName(QStringLiteral("pnCharmapPreview"));
    txCharmapPreview = new QLabel(QStringLiteral("A"), pnPreview);
    txCharmapPreview->setObjectName(QStringLiteral("txCharmapPreview"));
    txCharmapPreview->setFrameShape(QFrame::Box);
    txCharmapPreview->setFrameShadow(QFrame::Raised);
    txCharmapPreview->setAlignment(Qt::AlignCenter);
    txCharmapPreview->setTextFormat(Qt::PlainText);
    txCharmapPreview->setMinimumSize(47, 66);
    txCharmapPreview->setAutoFillBackground(true);
    txCharmapAsc = codeField(pnPreview, "txCharmapAsc");
    txCharmapHex = codeField(pnPreview, "txCharmapHex");
    txCharmapHTML = codeField(pnPreview, "txCharmapHTML");
    txCharmapAsc->setText(QStringLiteral("#32"));
    txCharmapHex->setText(QStringLiteral("$20"));
    auto *fields = new QVBoxLayout;
    fields->setSpacing(2);
    fields->addStretch();
    for (QLabel *field : {txCharmapAsc, txCharmapHex, txCharmapHTML})
        fields->addWidget(field);
    fields->addStretch();
    // The letter beside the three fields in both layouts: stacked, the four
    // of them need more height than the multipanel has at its default.
    FPreviewLayout = new QBoxLayout(QBoxLayout::LeftToRight, pnPreview);
    FPreviewLayout->setContentsMargins(4, 2, 4, 2);
    FPreviewLayout->addWidget(txCharmapPreview, 0, Qt::AlignVCenter);
    FPreviewLayout->addLayout(fields);
    FPreviewLayout->addStretch();

    sgCharmap = new QTableView(this);
    sgCharmap->setObjectName(QStringLiteral("sgCharmap"));
    sgCharmap->setModel(FModel);
    sgCharmap->horizontalHeader()->hide();
    sgCharmap->verticalHeader()->hide();
    sgCharmap->setSelectionMode(QAbstractItemView::SingleSelection);
    sgCharmap->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgCharmap->setShowGrid(true);
    sgCharmap->setTabKeyNavigation(false);
    // The limit of 8 matches the floor in ZoomOut(); the header's own minimum could otherwise keep
    // cells larger than asked for.
    sgCharmap->horizontalHeader()->setMinimumSectionSize(8);
    sgCharmap->verticalHeader()->setMinimumSectionSize(8);
    // Key presses reach the table itself, while wheel and mouse events reach its viewport, so both
    // need the filter.
    sgCharmap->installEventFilter(this);
    sgCharmap->viewport()->installEventFilter(this);
    for (QWidget *w : {static_cast<QWidget *>(txCharmapPreview), static_cast<QWidget *>(txCharmapAsc),
                       static_cast<QWidget *>(txCharmapHex), static_cast<QWidget *>(txCharmapHTML)})
        w->installEventFilter(this);

    FLayout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    FLayout->addWidget(pnPreview);
    FLayout->addWidget(sgCharmap, 1);

    FGridFont = font();
    // This ends in fitPreview(), which uses the labels, both headers' view and the preview layout,
    // so it has to come after they are built.
    applyGridFont();
    // The selection model exists only since setModel() above; setting another model would replace
    // it and lose this connection.
    connect(sgCharmap->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateFields(); });
    updateFields();
}

void TfrCharMap::SetEditorFont(const QFont &font, bool oem)
{
    // The window tells this after every command-state update.
    if (font == FEditorFont && oem == FModel->Oem())
        return;
    // The font is kept as it was passed in, because FGridFont may carry a zoomed size and would
    // then never match in the test above.
    FEditorFont = font;
    // A font sized in pixels reports -1 here, and the new font's own size is then taken.
    const int points = FGridFont.pointSize();
    FGridFont = font;
    // A zoom the user chose survives a change of editor.
    if (points > 0 && FGridFont.pointSize() != points && FCellHeight != 16)
        FGridFont.setPointSize(points);
    FModel->SetOem(oem);
    applyGridFont();
    updateFields();
}

void TfrCharMap::applyGridFont()
{
    sgCharmap->setFont(FGridFont);
    const QFontMetrics metrics(FGridFont);
    // FCellWidth and FCellHeight are lower bounds, not the sizes shown: with FCellHeight 16 and a
    // font 20 pixels high, the rows become 22.
    const int width = std::max(FCellWidth, metrics.horizontalAdvance(QLatin1Char('W')) + 4);
    const int height = std::max(FCellHeight, metrics.height() + 2);
    sgCharmap->horizontalHeader()->setDefaultSectionSize(width);
    sgCharmap->verticalHeader()->setDefaultSectionSize(height);
    fitPreview();
}

int TfrCharMap::fieldsHeight() const
{
    // Three fields have two gaps of 2 pixels each; this has to follow the setSpacing() call in the
    // constructor.
    int height = 2 * 2; // the spacing between the fields
    for (const QLabel *field : {txCharmapAsc, txCharmapHex, txCharmapHTML})
        height += field->sizeHint().height();
    return height;
}

void TfrCharMap::fitPreview()
{
    // The letter is shown at 48 points where the panel is high enough, and
    // smaller where it is not, so it never covers the fields.
    const QMargins margins = FPreviewLayout->contentsMargins();
    // The room comes from the whole control and not from pnPreview, whose height is itself set
    // below. It never drops under what the fields need.
    const int room = std::max(fieldsHeight(), height() - margins.top() - margins.bottom());
    QFont preview = FGridFont;
    int points = 48;
    for (; points > 8; points -= 2) {
        preview.setPointSize(points);
        if (QFontMetrics(preview).height() + 4 <= room)
            break;
    }
    // If no size fits, the loop ends at 8 points without having tried it, so the size is set again
    // here; the fixed height below is then capped at the room.
    preview.setPointSize(points);
    txCharmapPreview->setFont(preview);
    const QFontMetrics previewMetrics(preview);
    txCharmapPreview->setFixedSize(previewMetrics.horizontalAdvance(QLatin1Char('W')) + 8,
                                   std::min(room, previewMetrics.height() + 4));
    pnPreview->setMinimumHeight(fieldsHeight() + margins.top() + margins.bottom());
    if (FModel->Layout() == TCharmapLayout::Tall)
        pnPreview->setFixedHeight(std::max(txCharmapPreview->height(), fieldsHeight()) + margins.top()
                                  + margins.bottom());
}

void TfrCharMap::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // In the tall layout the preview keeps the size from the last applyGridFont() call, whatever
    // the control's height becomes.
    if (FModel->Layout() == TCharmapLayout::Wide)
        fitPreview();
}

void TfrCharMap::SetLayout(TCharmapLayout layout)
{
    // This must be read before the model changes its layout, as the reset drops the current index
    // and the same cell may then hold another code.
    const int code = CurrentCode();
    FModel->SetLayout(layout);
    if (layout == TCharmapLayout::Tall) {
        FLayout->setDirection(QBoxLayout::TopToBottom);
    } else {
        FLayout->setDirection(QBoxLayout::LeftToRight);
        // The tall layout pins the panel with setFixedHeight(), which sets both limits. They are
        // released here, or the panel would keep that height beside the grid; fitPreview() then
        // sets a new minimum.
        pnPreview->setMinimumHeight(0);
        pnPreview->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    applyGridFont();
    SetCurrentCode(code);
}

int TfrCharMap::CurrentCode() const
{
    const QModelIndex current = sgCharmap->currentIndex();
    // The result is negative without a current cell and also for a cell without a character, so
    // callers test for < 0.
    return current.isValid() ? charmap::CodeAt(current.column(), current.row(), FModel->Layout()) : -1;
}

void TfrCharMap::SetCurrentCode(int code)
{
    const TCharmapLayout layout = FModel->Layout();
    const int column = charmap::ColumnOf(code, layout);
    if (column < 0)
        return;
    // Moving the current index fires currentChanged, which refreshes the fields; no separate
    // updateFields() call is needed.
    sgCharmap->setCurrentIndex(FModel->index(charmap::RowOf(code, layout), column));
}

void TfrCharMap::updateFields()
{
    const int code = CurrentCode();
    // Without a character the former texts stay, which at the start are those set in the
    // constructor.
    if (code < 0)
        return;
    txCharmapPreview->setText(QString(charmap::CharOf(code, FModel->Oem())));
    txCharmapAsc->setText(charmap::DecimalForm(code));
    txCharmapHex->setText(charmap::HexForm(code));
    txCharmapHTML->setText(charmap::HtmlForm(code, FModel->Oem()));
}

void TfrCharMap::ZoomIn()
{
    if (FGridFont.pointSize() >= kMaxZoomPoints)
        return;
    FGridFont.setPointSize(FGridFont.pointSize() + 2);
    // The step starts from the size shown, since the font may have pushed the cells beyond the
    // stored minimum: with 16 stored and 22 shown, the new minimum is 24.
    FCellHeight = sgCharmap->verticalHeader()->defaultSectionSize() + 2;
    FCellWidth = sgCharmap->horizontalHeader()->defaultSectionSize() + 1;
    applyGridFont();
}

void TfrCharMap::ZoomOut()
{
    if (FGridFont.pointSize() < kMinZoomPoints)
        return;
    FGridFont.setPointSize(FGridFont.pointSize() - 2);
    FCellHeight = std::max(8, sgCharmap->verticalHeader()->defaultSectionSize() - 2);
    FCellWidth = std::max(8, sgCharmap->horizontalHeader()->defaultSectionSize() - 1);
    // Smaller text needs smaller cells than its former size.
    const QFontMetrics metrics(FGridFont);
    // With 22 shown and a new font 14 pixels high, 20 is cut to 16. As applyGridFont() allows no
    // less than the text needs, the cells end up at exactly that size.
    FCellHeight = std::min(FCellHeight, metrics.height() + 2);
    FCellWidth = std::min(FCellWidth, metrics.horizontalAdvance(QLatin1Char('W')) + 4);
    applyGridFont();
}

bool TfrCharMap::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sgCharmap && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Without a current character the key goes on to the table's own handling.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && CurrentCode() >= 0) {
            emit InsertCharacter(QString(charmap::CharOf(CurrentCode(), FModel->Oem())));
            return true;
        }
    }
    if (watched == sgCharmap->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ShiftModifier) {
            // Some platforms report a wheel turned with Shift on the horizontal axis, so x is used
            // when y is 0.
            const int delta = wheel->angleDelta().y() ? wheel->angleDelta().y() : wheel->angleDelta().x();
            if (delta > 0)
                ZoomIn();
            else if (delta < 0)
                ZoomOut();
            // The event is consumed even when the zoom is at its limit, so the grid does not
            // scroll instead.
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        const int code = CurrentCode();
        if (watched == sgCharmap->viewport() || watched == txCharmapPreview) {
            if (watched == sgCharmap->viewport()) {
                const QModelIndex hit =
                    sgCharmap->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
                // A double click beside the cells is swallowed; otherwise it would insert the
                // character that was current before.
                if (!hit.isValid())
                    return true;
                sgCharmap->setCurrentIndex(hit);
            }
            // The code is read again because the hit cell may just have become current; the value
            // taken above can be out of date.
            if (CurrentCode() >= 0)
                emit InsertCharacter(QString(charmap::CharOf(CurrentCode(), FModel->Oem())));
            return true;
        }
        if (code >= 0 && watched == txCharmapAsc) {
            // The two number fields insert bare digits and not the label's text, while the HTML
            // field inserts exactly what it shows.
            emit InsertText(charmap::DecimalDigits(code));
            return true;
        }
        if (code >= 0 && watched == txCharmapHex) {
            emit InsertText(charmap::HexDigits(code));
            return true;
        }
        if (code >= 0 && watched == txCharmapHTML) {
            emit InsertText(txCharmapHTML->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
