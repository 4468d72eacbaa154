#pragma once
// Where the settings live and how file names compare.
//
// Paths compare without regard to case only on Windows; elsewhere two names
// that differ in case are two files.

#include <QString>

namespace zv {

Qt::CaseSensitivity pathCaseSensitivity();
bool samePath(const QString &a, const QString &b);
// Negative, zero or positive like QString::compare, by the platform's rule.
int comparePaths(const QString &a, const QString &b);

// The user's settings folder: "zevrin" below the platform's configuration
// folder (~/.config/zevrin, %APPDATA%\zevrin). Not created here.
QString userSettingsFolder();

// A file name with its extension replaced ("ext" given with its dot, or empty
// to drop the extension); the folder is kept.
QString changeFileExt(const QString &fileName, const QString &ext);

// Joins folder and name with exactly one separator; an empty folder gives the
// name alone.
QString joinPath(const QString &folder, const QString &name);

} // namespace zv
