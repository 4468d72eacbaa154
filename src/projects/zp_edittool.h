#pragma once
// External tools and compilers: the record shared by the global tools of the
// favourites and by a project's own tool, and their collection. Without
// widgets; the selection prompt of CompilerTool is passed in.
//
// Invariants:
// - A new tool has every string and list empty, every flag false (Console
//   too) and ShortCut 0; only reading a stored tool without a Console value
//   gives Console true (its declared default).
// - The collection owns its tools; Exchange swaps contents, so a tool
//   object stays at its address and only the order of the contents changes.
// - ShortCut is the stored 16-bit number (key code in the low byte plus
//   0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt), 0 for none.

#include "zl_xmlprops.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TzvIniFile;

class TEditorTool
{
public:
    QString Title;
    QString Extensions;
    bool Compiler = false;
    QStringList CommandLines;
    bool CaptureOutput = false;
    bool OutputInNewTab = false;
    bool Console = false;
    bool FireAndForget = false;
    int ShortCut = 0;

    void Assign(const TEditorTool &other) { *this = other; }
    // True when the extension (with its dot) is in Extensions, without
    // regard to case. An empty extension matches no tool.
    bool HandlesExtension(const QString &extension) const;

    void writeProperties(zv::xmlprops::TXmlPropertyWriter &writer) const;
    void readProperties(const zv::xmlprops::TXmlPropertyReader &reader);
};

bool operator==(const TEditorTool &a, const TEditorTool &b);

class TEditorToolList
{
public:
    TEditorToolList() = default;
    TEditorToolList(const TEditorToolList &other);
    TEditorToolList &operator=(const TEditorToolList &other);
    TEditorToolList(TEditorToolList &&) noexcept = default;
    TEditorToolList &operator=(TEditorToolList &&) noexcept = default;

    int Count() const { return int(FItems.size()); }
    // nullptr for an index outside 0..Count-1.
    TEditorTool *Items(int index) const;
    TEditorTool *Add();
    void Delete(int index);
    void Clear() { FItems.clear(); }
    // Swaps the contents of two items; indexes out of range do nothing.
    void Exchange(int index1, int index2);
    int IndexOf(const TEditorTool *tool) const;

    // Chooses among several matching tools: gets their titles in collection
    // order and returns the chosen position, or -1 when cancelled.
    using TToolChooser = std::function<int(const QStringList &titles)>;
    // The first tool whose Extensions holds the file's extension; with a
    // chooser, asks when several match. A file without extension matches no
    // tool.
    TEditorTool *CompilerTool(const QString &fileName, const TToolChooser &chooser = {}) const;
    // The first tool whose ShortCut is the given stored number (0 finds none).
    TEditorTool *ShortCutTool(int shortCut) const;

    // Takes over the old [Tools] section once, in file order, when the
    // collection is empty; true when tools were appended. The caller saves
    // and erases the section.
    bool ImportFromIni(const TzvIniFile &ini);

    void writeProperties(zv::xmlprops::TXmlPropertyWriter &writer, const QString &name) const;
    void readProperties(const zv::xmlprops::TXmlPropertyReader &reader, const QString &name);

private:
    std::vector<std::unique_ptr<TEditorTool>> FItems;
};
