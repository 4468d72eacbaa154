/*
 * Reads and writes whole files byte for byte, throwing on failure so that a broken fixture stops
 * the test, and swaps two environment variables for the lifetime of an object.
 */
#include "test_util.h"

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace zvtest {
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// qgetenv gives an empty array for an unset variable as well as for an empty one, so the flags
// record which it was and the destructor can unset it again.
TemporaryHome::TemporaryHome(const QTemporaryDir &dir)
    : m_home(qgetenv("HOME"))
    , m_configHome(qgetenv("XDG_CONFIG_HOME"))
    , m_hadHome(qEnvironmentVariableIsSet("HOME"))
    , m_hadConfigHome(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home/.config"))));
}

TemporaryHome::~TemporaryHome()
{
    if (m_hadHome)
        qputenv("HOME", m_home);
    else
        qunsetenv("HOME");
    if (m_hadConfigHome)
        qputenv("XDG_CONFIG_HOME", m_configHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
}
} // namespace zvtest
