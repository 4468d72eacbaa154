/*
 * Holds the rule tables from which the data-driven lexer colours its languages. One builder
 * function per table fills a LanguageSpec, with shared helpers supplying the attribute list, and
 * customLanguages() gathers the results once and hands them out by reference. No text is scanned
 * here: a table only states which words, delimiters and prefixes get which style. The texts are
 * string literals, which matters because the specs keep views and pointers to them, not copies.
 * The designated initializers have to follow the member order of LanguageSpec, or the table does
 * not compile.
 */
#include "custom_language.h"

namespace zv::customlexer {

namespace {

// Attribute sets most languages share; a language appends its specials.
std::vector<AttributeName> commonAttributes(std::string_view keywordName = "Reserved Word")
{
    // Seven styles, each with the name it is stored under. Only the name for Keyword can vary:
    // dfm() passes "Key", the other callers keep "Reserved Word". The argument is kept as a view,
    // so it must refer to text that lives as long as the table, as a literal does.
    return {{Space, "Space"},   {Comment, "Comment"}, {Keyword, keywordName}, {Identifier, "Identifier"},
            {Symbol, "Symbol"}, {String, "String"},   {Number, "Number"}};
}

// Appends a language's own styles to the shared ones. Nothing checks for duplicates, so `more`
// must not name a style that commonAttributes() already lists; a style may belong to one attribute
// only. Likewise, each special style a table's rules produce needs its entry here.
std::vector<AttributeName> with(std::vector<AttributeName> attributes, std::vector<AttributeName> more)
{
    // Both lists are taken by value, so the append changes a local copy and the caller's lists
    // stay as they were. The shared entries come first, followed by the specials in the order
    // given.
    attributes.insert(attributes.end(), more.begin(), more.end());
    return attributes;
}

// Plain text in which only addresses stand out. There are no words, comments or strings to
// recognise, so markAddresses does the work and the table has no use for the common attributes; it
// lists just four styles, with separate ones for fresh and visited addresses.
LanguageSpec uri()
{
    return {.component = "syURI",
            .language = "URI",
            .markAddresses = true,
            .attributes = {{Space, "Space"}, {Identifier, "Identifier"}, {Uri, "URI"}, {VisitedUri, "Visited URI"}}};
}

// Commands and functions are listed in full and abbreviated, for example "set" and "s" or "$piece"
// and "$p". A new command needs each of its accepted spellings in the list, since a word is looked
// up as written apart from its case.
LanguageSpec cache()
{
    // Three settings work together for names with a sigil. '$' may start a word, so "$piece" is
    // one word that the Function list can match. '$' may also continue a word, so "$$$Name" stays
    // whole and the "$$$" prefix styles it as Preprocessor. '^' may start a word, so "^Name" is
    // whole and becomes a Global. '%' and '^' may only start a word, not continue one. In the word
    // lists, each literal line but the last ends with a blank; without it the last word of one
    // line and the first of the next would merge.
    return {.component = "syCache",
            .language = "Cache",
            .keywords = {{Keyword,
                          "break b catch close c continue do d else e elseif for f goto g halt h hang if i "
                          "job j kill k lock l merge m new n open o quit q read r return set s tcommit tc "
                          "throw trollback tro try tstart ts use u view v while write w xecute x zbreak "
                          "zkill znspace zn ztrap zwrite zw"},
                         {Keyword2,
                          "$ascii $a $bit $bitcount $bitfind $bitlogic $case $char $c $classmethod $classname "
                          "$data $d $decimal $double $extract $e $factor $find $f $fnumber $fn $get $g "
                          "$increment $i $inumber $isobject $isvalidnum $justify $j $length $l $list $li "
                          "$listbuild $lb $listdata $ld $listfind $lf $listget $lg $listlength $ll $listnext "
                          "$listsame $listtostring $listfromstring $name $na $next $normalize $now $number $num "
                          "$order $o $parameter $piece $p $qlength $ql $qsubscript $qs $query $q $random $r "
                          "$replace $reverse $re $select $s $sortbegin $sortend $stack $st $text $t $translate "
                          "$tr $view $v $zabs $zconvert $zcvt $zdate $zd $zdateh $zdh $zdatetime $zdt "
                          "$zdatetimeh $zdth $zstrip $zstrip $ztime $zt $ztimeh $zth $horolog $h $io $job "
                          "$key $principal $quit $storage $system $test $tlevel $username $x $y $zhorolog "
                          "$zh $ztimestamp $zts $zerror $ze $zjob $zname $zparent $zpi $zreference $zr"}},
            .lineComments = {"//", ";", "#;", "##;"},
            .regions = {{"/*", "*/", Comment}},
            .strings = {{.delimiter = '"', .doubledDelimiter = true}},
            .wordPrefixes = {{"$$$", Preprocessor}, {"^", Keyword3}},
            .extraIdentifierStart = "%$^",
            .extraIdentifierChars = "$",
            .preprocessorChar = '#',
            .labelsInColumnZero = true,
            .attributes = with(commonAttributes(), {{Keyword2, "Function"},
                                                    {Keyword3, "Global"},
                                                    {Preprocessor, "Preprocessor"},
                                                    {Label, "Label"}})};
}

LanguageSpec adsp21xx()
{
    // A number prefix needs a letter or digit after it, so "H#3F" is one Number while "H#" before
    // a blank is not. '#' as the first non-blank styles the whole line, whereas '.' styles just
    // the word directly behind it, and only when a blank comes before the dot.
    return {.component = "syADSP21xx",
            .language = "ADSP21xx",
            .keywords = {{Keyword,
                          "abs ac and ashift av bit_rev by call ce clear clrbit dis disable divq divs dm do "
                          "ena enable eq exp expadj flag_in flag_out forever ge gt hi hix idle if io jump le lo "
                          "loop lshift lt modify mv ne neg nop norm not of or pass pm pop push reset rnd rti "
                          "rts sat setbit set sec_reg ss su sts tglbit timer toggle tstbit until us uu xor "
                          "ar_sat av_latch bit_rev g_mode m_mode"},
                         {Keyword2,
                          "ax0 ax1 ay0 ay1 ar af mx0 mx1 my0 my1 mr mr0 mr1 mr2 mf si se sb sr sr0 sr1 px "
                          "i0 i1 i2 i3 i4 i5 i6 i7 m0 m1 m2 m3 m4 m5 m6 m7 l0 l1 l2 l3 l4 l5 l6 l7 cntr "
                          "astat mstat sstat imask icntl ifc owrcntr rx0 rx1 tx0 tx1 toppcstack"}},
            .lineComments = {"!", "//"},
            .regions = {{"{", "}", Comment}, {"/*", "*/", Comment}},
            .strings = {{.delimiter = '"', .escape = '\\'}, {.delimiter = '\'', .escape = '\\'}},
            .numberPrefixes = {{"0x", Number}, {"H#", Number}, {"B#", Number}, {"O#", Number}, {"D#", Number}},
            .preprocessorChar = '#',
            .directiveChar = '.',
            .attributes = with(commonAttributes(), {{Keyword2, "Register"},
                                                    {Preprocessor, "Preprocessor"},
                                                    {Directive, "Directive"}})};
}

// Column 0 has a meaning of its own here: a '*' there makes the whole line a comment, and a label
// is recognised there. Further right, '*' is not a comment start, so it can serve as an operator.
LanguageSpec hc11()
{
    // Directives come from a word list, not from a leading character, so directiveChar stays
    // unset. "$1F", "%1010" and "@17" each become one Number, but a '%' followed by a blank does
    // not. The strings have neither an escape nor a doubled quote, so the next quote of the same
    // kind closes them, and so does the line end.
    return {.component = "syHC11",
            .language = "68HC11",
            .keywords = {{Keyword,
                          "aba abx aby adca adcb adda addb addd anda andb asl asla aslb asld asr asra asrb "
                          "bcc bclr bcs beq bge bgt bhi bhs bita bitb ble blo bls blt bmi bne bpl bra brclr "
                          "brn brset bset bsr bvc bvs cba clc cli clr clra clrb clv cmpa cmpb com coma comb "
                          "cpd cpx cpy daa dec deca decb des dex dey eora eorb fdiv idiv inc inca incb ins "
                          "inx iny jmp jsr ldaa ldab ldd lds ldx ldy lsl lsla lslb lsld lsr lsra lsrb lsrd "
                          "mul neg nega negb nop oraa orab psha pshb pshx pshy pula pulb pulx puly rol rola "
                          "rolb ror rora rorb rti rts sba sbca sbcb sec sei sev staa stab std stop sts stx "
                          "sty suba subb subd swi tab tap tba test tpa tst tsta tstb tsx tsy txs tys wai "
                          "xgdx xgdy"},
                         {Directive,
                          "org equ fcb fcc fdb rmb bsz zmb fill end opt page ttl nam name spc db dw ds dc "
                          "set include if ifdef ifndef else endif endc macro endm"},
                         {Keyword2, "a b d x y sp pc ccr"}},
            .lineComments = {";"},
            .columnZeroComments = "*",
            .strings = {{.delimiter = '"'}, {.delimiter = '\''}},
            .numberPrefixes = {{"$", Number}, {"%", Number}, {"@", Number}},
            .labelsInColumnZero = true,
            .attributes = with(commonAttributes(), {{Directive, "Directive"},
                                                    {Keyword2, "Register"},
                                                    {Label, "Label"}})};
}

// Words here are whatever stands between blanks, because names such as "->STR", "DUP2" or "#1+"
// mix letters, digits and signs. As a result "A + B" contains the keyword "+", while "A+B" is a
// single token that matches nothing in the lists.
LanguageSpec hp48()
{
    // Case has to count: "CASE" and "case" are separate entries, and a lower-case "dup" is not a
    // keyword. The comment region opens with a parenthesis and a blank, so "( note )" is a comment
    // but "(1,2)" is not; the closer needs no blank. Words outside ASCII are written as their
    // UTF-8 bytes and match only text in that encoding. Operators such as "+" are listed as
    // Keyword, and only the brackets and delimiters in the second set get Symbol.
    return {.component = "syHP48",
            .language = "HP48",
            .caseSensitive = true,
            .keywords = {{Keyword,
                          "IF THEN ELSE END CASE FOR NEXT STEP START DO UNTIL WHILE REPEAT IFERR IFT IFTE "
                          "HALT KILL ABORT CONT DUP DUP2 DUPN DROP DROP2 DROPN SWAP OVER ROT ROLL ROLLD PICK "
                          "DEPTH CLEAR EVAL STO RCL PURGE STO+ STO- STO* STO/ SNEG SINV SCONJ INCR DECR "
                          "->LIST LIST-> ->STR STR-> ->ARRY ARRY-> ->NUM ->Q ->TAG DTAG OBJ-> ->UNIT SIZE "
                          "GET GETI PUT PUTI SUB POS HEAD TAIL REVLIST SORT DOLIST DOSUBS SEQ STREAM NSUB "
                          "ENDSUB DISP CLLCD FREEZE MSGBOX PROMPT INPUT WAIT KEY BEEP TYPE VTYPE SAME AND OR "
                          "XOR NOT ABS NEG INV SQ SIN COS TAN ASIN ACOS ATAN EXP LN LOG ALOG IP FP FLOOR "
                          "CEIL RND TRNC MOD MIN MAX CRDIR PGDIR UPDIR HOME PATH VARS TVARS ORDER MEM BYTES "
                          "NEWOB CHR NUM R->B B->R HEX DEC BIN OCT SF CF FS? FC? FS?C FC?C -> \xE2\x86\x92 "
                          "CK0 CK1 CK2 CK3 CK4 CK5 CKN CK1&Dispatch CK2&Dispatch COLA EQ EQUAL ITE IT case "
                          "NOTcase ?SEMI SEMI RDROP LOOP INDEX@ ISTOP@ BIND ABND DOBIND NULLLAM TRUE FALSE "
                          "ZERO ONE TWO THREE BINT0 BINT1 BINT2 #+ #- #1+ #1- %+ %- %* %/ x<< x>> "
                          "+ - * / ^ < > <= >= == \xE2\x89\xA0 \xE2\x89\xA4 \xE2\x89\xA5 % %CH %T"},
                         {Symbol, ":: ; { } [ ] << >> \xC2\xAB \xC2\xBB"},
                         {Directive,
                          "ASSEMBLE RPL CODE ENDCODE INCLUDE DEFINE NIBASC NIBHEX CON LABEL xNAME NULLNAME "
                          "EXTERNAL LOCAL ROMID ABS ENDCODE"}},
            .lineComments = {"@"},
            .columnZeroComments = "*",
            .regions = {{"( ", ")", Comment}},
            .strings = {{.delimiter = '"', .escape = '\\', .multiLine = true}},
            .blankSeparatedWords = true,
            .attributes = with(commonAttributes(), {{Directive, "Directive"}})};
}

// The component is syDml, but the language it reports is GEMBASE; the two are separate names and
// need not agree.
LanguageSpec dml()
{
    // '_' is an ordinary identifier character, so "end_if" is looked up as one word and must be
    // listed itself; "end" and "if" would not cover it. In both kinds of string a doubled quote
    // stands for one, so 'it''s' is a single string, and a backslash has no special meaning.
    return {.component = "syDml",
            .language = "GEMBASE",
            .keywords = {{Keyword,
                          "abort accept add all and append ascending begin_block block by call case "
                          "clear close commit continue create data define delete descending display do "
                          "else end end_block end_case end_form end_if end_loop end_while endif enter "
                          "exit false find for form from function generate global goto if in input into "
                          "is let lock loop message modify move next not null of on open or order "
                          "perform print procedure prompt query read record release repeat report "
                          "return rollback select set sort then to true unlock until update using "
                          "where while with write"},
                         {Keyword2,
                          "abs ascii char date day hour int length lower minute mod month now round "
                          "second str substr time today trim upper val year"}},
            .lineComments = {"--"},
            .regions = {{"/*", "*/", Comment}},
            .strings = {{.delimiter = '"', .doubledDelimiter = true}, {.delimiter = '\'', .doubledDelimiter = true}},
            .attributes = with(commonAttributes(), {{Keyword2, "Function"}})};
}

// One table serves two components that differ only in name. The caller must pass a different name
// each time, as component names are unique, and one that lives as long as the table, since only
// the pointer is stored.
LanguageSpec modelica(const char *component)
{
    // Without case sensitivity two sets would collide: "Integer" is a data type and "integer" a
    // function. Text in single quotes is a quoted name, so it goes through the string rule but
    // takes the Identifier style. It ends at the line end at the latest, while a string in double
    // quotes may run over several lines.
    return {.component = component,
            .language = "Modelica",
            .caseSensitive = true,
            .keywords = {{Keyword,
                          "algorithm and annotation assert block break class connect connector constant "
                          "constrainedby der discrete each else elseif elsewhen encapsulated end "
                          "enumeration equation expandable extends external false final flow for function "
                          "if import impure in initial inner input loop model not operator or outer output "
                          "package parameter partial protected public pure record redeclare replaceable "
                          "return stream then true type when while within"},
                         {Keyword2, "Real Integer Boolean String StateSelect ExternalObject"},
                         {Keyword3,
                          "abs sign sqrt div mod rem ceil floor integer sin cos tan asin acos atan atan2 "
                          "sinh cosh tanh exp log log10 delay cardinality pre edge change sample noEvent "
                          "smooth reinit terminate homotopy semiLinear size ndims zeros ones fill "
                          "identity diagonal linspace min max sum product transpose cross skew"}},
            .lineComments = {"//"},
            .regions = {{"/*", "*/", Comment}},
            .strings = {{.delimiter = '"', .escape = '\\', .multiLine = true},
                        {.delimiter = '\'', .escape = '\\', .style = Identifier}},
            .attributes = with(commonAttributes(), {{Keyword2, "Data Type"}, {Keyword3, "Function"}})};
}

// Needs no styles beyond the shared ones, so with() is not used; only the attribute for Keyword is
// renamed.
LanguageSpec dfm()
{
    // '#' stands among the number prefixes but gives the String style, so in 'a'#13'b' the
    // character code is coloured like the text around it. A '.' continues a word, so "Font.Name"
    // is one identifier, and a keyword after a dot, as in "Item.End", is not picked out.
    return {.component = "syDfm",
            .language = "DFM",
            .keywords = {{Keyword, "object inherited inline end item true false nil"}},
            .lineComments = {"//"},
            // Brace blocks hold binary property data (hex digits over many lines).
            .regions = {{"{", "}", Number}, {"(*", "*)", Comment}},
            .strings = {{.delimiter = '\'', .doubledDelimiter = true}},
            .numberPrefixes = {{"$", Number}, {"#", String}},
            .extraIdentifierChars = ".",
            .attributes = commonAttributes("Key")};
}

// '#' may start a word here and no preprocessorChar is set, so "#galaxy" and "#end" are ordinary
// entries in the keyword list. With '#' as a preprocessor character the rule for whole lines would
// apply to them.
LanguageSpec galaxy()
{
    // The words are lower case because the language ignores case; an entry with a capital would
    // break the rule for such lists. '#' only starts a word, so it does not join the two halves of
    // "a#b".
    return {.component = "syGalaxy",
            .language = "Galaxy",
            .keywords = {{Keyword,
                          "#galaxy #end alliance break cargo capital colonists declare design drive "
                          "eliminate fleet group industry intercept join load materials message name "
                          "peace planet population production quit research resources route send "
                          "shields ship ships unload upgrade vote war weapons"}},
            .lineComments = {";"},
            .strings = {{.delimiter = '"'}},
            .extraIdentifierStart = "#",
            .attributes = commonAttributes()};
}

// Case counts, so "while" is a keyword and "While" a plain identifier.
LanguageSpec gwScript()
{
    // A line whose first non-blank is '#' is Preprocessor as a whole, and a backslash at its end
    // carries the style on to the next line. Strings end at the line end, so a missing quote does
    // not colour the rest of the file.
    return {.component = "syGWScript",
            .language = "GW-TEL",
            .caseSensitive = true,
            .keywords = {{Keyword,
                          "if else while for do break continue return switch case default function var "
                          "const int float string bool void true false null new delete include goto "
                          "sub end exit"}},
            .lineComments = {"//"},
            .regions = {{"/*", "*/", Comment}},
            .strings = {{.delimiter = '"', .escape = '\\'}, {.delimiter = '\'', .escape = '\\'}},
            .preprocessorChar = '#',
            .attributes = with(commonAttributes(), {{Preprocessor, "Preprocessor"}})};
}

// Braces enclose comments here and may span lines; "//" runs to the line end.
LanguageSpec sdd()
{
    // Type names form their own set so that they can be coloured apart from the statements. Both
    // quote kinds follow the doubling rule, but each looks only for its own delimiter: the
    // apostrophe in "it's" does not end the string.
    return {.component = "sySDD",
            .language = "SemantaDD",
            .keywords = {{Keyword,
                          "array begin binarydata cascade class comment constraint database default "
                          "delete description domain domains end field fields foreign index indexes key "
                          "keys not null nullable of on owner partition partitions primary references "
                          "relation relations restrict superclass table tables unique update view"},
                         {Keyword2,
                          "bigint binary blob boolean char date decimal double float graphic integer "
                          "long numeric real smallint text time timestamp varchar"}},
            .lineComments = {"//"},
            .regions = {{"{", "}", Comment}},
            .strings = {{.delimiter = '\'', .doubledDelimiter = true}, {.delimiter = '"', .doubledDelimiter = true}},
            .attributes = with(commonAttributes(), {{Keyword2, "Data Type"}})};
}

// Comment and string rules match those of sdd(), but Keyword2 is stored as "Function" here, not
// "Data Type". The shared style number therefore has a meaning only together with the attribute
// list of its language.
LanguageSpec cpm()
{
    return {.component = "syCPM",
            .language = "CPM",
            .keywords = {{Keyword,
                          "and as begin body by column const define detail distinct do else elseif end "
                          "endif field footer for from group having header if include inner into join "
                          "left line loop next not on or order outer page param parameter print report "
                          "right section select skip then to total union var variable where while"},
                         {Keyword2,
                          "abs avg count date format iif left len lower max min now right round str "
                          "substr sum today trim upper val"}},
            .lineComments = {"//"},
            .regions = {{"{", "}", Comment}},
            .strings = {{.delimiter = '\'', .doubledDelimiter = true}, {.delimiter = '"', .doubledDelimiter = true}},
            .attributes = with(commonAttributes(), {{Keyword2, "Function"}})};
}

// Comments exist only as brace regions, since lineComments stays empty.
LanguageSpec msg()
{
    // "Key" names Keyword2 here, while in dfm() the same name belongs to Keyword. The attribute
    // names are therefore unique only within a language and cannot be mapped to a style without
    // knowing which one is meant.
    return {.component = "syMsg",
            .language = "Msg",
            .keywords = {{Keyword,
                          "tokentypes keys chars enclosedby samplesource identstart beginproc endproc "
                          "ident multiline"},
                         {Keyword2,
                          "style foreground background fsbold fsitalic fsunderline fsstrikeout clblack "
                          "clmaroon clgreen clolive clnavy clpurple clteal clgray clsilver clred cllime "
                          "clyellow clblue clfuchsia claqua clwhite clnone"}},
            .regions = {{"{", "}", Comment}},
            .strings = {{.delimiter = '\'', .doubledDelimiter = true}},
            .attributes = with(commonAttributes(), {{Keyword2, "Key"}})};
}

// Case decides between a keyword and a name: "BEGIN" and "NF" are special, "begin" and "nf" are
// plain identifiers.
LanguageSpec awk()
{
    // The field rule sits among the number prefixes because that kind takes the whole run of
    // letters and digits after the prefix. It needs at least one of them, so in "$(i+1)" the '$'
    // is not styled by it. The result shares Keyword3 with the built-in variables, so fields and
    // variables always have the same colour.
    return {.component = "syAWK",
            .language = "AWK",
            .caseSensitive = true,
            .keywords = {{Keyword,
                          "BEGIN END BEGINFILE ENDFILE if else while for do break continue next nextfile "
                          "exit return delete in function func getline print printf switch case default"},
                         {Keyword2,
                          "length substr index split sub gsub gensub match sprintf sin cos atan2 exp log "
                          "sqrt int rand srand tolower toupper system close fflush asort asorti strftime "
                          "systime mktime"},
                         {Keyword3,
                          "NR NF FS OFS ORS RS FILENAME FNR SUBSEP RSTART RLENGTH ENVIRON ARGC ARGV "
                          "CONVFMT OFMT IGNORECASE RT FPAT FIELDWIDTHS"}},
            .lineComments = {"#"},
            .strings = {{.delimiter = '"', .escape = '\\'}},
            // Field references: $1, $NF.
            .numberPrefixes = {{"$", Keyword3}},
            .attributes = with(commonAttributes(), {{Keyword2, "Function"}, {Keyword3, "System Variable"}})};
}

// Covers resource statements, control types, version fields and option words in one keyword set,
// so they all share a style.
LanguageSpec rc()
{
    // A double-quoted string accepts both ways to write a quote: "a\"b" and "a""b" are each one
    // string. Single quotes know only the backslash, so there a doubled quote ends one string and
    // starts another.
    return {.component = "syRC",
            .language = "RC",
            .keywords = {{Keyword,
                          "accelerators bitmap cursor dialog dialogex font html icon menu menuex "
                          "messagetable popup plugplay rcdata stringtable textinclude versioninfo vxd "
                          "caption characteristics class exstyle language style version menuitem "
                          "separator begin end auto3state autocheckbox autoradiobutton checkbox combobox "
                          "control ctext defpushbutton edittext groupbox listbox ltext pushbox pushbutton "
                          "radiobutton rtext scrollbar state3 fileversion productversion fileflagsmask "
                          "fileflags fileos filetype filesubtype block value discardable moveable pure "
                          "preload loadoncall fixed impure not ascii virtkey alt shift noinvert grayed "
                          "checked inactive menubarbreak menubreak help"}},
            .lineComments = {"//"},
            .regions = {{"/*", "*/", Comment}},
            .strings = {{.delimiter = '"', .escape = '\\', .doubledDelimiter = true}, {.delimiter = '\'', .escape = '\\'}},
            .preprocessorChar = '#',
            .attributes = with(commonAttributes(), {{Preprocessor, "Preprocessor"}})};
}

} // namespace

// The one way out of this file for the tables. A new language needs a builder above and an entry
// in this list; a builder alone has no effect.
const std::vector<LanguageSpec> &customLanguages()
{
    // Built on the first call and kept until the program ends, so references into it stay valid;
    // the language guarantees that this happens once even when threads call at the same time. The
    // list has 16 entries from 15 builders, because modelica() is called twice.
    static const std::vector<LanguageSpec> languages = {
        uri(),        cache(),    adsp21xx(), hc11(),     hp48(),     dml(),
        modelica("syModelicaSS"), modelica("syModelica"), dfm(),      galaxy(),
        gwScript(),   sdd(),      cpm(),      msg(),      awk(),      rc()};
    return languages;
}

} // namespace zv::customlexer
