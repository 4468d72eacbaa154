#pragma once
// TfrCharMap: the character map page. A grid of the codes 32 … 255 in the
// current editor's font and mode, a large preview of the current character
// and its decimal, hexadecimal and HTML forms. The frame inserts nothing
// itself: it asks its owner through signals.

#include "charmap_cells.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QTableView;

// The grid's cells as a model: the character, the row stripes.
class TCharmapModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    TCharmapLayout Layout() const { return FLayout; }
    void SetLayout(TCharmapLayout layout);
    bool Oem() const { return FOem; }
    void SetOem(bool oem);

private:
    TCharmapLayout FLayout = TCharmapLayout::Wide;
    bool FOem = false;
};

class TfrCharMap : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxZoomPoints = 64;
    static constexpr int kMinZoomPoints = 9;

    explicit TfrCharMap(QWidget *parent = nullptr);

    // The editor's font and whether it shows its bytes through CP850.
    void SetEditorFont(const QFont &font, bool oem);
    // Docked left or right: 7 columns × 32 rows with the preview on top.
    void SetLayout(TCharmapLayout layout);
    TCharmapLayout Layout() const { return FModel->Layout(); }

    int CurrentCode() const;
    void SetCurrentCode(int code);
    QTableView *Grid() const { return sgCharmap; }
    QLabel *Preview() const { return txCharmapPreview; }
    QLabel *DecimalField() const { return txCharmapAsc; }
    QLabel *HexField() const { return txCharmapHex; }
    QLabel *HtmlField() const { return txCharmapHTML; }
    int GridFontPoints() const { return FGridFont.pointSize(); }

    // Shift + wheel: larger or smaller cells within the zoom bounds.
    void ZoomIn();
    void ZoomOut();

signals:
    // Typed like a key into the current editor.
    void InsertCharacter(const QString &character);
    // Inserted as text, replacing the editor's selection.
    void InsertText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateFields();
    void applyGridFont();
    // The preview letter as large as the height allows, up to 48 points.
    void fitPreview();
    int fieldsHeight() const;

    TCharmapModel *FModel;
    QTableView *sgCharmap;
    QWidget *pnPreview;
    QBoxLayout *FLayout;
    QBoxLayout *FPreviewLayout;
    QLabel *txCharmapPreview;
    QLabel *txCharmapAsc;
    QLabel *txCharmapHex;
    QLabel *txCharmapHTML;
    QFont FGridFont;
    QFont FEditorFont;
    int FCellWidth = 16;
    int FCellHeight = 16;
};
