/*
 * Presents a DbfTable to Qt views without keeping any cell text of its own. A view's request
 * reaches data(), which maps the column through fieldOfColumn() and has the table read, decode and
 * format that one value. FTable and FOem are the whole state: setTable() resets the attached
 * views, while setOem() only announces changed text. A missing or closed table gives a model with
 * no rows and no columns.
 */
#include "dbf_model.h"

#include "codepage.h"

#include <climits>

namespace zv::dbase {

namespace {
const QString kDeletedTitle = QStringLiteral("Gelöscht");
constexpr int kToolTipLimit = 2000;

// Puts a value on one line for a grid cell. The pair CR LF must go first: "a\r\nb" becomes "a b",
// whereas replacing the single characters first would leave two spaces.
QString flattenLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}
} // namespace

DbfTableModel::DbfTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void DbfTableModel::setTable(const DbfTable *table)
{
    beginResetModel();
    // A table that is not open counts as none, so the other methods need only test FTable for
    // null.
    FTable = table && table->isOpen() ? table : nullptr;
    endResetModel();
}

void DbfTableModel::setOem(bool oem)
{
    if (oem == FOem)
        return;
    FOem = oem;
    // An empty model has no valid corner indexes to report, hence the check on both counts.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole, Qt::ToolTipRole});
    // Field names are decoded through the same code page as the values, so the titles change too.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int DbfTableModel::fieldOfColumn(int column) const
{
    if (!FTable || column < 1 || column > FTable->visibleFields().size())
        return -1;
    // Hidden fields make columns and field indexes drift apart: with visible fields {0, 2}, column
    // 2 is field 2 and column 1 is field 0.
    return FTable->visibleFields().at(column - 1);
}

int DbfTableModel::rowCount(const QModelIndex &parent) const
{
    // A view counts rows in int; larger tables show their first INT_MAX records.
    return parent.isValid() || !FTable ? 0 : int(qMin<qint64>(FTable->recordCount(), INT_MAX));
}

int DbfTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !FTable ? 0 : int(FTable->visibleFields().size()) + 1;
}

QVariant DbfTableModel::data(const QModelIndex &index, int role) const
{
    if (!FTable || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int field = fieldOfColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        if (field < 0)
            return FTable->isDeleted(index.row()) ? QStringLiteral("*") : QString();
        const zv::CodePage &page = FOem ? zv::CodePage::cp850() : zv::CodePage::windows1252();
        const QString text = FTable->displayText(index.row(), field, page);
        // The tooltip keeps the line breaks that the cell loses, but is cut at kToolTipLimit
        // characters.
        if (role == Qt::ToolTipRole)
            return text.size() > kToolTipLimit ? text.left(kToolTipLimit) + QStringLiteral(" …") : text;
        return flattenLines(text);
    }
    case Qt::TextAlignmentRole:
        if (field < 0)
            return int(Qt::AlignCenter);
        if (DbfTable::isNumericType(FTable->fields().at(field).type, FTable->flavour()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DbfTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row titles come from the base class, which numbers the sections from 1.
    if (orientation == Qt::Vertical || !FTable)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (section == 0)
        return kDeletedTitle;
    const int field = fieldOfColumn(section);
    if (field < 0)
        return {};
    const DbfField &f = FTable->fields().at(field);
    const zv::CodePage &page = FOem ? zv::CodePage::cp850() : zv::CodePage::windows1252();
    const QString name = page.decode(f.name);
    if (role == Qt::ToolTipRole)
        return QStringLiteral("%1 (%2, %3)").arg(name, QString(QLatin1Char(f.type))).arg(f.length);
    return name;
}

Qt::ItemFlags DbfTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace zv::dbase
