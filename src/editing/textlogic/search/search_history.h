#pragma once
// A history of search or replacement texts for the dialog's combo boxes:
// most recent first, no length limit, kept for the program's run only.
// Adding a text moves it to the top; an older entry equal to it without
// regard to case goes away, so "Über" then "über" leaves one entry, "über".

#include <QStringListModel>

namespace zv {

class SearchHistory : public QStringListModel
{
    Q_OBJECT

public:
    explicit SearchHistory(QObject *parent = nullptr);

    // Empty texts are not recorded.
    void add(const QString &text);
    QStringList items() const { return stringList(); }
};

} // namespace zv
