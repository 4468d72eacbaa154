/*
 * Implements a button that shows a colour and opens the colour dialog, and a grid of 16 colours
 * that carries a foreground and a background mark. The button changes through setColorNumber,
 * which redraws the icon and then reports the new number. The grid stores two cell indexes, and
 * paintEvent draws the marks from them. Painting and hit testing share cellRect, so a click lands
 * in the cell the user sees.
 */
#include "zp_color_controls.h"

#include "delphi_color.h"
#include "zl_modal.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kCell = 22;
constexpr int kColumns = 4;
} // namespace

// ---- TzvColorButton ----

TzvColorButton::TzvColorButton(QWidget *parent) : QPushButton(parent)
{
    setIconSize(QSize(40, 14));
    connect(this, &QPushButton::clicked, this, &TzvColorButton::pick);
    // Needed here because setColorNumber returns early for the initial number 0, which would leave
    // a black button without an icon.
    updateSwatch();
}

void TzvColorButton::setColorNumber(qint32 number)
{
    if (FNumber == number)
        return;
    FNumber = number;
    updateSwatch();
    emit colorChanged(number);
}

void TzvColorButton::pick()
{
    QColor current = zv::DelphiColor(FNumber).toQColor(palette());
    // A number without a colour of its own starts the dialog at the palette's base colour.
    // Accepting that unchanged makes chosen equal to current, so the number stays as it was.
    if (!current.isValid())
        current = palette().color(QPalette::Base);
    QColorDialog dialog(current, this);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    const QColor chosen = dialog.selectedColor();
    // The same colour again keeps its number (a system colour stays one).
    if (chosen.isValid() && chosen != current)
        setColorNumber(zv::DelphiColor::fromQColor(chosen).number());
}

void TzvColorButton::updateSwatch()
{
    QPixmap swatch(iconSize());
    const QColor color = zv::DelphiColor(FNumber).toQColor(palette());
    swatch.fill(color.isValid() ? color : palette().color(QPalette::Base));
    QPainter painter(&swatch);
    painter.setPen(Qt::darkGray);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, so 40 x 14 is
    // drawn as 39 x 13 to keep the right and bottom edges inside.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    setIcon(QIcon(swatch));
}

// ---- TzvColorGrid ----

const std::array<qint32, TzvColorGrid::kCount> &TzvColorGrid::standardColors()
{
    // The order matters: TwOptions shows clNone at index 0 for the foreground and 15 for the
    // background. Red is the lowest byte, so 0x0000FF at index 9 is red.
    static const std::array<qint32, kCount> colors = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
        0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    return colors;
}

int TzvColorGrid::indexOf(qint32 number)
{
    const auto &colors = standardColors();
    for (int i = 0; i < kCount; ++i) {
        if (colors[size_t(i)] == number)
            return i;
    }
    return -1;
}

TzvColorGrid::TzvColorGrid(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(QStringLiteral("Linke Maustaste: Vordergrund (V), rechte Maustaste: Hintergrund (H)"));
}

void TzvColorGrid::setForegroundIndex(int index)
{
    // Any index outside 0 to 15 becomes -1, which matches no cell in paintEvent.
    FForeground = index >= 0 && index < kCount ? index : -1;
    update();
}

void TzvColorGrid::setBackgroundIndex(int index)
{
    FBackground = index >= 0 && index < kCount ? index : -1;
    update();
}

QSize TzvColorGrid::sizeHint() const
{
    // 4 * 22 + 1 = 89 pixels each way; the last pixel belongs to no cell, so cellAt returns -1
    // there.
    return {kColumns * kCell + 1, (kCount / kColumns) * kCell + 1};
}

QRect TzvColorGrid::cellRect(int index) const
{
    // Index 9 gives column 1 and row 2, so its cell starts at (22, 44).
    return {(index % kColumns) * kCell, (index / kColumns) * kCell, kCell, kCell};
}

int TzvColorGrid::cellAt(const QPoint &pos) const
{
    for (int i = 0; i < kCount; ++i) {
        if (cellRect(i).contains(pos))
            return i;
    }
    return -1;
}

void TzvColorGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const auto &colors = standardColors();
    QFont small = font();
    small.setBold(true);
    // A font sized in pixels reports a point size of -1; the lower limit of 6 covers that case
    // too.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
    painter.setFont(small);
    for (int i = 0; i < kCount; ++i) {
        const QRect r = cellRect(i).adjusted(1, 1, -1, -1);
        const QColor color = zv::DelphiColor(colors[size_t(i)]).toQColor();
        painter.fillRect(r, isEnabled() ? color : color.lighter(160));
        painter.setPen(Qt::gray);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        QString mark;
        if (i == FForeground)
            mark += u'V';
        if (i == FBackground)
            mark += u'H';
        if (!mark.isEmpty()) {
            // Picks the readable mark colour by brightness: red has a grey value of 87 and gets
            // white, yellow has 215 and gets black.
            painter.setPen(qGray(color.rgb()) < 128 ? Qt::white : Qt::black);
            painter.drawText(r, Qt::AlignCenter, mark);
        }
    }
}

void TzvColorGrid::mousePressEvent(QMouseEvent *event)
{
    const int cell = cellAt(event->position().toPoint());
    if (cell < 0)
        return;
    if (event->button() == Qt::LeftButton) {
        // The mark is set before the signal because the receiver reads it back. The signal also
        // comes when the cell already had the mark: a clNone foreground shows V on black, and a
        // click there must still be able to store real black.
        FForeground = cell;
        update();
        emit foregroundClicked();
    } else if (event->button() == Qt::RightButton) {
        FBackground = cell;
        update();
        emit backgroundClicked();
    }
}
