/*
 * Loads and stores the print margins and orientation, and derives export file names. Margins read
 * from the file pass through boundedMarginMm.
 */
#include "print_settings.h"

#include "zl_ini.h"

#include <QFileInfo>
#include <cmath>

namespace zv {
namespace {
const QString kSection = QStringLiteral("Print");
} // namespace

int boundedMarginMm(double millimetres)
{
    // The range is checked before the cast, since converting NaN or a huge value to int is
    // undefined. 0.6 gives 0 and 250 gives 100.
    if (!std::isfinite(millimetres) || millimetres <= 0)
        return 0;
    if (millimetres >= TPrintSettings::kMaxMarginMm)
        return TPrintSettings::kMaxMarginMm;
    return int(std::trunc(millimetres));
}

TPrintSettings TPrintSettings::Read(const TzvIniFile &ini)
{
    TPrintSettings s;
    auto margin = [&ini](const char *key) {
        return boundedMarginMm(ini.ReadInteger(kSection, QLatin1String(key), kDefaultMarginMm));
    };
    s.marginTop = margin("MarginTop");
    s.marginLeft = margin("MarginLeft");
    s.marginBottom = margin("MarginBottom");
    s.marginRight = margin("MarginRight");
    // Only 1 means landscape; a missing key or another number gives portrait.
    s.landscape = ini.ReadInteger(kSection, QStringLiteral("Orientation"), 0) == 1;
    return s;
}

void TPrintSettings::Write(TzvIniFile &ini) const
{
    // Lives until the function returns, so it spans all five writes.
    TzvIniFile::Batch batch(ini);
    ini.WriteInteger(kSection, QStringLiteral("MarginTop"), marginTop);
    ini.WriteInteger(kSection, QStringLiteral("MarginLeft"), marginLeft);
    ini.WriteInteger(kSection, QStringLiteral("MarginBottom"), marginBottom);
    ini.WriteInteger(kSection, QStringLiteral("MarginRight"), marginRight);
    ini.WriteInteger(kSection, QStringLiteral("Orientation"), landscape ? 1 : 0);
}

QString proposedExportName(const QString &fileName, const QString &ext)
{
    if (fileName.isEmpty())
        return {};
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 starts a hidden name, not an extension: ".profile" with "html" gives
    // ".profile.html".
    const QString base = dot > 0 ? name.left(dot) : name;
    // Cut by length, so the folder stays exactly as the caller wrote it.
    const QString folder = fileName.left(fileName.size() - name.size());
    return folder + base + QLatin1Char('.') + ext;
}

} // namespace zv
