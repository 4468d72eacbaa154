/*
 * Creates the lexer for a highlighter component and tells how its style numbers group into named
 * attributes. A component is looked up in three sources in a fixed order: the program's own
 * lexers, the definitions for lexers built into Scintilla, and the QScintilla classes tabled here.
 * createLexerFor() and attributesFor() have to keep the same order, because the grouping must
 * belong to the lexer that was really created. lexerFolds() draws on the same sources, after
 * ruling out the components without fold levels.
 */
#include "lexer_catalog.h"

#include "builtin_lexer_defs.h"
#include "lexers/custom_lexer_factory.h"

#include <Qsci/qscilexerbatch.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercsharp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerfortran77.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexeridl.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexerruby.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexertcl.h>
#include <Qsci/qscilexerxml.h>

#include <QHash>
#include <functional>

namespace {
using Factory = std::function<QsciLexer *(QObject *)>;

// Keeps the factory and the attribute grouping of a component in one table entry, since the style
// numbers mean something only for the lexer that this factory creates.
struct ClassLexer
{
    Factory create;
    LexerAttributeList attributes;
};

// C-like lexers: the active styles and their inactive twins (+64), which
// Scintilla uses for code switched off by the preprocessor.
LexerAttributeList cppAttributes()
{
    // A style number stands in one group at most, so that the way back from style to attribute is
    // unambiguous. The numbers are those of Scintilla's C++ lexer, which the classes of this
    // family share.
    LexerAttributeList list = {
        {"Space", {0}},
        {"Comment", {1, 2, 3, 15, 17, 18, 23, 24, 26}},
        {"Number", {4, 8, 25}},
        {"Reserved Word", {5, 16, 19}},
        {"String", {6, 12, 13, 14, 20, 21, 22, 27}},
        {"Character", {7}},
        {"Preprocessor", {9}},
        {"Symbol", {10}},
        {"Identifier", {11}},
    };
    for (LexerAttribute &attribute : list) {
        // The loop below walks a copy because it appends to the list it reads from; walking
        // attribute.styles itself would break the iteration. "Number" with {4, 8, 25} ends as {4,
        // 8, 25, 68, 72, 89}.
        const QList<int> active = attribute.styles;
        for (int style : active)
            attribute.styles.append(style + 64);
    }
    return list;
}

LexerAttributeList hypertextAttributes()
{
    // The numbers run far beyond plain markup because Scintilla's hypertext lexer also styles the
    // scripts embedded in a page, with separate numbers for each script language. Grouping them by
    // meaning lets a comment in markup and one in a script share the same colours.
    return {
        {"Text", {0}},
        {"Reserved Word", {1, 11, 12, 13, 22, 47, 62, 74, 84, 96, 111, 121}},
        {"Unknown Word", {2, 4, 26}},
        {"Identifier", {3, 23, 46, 61, 76, 86, 99, 100, 102, 114, 115, 117}},
        {"Number", {5, 45, 60, 73, 83, 93, 108, 122}},
        {"String", {6, 7, 19, 24, 25, 48, 49, 51, 52, 63, 64, 66, 67, 75, 77, 85, 87, 94, 95, 97,
                    98, 109, 110, 112, 113, 119, 120}},
        {"Symbol", {8, 27, 50, 65, 101, 116, 127}},
        {"Comment", {9, 20, 29, 30, 42, 43, 44, 57, 58, 59, 72, 82, 92, 107, 124, 125}},
        {"Escape", {10, 28}},
        {"Preprocessor", {14, 15, 16, 18, 40, 55, 70, 80, 90, 105}},
        {"CDATA", {17}},
        {"Space", {21, 31, 41, 56, 71, 81, 91, 106, 118}},
        {"Variable", {123, 126}},
    };
}

ClassLexer cppFamily(Factory create)
{
    return {std::move(create), cppAttributes()};
}

template <typename Lexer>
Factory make()
{
    // Nothing is created here: the lambda runs when createLexerFor() calls it, and the new lexer
    // then belongs to the parent it is given.
    return [](QObject *parent) -> QsciLexer * { return new Lexer(parent); };
}

const QHash<QString, ClassLexer> &classLexers()
{
    // Built once, on the first call, and shared afterwards. HTML and PHP use the same lexer class
    // but have entries of their own, so they can be coloured separately. An attribute may have an
    // empty style list, such as "Path" of syTclTk: it is still listed as an attribute, but no
    // style leads to it.
    static const QHash<QString, ClassLexer> lexers = {
        {"syCpp", cppFamily(make<QsciLexerCPP>())},
        {"syJava", cppFamily(make<QsciLexerJava>())},
        {"syJavaScript", cppFamily(make<QsciLexerJavaScript>())},
        {"syIdl", cppFamily(make<QsciLexerIDL>())},
        {"syCS", cppFamily(make<QsciLexerCSharp>())},
        {"syHtml", {make<QsciLexerHTML>(), hypertextAttributes()}},
        {"syPhp", {make<QsciLexerHTML>(), hypertextAttributes()}},
        {"syXML", {make<QsciLexerXML>(), hypertextAttributes()}},
        {"syFortran",
         {make<QsciLexerFortran77>(),
          {{"Space", {0}}, {"Comment", {1}}, {"Number", {2}}, {"String", {3, 4, 5}},
           {"Symbol", {6, 12, 14}}, {"Identifier", {7}}, {"Reserved Word", {8, 9, 10}},
           {"Preprocessor", {11}}, {"Label", {13}}}}},
        {"syPascal",
         {make<QsciLexerPascal>(),
          {{"Space", {0}}, {"Identifier", {1}}, {"Comment", {2, 3, 4}},
           {"Directive", {5, 6}}, {"Number", {7}}, {"Hexadecimal", {8}},
           {"Reserved Word", {9}}, {"String", {10, 11}}, {"Character", {12}},
           {"Symbol", {13}}, {"Assembler", {14}}}}},
        {"syCss",
         {make<QsciLexerCSS>(),
          {{"Space", {0}}, {"Selector", {1, 2, 3, 4, 10, 18, 20, 21}}, {"Symbol", {5}},
           {"Reserved Word", {6, 11, 12, 15, 17, 19, 22}}, {"Identifier", {7, 16, 23}},
           {"Value", {8}}, {"Comment", {9}}, {"String", {13, 14}}}}},
        {"syBatches",
         {make<QsciLexerBatch>(),
          {{"Space", {0}}, {"Comment", {1}}, {"Reserved Word", {2}}, {"Label", {3}},
           {"Symbol", {4, 7}}, {"Identifier", {5}}, {"Variable", {6}}}}},
        {"syPerl",
         {make<QsciLexerPerl>(),
          {{"Space", {0}}, {"Illegal Char", {1}}, {"Comment", {2, 3, 21, 31}}, {"Number", {4}},
           {"Reserved Word", {5}},
           {"String", {6, 7, 17, 18, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 43, 44, 54, 55, 57,
                       61, 62, 64, 65, 66}},
           {"Symbol", {10}}, {"Identifier", {11, 40, 41, 42}}, {"Variable", {12, 13, 14, 15}}}}},
        {"syPython",
         {make<QsciLexerPython>(),
          {{"Space", {0}}, {"Comment", {1, 12}}, {"Number", {2}},
           {"String", {3, 4, 6, 7, 13, 16, 17, 18, 19}}, {"Reserved Word", {5, 14}},
           {"Identifier", {8, 9, 11}}, {"Symbol", {10}}, {"Preprocessor", {15}}}}},
        {"syRuby",
         {make<QsciLexerRuby>(),
          {{"Space", {0}}, {"Illegal Char", {1}}, {"Comment", {2, 3, 19}}, {"Number", {4}},
           {"Reserved Word", {5, 29}}, {"String", {6, 7, 12, 18, 20, 21, 24, 25, 26, 27, 28}},
           {"Identifier", {8, 9, 11, 14, 15, 30, 31, 40}}, {"Symbol", {10}},
           {"Variable", {13, 16, 17}}}}},
        {"syTclTk",
         {make<QsciLexerTCL>(),
          {{"Space", {0}}, {"Comment", {1, 2, 20, 21}}, {"Number", {3}},
           {"Reserved Word", {4, 11, 12, 13, 14, 15, 16, 17, 18, 19}}, {"String", {5}},
           {"Symbol", {6}}, {"Identifier", {7}}, {"Variable", {8, 9}}, {"Options", {10}},
           {"Path", {}}}}},
        {"sySQL",
         {make<QsciLexerSQL>(),
          {{"Space", {0}}, {"Comment", {1, 2, 3, 13, 15, 17, 18}}, {"Number", {4}},
           {"Reserved Word", {5, 8, 16, 19, 20, 21, 22}}, {"String", {6, 7}},
           {"Symbol", {10, 24}}, {"Identifier", {9, 11, 23}}}}},
        {"syIni",
         {make<QsciLexerProperties>(),
          {{"Text", {0, 4}}, {"Comment", {1}}, {"Section", {2}}, {"Symbol", {3}},
           {"Key", {5}}}}},
    };
    return lexers;
}
} // namespace

QsciLexer *createLexerFor(const QString &component, QObject *parent)
{
    // The program's own lexers come first; a null result means that the search goes on with the
    // next source.
    if (QsciLexer *custom = zv::createCustomLexer(component, parent))
        return custom;
    // ScintillaLexer keeps a reference to the definition and not a copy, so the definition has to
    // outlive every lexer made from it.
    if (const ScintillaLexerDef *def = builtinLexerDef(component))
        return new ScintillaLexer(*def, parent);
    // constFind() adds no entry for an unknown name, and the missing entry becomes nullptr below.
    const auto it = classLexers().constFind(component);
    return it == classLexers().cend() ? nullptr : it->create(parent);
}

// The lexer object is consulted for the program's own lexers; for the other two sources the
// component name alone decides.
LexerAttributeList attributesFor(const QString &component, const QsciLexer *lexer)
{
    if (zv::customLexerComponents().contains(component))
        return zv::customLexerAttributes(lexer);
    if (const ScintillaLexerDef *def = builtinLexerDef(component)) {
        LexerAttributeList list;
        // Collects the flat style list into groups, in the order in which the attribute names
        // first appear. Styles 1 "Comment", 2 "Number" and 3 "Comment" become Comment {1, 3} and
        // Number {2}.
        for (const ScintillaStyleDef &style : def->styles) {
            const QString name = QLatin1String(style.attribute);
            auto it = std::find_if(list.begin(), list.end(),
                                   [&](const LexerAttribute &a) { return a.storageName == name; });
            if (it == list.end())
                list.append({name, {style.style}});
            else
                it->styles.append(style.style);
        }
        return list;
    }
    // value() gives an empty ClassLexer for an unknown component, so the result is then an empty
    // list and not an error.
    return classLexers().value(component).attributes;
}

bool lexerFolds(const QString &component)
{
    // Scintilla's batch, Kix and plain lexers have no fold function; its
    // assembler, Standard ML, Baan and Progress lexers give no fold levels
    // with the keyword lists and properties we set; our own lexers set none.
    static const QStringList flat = {QStringLiteral("syBatches"), QStringLiteral("syKix"),
                                     QStringLiteral("syGeneral"), QStringLiteral("syAssembler"),
                                     QStringLiteral("sysSML"),    QStringLiteral("syBaan"),
                                     QStringLiteral("syProgress")};
    // This test has to come before the general one: syBatches, for instance, has an entry in
    // classLexers() and would otherwise be reported as folding.
    if (flat.contains(component) || zv::customLexerComponents().contains(component))
        return false;
    return builtinLexerDef(component) || classLexers().contains(component);
}
