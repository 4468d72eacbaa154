#include "zp_edittool.h"

#include "zl_ini.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {
// Add returns a pointer to an entry that is already in the list, so filling in the fields through
// it is enough. Fields not named here keep the values of a new tool.
TEditorToolList tools(std::initializer_list<std::pair<const char *, const char *>> defs)
{
    TEditorToolList list;
    for (const auto &[title, extensions] : defs) {
        TEditorTool *t = list.Add();
        t->Title = QString::fromUtf8(title);
        t->Extensions = QString::fromUtf8(extensions);
    }
    return list;
}
// Turns a null result into text, so a failed lookup can be compared and printed like any title.
QString titleOf(const TEditorTool *tool)
{
    return tool ? tool->Title : QStringLiteral("<none>");
}
} // namespace

TEST(EditorTool, NewToolIsEmpty)
{
    TEditorToolList list;
    const TEditorTool *t = list.Add();
    EXPECT_TRUE(t->Title.isEmpty());
    EXPECT_TRUE(t->CommandLines.isEmpty());
    EXPECT_FALSE(t->Console);
    EXPECT_FALSE(t->Compiler);
    EXPECT_EQ(t->ShortCut, 0);
}

TEST(EditorTool, CompilerToolByExtension)
{
    // "Leer" has no extensions and "Offen" ends in a semicolon, which leaves an empty last entry.
    // Both stand ahead of the others to show that neither catches a file without an extension.
    const TEditorToolList list = tools({{"Leer", ""}, {"Offen", ".x;"}, {"Pascal", ".pas;.dpr"},
                                        {"Blank", ".c; .h"}, {"C", ".c;.cpp"}});
    struct Case
    {
        const char *file, *tool;
    };
    const Case cases[] = {
        {"/src/unit.pas", "Pascal"},
        {"/src/UNIT.DPR", "Pascal"},        // upper-case extension, lower-case list
        {"/src/a.c", "Blank"},              // first match in collection order
        {"/src/a.h", "<none>"},             // the blank is part of the entry " .h"
        {"/src/a.cpp", "C"},
        {"/src/Makefile", "<none>"},        // no extension: no tool (not every ";"-ended list)
        {"/src.d/Makefile", "<none>"},      // the folder's dot plays no part
        {"/src/a.pas.bak", "<none>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(titleOf(list.CompilerTool(QString::fromUtf8(c.file))), QString::fromUtf8(c.tool)) << c.file;
}

TEST(EditorTool, CompilerToolAsksAmongSeveral)
{
    const TEditorToolList list = tools({{"Eins", ".c"}, {"Pascal", ".pas"}, {"Zwei", ".C;.h"}});
    QStringList offered;
    // Makes a chooser that records the titles it was offered and returns a fixed answer. The
    // answer is captured by value because the parameter is gone by the time the chooser runs.
    auto choose = [&](int answer) {
        return [&offered, answer](const QStringList &titles) {
            offered = titles;
            return answer;
        };
    };
    // The answer is an index into the offered titles, not into the collection: 1 picks "Zwei",
    // which is item 2 of the list. Its entry ".C" also shows that case is ignored.
    EXPECT_EQ(titleOf(list.CompilerTool("a.c", choose(1))), "Zwei");
    EXPECT_EQ(offered, (QStringList{"Eins", "Zwei"}));
    EXPECT_EQ(titleOf(list.CompilerTool("a.c", choose(-1))), "<none>"); // cancelled
    offered.clear();
    EXPECT_EQ(titleOf(list.CompilerTool("a.pas", choose(0))), "Pascal"); // one match: no prompt
    EXPECT_TRUE(offered.isEmpty());
}

TEST(EditorTool, ShortCutToolFindsTheFirst)
{
    TEditorToolList list = tools({{"A", ""}, {"B", ""}, {"C", ""}});
    list.Items(1)->ShortCut = 0x4000 + 'K';
    list.Items(2)->ShortCut = 0x4000 + 'K';
    EXPECT_EQ(titleOf(list.ShortCutTool(0x4000 + 'K')), "B");
    // Only the upper bits differ from the stored value, so the whole number has to match, not just
    // the key letter.
    EXPECT_EQ(titleOf(list.ShortCutTool(0x6000 + 'K')), "<none>");
    // Tool "A" still has the shortcut 0 of a new tool, yet looking for 0 must find nothing, or
    // every tool without a shortcut would answer.
    EXPECT_EQ(titleOf(list.ShortCutTool(0)), "<none>");
}

TEST(EditorTool, ExchangeSwapsAllFieldsAndKeepsItems)
{
    TEditorToolList list = tools({{"A", ".a"}, {"B", ".b"}});
    TEditorTool *first = list.Items(0);
    first->CommandLines = {"x"};
    first->Console = true;
    first->ShortCut = 5;
    // Setting every flag on one side only makes any field that the swap leaves out show up in the
    // comparisons below.
    first->Compiler = first->CaptureOutput = first->OutputInNewTab = first->FireAndForget = true;
    // These are copies taken before the swap; references would change along with the items.
    const TEditorTool a = *list.Items(0), b = *list.Items(1);
    list.Exchange(0, 1);
    EXPECT_EQ(list.Count(), 2);
    // The contents move while the objects stay in place, so a pointer held from before remains
    // valid but now shows the other tool's values.
    EXPECT_EQ(list.Items(0), first);
    EXPECT_EQ(*list.Items(0), b);
    EXPECT_EQ(*list.Items(1), a);
    list.Exchange(0, 5); // out of range: nothing
    EXPECT_EQ(*list.Items(0), b);
}

TEST(EditorTool, ImportFromIniInFileOrder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("zvpad3.ini");
    // The key gives the extensions and the value the command lines, separated by "^". The closing
    // "^" after gcc adds no empty command, ".asm=" still makes a tool without commands, and
    // [Other] is ignored. The title is the key without its first dot, plus "-Compiler".
    zvtest::writeBytes(file, "[Tools]\n.pas;.dpr=dcc32 %f^echo ok\n.c=gcc %f^\n.asm=\n[Other]\nx=1\n");
    TzvIniFile ini(file, {});
    TEditorToolList list;
    ASSERT_TRUE(list.ImportFromIni(ini));
    ASSERT_EQ(list.Count(), 3);
    const TEditorTool *pas = list.Items(0);
    EXPECT_EQ(pas->Title, "pas;.dpr-Compiler");
    EXPECT_EQ(pas->Extensions, ".pas;.dpr");
    EXPECT_EQ(pas->CommandLines, (QStringList{"dcc32 %f", "echo ok"}));
    EXPECT_TRUE(pas->Compiler);
    EXPECT_TRUE(pas->CaptureOutput);
    EXPECT_FALSE(pas->OutputInNewTab);
    EXPECT_FALSE(pas->Console);
    EXPECT_EQ(list.Items(1)->Title, "c-Compiler");
    EXPECT_EQ(list.Items(1)->CommandLines, QStringList{"gcc %f"});
    EXPECT_EQ(list.Items(2)->Title, "asm-Compiler");
    EXPECT_TRUE(list.Items(2)->CommandLines.isEmpty());
    EXPECT_EQ(titleOf(list.CompilerTool("x.DPR")), "pas;.dpr-Compiler");

    // The list already holds three tools, so a second import is refused.
    EXPECT_FALSE(list.ImportFromIni(ini)); // only into an empty collection
    TEditorToolList none;
    // This file was never written, so there are no tools to import; the result is false and the
    // list stays empty.
    TzvIniFile empty(dir.filePath("empty.ini"), {});
    EXPECT_FALSE(none.ImportFromIni(empty));
    EXPECT_EQ(none.Count(), 0);
}
