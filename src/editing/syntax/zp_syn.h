#pragma once
// The highlighter registry: the 46 listed highlighters in list order plus
// syGeneral, the file filters derived from them and the choice of a
// highlighter by file name. One instance lives from program start to end.
//
// Invariants:
// - GetHighlighter(i) is non-null exactly for 0 <= i < 46; the list never changes.
// - Active flags (section Filter, key = component name, default on) are read
//   from the settings file on every use; without a settings file all are on.
// - Attribute colours are shared by every editor that uses a highlighter.

#include "highlighter.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class TzvIniFile;

class TdmEditModule : public QObject
{
    Q_OBJECT
public:
    explicit TdmEditModule(QObject *parent = nullptr);
    ~TdmEditModule() override;

    // The settings file that holds the Filter flags and locates SynFolder; not owned.
    void setIniFile(const TzvIniFile *ini) { m_ini = ini; }

    const QList<THighlighter *> &Highlighters() const { return m_list; }
    THighlighter *syGeneral() const { return m_general; }
    THighlighter *GetHighlighter(int index) const;
    int HighlighterIndex(const THighlighter *highlighter) const;
    // Listed highlighter or syGeneral by component name; nullptr when unknown.
    THighlighter *highlighterByComponent(const QString &component) const;

    bool isActive(const QString &component) const;
    // Display names of the active highlighters with their list index.
    QList<QPair<QString, int>> ActiveHighlighters() const;
    // Filter descriptions of the active highlighters with their list index.
    QList<QPair<QString, int>> AssignFileFilters() const;
    QString ActiveFilters() const;
    int ActiveFilterCount() const;

    // Folder of the settings file + "/Filter", below it a folder of the
    // dark theme's own; empty without a settings file.
    QString SynFolder() const;
    zv::ColorTheme ColorTheme() const { return m_theme; }
    // Gives every highlighter the theme's colours and then its colour files;
    // the other theme's files stay as they are.
    void SetColorTheme(zv::ColorTheme theme);
    // Loads every listed highlighter's ".syn" file that exists. Returns the
    // files that could not be read (they changed nothing).
    QStringList InitFilters();
    // Writes every listed highlighter's ".syn" file, creating SynFolder.
    // Returns the files that could not be written (the others are written).
    QStringList SaveFilters();

    THighlighter *HighlighterForFile(const QString &fileName) const;

private:
    const TzvIniFile *m_ini = nullptr;
    zv::ColorTheme m_theme = zv::ColorTheme::Standard;
    QList<THighlighter *> m_list;
    THighlighter *m_general = nullptr;
};

// The program's one registry, set while a TdmEditModule exists.
extern TdmEditModule *dmEditModule;

// The choice by file name through the program's registry; nullptr when no
// registry exists.
THighlighter *HighlighterForFile(const QString &fileName);
