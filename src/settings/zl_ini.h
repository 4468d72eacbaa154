#pragma once
// The settings file: Windows private-profile semantics on every platform.
//
// Invariants:
// - Section and key names compare without regard to case; the first match wins.
// - Every typed read passes its default; a missing or unreadable value yields it.
// - Every write reaches the disk at once through an atomic replace (QSaveFile),
//   unless a TzvIniFile::Batch is open, which gathers writes into one replace.
// - A refused write throws EIniFileError("In <file> kann nicht geschrieben werden");
//   the file on disk is then unchanged.
// - Lines the reader does not understand are kept as they are.
// - The parsed file is cached; it is parsed again only when its size or
//   modification time changed on disk.
// - A file that cannot be read or parsed (no permission, NUL bytes, an
//   encoding other than UTF-8, cp1252 or UTF-16 LE with mark) reads as
//   defaults and is never overwritten: every write to it throws.

#include <QFlags>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

// A window's place as the settings file keeps it.
struct TzvWindowPosition
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
};

class EIniFileError : public std::runtime_error
{
public:
    explicit EIniFileError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

class TzvIniFile
{
public:
    enum Option { ifoApplicationIni = 0x1, ifoUserSpecific = 0x2 };
    Q_DECLARE_FLAGS(TzvIniFileOptions, Option)

    TzvIniFile(const QString &fileName, TzvIniFileOptions options);
    // Keeps a string literal from choosing the (bool, QString) constructor.
    TzvIniFile(const char *fileName, TzvIniFileOptions options)
        : TzvIniFile(QString::fromUtf8(fileName), options) {}
    explicit TzvIniFile(bool userSpecific);
    TzvIniFile(bool userSpecific, const QString &extension);
    // Bootstrap constructor: reads Section/Entry from the file beside the
    // program and opens the settings file that this value chooses.
    TzvIniFile(const QString &section, const QString &entry, bool defaultValue);
    ~TzvIniFile();

    TzvIniFile(const TzvIniFile &) = delete;
    TzvIniFile &operator=(const TzvIniFile &) = delete;

    QString FileName() const;

    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) const;
    void WriteString(const QString &section, const QString &ident, const QString &value);
    // Writes so that ReadString gives the value back exactly, also when it
    // begins or ends with a blank or is enclosed in quotes (file names).
    void WriteExactString(const QString &section, const QString &ident, const QString &value);
    int ReadInteger(const QString &section, const QString &ident, int defaultValue) const;
    void WriteInteger(const QString &section, const QString &ident, int value);
    bool ReadBool(const QString &section, const QString &ident, bool defaultValue) const;
    void WriteBool(const QString &section, const QString &ident, bool value);

    QStringList ReadSection(const QString &section) const; // key names in file order
    QStringList ReadSections() const;
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &ident) const;
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &ident);

    // Each of the four numbers defaults to the one in `current`; Maximized
    // defaults to false. The widget helpers are in zl_winpos.h.
    TzvWindowPosition LoadWindowPosition(const TzvWindowPosition &current,
                                         const QString &section = QStringLiteral("Window")) const;
    void SaveWindowPosition(const TzvWindowPosition &position,
                            const QString &section = QStringLiteral("Window"));

    // Why the file reads as defaults ("" when it was read): for a message
    // to the user at start.
    QString LoadError() const;

    // The favourites file beside this settings file.
    QString FavouritesFileName() const;

    // Runs the start-up take-over of the earlier-generation files
    // "zvpad.ini" and "zvpad.xml" and opens the long-lived settings file with
    // the bootstrap constructor (Settings/Userspecific, default true).
    // Copy failures are ignored.
    static std::unique_ptr<TzvIniFile> TakeOverOldSettingsFiles();

    // Gathers the writes made during its lifetime into one atomic write.
    class Batch
    {
    public:
        explicit Batch(TzvIniFile &ini);
        ~Batch() noexcept(false);
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        TzvIniFile &m_ini;
    };

    // The program file whose name and folder the bootstrap rule uses; tests
    // point it at a temporary folder.
    static QString programFilePath();
    static void setProgramFilePath(const QString &path);
    // The user's settings folder ("zevrin" below the platform's config folder).
    static QString userSettingsFolder();

private:
    void init(const QString &fileName, TzvIniFileOptions options);
    void flush();

    struct Private;
    std::unique_ptr<Private> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TzvIniFile::TzvIniFileOptions)
