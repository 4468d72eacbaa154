#pragma once
// The dBase tab: a read-only grid over a table (TfrDBase) and the tab sheet
// that hosts it (TdBaseTabSheet) with its OEM switch.
//
// Invariants:
// - The table file is only ever read; the grid does not edit.
// - Closing the tab (beforeClose) or destroying the frame releases the table
//   and memo files at once.
// - A table that cannot be opened leaves the tab in place, showing the
//   German reason instead of the grid.

#include "dbf_model.h"
#include "dbf_table.h"
#include "zp_tabs.h"

#include <QWidget>

class QLabel;
class QStackedWidget;
class QTableView;

class TfrDBase : public QWidget
{
    Q_OBJECT
public:
    explicit TfrDBase(QWidget *parent = nullptr);
    ~TfrDBase() override;

    // False when the file is refused; the reason is shown in the frame.
    bool OpenFile(const QString &fileName);
    void CloseTable();

    bool Oem() const { return FOem; }
    // Decodes the shown text through the DOS (true) or Windows code page.
    void setOem(bool value);

    QString errorText() const;
    const zv::dbase::DbfTable &table() const { return FTable; }
    zv::dbase::DbfTableModel &model() { return FModel; }

    QTableView *grTable = nullptr;

private:
    void sizeColumns();
    void showError(const QString &fileName, const QString &reason);

    zv::dbase::DbfTable FTable;
    zv::dbase::DbfTableModel FModel;
    QStackedWidget *FPages = nullptr;
    QWidget *FGridPage = nullptr;
    QLabel *txNote = nullptr;
    QLabel *txError = nullptr;
    bool FOem = false;
};

class TdBaseTabSheet : public TFramedTabSheet
{
    Q_OBJECT
public:
    explicit TdBaseTabSheet(const QString &caption, QWidget *parent = nullptr);

    TfrDBase *Frame() const { return FFrame; }
    // Opens the table; a table whose language byte names a DOS code page
    // starts with the OEM switch on.
    bool OpenFile(const QString &fileName);

    bool Oem() const { return FOem; }
    void setOem(bool value);

    void UpdateStatus(int what) override;

signals:
    // The check mark of the OEM command follows the sheet.
    void oemStateChanged(bool oem);

private:
    TfrDBase *FFrame = nullptr;
    bool FOem = false;
};
