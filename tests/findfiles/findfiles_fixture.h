#pragma once
// A temporary folder tree for search tests, built from relative paths.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zvtest {

class TreeFixture {
public:
    TreeFixture();
    QString root() const; // ends in "/"
    QString path(const QString &relative) const { return root() + relative; }
    // Creates the file and its folders.
    void file(const QString &relative, const QByteArray &content = QByteArray("x"));
    void folder(const QString &relative);

private:
    QTemporaryDir dir_;
};

// Sorted paths relative to root, folders with a trailing "/".
QStringList relativeSorted(const QStringList &absolute, const QString &root);

} // namespace zvtest
