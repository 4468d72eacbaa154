/*
 * Builds xdg-email argument lists and starts the program with them.
 */
#include "mail_sender.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace zv {

QStringList mailBodyArguments(const QString &body)
{
    return {QStringLiteral("--utf8"), QStringLiteral("--body"), body};
}

QStringList mailAttachmentArguments(const QString &fileName)
{
    // Made absolute, because a relative path would depend on the working folder of the program
    // that opens it.
    return {QStringLiteral("--utf8"), QStringLiteral("--attach"), QFileInfo(fileName).absoluteFilePath()};
}

bool startMailClient(const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    // findExecutable gives an empty string when the program is not on PATH.
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

} // namespace zv
