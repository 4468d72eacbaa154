#pragma once
// The command line of a start: the new-instance switch, the line handed to a
// running instance, and the routine that opens what a command line names.
//
// The forwarded line is the one format both sides of the hand-over speak:
// arguments separated by one blank, an argument with a blank enclosed in
// double quotes, every non-switch argument expanded to a full path against
// the sender's current folder.

#include <QString>
#include <QStringList>

namespace zv {

// "/N" in any letter case; on Linux it is the only switch, because absolute
// paths begin with "/" there.
bool isNewInstanceSwitch(const QString &arg);
// Whether an argument of the command line is a switch rather than a path.
bool isSwitchArgument(const QString &arg);
// One pair of enclosing double or single quotes removed (only when the
// argument is longer than one character and starts and ends with the same quote).
QString stripEnclosingQuotes(const QString &arg);

QString buildForwardedLine(const QStringList &args, const QString &currentDir);
QStringList parseForwardedLine(const QString &line);

// What opening a command line needs from the main window.
class IFileListTarget
{
public:
    virtual ~IFileListTarget() = default;
    virtual void LoadFile(const QString &fileName, bool hex) = 0;
    virtual void OpenProjectFile(const QString &fileName) = 0;
    // Adds a line to the messages list, selects it and shows the messages tab.
    virtual void AddMessage(const QString &text) = 0;
    // The folder that the open dialog and the folder tree start in.
    virtual void SetStartFolder(const QString &folder) = 0;
};

// Opens each argument: projects by extension ".zpj", existing files as text,
// an existing folder in the first position as start folder; everything else
// but a switch is reported as "Datei "…" existiert nicht.". At start-up
// without a folder argument, currentDir becomes the start folder.
void OpenFileList(const QStringList &files, bool startup, IFileListTarget &target,
                  const QString &currentDir);

} // namespace zv
