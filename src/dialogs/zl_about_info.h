#pragma once
// What the program knows about itself: the version information built into
// the program file and the product description that the about box, the
// homepage command and the update check show or send.
//
// Invariants:
// - The version numbers never come from outside the program: they are the
//   build's constants, so the check-page address can only carry the
//   product identifier and a version of the form "<major>.<minor 2 digits>".
// - Addresses are kept without scheme; the scheme is added where they are
//   opened, always "http://" as the publisher's site expects.

#include <QObject>
#include <QString>
#include <QUrl>

enum TZevrinReleaseType : quint8 {
    rtFinalRelease = 0,
    rtAlphaRelease = 1,
    rtBetaRelease = 2,
    rtReleaseCandidate = 3,
};

// The version strings of a program file. A file without version information
// has every field at kNotAvailable.
class TzvVersionInfo
{
public:
    static const QString kNotAvailable; // "<info not available>"

    // Reads the running program's own version information.
    TzvVersionInfo();

    // The running program file (by path) carries the build's version
    // information; any other file has none on this platform.
    void GetInfo(const QString &fileName);
    // Fills the string fields from key/value pairs of a version resource
    // ("CompanyName", ..., "InternalName", ...); an empty table means the
    // file has no version information.
    void setStrings(const QList<QPair<QString, QString>> &strings);

    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString Internalname;
    QString LegalCopyright;
    QString LegalTradeMarks;
    QString OriginalFilename;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
    QString MajorVersion;
    QString MinorVersion;
    QString Release;
    QString Build;

    // The version strings this build carries.
    static QList<QPair<QString, QString>> builtInStrings();

private:
    void splitFileVersion();
};

class TzvProjectInfo : public QObject
{
    Q_OBJECT
public:
    // The publisher's site and support address: reserved example names,
    // never a real third party's.
    static const QString kDefaultHomepage;     // "www.zevrin.example"
    static const QString kDefaultSupportEMail; // "support@zevrin.example"

    explicit TzvProjectInfo(QObject *parent = nullptr);

    QString ProjectName() const { return FProjectName; }
    void setProjectName(const QString &name);
    QString ProjectIdent() const { return FProjectIdent; }
    void setProjectIdent(const QString &ident) { FProjectIdent = ident; }
    QString ProjectHomepage() const { return FProjectHomepage; }
    void setProjectHomepage(const QString &host) { FProjectHomepage = host; }
    quint16 VersionMajor() const { return FVersionMajor; }
    void setVersionMajor(quint16 v) { FVersionMajor = v; }
    quint16 VersionMinor() const { return FVersionMinor; }
    void setVersionMinor(quint16 v) { FVersionMinor = v; }
    quint16 VersionBuild() const { return FVersionBuild; }
    void setVersionBuild(quint16 v) { FVersionBuild = v; }
    TZevrinReleaseType VersionRelease() const { return FVersionRelease; }
    void setVersionRelease(TZevrinReleaseType r) { FVersionRelease = r; }
    QString SupportEMail() const { return FSupportEMail; }
    void setSupportEMail(const QString &address) { FSupportEMail = address; }
    QString SupportHomepage() const { return FSupportHomepage; }
    void setSupportHomepage(const QString &host) { FSupportHomepage = host; }
    bool UseVersionInfo() const { return FUseVersionInfo; }
    void setUseVersionInfo(bool on) { FUseVersionInfo = on; }

    // "3.02", "3.10.4 beta", "1.00 RC2", ...
    QString VersionString() const;
    // Host, path and query without scheme:
    // "<homepage>/vercheck.php?product=<ident>&version=<major>.<minor 2 digits>".
    QString UpdateCheckPage() const;

    // The addresses the homepage command and the update check open.
    QUrl HomepageUrl() const;
    QUrl UpdateCheckUrl() const;

    // After the properties are set: with UseVersionInfo the version numbers
    // and the name come from the version information (a field that is not a
    // number keeps the value set before; an empty product name keeps the
    // name). Announces the name in every case.
    void Loaded();
    void Loaded(const TzvVersionInfo &info);

signals:
    // The product name changed or was confirmed by Loaded(): the message
    // dialogs take it as their caption.
    void projectNameChanged(const QString &name);

private:
    QString FProjectName;
    QString FProjectIdent;
    QString FProjectHomepage;
    quint16 FVersionMajor = 0;
    quint16 FVersionMinor = 0;
    quint16 FVersionBuild = 0;
    TZevrinReleaseType FVersionRelease = rtFinalRelease;
    QString FSupportEMail;
    QString FSupportHomepage;
    bool FUseVersionInfo = false;
};

namespace zv {
// "<major>.<minor>" with the minor in two digits: 3.02, 3.12.
QString majorMinorText(quint16 major, quint16 minor);
// The about box banner: the brand word "zevrin" and the rest of the name;
// a name that does not begin with the brand word comes back whole as the
// first part and an empty second part.
QPair<QString, QString> splitBannerName(const QString &projectName);
} // namespace zv
