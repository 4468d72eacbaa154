/*
 * Describes languages that Scintilla's own lexers can style and hands out the description for a
 * component name. In each table the position of a keyword list carries its meaning: the lexer
 * gives the words of a list the style tied to that position, and the style pairs turn the style
 * number into an attribute name. An unused list with others behind it therefore stays in place as
 * an empty string. The tables are filled from top to bottom, so shared lists and styles must stand
 * above the tables that use them. builtinLexerDef returns a pointer to one of these tables, not a
 * copy.
 */
#include "builtin_lexer_defs.h"

#include <QHash>

namespace {
// Visual Basic and VBScript share Scintilla's styles (SCE_B_*).
const QList<ScintillaStyleDef> kBasicStyles = {
    {0, "Space"}, {1, "Comment"}, {2, "Number"}, {3, "Reserved Word"}, {4, "String"},
    {5, "Preprocessor"}, {6, "Symbol"}, {7, "Identifier"}, {8, "Number"}, {9, "String"},
    {10, "Reserved Word"}, {11, "Reserved Word"}, {12, "Reserved Word"}, {13, "Identifier"},
    {14, "Assembler"}, {15, "Label"}, {16, "Illegal Char"}, {17, "Number"}, {18, "Number"},
    {19, "Comment"}, {20, "Comment"}, {21, "Comment"}, {22, "Comment"},
};

// The compiler joins these literals with nothing in between, so every line but the last must end
// in a blank: without it, case and cdbl would merge into casecdbl and neither would match. This
// holds for all the word lists below. The words are in lower case because the lexer lowers a word
// before looking it up, so Dim and DIM both find dim.
const char *const kVbKeywords =
    "addressof alias and as attribute base begin binary boolean byref byte byval call case "
    "cdbl cint clng compare const csng cstr currency date decimal declare defbool defbyte "
    "defcur defdate defdbl defdec defint deflng defobj defsng defstr defvar dim do double each "
    "else elseif empty end enum eqv erase error event exit explicit false for friend function "
    "get global gosub goto if imp implements in input integer is len let lib like line lock "
    "long loop lset me mod new next not nothing null object on open option optional or "
    "paramarray preserve print private property public raiseevent randomize redim rem resume "
    "return rset seek select set single static step stop string sub then to true type typeof "
    "until variant wend while with withevents write xor";

// VBScript has Variant as its only data type, so type names such as boolean and long, which
// kVbKeywords holds, are absent here.
const char *const kVbsKeywords =
    "and byref byval call case class const dim do each else elseif empty end eqv erase error "
    "exit explicit false for function get goto if imp in is let loop me mod new next not "
    "nothing null on option or preserve private property public randomize redim rem resume "
    "select set step sub then to true until wend while with xor";

// As the second list these words get style 10, while the keywords get style 3. kBasicStyles names
// both Reserved Word, so msgbox looks the same as dim. Another attribute name for style 10 would
// tell them apart.
const char *const kVbsFunctions =
    "abs array asc atn cbool cbyte ccur cdate cdbl chr cint clng cos createobject csng cstr "
    "date dateadd datediff datepart dateserial datevalue day eval exp filter fix formatcurrency "
    "formatdatetime formatnumber formatpercent getobject hex hour inputbox instr instrrev int "
    "isarray isdate isempty isnull isnumeric isobject join lbound lcase left len loadpicture log "
    "ltrim mid minute month monthname msgbox now oct replace rgb right rnd round rtrim second "
    "sgn sin space split sqr strcomp string strreverse tan time timer timeserial timevalue trim "
    "typename ubound ucase vartype weekday weekdayname year";

// With only the first list given, no word gets styles 10 to 12, which belong to the second to
// fourth lists. Conversion calls such as cint and cstr count as keywords here, whereas VBScript
// has them among its functions.
const ScintillaLexerDef kVb = {"vb", "Visual Basic", false, {kVbKeywords}, kBasicStyles, {}};
const ScintillaLexerDef kVbScript = {"vbscript", "VBScript", false, {kVbsKeywords, kVbsFunctions},
                                     kBasicStyles, {}};

// Scintilla's Modula lexer (SCE_MODULA_*) with Modula-3's words.
const ScintillaLexerDef kModula3 = {
    "modula", "Modula-3", true,
    {"AND ANY ARRAY AS BEGIN BITS BRANDED BY CASE CONST DIV DO ELSE ELSIF END EVAL EXCEPT "
     "EXCEPTION EXIT EXPORTS FINALLY FOR FROM GENERIC IF IMPORT IN INTERFACE LOCK LOOP METHODS "
     "MOD MODULE NOT OBJECT OF OR OVERRIDES PROCEDURE RAISE RAISES READONLY RECORD REF REPEAT "
     "RETURN REVEAL ROOT SET THEN TO TRY TYPE TYPECASE UNSAFE UNTIL UNTRACED VALUE VAR WHILE WITH",
     "ABS ADDRESS ADR ADRSIZE BITSIZE BOOLEAN BYTESIZE CARDINAL CEILING CHAR DEC DISPOSE EXTENDED "
     "FALSE FIRST FLOAT FLOOR INC INTEGER ISTYPE LAST LONGREAL LOOPHOLE MAX MIN MUTEX NARROW NEW "
     "NIL NULL NUMBER ORD REAL REFANY ROUND SUBARRAY TEXT TRUE TRUNC TYPECODE VAL WIDECHAR",
     "", "INLINE EXTERNAL ASSERT TRACE LINE PRAGMA", "", ""},
    {{0, "Space"}, {1, "Comment"}, {2, "Comment"}, {3, "Comment"}, {4, "Reserved Word"},
     {5, "Reserved Word"}, {6, "Number"}, {7, "Number"}, {8, "Number"}, {9, "String"},
     {10, "String"}, {11, "String"}, {12, "String"}, {13, "Identifier"}, {14, "Preprocessor"},
     {15, "Preprocessor"}, {16, "Symbol"}, {17, "Illegal Char"}},
    {}};

// The word operators and and or belong to this list, so they are coloured like if and not like the
// operator signs of style 9.
const char *const kKixKeywords =
    "? and beep big break call cd cls color cookie1 copy debug del dim display do until exit "
    "flushkb for each next function endfunction get gets global go gosub goto if else endif md "
    "or password play quit rd redim return run select case endselect set setl setm settime "
    "shell sleep small use while loop";
// The lexer searches the keywords before this list, so a name added to both would be styled as a
// keyword and never as a function.
const char *const kKixFunctions =
    "abs addkey addprinterconnection addprogramgroup addprogramitem asc ascan at backupeventlog "
    "box cdbl chr cint cleareventlog close comparefiletimes createobject cstr dectohex delkey "
    "delprinterconnection delprogramgroup delprogramitem deltree delvalue dir enumgroup "
    "enumipinfo enumkey enumlocalgroup enumvalue execute exist existkey expandenvironmentvars "
    "fix formatnumber freefilehandle getdiskspace getfileattr getfilesize getfiletime "
    "getfileversion getobject iif ingroup instr instrrev int isdeclared join kbhit keyexist "
    "lcase left len loadhive loadkey logevent logoff ltrim memorysize messagebox open "
    "readline readprofilestring readtype readvalue redirectoutput right rnd round rtrim "
    "savekey sendkeys sendmessage setascii setconsole setdefaultprinter setfileattr setfocus "
    "setoption setsystemstate settitle setwallpaper showprogramgroup shutdown sidtoname split "
    "srnd substr trim ubound ucase unloadhive val vartype vartypename writeline "
    "writeprofilestring writevalue";
// Scripts write these with a leading @, as in @date, but the lexer skips that sign before the
// lookup, so an entry spelled @date would not match. A name after @ that is not listed falls back
// to style 0. The sign also keeps the lists apart: color is both a keyword and a macro, and only
// @color is looked up here.
const char *const kKixMacros =
    "address build color comment cpu crlf csd curdir date day domain dos error fullname "
    "homedir homedrive homeshr hostname inwin ipaddress0 kix lanroot ldomain ldrive lm "
    "logonmode longhomedir lserver maxpwage mdayno mhz monthno month msecs pid primarygroup "
    "priv productsuite producttype pwage ras result rserver scriptdir scriptexe scriptname "
    "serror sid site startdir syslang ticks time userid userlang wdayno wksta wuserid ydayno year";

// The three lists feed styles 7, 8 and 6 in that order, so list order is not style order.
// Identifiers have number 31 in Scintilla, far from the rest, which is why each pair carries its
// number and does not rely on its position.
const ScintillaLexerDef kKix = {
    "kix", "KiXtart", false, {kKixKeywords, kKixFunctions, kKixMacros},
    {{0, "Space"}, {1, "Comment"}, {2, "String"}, {3, "String"}, {4, "Number"}, {5, "Variable"},
     {6, "Macro"}, {7, "Reserved Word"}, {8, "Function"}, {9, "Symbol"}, {10, "Comment"},
     {31, "Identifier"}},
    {}};

// Scintilla's xBase lexer (SCE_FS_*) serves Clipper and FoxPro.
const QList<ScintillaStyleDef> kXBaseStyles = {
    {0, "Space"}, {1, "Comment"}, {2, "Comment"}, {3, "Comment"}, {4, "Comment"},
    {5, "Comment"}, {6, "Comment"}, {7, "Reserved Word"}, {8, "Function"},
    {9, "Reserved Word"}, {10, "Reserved Word"}, {11, "Number"}, {12, "String"},
    {13, "Preprocessor"}, {14, "Symbol"}, {15, "Identifier"}, {16, "Number"}, {17, "String"},
    {18, "Identifier"}, {19, "Symbol"}, {20, "Comment"}, {21, "Space"}, {22, "Comment"},
    {23, "Comment"}, {24, "Reserved Word"}, {25, "Function"}, {26, "Reserved Word"},
    {27, "Reserved Word"}, {28, "Number"}, {29, "String"}, {30, "Preprocessor"},
    {31, "Symbol"}, {32, "Identifier"}, {33, "String"},
};

// Clipper accepts command words cut to four letters, such as REPL for REPLACE, but the lexer
// compares whole words. A cut form is styled as an identifier unless it gets an entry of its own.
const char *const kClipperKeywords =
    "accept announce append average begin begin sequence break call cancel case clear close "
    "commit continue copy count create declare default delete dir display do else elseif end "
    "endcase enddo endif endsequence erase exit external field find for function go goto if "
    "index init input join keyboard label list local locate loop memvar menu next note otherwise "
    "pack parameters private procedure public quit read recall recover reindex release rename "
    "replace request restore return run save say seek select sequence set skip sort static store "
    "sum text total type unlock update use wait while with zap";
// Both xBase tables pass this as their second list, which gives style 8, Function. The lexer tries
// the first list before it, so words that stand in both become Reserved Word: field, select and
// type in Clipper, alias and select in FoxPro.
const char *const kXBaseFunctions =
    "abs alias alltrim asc at bof chr ctod date day deleted descend dow dtoc dtos empty eof "
    "eval exp fcount field found iif indexkey int lastrec left len lower ltrim max min month "
    "padc padl padr pcount procname recno replicate right round rtrim seconds select space sqrt "
    "str strtran stuff substr time transform trim type upper val valtype year";
// Holds words that Clipper's list lacks, such as define, scan and try. The same word can therefore
// look different in the two dialects: alias is found here first and gets style 7, but in Clipper
// it is found only among the functions and gets style 8.
const char *const kFoxproKeywords =
    "accept activate alias all append average begin browse calculate cancel case clear close "
    "continue copy count create define delete dimension display do each else endcase enddefine "
    "enddo endfor endif endproc endscan endtext endwith erase exit for function go goto hide if "
    "index insert lparameters local locate loop modify next otherwise pack parameters private "
    "procedure protected public quit read recall release rename replace report restore resume "
    "retry return run save scan scatter gather seek select set show skip sort store sum text "
    "this thisform to top total try catch finally endtry update use wait while with zap";

// The lexer takes five lists. The third and fourth feed styles 9 and 10, so while they are empty
// no word gets those styles, although kXBaseStyles names them.
const ScintillaLexerDef kClipper = {"flagship", "Clipper", false,
                                    {kClipperKeywords, kXBaseFunctions, "", "", ""},
                                    kXBaseStyles, {}};
// Differs from kClipper only in its display name and keywords. A change to kXBaseFunctions or
// kXBaseStyles shows in both languages.
const ScintillaLexerDef kFoxpro = {"flagship", "FoxPro", false,
                                   {kFoxproKeywords, kXBaseFunctions, "", "", ""},
                                   kXBaseStyles, {}};

// The six lists feed styles 6, 7, 8, 9, 10 and 14: processor instructions, floating-point
// instructions, registers, directives, directive operands and extended instructions. So mov
// becomes 6, Reserved Word, eax becomes 8, Register, and proc becomes 9, Directive. The last two
// lists are empty, so 10 and 14 are not given to any word. The entry comment among the directives
// does more than colour itself: the lexer starts the block comment of style 15 only when it finds
// that word in this list.
const ScintillaLexerDef kAsm = {
    "asm", "x86 Assembler", false,
    {"aaa aad aam aas adc add and call cbw clc cld cli cmc cmp cmps cmpsb cmpsw cwd daa das dec "
     "div enter hlt idiv imul in inc int into iret ja jae jb jbe jc jcxz je jg jge jl jle jmp jna "
     "jnae jnb jnbe jnc jne jng jnge jnl jnle jno jnp jns jnz jo jp jpe jpo js jz lahf lds lea "
     "leave les lods lodsb lodsw loop loope loopne loopnz loopz mov movs movsb movsw movsx movzx "
     "mul neg nop not or out pop popa popf push pusha pushf rcl rcr rep repe repne repnz repz ret "
     "retf rol ror sahf sal sar sbb scas scasb scasw shl shr stc std sti stos stosb stosw sub "
     "test wait xchg xlat xor bswap cmpxchg cpuid",
     "f2xm1 fabs fadd faddp fchs fcom fcomp fcompp fdiv fdivp fdivr fild fist fistp fld fld1 "
     "fldz fmul fmulp fnop fsqrt fst fstp fsub fsubp fsubr ftst fxch",
     "ah al ax bh bl bp bx ch cl cs cx dh di dl ds dx eax ebp ebx ecx edi edx es esi esp fs gs "
     "si sp ss st rax rbx rcx rdx rsi rdi rsp rbp",
     "align assume byte code comment const data db dd df dq dt dup dw dword else end endif endm "
     "endp ends eq equ even extern extrn far ge global group gt if ifdef ifndef include label "
     "le local lt macro model ne near offset org proc ptr public qword section segment short "
     "size struc tbyte type word",
     "", ""},
    {{0, "Space"}, {1, "Comment"}, {2, "Number"}, {3, "String"}, {4, "Symbol"},
     {5, "Identifier"}, {6, "Reserved Word"}, {7, "Reserved Word"}, {8, "Register"},
     {9, "Directive"}, {10, "Directive"}, {11, "Comment"}, {12, "String"}, {13, "String"},
     {14, "Reserved Word"}, {15, "Comment"}},
    {}};

// Standard ML tells upper from lower case, so NONE, SOME and LESS must keep their capitals to
// match, and fn must stay lower case. The first two lists give styles 3 and 4, both Reserved Word.
// Comments can be nested, and the lexer keeps the depth in the style number, from 12 for the
// outermost to 15, so all four need the Comment attribute or an inner comment would change colour.
// Number 10 is not used.
const ScintillaLexerDef kSml = {
    "SML", "Standard ML", true,
    {"abstype and andalso as case datatype do else end eqtype exception fn fun functor handle "
     "if in include infix infixr let local nonfix of op open orelse raise rec sharing sig "
     "signature struct structure then type val where while with withtype",
     "bool char exn int list option order real ref string unit vector word array true false "
     "nil NONE SOME LESS EQUAL GREATER",
     ""},
    {{0, "Space"}, {1, "Identifier"}, {2, "Identifier"}, {3, "Reserved Word"},
     {4, "Reserved Word"}, {5, "Reserved Word"}, {6, "Number"}, {7, "Symbol"}, {8, "Number"},
     {9, "Character"}, {11, "String"}, {12, "Comment"}, {13, "Comment"}, {14, "Comment"},
     {15, "Comment"}},
    {}};

// The lists feed styles 3, 4, 5, 6, 17 and 18 in turn. Thus while becomes a Reserved Word, dint a
// Data Type and sqrt a Function, and the function block ton, though in a list of its own, becomes
// a Function too because styles 5 and 6 share that name. The two empty lists at the end leave 17
// and 18 without words.
const ScintillaLexerDef kStructuredText = {
    "fcST", "Structured Text", false,
    {"and by case do else elsif end_case end_for end_function end_function_block end_if "
     "end_program end_repeat end_struct end_type end_var end_while exit for function "
     "function_block if mod not of or program repeat return then to type until var "
     "var_global var_input var_in_out var_output var_temp var_external constant retain while "
     "xor at struct array true false",
     "bool byte word dword lword sint int dint lint usint uint udint ulint real lreal time "
     "date time_of_day tod date_and_time dt string wstring pointer",
     "abs sqrt ln log exp sin cos tan asin acos atan sel max min limit mux shl shr rol ror len "
     "left right mid concat insert delete replace find",
     "ton tof tp ctu ctd ctud r_trig f_trig sr rs", "", ""},
    {{0, "Space"}, {1, "Comment"}, {2, "Comment"}, {3, "Reserved Word"}, {4, "Data Type"},
     {5, "Function"}, {6, "Function"}, {7, "Number"}, {8, "Number"}, {9, "Preprocessor"},
     {10, "Symbol"}, {11, "Character"}, {12, "String"}, {13, "String"}, {14, "String"},
     {15, "Identifier"}, {16, "Number"}, {17, "Reserved Word"}, {18, "Preprocessor"}},
    {}};

// The lists are sections, keys, parameters, preprocessor words, Pascal keywords and user keywords,
// and they feed styles 4, 2, 3, 5, 8 and 9. Their order differs from the style numbers, so a new
// word has to go by the list and not by the number. The names components, tasks and types stand in
// both the first and the third list, since a script uses them as a header, [Tasks], and as a
// parameter, Tasks: followed by a value. The Pascal words apply to the code section.
const ScintillaLexerDef kInno = {
    "inno", "Inno Setup", false,
    {"code components custommessages dirs files icons ini installdelete langoptions languages "
     "messages registry run setup tasks types uninstalldelete uninstallrun",
     "allowcancelduringinstall allownoicons appid appname appversion apppublisher "
     "compression defaultdirname defaultgroupname outputbasefilename outputdir "
     "privilegesrequired solidcompression setupiconfile uninstalldisplayicon "
     "versioninfoversion wizardstyle licensefile",
     "name source destdir flags filename parameters workingdir iconfilename root subkey "
     "valuetype valuename valuedata description types components tasks check",
     "#define #include #if #ifdef #ifndef #else #endif #emit #expr #error #sub #endsub",
     "and begin break case const continue do downto else end except exit false finally for "
     "function if not of or procedure repeat then to true try type until uses var while with",
     ""},
    {{0, "Space"}, {1, "Comment"}, {2, "Reserved Word"}, {3, "Parameter"}, {4, "Section"},
     {5, "Preprocessor"}, {6, "Preprocessor"}, {7, "Comment"}, {8, "Reserved Word"},
     {9, "Reserved Word"}, {10, "String"}, {11, "String"}, {12, "Identifier"}},
    {}};

// The lexer takes nine lists. The first gives style 4, the second style 10, and the third to ninth
// give 11 to 17. The seven empty strings fill those last places, so 11 to 17 have a name but no
// words. The second list is mapped to Function, so strip$ is coloured apart from string, which is
// a Reserved Word.
const ScintillaLexerDef kBaan = {
    "baan", "Baan 4GL", false,
    {"and based break case continue default do else end endcase endfor endif endselect "
     "endwhile extern fixed for from function global goto if import in long mb not on or "
     "repeat return select selectdo selectempty selecteos selecterror static step string "
     "table then to until void where while domain const double",
     "abs acos asin atan cos exp len log lval max min pos rpos sin sqrt str$ strip$ tan "
     "tolower$ toupper$ mess message",
     "", "", "", "", "", "", ""},
    {{0, "Space"}, {1, "Comment"}, {2, "Comment"}, {3, "Number"}, {4, "Reserved Word"},
     {5, "String"}, {6, "Preprocessor"}, {7, "Symbol"}, {8, "Identifier"}, {9, "String"},
     {10, "Function"}, {11, "Reserved Word"}, {12, "Reserved Word"}, {13, "Reserved Word"},
     {14, "Reserved Word"}, {15, "Reserved Word"}, {16, "Reserved Word"}, {17, "Reserved Word"},
     {18, "Reserved Word"}, {19, "Reserved Word"}, {20, "Function"}, {21, "Reserved Word"},
     {22, "Function"}, {23, "Reserved Word"}, {24, "Preprocessor"}},
    {}};

// Words with a hyphen, such as can-find and no-lock, are single entries because the hyphen belongs
// to the name in this language. Short forms need entries of their own, as def beside define and
// disp beside display, since an entry matches only the full word. The first list feeds style 2.
// The three empty ones belong to block openers, block ends and task markers, so styles 8, 9 and 11
// get no words.
const ScintillaLexerDef kProgress = {
    "abl", "Progress", false,
    {"accumulate and as assign at available before-hide begin break buffer by can-find case "
     "character create current date decimal def define delete disp display do each else end "
     "export extent field find first for form format frame function get if in input integer "
     "label last leave like logical message modify next no no-error no-lock not of or "
     "output parameter procedure put quit repeat return run set skip temp-table then to "
     "transaction undo update validate variable view when where while with yes no-undo",
     "", "", ""},
    {{0, "Space"}, {1, "Number"}, {2, "Reserved Word"}, {3, "String"}, {4, "Character"},
     {5, "Preprocessor"}, {6, "Symbol"}, {7, "Identifier"}, {8, "Reserved Word"},
     {9, "Reserved Word"}, {10, "Comment"}, {11, "Comment"}, {12, "Comment"}},
    {}};

// syGeneral: every run of non-blank characters is one plain token.
const ScintillaLexerDef kGeneral = {"null", "Allgemein", false, {}, {{0, "Identifier"}}, {}};
} // namespace

// The lookup goes by component and not by Scintilla's lexer name, because that name is not unique:
// syClipper and syFoxpro both lead to a flagship table. The result points to a constant with
// static lifetime, so it stays valid while the program runs and the caller must not delete it.
// Code that runs during static initialisation in another source file could get a pointer to a
// table that is not filled yet.
const ScintillaLexerDef *builtinLexerDef(const QString &component)
{
    // The map is built on the first call and holds addresses only, so no table is copied. Keys are
    // compared exactly, case included: Standard ML is found under sysSML, while sySML finds
    // nothing.
    static const QHash<QString, const ScintillaLexerDef *> defs = {
        {QStringLiteral("syVB"), &kVb},           {QStringLiteral("syVBScript"), &kVbScript},
        {QStringLiteral("syM3"), &kModula3},      {QStringLiteral("syKix"), &kKix},
        {QStringLiteral("syClipper"), &kClipper}, {QStringLiteral("syFoxpro"), &kFoxpro},
        {QStringLiteral("syAssembler"), &kAsm},   {QStringLiteral("sysSML"), &kSml},
        {QStringLiteral("syST"), &kStructuredText}, {QStringLiteral("syInno"), &kInno},
        {QStringLiteral("syBaan"), &kBaan},       {QStringLiteral("syProgress"), &kProgress},
        {QStringLiteral("syGeneral"), &kGeneral},
    };
    // An unknown or empty name gives nullptr, so the caller has to test the result before reading
    // from it.
    return defs.value(component, nullptr);
}
