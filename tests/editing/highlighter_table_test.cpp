/*
 * Checks how a file name picks a highlighter component, what the component table holds, and how
 * its rows become filter strings for a file dialog. The choosing and filter functions take a
 * predicate that says whether a component is switched on, so the cases need neither an ini file
 * nor a module. Row numbers are fixed here as well, since the lookup by name and the filter
 * descriptions both answer with them.
 */
#include "file_filters.h"
#include "highlighter_table.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
bool allOn(const QString &)
{
    return true;
}

struct ForFileCase
{
    const char *fileName;
    const char *off; // component switched off, or ""
    const char *expected;
};

class ComponentForFile : public ::testing::TestWithParam<ForFileCase>
{
};

TEST_P(ComponentForFile, ChoosesByKeyAfterFirstDot)
{
    const ForFileCase c = GetParam();
    const QString off = QString::fromLatin1(c.off);
    const auto active = [&](const QString &component) { return component != off; };
    EXPECT_EQ(componentForFile(QString::fromUtf8(c.fileName), active).toStdString(), c.expected);
}

// The dot in the folder Projekt.alt does not count. The key is all that follows the first dot of
// the name, so a.min.js is looked up as min.js, matches no filter and falls to syURI. unit.inc has
// two takers, and syPhp gets it once syPascal is off. The last case shows that the fallback
// ignores its own switch.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentForFile,
    ::testing::Values(ForFileCase{"/home/u/Projekt.alt/main.cpp", "", "syCpp"},
                      ForFileCase{"main.CPP", "", "syCpp"},
                      ForFileCase{"unit.inc", "", "syPascal"},
                      ForFileCase{"unit.inc", "syPascal", "syPhp"},
                      ForFileCase{"Makefile", "", "syURI"},
                      ForFileCase{"a.min.js", "", "syURI"},
                      ForFileCase{"a.js", "", "syJavaScript"},
                      ForFileCase{"x.prg", "", "syClipper"},
                      ForFileCase{"x.asm", "", "syAssembler"},
                      ForFileCase{"x.mo", "", "syModelicaSS"},
                      ForFileCase{"notes.txt", "", "syGalaxy"},
                      ForFileCase{"notes.txt", "syGalaxy", "syURI"},
                      ForFileCase{"x.unknown", "", "syURI"},
                      ForFileCase{"x.dsp", "", "syADSP21xx"},
                      // "*.*" yields "*", which is no wildcard.
                      ForFileCase{"x.*", "", "syURI"},
                      ForFileCase{"Makefile", "syURI", "syURI"}));

TEST(HighlighterTable, HasFortySixUniqueComponentsInDeclarationOrderToo)
{
    ASSERT_EQ(highlighterTable().size(), kHighlighterCount);
    QSet<QString> listed;
    for (const HighlighterEntry &e : highlighterTable())
        listed.insert(QString::fromLatin1(e.component));
    // A component listed twice would collapse in the set and leave it smaller than the table.
    EXPECT_EQ(listed.size(), kHighlighterCount);
    // Begin and end come from two calls, so the function must hand out the same list each time.
    QSet<QString> declared(componentDeclarationOrder().begin(), componentDeclarationOrder().end());
    // syGeneral is declared but has no row in the table. Comparing sets leaves the order out of
    // it.
    declared.remove(QStringLiteral("syGeneral"));
    EXPECT_EQ(declared, listed);
    EXPECT_EQ(highlighterTable()[13].tag, 1);
    EXPECT_EQ(highlighterTable()[18].tag, 1);
    int tagged = 0;
    for (const HighlighterEntry &e : highlighterTable())
        tagged += e.tag;
    EXPECT_EQ(tagged, 2);
}

TEST(HighlighterTable, SynFileNameDropsFirstTwoLetters)
{
    EXPECT_EQ(synFileName("syCpp"), "Cpp.syn");
    EXPECT_EQ(synFileName("sysSML"), "sSML.syn");
    EXPECT_EQ(synFileName("syModelicaSS"), "ModelicaSS.syn");
    EXPECT_EQ(highlighterIndexOf("syGeneral"), -1);
    EXPECT_EQ(highlighterIndexOf("syRC"), 45);
}

TEST(FileFilters, AllOffGivesEmptyFiltersAndCountOne)
{
    const auto none = [](const QString &) { return false; };
    EXPECT_EQ(activeFilters(none), QString());
    // The count starts at one, so no filter gives 1 and C++ alone gives 2.
    EXPECT_EQ(activeFilterCount(none), 1);
    EXPECT_TRUE(fileFilterDescriptions(none).isEmpty());
    EXPECT_TRUE(activeHighlighterNames(none).isEmpty());
}

TEST(FileFilters, ActiveFiltersJoinsInListOrderAndCountsFromOne)
{
    const QString filters = activeFilters(allOn);
    EXPECT_TRUE(filters.startsWith("Alle Dateien (*.*)|*.*|C++ Dateien (*.c,*.cpp,*.h,*.hpp)|"));
    EXPECT_TRUE(filters.endsWith("|Resourcendateien (*.rc)|*.rc"));
    EXPECT_EQ(activeFilterCount(allOn), kHighlighterCount + 1);
    const auto onlyCpp = [](const QString &c) { return c == "syCpp"; };
    EXPECT_EQ(activeFilters(onlyCpp), "C++ Dateien (*.c,*.cpp,*.h,*.hpp)|*.c;*.cpp;*.h;*.hpp");
    EXPECT_EQ(activeFilterCount(onlyCpp), 2);
}

TEST(FileFilters, DescriptionsCarryListIndex)
{
    const auto descriptions = fileFilterDescriptions(allOn);
    ASSERT_EQ(descriptions.size(), kHighlighterCount);
    EXPECT_EQ(descriptions[1].first, "C++ Dateien (*.c,*.cpp,*.h,*.hpp)");
    EXPECT_EQ(descriptions[1].second, 1);
    const auto withoutCpp = fileFilterDescriptions([](const QString &c) { return c != "syCpp"; });
    // The number is the row in the table, not the position in the result: without C++ the second
    // entry is row 2.
    EXPECT_EQ(withoutCpp[1].second, 2);
    EXPECT_EQ(activeHighlighterNames(allOn)[27].first, "Modelica");
}

TEST(FileFilters, FilterWithoutBarMatchesNothing)
{
    EXPECT_FALSE(filterMatchesFile("*.cpp", "a.cpp"));
    EXPECT_EQ(filterDescription("no bar"), "no bar");
    // The patterns after the bar are tried one by one without regard to case, so a.inc meets
    // *.INC.
    EXPECT_TRUE(filterMatchesFile("X|*.DSP;*.INC", "a.inc"));
    EXPECT_FALSE(filterMatchesFile("X|*.cpp", ".cpp.bak"));
}
} // namespace
