#pragma once
// A table model over an open DbfTable: column 0 is the deletion flag, the
// others are the table's visible fields. Values are read and decoded only
// when a view asks for them, so the model holds nothing per record.

#include "dbf_table.h"

#include <QAbstractTableModel>

namespace zv::dbase {

class DbfTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DbfTableModel(QObject *parent = nullptr);

    // The model shows this table; it must stay open while the model uses it
    // (setTable(nullptr) before closing it).
    void setTable(const DbfTable *table);
    const DbfTable *table() const { return FTable; }

    // OEM: character and memo data decoded through the DOS code page (850),
    // else through the Windows one (1252). The file is not read again.
    bool oem() const { return FOem; }
    void setOem(bool oem);

    // The field index (into DbfTable::fields()) of a column, -1 for the flag column.
    int fieldOfColumn(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const DbfTable *FTable = nullptr;
    bool FOem = false;
};

} // namespace zv::dbase
