#pragma once
// A list of recently used files (or projects), newest first, at most ten,
// kept in the settings file as MRU1 … MRU10 of its section.

#include <QString>
#include <QStringList>

class TzvIniFile;

class TFileHistory
{
public:
    static constexpr int MaxEntries = 10;

    explicit TFileHistory(const QString &section) : m_section(section) {}

    // Moves the name to the top; an equal entry (same path by the
    // platform's rule for file names) is removed first.
    void Add(const QString &fileName);
    void Remove(const QString &fileName);
    QStringList Items() const { return m_items; }
    QString Section() const { return m_section; }

    // Empty values are skipped; at most MaxEntries are taken.
    void Load(const TzvIniFile &ini);
    // Writes the list and deletes the keys beyond its length.
    void Save(TzvIniFile &ini) const;

private:
    QString m_section;
    QStringList m_items;
};
