#include "qscintilla_build.h"

#include <Qsci/qsciglobal.h>
#include <Qsci/qsciscintillabase.h>

#include <dlfcn.h>

// Defined only by our patch of the component: weak, so that a program linked
// against any other copy still starts and can tell.
extern "C" const char *zv_qscintilla_patch() __attribute__((weak));

namespace zv {

QString qscintillaPatch()
{
    return zv_qscintilla_patch ? QString::fromUtf8(zv_qscintilla_patch()) : QString();
}

QString qscintillaBuildDescription()
{
    // Where the component's code really lives: in this program when it is
    // linked statically, else in the shared library that the loader chose.
    Dl_info where{};
    const void *code = reinterpret_cast<const void *>(&QsciScintillaBase::staticMetaObject);
    const bool found = dladdr(code, &where) != 0 && where.dli_fname;
    Dl_info self{};
    const bool selfFound = dladdr(reinterpret_cast<const void *>(&qscintillaBuildDescription), &self) != 0;
    const bool linkedIn = found && selfFound && where.dli_fbase == self.dli_fbase;
    const QString library = found ? QString::fromLocal8Bit(where.dli_fname) : QStringLiteral("unbekannt");

    const QString patch = qscintillaPatch();
    QString line = QStringLiteral("QScintilla %1 (").arg(QStringLiteral(QSCINTILLA_VERSION_STR));
    line += patch.isEmpty() ? QStringLiteral("ohne unseren Patch") : patch;
    line += linkedIn ? QStringLiteral("), statisch gebunden") : QStringLiteral("), aus %1").arg(library);
    return line;
}

} // namespace zv
