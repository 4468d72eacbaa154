#pragma once
// Everything the program writes into the settings file while it is taken
// down (desktop, histories, the command groups' keys) goes to disk in one
// write; a failure of that write is told to the user, not only to stderr.
// A file that could not be read at start is left alone without a second
// message: the start already said so.

#include "zl_ini.h"
#include "zl_msgbx.h"

class TExitSettingsWrite
{
public:
    TExitSettingsWrite() = default;
    TExitSettingsWrite(const TExitSettingsWrite &) = delete;
    TExitSettingsWrite &operator=(const TExitSettingsWrite &) = delete;

    void begin(TzvIniFile &ini)
    {
        if (!m_batch)
            m_batch = new TzvIniFile::Batch(ini);
        m_ini = &ini;
    }

    ~TExitSettingsWrite()
    {
        if (!m_batch)
            return;
        try {
            // The batch's destructor writes, and throws when it cannot.
            delete m_batch;
        } catch (const EIniFileError &error) {
            if (m_ini->LoadError().isEmpty())
                MessageDialog(QStringLiteral("Die Einstellungen wurden nicht gespeichert."),
                              error.message() + QStringLiteral("."), mtError, mbOKOnly);
        }
    }

private:
    TzvIniFile *m_ini = nullptr;
    TzvIniFile::Batch *m_batch = nullptr; // deleted by hand: its destructor may throw
};
