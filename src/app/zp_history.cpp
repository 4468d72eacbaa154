/*
 * Keeps each added path once by removing its equals before putting it in front, and maps list
 * index i - 1 to key MRUi when loading and saving.
 */
#include "zp_history.h"

#include "paths.h"
#include "zl_ini.h"

namespace {
QString keyOf(int i) { return QStringLiteral("MRU%1").arg(i); }
} // namespace

void TFileHistory::Add(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    Remove(fileName);
    m_items.prepend(fileName);
    while (m_items.size() > MaxEntries)
        m_items.removeLast();
}

void TFileHistory::Remove(const QString &fileName)
{
    m_items.removeIf([&](const QString &item) { return zv::samePath(item, fileName); });
}

void TFileHistory::Load(const TzvIniFile &ini)
{
    m_items.clear();
    for (int i = 1; i <= MaxEntries; ++i) {
        const QString value = ini.ReadString(m_section, keyOf(i), QString());
        // Gaps close up: with MRU1 empty and MRU2 set, the second value becomes the first entry.
        if (!value.isEmpty() && m_items.size() < MaxEntries)
            m_items.append(value);
    }
}

void TFileHistory::Save(TzvIniFile &ini) const
{
    for (int i = 1; i <= MaxEntries; ++i) {
        // With three entries, MRU1 to MRU3 are written and existing keys from MRU4 on are deleted.
        if (i <= m_items.size())
            ini.WriteString(m_section, keyOf(i), m_items.at(i - 1));
        else if (ini.ValueExists(m_section, keyOf(i)))
            ini.DeleteKey(m_section, keyOf(i));
    }
}
