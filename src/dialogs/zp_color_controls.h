#pragma once
// The two colour controls of the options dialog. Both hold colour numbers
// (0x00BBGGRR, system colours, clNone) so that a value read from the
// settings comes back unchanged unless the user picked another colour.

#include <QPushButton>
#include <QWidget>
#include <array>

// A button showing a colour; a click offers the colour dialog.
class TzvColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TzvColorButton(QWidget *parent = nullptr);

    qint32 colorNumber() const { return FNumber; }
    void setColorNumber(qint32 number);

signals:
    void colorChanged(qint32 number);

private:
    void pick();
    void updateSwatch();

    qint32 FNumber = 0;
};

// The 16 standard colours in a 4 x 4 grid: the left button chooses the
// foreground ("V"), the right button the background ("H").
class TzvColorGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCount = 16;
    // Black, maroon, green, olive, navy, purple, teal, grey, silver, red,
    // lime, yellow, blue, fuchsia, aqua, white.
    static const std::array<qint32, kCount> &standardColors();
    // Index of a colour number in the grid, -1 when it is not one of the 16.
    static int indexOf(qint32 number);

    explicit TzvColorGrid(QWidget *parent = nullptr);

    int foregroundIndex() const { return FForeground; }
    int backgroundIndex() const { return FBackground; }
    // -1 leaves the grid without that mark.
    void setForegroundIndex(int index);
    void setBackgroundIndex(int index);

    QSize sizeHint() const override;

signals:
    // A click changed a mark (not emitted by the setters).
    void foregroundClicked();
    void backgroundClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QRect cellRect(int index) const;
    int cellAt(const QPoint &pos) const;

    int FForeground = 0;
    int FBackground = 15;
};
