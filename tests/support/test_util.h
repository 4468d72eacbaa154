#pragma once
// Small helpers shared by the tests: fixture paths and byte-exact file I/O.
#include <QByteArray>
#include <QString>

namespace zvtest {
QByteArray readBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
} // namespace zvtest
