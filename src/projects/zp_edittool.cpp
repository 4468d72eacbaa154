/*
 * Holds the user's external tools, finds the one for a file or shortcut, and stores them as XML
 * properties. The list owns each tool through a unique_ptr, so a pointer it hands out survives the
 * adding of further tools but not the deletion of that tool, an assignment to the list or a new
 * readProperties. ImportFromIni fills a list that is still empty from the older ini form. Lookups
 * go in list order, so the order of the tools matters.
 */
#include "zp_edittool.h"

#include "zl_ini.h"

#include <QFileInfo>

using zv::xmlprops::TXmlPropertyReader;
using zv::xmlprops::TXmlPropertyWriter;

// Covers the same fields as writeProperties and readProperties; a new field has to be added in all
// three, or changes to it go unnoticed or unsaved.
bool operator==(const TEditorTool &a, const TEditorTool &b)
{
    return a.Title == b.Title && a.Extensions == b.Extensions && a.Compiler == b.Compiler
           && a.CommandLines == b.CommandLines && a.CaptureOutput == b.CaptureOutput
           && a.OutputInNewTab == b.OutputInNewTab && a.Console == b.Console
           && a.FireAndForget == b.FireAndForget && a.ShortCut == b.ShortCut;
}

bool TEditorTool::HandlesExtension(const QString &extension) const
{
    if (extension.isEmpty())
        return false;
    // Semicolons around both sides force whole entries to match, in any case: ".pas;.dpr" becomes
    // ";.PAS;.DPR;", which contains ";.PAS;" but not ";.PA;". The extension is expected with its
    // dot, and a blank after a semicolon counts as part of the entry.
    const QString key = QLatin1Char(';') + extension.toUpper() + QLatin1Char(';');
    return (QLatin1Char(';') + Extensions.toUpper() + QLatin1Char(';')).contains(key);
}

void TEditorTool::writeProperties(TXmlPropertyWriter &writer) const
{
    writer.writeString(QStringLiteral("Title"), Title);
    writer.writeString(QStringLiteral("Extensions"), Extensions);
    writer.writeBool(QStringLiteral("Compiler"), Compiler);
    writer.writeStrings(QStringLiteral("CommandLines"), CommandLines);
    writer.writeBool(QStringLiteral("CaptureOutput"), CaptureOutput);
    writer.writeBool(QStringLiteral("OutputInNewTab"), OutputInNewTab);
    // Console passes true here and again when read; the two must stay the same.
    writer.writeBool(QStringLiteral("Console"), Console, true);
    writer.writeBool(QStringLiteral("FireAndForget"), FireAndForget);
    writer.writeInteger(QStringLiteral("ShortCut"), ShortCut);
}

void TEditorTool::readProperties(const TXmlPropertyReader &reader)
{
    Title = reader.readString(QStringLiteral("Title"));
    Extensions = reader.readString(QStringLiteral("Extensions"));
    Compiler = reader.readBool(QStringLiteral("Compiler"));
    CommandLines = reader.readStrings(QStringLiteral("CommandLines"));
    CaptureOutput = reader.readBool(QStringLiteral("CaptureOutput"));
    OutputInNewTab = reader.readBool(QStringLiteral("OutputInNewTab"));
    Console = reader.readBool(QStringLiteral("Console"), true);
    FireAndForget = reader.readBool(QStringLiteral("FireAndForget"));
    // The stored number is 16 bits wide; other bits cannot come from a key.
    ShortCut = reader.readInteger(QStringLiteral("ShortCut")) & 0xFFFF;
}

TEditorToolList::TEditorToolList(const TEditorToolList &other)
{
    *this = other;
}

// Copies the tools themselves, so the two lists can be edited independently. Without the check for
// self-assignment, clear would destroy the source.
TEditorToolList &TEditorToolList::operator=(const TEditorToolList &other)
{
    if (this == &other)
        return *this;
    FItems.clear();
    for (const auto &tool : other.FItems)
        FItems.push_back(std::make_unique<TEditorTool>(*tool));
    return *this;
}

// An index out of range gives null, which Exchange relies on.
TEditorTool *TEditorToolList::Items(int index) const
{
    return index >= 0 && index < Count() ? FItems[size_t(index)].get() : nullptr;
}

TEditorTool *TEditorToolList::Add()
{
    FItems.push_back(std::make_unique<TEditorTool>());
    return FItems.back().get();
}

void TEditorToolList::Delete(int index)
{
    if (index >= 0 && index < Count())
        FItems.erase(FItems.begin() + index);
}

// Swaps the contents, not the pointers: whoever holds a pointer to the first tool finds the second
// one's data in it afterwards. If either index is invalid nothing happens.
void TEditorToolList::Exchange(int index1, int index2)
{
    TEditorTool *a = Items(index1);
    TEditorTool *b = Items(index2);
    if (a && b)
        std::swap(*a, *b);
}

// Compares addresses, so an equal copy of a tool is not found.
int TEditorToolList::IndexOf(const TEditorTool *tool) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].get() == tool)
            return i;
    return -1;
}

TEditorTool *TEditorToolList::CompilerTool(const QString &fileName, const TToolChooser &chooser) const
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without extension would give the key ";;", which every list
    // ending in ";" or being empty contains: such a file has no compiler.
    if (dot < 0)
        return nullptr;
    // Starts at the last dot and includes it: "a.tar.gz" gives ".gz".
    const QString extension = name.mid(dot);
    QList<TEditorTool *> matches;
    for (const auto &tool : FItems)
        if (tool->HandlesExtension(extension)) {
            // Without a chooser the first match in list order wins.
            if (!chooser)
                return tool.get();
            matches.append(tool.get());
        }
    if (matches.isEmpty())
        return nullptr;
    if (matches.size() == 1)
        return matches.first();
    // The chooser is asked only when several tools match. Titles are in the order of matches, so
    // its answer indexes matches directly, and an answer out of range, such as -1, gives no tool.
    QStringList titles;
    for (const TEditorTool *tool : matches)
        titles.append(tool->Title);
    const int chosen = chooser(titles);
    return chosen >= 0 && chosen < matches.size() ? matches.at(chosen) : nullptr;
}

TEditorTool *TEditorToolList::ShortCutTool(int shortCut) const
{
    // 0 stands for no shortcut; searching for it would find the first tool that has none. If two
    // tools share a shortcut, the earlier one is found.
    if (shortCut == 0)
        return nullptr;
    for (const auto &tool : FItems)
        if (tool->ShortCut == shortCut)
            return tool.get();
    return nullptr;
}

bool TEditorToolList::ImportFromIni(const TzvIniFile &ini)
{
    // Existing tools are never mixed with imported ones. False means that nothing was imported.
    if (Count() > 0)
        return false;
    const QString section = QStringLiteral("Tools");
    const QStringList keys = ini.ReadSection(section);
    if (keys.isEmpty())
        return false;
    for (const QString &key : keys) {
        TEditorTool *tool = Add();
        tool->Compiler = true;
        tool->Extensions = key;
        // As text assigned to a line list: a break at the very end opens no
        // further line.
        QStringList lines = ini.ReadString(section, key, QString()).split(QLatin1Char('^'));
        // "a^b^" splits into "a", "b" and "", and becomes two lines. split yields at least one
        // element, so last() is valid even for an empty value, which ends as no lines at all.
        if (lines.last().isEmpty())
            lines.removeLast();
        tool->CommandLines = lines;
        tool->CaptureOutput = true;
        tool->OutputInNewTab = false;
        // The first character of the key, the dot, is dropped: ".pas" gives "pas-Compiler".
        tool->Title = key.mid(1) + QStringLiteral("-Compiler");
    }
    return true;
}

void TEditorToolList::writeProperties(TXmlPropertyWriter &writer, const QString &name) const
{
    writer.beginCollection(name);
    for (const auto &tool : FItems) {
        writer.beginItem();
        tool->writeProperties(writer);
        writer.endItem();
    }
    writer.endCollection();
}

void TEditorToolList::readProperties(const TXmlPropertyReader &reader, const QString &name)
{
    // Reading replaces the list, so earlier tool pointers are invalid from here on.
    FItems.clear();
    for (const TXmlPropertyReader &item : reader.readCollection(name))
        Add()->readProperties(item);
}
