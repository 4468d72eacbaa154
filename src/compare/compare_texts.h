#pragma once
// Compares two texts line by line: both are keyed in one exact key table and
// the engine aligns the key sequences. Returns what TDiff::Execute returns;
// TDiffError passes through.
#include "Diff.h"
#include "text_lines.h"

#include <QStringList>

bool compareLines(TDiff &diff, const QStringList &lines1, const QStringList &lines2);
bool compareLines(TDiff &diff, const TTextFileLines &file1, const TTextFileLines &file2);
