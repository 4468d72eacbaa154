// Each custom language marks its own keywords, comments, strings, numbers
// and specials with the right attribute.

#include "custom_lexer_fixture.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: text becomes a whole document in the language component, and the bytes of
// token must carry attribute. The conversion to QByteArray stops at the first NUL, so a row cannot
// hold one inside text.
struct TokenCase
{
    const char *component;
    const char *text;
    // A short token must not turn up earlier in text by chance: in "upgrade 3 Venus" the 3 at byte
    // 8 is the sole one.
    const char *token; // first occurrence in text
    const char *attribute;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TokenCase. Without it a failing row would be shown as a dump of its pointer bytes.
void PrintTo(const TokenCase &c, std::ostream *os)
{
    *os << c.component << " \"" << c.token << "\" in \"" << c.text << "\"";
}

// Holds no state: each row builds its own editor, so no style or open construct passes from one
// row to the next.
class CustomLexerTokens : public ::testing::TestWithParam<TokenCase>
{
};

TEST_P(CustomLexerTokens, TokenGetsItsAttribute)
{
    const TokenCase &c = GetParam();
    zvtest::LexedEditor lexed(QString::fromLatin1(c.component), QByteArray(c.text));
    ASSERT_NE(lexed.lexer(), nullptr);
    lexed.styleAll();
    const qsizetype at = QByteArray(c.text).indexOf(c.token);
    // A token that is not in text gives -1, and the loop would then ask for attributes from before
    // the start of the document.
    ASSERT_GE(at, 0);
    // Runs over bytes, not characters: the string in the syRC CAPTION row has 13 bytes, two of
    // them for the umlaut. A token coloured only in part fails; what stands next to the token is
    // not looked at.
    for (qsizetype k = 0; k < qsizetype(qstrlen(c.token)); ++k)
        EXPECT_EQ(lexed.attributeAt(at + k).toStdString(), c.attribute) << "byte " << k;
}

const TokenCase kCases[] = {
    {"syURI", "see http://example.com/x?a=1, now", "http://example.com/x?a=1", "URI"},
    {"syURI", "Mail an max.muster@example.org.", "max.muster@example.org", "URI"},
    {"syURI", "(www.zevrin.de) und mailto:a@b.de", "www.zevrin.de", "URI"},
    {"syURI", "(www.zevrin.de) und mailto:a@b.de", "mailto:a@b.de", "URI"},
    {"syURI", "ftp://host/pub", "ftp://host/pub", "URI"},
    {"syURI", "see xhttp://no", "xhttp://no", "Identifier"},
    {"syURI", "root@localhost only", "root@localhost", "Identifier"},
    {"syURI", "Grüße aus", "Grüße", "Identifier"},
    {"syURI", "a  b", "  ", "Space"},

    {"syCache", "  SET x=1", "SET", "Reserved Word"},
    {"syCache", "  set x=1 ; note", "; note", "Comment"},
    {"syCache", "  set x=1 // note", "// note", "Comment"},
    {"syCache", "  set x=1 /* c */ quit", "/* c */", "Comment"},
    {"syCache", "  write \"a \"\"b\"\"\",!", "\"a \"\"b\"\"\"", "String"},
    {"syCache", "  set x=3.5e2", "3.5e2", "Number"},
    {"syCache", "  set y=$piece(a,\",\",1)", "$piece", "Function"},
    {"syCache", "  set ^Data(1)=2", "^Data", "Global"},
    {"syCache", "#define MaxCount 10", "#define MaxCount 10", "Preprocessor"},
    {"syCache", "  if $$$MaxCount quit", "$$$MaxCount", "Preprocessor"},
    {"syCache", "Start(n) ; entry", "Start", "Label"},

    {"syADSP21xx", "        RTS;", "RTS", "Reserved Word"},
    {"syADSP21xx", "        NOP;  ! note", "! note", "Comment"},
    {"syADSP21xx", "{ table } NOP;", "{ table }", "Comment"},
    {"syADSP21xx", ".INIT x: \"f.dat\";", "\"f.dat\"", "String"},
    {"syADSP21xx", "        AX0 = 0x7FFF;", "0x7FFF", "Number"},
    {"syADSP21xx", "        AY0 = H#00FF;", "H#00FF", "Number"},
    {"syADSP21xx", "        AX0 = 12;", "AX0", "Register"},
    {"syADSP21xx", ".MODULE/RAM fir;", ".MODULE", "Directive"},
    {"syADSP21xx", ".INIT x: <x.dat>;", "dat", "Identifier"},
    {"syADSP21xx", "#define TAPS 32", "#define TAPS 32", "Preprocessor"},

    {"syHC11", "        ldaa    #1", "ldaa", "Reserved Word"},
    {"syHC11", "* whole line comment", "* whole line comment", "Comment"},
    {"syHC11", "        nop     ; note", "; note", "Comment"},
    {"syHC11", "msg     fcc     \"Hi\"", "\"Hi\"", "String"},
    {"syHC11", "        ldaa    #$1F", "$1F", "Number"},
    {"syHC11", "        ldab    #%0101", "%0101", "Number"},
    {"syHC11", "        org     $C000", "org", "Directive"},
    {"syHC11", "        ldaa    0,x", "x", "Register"},
    {"syHC11", "loop    nop", "loop", "Label"},

    {"syHP48", "\xC2\xAB DUP SWAP \xC2\xBB", "DUP", "Reserved Word"},
    {"syHP48", "1 @ note", "@ note", "Comment"},
    {"syHP48", "* line comment", "* line comment", "Comment"},
    {"syHP48", "1 \"text\" DROP", "\"text\"", "String"},
    {"syHP48", "1 2.5E3 +", "2.5E3", "Number"},
    {"syHP48", "#FFh 1", "#FFh", "Number"},
    {"syHP48", ":: CK1 ;", "::", "Symbol"},
    {"syHP48", "ASSEMBLE", "ASSEMBLE", "Directive"},
    {"syHP48", "1 myvar STO", "myvar", "Identifier"},

    {"syDml", "select a from b", "select", "Reserved Word"},
    {"syDml", "let a = 1 -- note", "-- note", "Comment"},
    {"syDml", "/* note */ let a = 1", "/* note */", "Comment"},
    {"syDml", "print 'It''s'", "'It''s'", "String"},
    {"syDml", "let a = 99.5", "99.5", "Number"},
    {"syDml", "let a = round(b)", "round", "Function"},

    {"syModelicaSS", "model M end M;", "model", "Reserved Word"},
    {"syModelicaSS", "x = 1; // note", "// note", "Comment"},
    {"syModelicaSS", "String s = \"a \\\"b\\\"\";", "\"a \\\"b\\\"\"", "String"},
    {"syModelicaSS", "Real w = 2.5e-1;", "2.5e-1", "Number"},
    {"syModelicaSS", "Real w = 2.5e-1;", "Real", "Data Type"},
    {"syModelica", "y = sin(x) + 1;", "sin", "Function"},
    {"syModelica", "der(x) = 'v dot';", "'v dot'", "Identifier"},
    {"syModelica", "/* c */ equation", "/* c */", "Comment"},
    {"syModelica", "equation x = 1;", "equation", "Reserved Word"},
    {"syModelica", "s = \"t\";", "\"t\"", "String"},
    {"syModelica", "n = 0x10;", "0x10", "Number"},

    {"syDfm", "object Form1: TForm1", "object", "Key"},
    {"syDfm", "  // note", "// note", "Comment"},
    {"syDfm", "  Caption = 'Abc'", "'Abc'", "String"},
    {"syDfm", "  Caption = 'a'#13#10'b'", "#13", "String"},
    {"syDfm", "  Color = $00FFEEDD", "$00FFEEDD", "Number"},
    {"syDfm", "  Top = -8", "8", "Number"},
    {"syDfm", "  Data = {0A544A50}", "{0A544A50}", "Number"},
    {"syDfm", "  Font.Height = 1", "Font.Height", "Identifier"},

    {"syGalaxy", "send Group1 Mars", "send", "Reserved Word"},
    {"syGalaxy", "#GALAXY Game Race pw", "#GALAXY", "Reserved Word"},
    {"syGalaxy", "vote Friend ; note", "; note", "Comment"},
    {"syGalaxy", "message all \"Hi\"", "\"Hi\"", "String"},
    {"syGalaxy", "upgrade 3 Venus", "3", "Number"},

    {"syGWScript", "while (x) {}", "while", "Reserved Word"},
    {"syGWScript", "x = 1; // note", "// note", "Comment"},
    {"syGWScript", "send(\"a\\\"b\");", "\"a\\\"b\"", "String"},
    {"syGWScript", "x = 0x1F;", "0x1F", "Number"},
    {"syGWScript", "#include \"c.gws\"", "#include \"c.gws\"", "Preprocessor"},

    {"sySDD", "table Customer", "table", "Reserved Word"},
    {"sySDD", "{ note } table T", "{ note }", "Comment"},
    {"sySDD", "table T // note", "// note", "Comment"},
    {"sySDD", "owner 'admin'", "'admin'", "String"},
    {"sySDD", "default 2500.50;", "2500.50", "Number"},
    {"sySDD", "field N: integer;", "integer", "Data Type"},

    {"syCPM", "select a from b", "select", "Reserved Word"},
    {"syCPM", "{ note } print a", "{ note }", "Comment"},
    {"syCPM", "print 'x'", "'x'", "String"},
    {"syCPM", "where a > 0.5", "0.5", "Number"},
    {"syCPM", "print upper(a)", "upper", "Function"},

    {"syMsg", "TOKENTYPES", "TOKENTYPES", "Reserved Word"},
    {"syMsg", "tk {token prefix}", "{token prefix}", "Comment"},
    {"syMsg", "IdentStart 'a'..'z'", "'a'", "String"},
    {"syMsg", "Inc(Run, 12);", "12", "Number"},
    {"syMsg", "Key Style=[fsBold]", "Style", "Key"},

    {"syAWK", "BEGIN { x = 1 }", "BEGIN", "Reserved Word"},
    {"syAWK", "x = 1 # note", "# note", "Comment"},
    {"syAWK", "print \"a\\\"b\\n\"", "\"a\\\"b\\n\"", "String"},
    {"syAWK", "x = 1e0 + 0x10", "1e0", "Number"},
    {"syAWK", "print toupper(x)", "toupper", "Function"},
    {"syAWK", "print NR, $2", "NR", "System Variable"},
    {"syAWK", "print NR, $2", "$2", "System Variable"},

    {"syRC", "STRINGTABLE", "STRINGTABLE", "Reserved Word"},
    {"syRC", "END // note", "// note", "Comment"},
    {"syRC", "/* note */ END", "/* note */", "Comment"},
    {"syRC", "CAPTION \"\xC3\x9C""ber \"\"x\"\"\"", "\"\xC3\x9C""ber \"\"x\"\"\"", "String"},
    {"syRC", "LTEXT \"a\", 1, 0x50, 8L", "0x50", "Number"},
    {"syRC", "LTEXT \"a\", 1, 0x50, 8L", "8L", "Number"},
    {"syRC", "#include \"resource.h\"", "#include \"resource.h\"", "Preprocessor"},
};

// Makes one test per row, named by index as in
// AllLanguages/CustomLexerTokens.TokenGetsItsAttribute/0, so a row inserted in the middle
// renumbers those after it. The prefix also keeps this suite apart from the plain
// CustomLexerTokens suite of the next test.
INSTANTIATE_TEST_SUITE_P(AllLanguages, CustomLexerTokens, ::testing::ValuesIn(kCases));

// Constructs that stay open carry over to the next lines until closed.
TEST(CustomLexerTokens, OpenConstructsSpanLines)
{
    struct SpanCase
    {
        const char *component;
        const char *text;
        const char *inner; // lies on a later line inside the construct
        const char *after; // follows the construct
        const char *attribute;
    };
    // The inner words would read differently outside the construct: DUP, STRINGTABLE and table are
    // Reserved Words in kCases. The syRC row stays open through the backslash at the line end, and
    // so ends with a line that has none instead of with a closing mark.
    const SpanCase cases[] = {
        {"syCache", "  /* one\n  set two\n  */ set x=1", "set two", "set x", "Comment"},
        {"syADSP21xx", "{ one\n  NOP; two }\n  NOP;", "NOP; two", "NOP;", "Comment"},
        {"syModelica", "s = \"one\nmodel two\";\nmodel M", "model two", "model M", "String"},
        {"syHP48", "\"one\nDUP two\" DUP", "DUP two", " DUP", "String"},
        {"syDfm", "Data = {\n  0A54\n  4A50}\nend", "4A50", "end", "Number"},
        {"syRC", "#define A \\\n  STRINGTABLE\nEND", "STRINGTABLE", "END", "Preprocessor"},
        {"sySDD", "{ a\n table b\n} table c", "table b", "table c", "Comment"},
    };
    for (const SpanCase &c : cases) {
        // Tells the rows apart in failure messages. A failed ASSERT below ends the whole test, so
        // later rows are then not run.
        SCOPED_TRACE(c.component);
        zvtest::LexedEditor lexed(QString::fromLatin1(c.component), QByteArray(c.text));
        lexed.styleAll();
        const QByteArray text(c.text);
        const qsizetype inner = text.indexOf(c.inner);
        ASSERT_GE(inner, 0);
        EXPECT_EQ(lexed.attributeAt(inner).toStdString(), c.attribute);
        // The following text may also occur inside the construct, hence the search from the end.
        // In the syHP48 row inner is at byte 5, where the first DUP stands too; the last one, at
        // byte 14, is outside the string.
        const qsizetype after = text.lastIndexOf(QByteArray(c.after).trimmed());
        ASSERT_GT(after, inner);
        // Passes with a different attribute or with none, so this shows that the construct ended,
        // not what the next token is.
        EXPECT_NE(lexed.attributeAt(after).toStdString(), c.attribute);
    }
}

} // namespace

namespace {

// A double click or a word search takes a language's whole identifier.
TEST(CustomLexerWords, WordsSpanTheLanguagesIdentifierCharacters)
{
    // word is the full identifier expected. It has to be longer than two bytes, since the query
    // starts two bytes into it.
    struct WordCase
    {
        const char *component;
        const char *text;
        const char *word;
    };
    const WordCase cases[] = {
        {"syCache", "  set y=$piece(a)", "$piece"},
        {"syCache", "  do %Save(x)", "%Save"},
        {"syHP48", "1 ->LIST DROP", "->LIST"},
        {"syDfm", "  Font.Height = 1", "Font.Height"},
        {"syRC", "IDD_MAIN DIALOGEX", "IDD_MAIN"},
        {"syAWK", "x = gr\xC3\xBC\xC3\x9F""e + 1", "gr\xC3\xBC\xC3\x9F""e"},
    };
    for (const WordCase &c : cases) {
        SCOPED_TRACE(c.component);
        zvtest::LexedEditor lexed(QString::fromLatin1(c.component), QByteArray(c.text));
        const auto at = static_cast<unsigned long>(QByteArray(c.text).indexOf(c.word));
        // Starting behind the leading sign makes the backward search cross it. For $piece in the
        // first row at is 8 and inside is 10, the i, so the expected word runs from 8 to 14.
        const auto inside = at + 2;
        // The 1 limits the search to word characters. No styling is asked for, as the answer
        // depends on the editor's word characters and not on styles.
        EXPECT_EQ(lexed.editor().SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, inside, 1L), long(at));
        EXPECT_EQ(lexed.editor().SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION, inside, 1L),
                  long(at + qstrlen(c.word)));
    }
    // Another highlighter gets the editor's own word characters back.
    zvtest::LexedEditor lexed(QStringLiteral("syCache"), QByteArray("  set y=$piece(a)"));
    // Detaching the lexer has to undo its word characters. Position 11 is the first e of piece:
    // with the lexer the word starts at the $ on byte 8, without it at the p on byte 9.
    lexed.editor().setLexer(nullptr);
    EXPECT_EQ(lexed.editor().SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, 11UL, 1L), 9L);
}

} // namespace
