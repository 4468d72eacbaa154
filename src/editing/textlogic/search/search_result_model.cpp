/*
 * Shows a SearchResultList to Qt views as a flat table with two columns. Nothing is prepared per
 * row: data() builds each cell when a view asks, taking the text through shownText() and then
 * displayText(). The list is replaced only inside a model reset in setResults(), which clear()
 * uses too.
 */
#include "search_result_model.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace zv {

SearchResultModel::SearchResultModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a view asks for the children of a cell, and a flat table has none.
    if (parent.isValid())
        return 0;
    // Qt counts rows in int, so a longer list is cut off here; data() checks against this same
    // count.
    return int(qMin<qsizetype>(m_results.size(), std::numeric_limits<int>::max()));
}

int SearchResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    if (role == Qt::DisplayRole) {
        if (index.column() == ColumnLine)
            return m_results.at(index.row()).line + 1;
        return displayText(m_results.shownText(index.row()));
    }
    if (role == Qt::BackgroundRole) {
        // On a dark palette the rows keep its dark base, or its light text
        // would stand on light grey.
        QColor base(Qt::white);
        // The palette belongs to the GUI application. Under a plain QCoreApplication, or with no
        // application object, the base stays white.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            const QColor paletteBase = QGuiApplication::palette().color(QPalette::Base);
            if (paletteBase.lightnessF() < 0.5)
                base = paletteBase;
        }
        // Odd rows take the plain base and even rows, the first one included, the shaded tone. A
        // light palette base is not taken over, so those rows stay white.
        if (index.row() % 2 != 0)
            return base;
        return base.lightnessF() < 0.5 ? base.lighter(125) : QColor(240, 240, 240);
    }
    if (role == Qt::TextAlignmentRole && index.column() == ColumnLine)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return QVariant();
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == ColumnLine)
        return QStringLiteral("Zeile");
    if (section == ColumnText)
        return QStringLiteral("Inhalt");
    return QVariant();
}

void SearchResultModel::setResults(SearchResultList results)
{
    // The swap must stand between the two reset calls, so that views drop their old indexes and
    // read the row count again.
    beginResetModel();
    m_results = std::move(results);
    endResetModel();
}

void SearchResultModel::clear()
{
    setResults(SearchResultList());
}

QString SearchResultModel::displayText(const QString &lineText)
{
    QString out = lineText;
    // Replaces one character by one, so the length and all offsets stay: a tab between "a" and "b"
    // becomes a single middle dot.
    for (QChar &ch : out) {
        if (ch.unicode() < 32)
            ch = QChar(0x00B7);
    }
    return out;
}

} // namespace zv
