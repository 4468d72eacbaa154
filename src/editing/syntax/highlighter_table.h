#pragma once
// The fixed table of the 46 listed highlighters and the order in which the
// choice by file extension walks the components. Pure data: no lexer objects.
//
// Invariants: highlighterTable() has exactly 46 entries in list order and
// never changes; componentDeclarationOrder() names all 46 plus "syGeneral".

#include <QList>
#include <QString>

struct HighlighterEntry
{
    const char *displayName; // German text shown in the drop-down
    const char *component;   // e.g. "syCpp"; also the Filter settings key
    const char *filter;      // "<description>|<mask>;<mask>..."
    int tag;                 // 1 = assigning it switches a text tab to OEM mode
};

constexpr int kHighlighterCount = 46;

const QList<HighlighterEntry> &highlighterTable();
// Component names in the order HighlighterForFile considers them.
const QStringList &componentDeclarationOrder();
// List index of a component name, -1 if it is not listed.
int highlighterIndexOf(const QString &component);
// "Cpp.syn" for "syCpp": the component name without its first two letters.
QString synFileName(const QString &component);
