#pragma once
// Which build of the editor component runs: the program links QScintilla
// built from Debian's source package with our patch, statically. A build
// linked against another copy (the system's shared library, an unpatched
// source) still runs, but says so here, and the benchmarks refuse it.

#include <QString>

namespace zv {

// What our patch reports about itself; empty when the running component
// does not carry it.
QString qscintillaPatch();

// One line for `--version` and the benchmarks, for example
// "QScintilla 2.13.3 (Debian-Quellpaket 2.13.3+dfsg-3 mit zevrinPad3-Patch …), statisch gebunden".
QString qscintillaBuildDescription();

} // namespace zv
