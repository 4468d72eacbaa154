/*
 * Holds the fixed list of highlighters and a second, separately ordered list of their component
 * names, and hands out const references to both. The position in the first list is the
 * highlighter's number, which highlighterIndexOf() finds; the second list serves the choice by
 * file extension. The component name ties the two lists, the settings keys and the colour file
 * names together, so a renamed component has to change in both lists.
 */
#include "highlighter_table.h"

namespace {
// TdmEditModule builds its highlighters by walking this list, so inserting or moving a row shifts
// the index of the rows behind it. Neither masks nor display names identify a row: *.prg stands in
// the Clipper and the FoxPro row, and "Modelica" is the display name of both syModelicaSS and
// syModelica. The component name is the unique key.
const QList<HighlighterEntry> kTable = {
    {"Allgemein", "syURI", "Alle Dateien (*.*)|*.*", 0},
    {"C++", "syCpp", "C++ Dateien (*.c,*.cpp,*.h,*.hpp)|*.c;*.cpp;*.h;*.hpp", 0},
    {"Fortran", "syFortran", "Fortran Dateien (*.for)|*.for", 0},
    {"Java", "syJava", "Java Dateien (*.java)|*.java", 0},
    {"M3", "syM3", "Modula-3 Dateien (*.m3)|*.m3", 0},
    {"Pascal/Delphi", "syPascal", "Pascal Dateien (*.pas,*.dpr,*.dpk,*.inc)|*.pas;*.dpr;*.dpk;*.inc", 0},
    {"Visual Basic", "syVB", "Visual Basic Dateien (*.bas)|*.bas", 0},
    {"Cascading Style Sheets", "syCss", "Cascading Stylesheets (*.css)|*.css", 0},
    {"HTML", "syHtml", "HTML Dokumente (*.htm,*.html)|*.htm;*.html", 0},
    {"Java Script", "syJavaScript", "Javascript Dateien (*.js)|*.js", 0},
    {"PHP", "syPhp", "PHP Dateien (*.php,*.php3,*.phtml,*.inc)|*.php;*.php3;*.phtml;*.inc", 0},
    {"Visual Basic Script", "syVBScript", "VBScript Dateien (*.vbs)|*.vbs", 0},
    {"AWK", "syAWK", "AWK Script (*.awk)|*.awk", 0},
    {"Stapelverarbeitungsdateien", "syBatches", "MS-DOS Batch Dateien (*.bat;*.cmd)|*.bat;*.cmd", 1},
    {"Kix Skripts", "syKix", "Kix Skripte (*.kix)|*.kix", 0},
    {"Perl", "syPerl", "Perl Dateien (*.pl,*.pm,*.cgi)|*.pl;*.pm;*.cgi", 0},
    {"Python", "syPython", "Python Dateien (*.py)|*.py", 0},
    {"TclTk", "syTclTk", "Tcl/Tk Dateien (*.tcl)|*.tcl", 0},
    {"Clipper/dBase", "syClipper", "Clipper Dateien (*.prg, *.ch, *.inc)|*.prg;*.ch;*.inc", 1},
    {"Cache", "syCache", "Cache Dateien (*.mac,*.inc,*.int)|*.mac;*.inc;*.int", 0},
    {"FoxPro", "syFoxpro", "Foxpro Dateien (*.prg)|*.prg", 0},
    {"SQL", "sySQL", "SQL Dateien (*.sql)|*.sql", 0},
    {"DSP", "syADSP21xx", "DSP Dateien (*.dsp,*.inc)|*.DSP;*.INC", 0},
    {"x86 Assembler", "syAssembler", "x86 Assembler Dateien (*.asm)|*.ASM", 0},
    {"68HC11 Assembler", "syHC11", "68HC11 Assembler Dateien (*.hc11,*.asm,*.asc)|*.HC11;*.ASM;*.ASC", 0},
    {"HP48", "syHP48", "HP48 Dateien (*.s,*.sou,*.a,*.hp)|*.s;*.sou;*.a;*.hp", 0},
    {"GEMBASE", "syDml", "GEMBASE Dateien (*.dml,*.gem)|*.DML;*.GEM", 0},
    {"Modelica", "syModelicaSS", "Modelica Dateien (*.mo)|*.mo", 0},
    {"Modelica", "syModelica", "Modelica Dateien (*.mo)|*.mo", 0},
    {"Standard ML", "sysSML", "Standard ML Dateien (*.sml)|*.sml", 0},
    {"Delphi/C++ Builder Form", "syDfm", "Delphi/C++ Builder Form Dateien (*.dfm)|*.dfm", 0},
    {"Ini-Dateien", "syIni", "INI Dateien (*.ini)|*.ini", 0},
    {"Inno Setup Scripts", "syInno", "Inno Setup Script Dateien (*.iss)|*.iss", 0},
    {"Baan 4GL", "syBaan", "Baan 4GL Dateien (*.cln)|*.cln", 0},
    {"Galaxy", "syGalaxy", "Galaxy Dateien (*.gtv,*.galrep,*.txt)|*.gtv;*.galrep;*.txt", 0},
    {"Progress", "syProgress", "Progress Dateien (*.w,*.p,*.i)|*.w;*.p;*.i", 0},
    {"XML", "syXML", "XML Dokument (*.xml,*.xsd,*.xsl,*.xslt)|*.xml;*.xsd;*.xsl;*.xslt", 0},
    {"GW-TEL", "syGWScript", "GW-TEL Script (*.gws)|*.gws", 0},
    {"Semanta DD", "sySDD", "Semanta DD Dateien (*.sdd)|*.sdd", 0},
    {"CPM Reports", "syCPM", "CPM Reports (*.rdf,*.rif,*.rmf,*.rxf)|*.rdf;*.rif;*.rmf;*.rxf", 0},
    {"Msg", "syMsg", "Msg Dateien (*.msg)|*.msg", 0},
    {"Corba IDL", "syIdl", "CORBA IDL Dateien (*.idl)|*.idl", 0},
    {"C#", "syCS", "C# Dateien (*.cs)|*.cs", 0},
    {"Ruby", "syRuby", "Ruby Dateien (*.rb;*.rbw)|*.rb;*.rbw", 0},
    {"Structured Text", "syST", "Structured Text Dateien (*.st)|*.st", 0},
    {"Resource Scripts", "syRC", "Resourcendateien (*.rc)|*.rc", 0},
};

// The order differs from the list above on purpose of lookup: syURI is row 0 there but comes after
// syIdl here, and syGeneral has a place here although it has no row.
const QStringList kDeclarationOrder = {
    "syCpp", "syFortran", "syGeneral", "syJava", "syM3", "syPascal", "syVB", "syCss",
    "syHtml", "syJavaScript", "syPhp", "syVBScript", "syAWK", "syBatches", "syKix",
    "syPerl", "syPython", "syTclTk", "syClipper", "syCache", "syFoxpro", "sySQL",
    "syADSP21xx", "syAssembler", "syHC11", "syHP48", "syDml", "syModelicaSS",
    "syModelica", "sysSML", "syDfm", "syIni", "syInno", "syBaan", "syGalaxy",
    "syProgress", "syXML", "syGWScript", "sySDD", "syCPM", "syMsg", "syIdl", "syURI",
    "syCS", "syRuby", "syST", "syRC",
};
} // namespace

const QList<HighlighterEntry> &highlighterTable()
{
    return kTable;
}

const QStringList &componentDeclarationOrder()
{
    return kDeclarationOrder;
}

int highlighterIndexOf(const QString &component)
{
    // The comparison is case-sensitive and covers listed rows, so "syCpp" gives 1 while "sycpp"
    // and "syGeneral" give -1. TdmEditModule::highlighterByComponent() therefore tests for
    // syGeneral before it asks here.
    for (int i = 0; i < kTable.size(); ++i) {
        if (component == QLatin1String(kTable[i].component))
            return i;
    }
    return -1;
}

QString synFileName(const QString &component)
{
    // Two characters are cut whatever they are, so "sysSML" gives "sSML.syn". The result is a bare
    // file name; the registry puts the folder in front.
    return component.mid(2) + QStringLiteral(".syn");
}
