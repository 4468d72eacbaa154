#pragma once
// Small helpers shared by the tests: fixture paths and byte-exact file I/O.
#include <QByteArray>
#include <QString>

class QTemporaryDir;

namespace zvtest {
QByteArray readBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);

// Settings of a test's own: HOME and XDG_CONFIG_HOME point into `dir`
// ("home", "home/.config") while this lives and get their old values back
// afterwards. Declared after the folder and before the program, it outlives
// the program's last write; a later test without a home of its own then
// never writes into a folder that is gone (and brings it back).
class TemporaryHome
{
public:
    explicit TemporaryHome(const QTemporaryDir &dir);
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

private:
    QByteArray m_home;
    QByteArray m_configHome;
    bool m_hadHome = false;
    bool m_hadConfigHome = false;
};
} // namespace zvtest
