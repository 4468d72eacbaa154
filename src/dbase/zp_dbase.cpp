/*
 * Shows one dBase table in a grid, or a page with the reason when the table cannot be opened. The
 * frame owns both the table and the model, and the model works on a pointer to that table, so the
 * model is attached only after a successful open and detached before the table is closed. Column
 * widths come from the field definitions and not from the data. The tab sheet forwards opening to
 * the frame, then derives the OEM switch from the table's code page hint. A change of that switch
 * runs from sheet to frame to model and ends in a repaint.
 */
#include "zp_dbase.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QFont gridFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono")});
    // When neither family is installed, the hint asks Qt for another fixed-pitch font.
    // sizeColumns() depends on that, because it multiplies a character count by the width of a
    // single digit.
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(8);
    return font;
}

QFont titleFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

// Characters a column needs for a field of this kind.
int columnChars(const zv::dbase::DbfField &field, zv::dbase::DbfFlavour flavour)
{
    // The widths count displayed characters, not stored bytes. A date with two separators takes
    // 10, and with a space and hh:mm:ss it takes 10 + 1 + 8 = 19. The longest 32-bit integer,
    // -2147483648, takes 11.
    switch (field.type) {
    case 'D': return 10;
    case 'T': case '@': return 19;
    case 'L': return 6;
    case 'M': return 40;
    case 'G': case 'P': case 'Q': return 24;
    // The letter B depends on the flavour: Visual FoxPro tables get a number's width of 16, all
    // others the same 24 as the G, P and Q fields above.
    case 'B': return flavour == zv::dbase::DbfFlavour::VisualFoxPro ? 16 : 24;
    case 'I': case '+': return 11;
    case 'O': return 16;
    case 'Y': return 20;
    // The cap keeps one long text field from filling the grid: length 5 gives 5 characters, length
    // 254 gives 60. The minimum is taken while the value is still unsigned, so a huge length
    // cannot turn negative in the cast to int.
    default: return int(qMin<quint32>(field.length, 60));
    }
}
} // namespace

// ------------------------------------------------------------------ TfrDBase

TfrDBase::TfrDBase(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frDBase"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stack holds the grid page and the error label. Which of the two is current also serves
    // as the frame's error state, see errorText().
    FPages = new QStackedWidget(this);
    layout->addWidget(FPages);

    FGridPage = new QWidget(FPages);
    auto *gridLayout = new QVBoxLayout(FGridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    txNote = new QLabel(FGridPage);
    txNote->setObjectName(QStringLiteral("txNote"));
    txNote->setWordWrap(true);
    txNote->setContentsMargins(6, 3, 6, 3);
    txNote->hide();
    gridLayout->addWidget(txNote);

    grTable = new QTableView(FGridPage);
    grTable->setObjectName(QStringLiteral("grTable"));
    grTable->setFont(gridFont());
    grTable->horizontalHeader()->setFont(titleFont());
    grTable->verticalHeader()->setFont(titleFont());
    grTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grTable->setSelectionBehavior(QAbstractItemView::SelectItems);
    grTable->setWordWrap(false);
    grTable->setCornerButtonEnabled(false);
    // Sizing rows or columns to their contents would read every record.
    const int rowHeight = QFontMetrics(gridFont()).height() + 4;
    grTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grTable->verticalHeader()->setDefaultSectionSize(rowHeight);
    grTable->verticalHeader()->setMinimumSectionSize(rowHeight);
    grTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grTable->horizontalHeader()->setHighlightSections(false);
    // The view does not take ownership of the model, which is a member of this frame. It has no
    // table yet at this point; OpenFile() supplies one.
    grTable->setModel(&FModel);
    gridLayout->addWidget(grTable);
    FPages->addWidget(FGridPage);

    txError = new QLabel(FPages);
    txError->setObjectName(QStringLiteral("txError"));
    txError->setWordWrap(true);
    txError->setTextFormat(Qt::PlainText); // a file name is never markup
    txError->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    txError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    txError->setContentsMargins(12, 12, 12, 12);
    FPages->addWidget(txError);
    FPages->setCurrentWidget(FGridPage);
    // Focus given to the frame goes on to the grid, so the keyboard works there without a click.
    setFocusProxy(grTable);
}

TfrDBase::~TfrDBase()
{
    // Runs while both members still exist, so the model has dropped its pointer before the table
    // is destroyed. The child widgets live on until the QWidget base destructor deletes them.
    CloseTable();
}

bool TfrDBase::OpenFile(const QString &fileName)
{
    // The old table goes first, so a refused file leaves an empty model behind the error page and
    // not the rows of the previous table.
    CloseTable();
    if (!FTable.open(fileName)) {
        showError(fileName, FTable.errorText());
        return false;
    }
    // Must come after the successful open and before sizeColumns(), which asks the model for its
    // columns and titles.
    FModel.setTable(&FTable);
    // A shortened table still opens with the records that are whole. With 100 records stated and
    // room for 80, the note reads "80 von 100". The else branch hides a note left by an earlier
    // table.
    if (FTable.isTruncated()) {
        txNote->setText(QStringLiteral("Die Datei ist kürzer als ihr Kopf angibt: %1 von %2 Datensätzen sind vorhanden.")
                            .arg(FTable.recordCount())
                            .arg(FTable.statedRecordCount()));
        txNote->show();
    } else {
        txNote->hide();
    }
    // Needed when the previous attempt failed, since the error page would otherwise stay in front.
    FPages->setCurrentWidget(FGridPage);
    sizeColumns();
    return true;
}

void TfrDBase::CloseTable()
{
    // The order matters: the model lets go of the table before it is closed, so the grid cannot
    // ask a closed table for cells. The current page is left alone, so an error message stays
    // readable after this call.
    FModel.setTable(nullptr);
    FTable.close();
}

void TfrDBase::setOem(bool value)
{
    FOem = value;
    FModel.setOem(value);
    // The switch alters how bytes are decoded, not the number of rows or columns, so repainting
    // the cells and the titles is enough and the scroll position and selection can stay.
    grTable->viewport()->update();
    grTable->horizontalHeader()->viewport()->update();
}

QString TfrDBase::errorText() const
{
    // The visible page decides, not the label's text: after a failed open followed by a good one
    // the label still holds the old message, but the result is empty.
    return FPages->currentWidget() == txError ? txError->text() : QString();
}

void TfrDBase::sizeColumns()
{
    const QFontMetrics cells(grTable->font());
    const QFontMetrics titles(grTable->horizontalHeader()->font());
    const int charWidth = cells.horizontalAdvance(QLatin1Char('0'));
    // Column 0 belongs to no field, so only its title is measured. The field columns start at 1.
    grTable->setColumnWidth(0, titles.horizontalAdvance(FModel.headerData(0, Qt::Horizontal).toString()) + 16);
    for (int column = 1; column < FModel.columnCount(); ++column) {
        // Grid columns and field indexes need not run in step, so the model translates one into
        // the other before the definition is looked up.
        const int field = FModel.fieldOfColumn(column);
        const int chars = columnChars(FTable.fields().at(field), FTable.flavour());
        const int title = titles.horizontalAdvance(FModel.headerData(column, Qt::Horizontal).toString());
        // The wider of content and title wins, plus 12 pixels of margin. With digits 7 pixels
        // wide, a date field needs 10 * 7 = 70; under a title of 40 pixels the column becomes 82
        // wide, under one of 90 pixels 102.
        grTable->setColumnWidth(column, qMax(chars * charWidth, title) + 12);
    }
}

void TfrDBase::showError(const QString &fileName, const QString &reason)
{
    // Both values go into a single arg() call, which replaces the markers in one pass. With two
    // chained calls, a file name containing "%2" would be mistaken for the place of the reason.
    txError->setText(QStringLiteral("Die Tabelle „%1“ kann nicht geöffnet werden.\n\n%2")
                         .arg(QDir::toNativeSeparators(fileName), reason));
    FPages->setCurrentWidget(txError);
}

// ------------------------------------------------------------ TdBaseTabSheet

TdBaseTabSheet::TdBaseTabSheet(const QString &caption, QWidget *parent)
    : TFramedTabSheet(tstDBase, caption, parent)
{
    FFrame = new TfrDBase;
    setFrame(FFrame);
    // The file is free as soon as the tab is closed, before the sheet is freed.
    beforeClose = [this] { FFrame->CloseTable(); };
}

bool TdBaseTabSheet::OpenFile(const QString &fileName)
{
    if (!FFrame->OpenFile(fileName))
        return false;
    // Reached only after a successful open, so a refused file leaves the switch as it was. Hint
    // 850 turns it on; 1252 and 0 both turn it off, even if it was on for the table before.
    setOem(FFrame->table().codePageHint() == 850);
    return true;
}

void TdBaseTabSheet::setOem(bool value)
{
    // Listeners hear only of real changes, while the frame below receives the value every time
    // because it keeps its own flag. The signal goes out before the frame is updated, so a slot
    // should use the passed value or the sheet's Oem(), not the frame's.
    if (value != FOem) {
        FOem = value;
        emit oemStateChanged(FOem);
    }
    FFrame->setOem(value);
}

void TdBaseTabSheet::UpdateStatus(int what)
{
    TFramedTabSheet::UpdateStatus(what);
    // Repeats the current state although nothing has changed, so a listener can pick up this
    // sheet's value on a status refresh. Slots must therefore accept the same value several times
    // in a row.
    if (what == usAll || what == usFileName)
        emit oemStateChanged(FOem);
}
