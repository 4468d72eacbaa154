#pragma once
// The list of an extended search as a table model for a view: column 0
// "Zeile" (1-based, right-aligned), column 1 "Inhalt" (the line's text with
// every character below code 32 shown as U+00B7); even rows light grey, odd
// rows white. Rows are made on demand, so a view stays quick with hundreds of
// thousands of them.

#include "search_results.h"

#include <QAbstractTableModel>

namespace zv {

class SearchResultModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColumnLine = 0, ColumnText = 1, ColumnCount = 2 };

    explicit SearchResultModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const SearchResultList &results() const { return m_results; }
    // Takes over a freshly collected list.
    void setResults(SearchResultList results);
    void clear();

    // The text as the "Inhalt" column shows it.
    static QString displayText(const QString &lineText);

private:
    SearchResultList m_results;
};

} // namespace zv
