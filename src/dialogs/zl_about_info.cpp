/*
 * Turns the version strings of the build and the properties of a project into the texts and
 * addresses that the about box and the web commands use. TzvVersionInfo recognises the running
 * program by its path, copies the built-in table into its fields and cuts FileVersion into parts.
 * With UseVersionInfo on, TzvProjectInfo::Loaded takes numbers and name from there, overwriting
 * what the setters stored, so it belongs after the setters and before the first request for a
 * version text or check address.
 */
#include "zl_about_info.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrlQuery>

#ifndef ZV_FILE_VERSION
#error "ZV_FILE_VERSION must come from the build"
#endif

const QString TzvVersionInfo::kNotAvailable = QStringLiteral("<info not available>");
const QString TzvProjectInfo::kDefaultHomepage = QStringLiteral("www.zevrin.example");
const QString TzvProjectInfo::kDefaultSupportEMail = QStringLiteral("support@zevrin.example");

namespace {
const QString kBrand = QStringLiteral("zevrin");

// Keeps `value` when the text is not a decimal number that fits.
quint16 decimalOr(const QString &text, quint16 value)
{
    bool ok = false;
    // The range is tested before narrowing, as 65536 would otherwise turn into 0. " 7 " gives 7;
    // "70000", "3a", an empty text and kNotAvailable give `value`.
    const uint number = text.trimmed().toUInt(&ok, 10);
    return ok && number <= 0xFFFF ? quint16(number) : value;
}
} // namespace

// ---- TzvVersionInfo ----

TzvVersionInfo::TzvVersionInfo()
{
    // The file path needs an application object; without one the empty name makes GetInfo report
    // no version information.
    GetInfo(QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString());
}

QList<QPair<QString, QString>> TzvVersionInfo::builtInStrings()
{
    // setStrings looks these keys up by name, so a misspelled one leaves its field empty without
    // any error.
    return {
        {QStringLiteral("CompanyName"), QStringLiteral("zevrin")},
        {QStringLiteral("FileDescription"), QStringLiteral("zevrinPad3 Texteditor")},
        {QStringLiteral("FileVersion"), QStringLiteral(ZV_FILE_VERSION)},
        {QStringLiteral("InternalName"), QStringLiteral("zvpad3")},
        {QStringLiteral("LegalCopyright"), QStringLiteral("GPL-3.0-or-later")},
        {QStringLiteral("LegalTradeMarks"), QString()},
        {QStringLiteral("OriginalFilename"), QStringLiteral("zvpad3")},
        {QStringLiteral("ProductName"), QStringLiteral("zevrinPad3")},
        {QStringLiteral("ProductVersion"), QStringLiteral(ZV_FILE_VERSION)},
        {QStringLiteral("Comments"), QString()},
    };
}

void TzvVersionInfo::GetInfo(const QString &fileName)
{
    // Canonical paths resolve symbolic links and relative parts, so the program is recognised
    // however its path is written. A missing file has an empty canonical path.
    const bool ownProgram = QCoreApplication::instance() && !fileName.isEmpty()
                            && QFileInfo(fileName).canonicalFilePath()
                                   == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    setStrings(ownProgram ? builtInStrings() : QList<QPair<QString, QString>>());
}

void TzvVersionInfo::setStrings(const QList<QPair<QString, QString>> &strings)
{
    // The first ten pointers match `keys` below index by index, so a new keyed field goes to the
    // same place in both. The last four have no key and are filled by splitFileVersion.
    QString *const fields[] = {&CompanyName,     &FileDescription,  &FileVersion,
                               &Internalname,    &LegalCopyright,   &LegalTradeMarks,
                               &OriginalFilename, &ProductName,     &ProductVersion,
                               &Comments,        &MajorVersion,     &MinorVersion,
                               &Release,         &Build};
    if (strings.isEmpty()) {
        for (QString *field : fields)
            *field = kNotAvailable;
        return;
    }
    const char *const keys[] = {"CompanyName",      "FileDescription", "FileVersion",
                                "InternalName",     "LegalCopyright",  "LegalTradeMarks",
                                "OriginalFilename", "ProductName",     "ProductVersion",
                                "Comments"};
    for (int i = 0; i < int(std::size(keys)); ++i) {
        // A key absent from the table leaves its field empty, not at a value from an earlier call.
        fields[i]->clear();
        for (const auto &[key, value] : strings) {
            if (key.compare(QLatin1String(keys[i]), Qt::CaseInsensitive) == 0) {
                *fields[i] = value;
                // The first of several equal keys wins.
                break;
            }
        }
    }
    // Needs the FileVersion that the loop has just filled.
    splitFileVersion();
}

void TzvVersionInfo::splitFileVersion()
{
    QChar separator;
    // The dot takes precedence: "3.1,2" splits into "3" and "1,2".
    if (FileVersion.contains(u'.'))
        separator = u'.';
    else if (FileVersion.contains(u','))
        separator = u',';
    // A text such as "3" has no separator, so even its major number counts as not available.
    if (separator.isNull()) {
        MajorVersion = MinorVersion = Release = Build = kNotAvailable;
        return;
    }
    // Three cuts at most: whatever follows the third separator is the build.
    const QStringList parts = FileVersion.split(separator);
    // Missing parts become empty: "3.02" gives "3", "02" and two empty texts, while "3.1.4.15.9"
    // gives "3", "1", "4" and "15.9".
    const auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
    MajorVersion = part(0);
    MinorVersion = part(1);
    Release = part(2);
    Build = parts.size() > 3 ? parts.mid(3).join(separator) : QString();
}

// ---- TzvProjectInfo ----

TzvProjectInfo::TzvProjectInfo(QObject *parent)
    : QObject(parent),
      FProjectHomepage(kDefaultHomepage),
      FSupportEMail(kDefaultSupportEMail),
      FSupportHomepage(kDefaultHomepage)
{
}

void TzvProjectInfo::setProjectName(const QString &name)
{
    // There is no comparison with the old name, so setting the same name again is announced too.
    FProjectName = name;
    emit projectNameChanged(name);
}

QString TzvProjectInfo::VersionString() const
{
    QString text = zv::majorMinorText(FVersionMajor, FVersionMinor);
    const QString build = QString::number(FVersionBuild);
    // Build 0 counts as none. Version 3, 2 with build 7 reads "3.02.7" as final, "3.02.7 alpha" as
    // alpha and "3.02 RC7" as release candidate; with build 0 these are "3.02", "3.02 alpha" and
    // "3.02 RC".
    const bool hasBuild = FVersionBuild != 0;
    switch (FVersionRelease) {
    case rtFinalRelease:
        if (hasBuild)
            text += u'.' + build;
        break;
    case rtAlphaRelease:
    case rtBetaRelease: {
        const QString kind = FVersionRelease == rtAlphaRelease ? QStringLiteral(" alpha")
                                                               : QStringLiteral(" beta");
        text += (hasBuild ? u'.' + build : QString()) + kind;
        break;
    }
    case rtReleaseCandidate:
        text += QStringLiteral(" RC") + (hasBuild ? build : QString());
        break;
    }
    return text;
}

QUrl TzvProjectInfo::UpdateCheckUrl() const
{
    // For the identifier "pad" and version 3, 2 the query is "product=pad&version=3.02"; build and
    // release type are not sent.
    QUrl url(QStringLiteral("http://") + FProjectHomepage + QStringLiteral("/vercheck.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("product"), FProjectIdent);
    query.addQueryItem(QStringLiteral("version"), zv::majorMinorText(FVersionMajor, FVersionMinor));
    url.setQuery(query);
    return url;
}

QString TzvProjectInfo::UpdateCheckPage() const
{
    const QString full = UpdateCheckUrl().toString(QUrl::FullyEncoded);
    // Relies on UpdateCheckUrl starting with exactly this scheme. The about dialog puts it back on
    // click, so a change of scheme has to be made in all three places.
    return full.mid(int(qstrlen("http://")));
}

QUrl TzvProjectInfo::HomepageUrl() const
{
    return QUrl(QStringLiteral("http://") + FProjectHomepage);
}

void TzvProjectInfo::Loaded()
{
    // The overload emits the signal itself, so each path announces the name once.
    if (FUseVersionInfo)
        Loaded(TzvVersionInfo());
    else
        emit projectNameChanged(FProjectName);
}

void TzvProjectInfo::Loaded(const TzvVersionInfo &info)
{
    if (FUseVersionInfo) {
        FVersionMajor = decimalOr(info.MajorVersion, FVersionMajor);
        FVersionMinor = decimalOr(info.MinorVersion, FVersionMinor);
        FVersionBuild = decimalOr(info.Release, FVersionBuild);
        if (!info.ProductName.isEmpty() && info.ProductName != TzvVersionInfo::kNotAvailable)
            FProjectName = info.ProductName;
    }
    emit projectNameChanged(FProjectName);
}

namespace zv {

QString majorMinorText(quint16 major, quint16 minor)
{
    // Pads but never cuts: minor 2 gives "3.02", minor 120 gives "3.120".
    return QString::number(major) + u'.' + (minor < 10 ? QStringLiteral("0") : QString())
           + QString::number(minor);
}

QPair<QString, QString> splitBannerName(const QString &projectName)
{
    // The comparison is case-sensitive, so "ZevrinPad" comes back whole. The name "zevrin" alone
    // also has an empty second part.
    if (projectName.startsWith(kBrand))
        return {kBrand, projectName.mid(kBrand.size())};
    return {projectName, QString()};
}

} // namespace zv
