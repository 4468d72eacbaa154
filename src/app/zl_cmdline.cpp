/*
 * Turns command-line arguments into one line of text and back, and opens what they name through
 * IFileListTarget. buildForwardedLine and parseForwardedLine are two halves of one format, so a
 * change to quoting or separators has to be made in both. Paths are made absolute before they are
 * joined, because the process that reads the line may have another current folder. OpenFileList
 * works on the separate arguments and does its own unquoting.
 */
#include "zl_cmdline.h"

#include "native_path.h"

#include <QDir>
#include <QFileInfo>

namespace zv {

bool isNewInstanceSwitch(const QString &arg)
{
    return arg.compare(QLatin1String("/N"), Qt::CaseInsensitive) == 0;
}

bool isSwitchArgument(const QString &arg)
{
#ifdef Q_OS_WIN
    return arg.startsWith(QLatin1Char('/'));
#else
    return isNewInstanceSwitch(arg);
#endif
}

QString stripEnclosingQuotes(const QString &arg)
{
    if (arg.size() > 1) {
        const QChar first = arg.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && arg.back() == first)
            return arg.mid(1, arg.size() - 2);
    }
    return arg;
}

// On Linux, {"/N", "a b.txt"} with the folder "/tmp" gives /N "/tmp/a b.txt". Each piece brings a
// leading blank and the last step drops the first of them, so an empty list gives an empty line.
QString buildForwardedLine(const QStringList &args, const QString &currentDir)
{
    QString line;
    const QDir dir(currentDir);
    for (const QString &raw : args) {
        QString arg = raw;
        if (!isSwitchArgument(arg))
            arg = QDir::cleanPath(dir.absoluteFilePath(arg));
        if (arg.contains(QLatin1Char(' ')))
            line += QLatin1String(" \"") + arg + QLatin1Char('"');
        else
            line += QLatin1Char(' ') + arg;
    }
    return line.mid(1);
}

namespace {
QString trimBlanks(const QString &s)
{
    // Only the blank counts here; QString::trimmed would also take tabs, which may belong to a
    // file name.
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && s.at(end - 1) == QLatin1Char(' '))
        --end;
    return s.mid(begin, end - begin);
}
} // namespace

QStringList parseForwardedLine(const QString &line)
{
    QStringList result;
    QString rest = trimBlanks(line);
    while (!rest.isEmpty()) {
        rest = trimBlanks(rest);
        if (rest.isEmpty())
            break;
        // A quote has a meaning only at the start of an argument; further inside it is an ordinary
        // character.
        if (rest.front() == QLatin1Char('"')) {
            const qsizetype close = rest.indexOf(QLatin1Char('"'), 1);
            if (close < 0) { // an unclosed quote takes the rest
                result << rest.mid(1);
                break;
            }
            // Two quotes with nothing between them yield an empty argument, which OpenFileList
            // skips.
            result << rest.mid(1, close - 1);
            rest = rest.mid(close + 1);
        } else {
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            if (blank < 0) {
                result << rest;
                break;
            }
            result << rest.left(blank);
            rest = rest.mid(blank + 1);
        }
    }
    return result;
}

void OpenFileList(const QStringList &files, bool startup, IFileListTarget &target,
                  const QString &currentDir)
{
    QString startFolder;
    const QDir dir(currentDir);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString item = stripEnclosingQuotes(files.at(i));
        if (item.isEmpty())
            continue;
        if (isSwitchArgument(item))
            continue;
        const QString path = QDir::cleanPath(dir.absoluteFilePath(item));
        const PathType type = pathType(path);
        if (type != PathType::Missing && type != PathType::Folder) {
            if (QFileInfo(path).suffix().compare(QLatin1String("zpj"), Qt::CaseInsensitive) == 0)
                target.OpenProjectFile(path);
            else
                target.LoadFile(path, false);
        } else if (type == PathType::Folder && i == 0) {
            startFolder = path;
        } else {
            target.AddMessage(QStringLiteral("Datei \"%1\" existiert nicht.")
                                  .arg(QDir::toNativeSeparators(path)));
        }
    }
    // Only a start falls back to currentDir; a later call without a folder leaves the start folder
    // as it was.
    if (startup && startFolder.isEmpty())
        startFolder = currentDir;
    if (!startFolder.isEmpty())
        target.SetStartFolder(startFolder);
}

} // namespace zv
