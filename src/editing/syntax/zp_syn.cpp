/*
 * Owns one THighlighter per table row plus syGeneral, and answers which one fits an index, a
 * component name or a file name. The active flags are passed to the filter functions as a callback
 * that asks isActive() afresh. The settings file also fixes the colour folder, so setIniFile() has
 * to come before InitFilters() or SaveFilters() for them to touch any file.
 */
#include "zp_syn.h"

#include "file_filters.h"
#include "highlighter_table.h"
#include "zl_ini.h"

#include <QDir>
#include <QFileInfo>

TdmEditModule *dmEditModule = nullptr;

TdmEditModule::TdmEditModule(QObject *parent) : QObject(parent)
{
    // Appending in table order makes the list index equal to highlighterIndexOf(), on which
    // highlighterByComponent() relies. The registry is the QObject parent and deletes the
    // highlighters.
    for (const HighlighterEntry &entry : highlighterTable()) {
        m_list.append(new THighlighter(QString::fromLatin1(entry.component),
                                       QString::fromUtf8(entry.displayName),
                                       QString::fromUtf8(entry.filter), entry.tag, this));
    }
    // Kept outside m_list, so HighlighterIndex() gives -1 for it and the colour file loops pass it
    // by.
    m_general = new THighlighter(QStringLiteral("syGeneral"), QStringLiteral("Allgemein"),
                                 QString(), 0, this);
    // The first instance becomes the global one; a later instance leaves it alone, and its
    // destructor clears the pointer just when it is its own.
    if (!dmEditModule)
        dmEditModule = this;
}

TdmEditModule::~TdmEditModule()
{
    if (dmEditModule == this)
        dmEditModule = nullptr;
}

THighlighter *TdmEditModule::GetHighlighter(int index) const
{
    return index >= 0 && index < m_list.size() ? m_list[index] : nullptr;
}

int TdmEditModule::HighlighterIndex(const THighlighter *highlighter) const
{
    return highlighter ? int(m_list.indexOf(const_cast<THighlighter *>(highlighter))) : -1;
}

THighlighter *TdmEditModule::highlighterByComponent(const QString &component) const
{
    if (component == m_general->componentName())
        return m_general;
    // An unknown name gives index -1, which GetHighlighter() turns into nullptr.
    return GetHighlighter(highlighterIndexOf(component));
}

bool TdmEditModule::isActive(const QString &component) const
{
    return !m_ini || m_ini->ReadBool(QStringLiteral("Filter"), component, true);
}

QList<QPair<QString, int>> TdmEditModule::ActiveHighlighters() const
{
    return activeHighlighterNames([this](const QString &c) { return isActive(c); });
}

QList<QPair<QString, int>> TdmEditModule::AssignFileFilters() const
{
    return fileFilterDescriptions([this](const QString &c) { return isActive(c); });
}

QString TdmEditModule::ActiveFilters() const
{
    return activeFilters([this](const QString &c) { return isActive(c); });
}

int TdmEditModule::ActiveFilterCount() const
{
    return activeFilterCount([this](const QString &c) { return isActive(c); });
}

QString TdmEditModule::SynFolder() const
{
    if (!m_ini)
        return {};
    return zv::themeColorFolder(QFileInfo(m_ini->FileName()).absolutePath() + QStringLiteral("/Filter"), m_theme);
}

void TdmEditModule::SetColorTheme(zv::ColorTheme theme)
{
    if (theme == m_theme)
        return;
    // Set before InitFilters() runs, because SynFolder() picks the folder by m_theme. The reset
    // comes before the loading, since keys missing from a colour file keep the value the attribute
    // has at that moment.
    m_theme = theme;
    for (THighlighter *h : std::as_const(m_list))
        h->resetToTheme(theme);
    if (m_general)
        m_general->resetToTheme(theme);
    InitFilters();
}

QStringList TdmEditModule::InitFilters()
{
    QStringList failed;
    const QString folder = SynFolder();
    // No settings file or no folder means there is nothing to load, which isn't reported as a
    // failure.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return failed;
    for (THighlighter *h : std::as_const(m_list)) {
        const QString path = folder + u'/' + synFileName(h->componentName());
        if (!h->loadFromFile(path))
            failed.append(path);
    }
    return failed;
}

QStringList TdmEditModule::SaveFilters()
{
    QStringList failed;
    const QString folder = SynFolder();
    if (folder.isEmpty())
        return failed;
    QDir().mkpath(folder);
    for (THighlighter *h : std::as_const(m_list)) {
        const QString path = folder + u'/' + synFileName(h->componentName());
        // Caught per file, so that one unwritable file doesn't stop the rest.
        try {
            h->saveToFile(path);
        } catch (const EIniFileError &) {
            failed.append(path);
        }
    }
    return failed;
}

THighlighter *TdmEditModule::HighlighterForFile(const QString &fileName) const
{
    const QString component =
        componentForFile(fileName, [this](const QString &c) { return isActive(c); });
    return highlighterByComponent(component);
}

THighlighter *HighlighterForFile(const QString &fileName)
{
    return dmEditModule ? dmEditModule->HighlighterForFile(fileName) : nullptr;
}
