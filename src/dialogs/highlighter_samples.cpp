/*
 * Maps the name of a highlighter component to a German-flavoured sample text through a fixed
 * in-memory table. Both the table and the fallback text are built on the first call and stay
 * unchanged for the rest of the program, so later calls are plain lookups. Adding a language means
 * adding one entry; no other code in the function has to change.
 */
#include "zp_opt_values.h"

#include <QMap>

// One short text per highlighter in its own language, so that the colour
// editor shows each element at work; Pascal stands in only for a component
// that is not listed.
QString highlighterSample(const QString &component)
{
    // Keys must match the component name exactly, including case, as in "sysSML" with its second
    // s. List order is irrelevant because the map sorts by key, but a repeated key would silently
    // replace the earlier text. In the texts, \n ends a sample line while \\n shows a backslash
    // and an n, as in the printf call of the C++ sample. Leading blanks are content: fixed-form
    // Fortran wants its comment C in column 1, labels in columns 1 to 5 and statements from column
    // 7. Line breaks inside comments and strings are content too, since they show elements that
    // span lines.
    static const QMap<QString, QString> samples = {
        {QStringLiteral("syCpp"),
         QStringLiteral("#include <stdio.h>\n\n/* Kommentar */\nint main(int argc, char **argv)\n{\n"
                        "    // Zeilenkommentar\n    const char *text = \"Hallo\";\n"
                        "    for (int i = 0; i < 10; ++i)\n        printf(\"%s %d\\n\", text, i * 2);\n"
                        "    return 0;\n}\n")},
        {QStringLiteral("syJava"),
         QStringLiteral("/** Dokumentation */\npublic class Hallo {\n    // Kommentar\n"
                        "    public static void main(String[] args) {\n        int n = 42;\n"
                        "        System.out.println(\"Hallo \" + n);\n    }\n}\n")},
        {QStringLiteral("syHtml"),
         QStringLiteral("<!DOCTYPE html>\n<html>\n<!-- Kommentar -->\n<head><title>Beispiel</title></head>\n"
                        "<body bgcolor=\"#FFFFFF\">\n  <p class=\"text\">&Auml;rger &amp; Freude</p>\n"
                        "</body>\n</html>\n")},
        {QStringLiteral("syXML"),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Kommentar -->\n"
                        "<liste typ=\"beispiel\">\n  <eintrag nr=\"1\">Text &amp; mehr</eintrag>\n"
                        "  <![CDATA[ roh ]]>\n</liste>\n")},
        {QStringLiteral("sySQL"),
         QStringLiteral("-- Kommentar\nSELECT name, COUNT(*) AS anzahl\n  FROM kunden\n"
                        " WHERE ort = 'Berlin' AND umsatz > 1000\n GROUP BY name\n ORDER BY anzahl DESC;\n")},
        {QStringLiteral("syPython"),
         QStringLiteral("# Kommentar\ndef summe(werte):\n    \"\"\"Dokumentation\"\"\"\n    gesamt = 0\n"
                        "    for w in werte:\n        gesamt += w * 2\n    return gesamt\n\n"
                        "print(\"Summe:\", summe([1, 2, 3]))\n")},
        {QStringLiteral("syPerl"),
         QStringLiteral("#!/usr/bin/perl\n# Kommentar\nuse strict;\nmy $name = \"Welt\";\nmy @liste = (1, 2, 3);\n"
                        "foreach my $n (@liste) {\n    print \"Hallo $name $n\\n\";\n}\n")},
        {QStringLiteral("syBatches"),
         QStringLiteral("@echo off\nrem Kommentar\nset ZIEL=C:\\Temp\nif exist %ZIEL% goto weiter\n"
                        "mkdir %ZIEL%\n:weiter\ncopy *.txt %ZIEL%\n")},
        {QStringLiteral("syIni"),
         QStringLiteral("; Kommentar\n[Abschnitt]\nSchluessel=Wert\nZahl=42\n\n[Editor]\nTabWidth=2\n")},
        {QStringLiteral("syCss"),
         QStringLiteral("/* Kommentar */\nbody {\n  color: #333333;\n  margin: 0 auto;\n}\n"
                        "a:hover { text-decoration: underline; }\n")},
        {QStringLiteral("syJavaScript"),
         QStringLiteral("// Kommentar\nfunction gruss(name) {\n  var text = 'Hallo ' + name;\n"
                        "  for (var i = 0; i < 3; i++) {\n    console.log(text, i);\n  }\n  return true;\n}\n")},
        {QStringLiteral("syURI"),
         QStringLiteral("Plain text with addresses: see http://example.com/path?q=1&x=2, or\n"
                        "https://www.example.org/a_(b) and ftp://files.example.net/pub/.\n"
                        "Short forms: www.example.de and mailto:info@example.com work too.\n"
                        "Mail: Max.Mustermann+news@mail.example.co.uk wrote \"hallo\".\n"
                        "Not addresses: xhttp://no, user@localhost, 1.2.3 and a@b.\n"
                        "Umlaute: Grüße an jürgen@beispiel.de (www.beispiel.de).\n")},
        {QStringLiteral("syFortran"),
         QStringLiteral("C     Fortran Beispiel\n"
                        "      PROGRAM HELLO\n"
                        "      INTEGER I\n"
                        "      REAL X\n"
                        "      X = 2.5\n"
                        "      DO 10 I = 1, 3\n"
                        "         WRITE (*,*) 'Hallo', I\n"
                        "   10 CONTINUE\n"
                        "      END\n")},
        {QStringLiteral("syM3"),
         QStringLiteral("(* Modula-3 Beispiel *)\n"
                        "MODULE Hallo EXPORTS Main;\n"
                        "IMPORT IO;\n"
                        "VAR count: INTEGER := 42;\n"
                        "BEGIN\n"
                        "  IO.Put(\"Hallo\");\n"
                        "END Hallo.\n")},
        {QStringLiteral("syVB"),
         QStringLiteral("' Visual Basic Beispiel\n"
                        "Option Explicit\n"
                        "Dim count As Integer\n"
                        "Sub Main()\n"
                        "    count = 42\n"
                        "    MsgBox \"Hallo\"\n"
                        "End Sub\n")},
        {QStringLiteral("syPhp"),
         QStringLiteral("<html>\n"
                        "<?php\n"
                        "// PHP comment\n"
                        "$count = 42;\n"
                        "function greet($name) {\n"
                        "    echo \"Hallo $name\";\n"
                        "    return 'done';\n"
                        "}\n"
                        "?>\n"
                        "</html>\n")},
        {QStringLiteral("syVBScript"),
         QStringLiteral("' VBScript Beispiel\n"
                        "Dim count\n"
                        "count = 42\n"
                        "If count > 1 Then\n"
                        "    MsgBox \"Hallo\"\n"
                        "End If\n")},
        {QStringLiteral("syAWK"),
         QStringLiteral("#!/usr/bin/awk -f\n"
                        "# Sum the second column per key\n"
                        "BEGIN { FS = \",\"; total = 0 }\n"
                        "$2 > 0.5 {\n"
                        "    sum[$1] += $2\n"
                        "    total += $2          # running total\n"
                        "    count++\n"
                        "}\n"
                        "END {\n"
                        "    for (key in sum)\n"
                        "        printf \"%s: %d (%s)\\n\", key, sum[key], toupper(key)\n"
                        "    print \"records:\", NR, \"mean:\", total / (count ? count : 1e0)\n"
                        "    if (length(FILENAME) > 0x10) exit 1\n"
                        "}\n")},
        {QStringLiteral("syKix"),
         QStringLiteral("; KiXtart Beispiel\n"
                        "$count = 42\n"
                        "if $count > 1\n"
                        "    ? \"Hallo\"\n"
                        "endif\n")},
        {QStringLiteral("syTclTk"),
         QStringLiteral("# Tcl Beispiel\n"
                        "set count 42\n"
                        "proc greet {name} {\n"
                        "    puts \"Hi\"\n"
                        "}\n"
                        "greet world\n")},
        {QStringLiteral("syClipper"),
         QStringLiteral("// Clipper Beispiel\n"
                        "FUNCTION Main()\n"
                        "   LOCAL nCount := 42\n"
                        "   ? \"Hallo\"\n"
                        "   RETURN NIL\n")},
        {QStringLiteral("syCache"),
         QStringLiteral("#include %occStatus\n"
                        "#define MaxCount 10\n"
                        "Start(count) ; entry point\n"
                        "    set total=0,name=\"Müller \"\"quoted\"\"\"\n"
                        "    for i=1:1:$$$MaxCount {\n"
                        "        set total=total+i  // running sum\n"
                        "    }\n"
                        "    /* a block comment\n"
                        "       over two lines */\n"
                        "    write !,\"Total: \",total,!\n"
                        "    set ^Data(1)=$piece(name,\" \",1)\n"
                        "    if $length(name)>3.5e2 quit\n"
                        "    #; hidden comment\n"
                        "    quit total\n"
                        "Done\n"
                        "    do Start(5)\n"
                        "    quit\n")},
        {QStringLiteral("syFoxpro"),
         QStringLiteral("* FoxPro Beispiel\n"
                        "LOCAL lnCount\n"
                        "lnCount = 42\n"
                        "IF lnCount > 1\n"
                        "   WAIT WINDOW \"Hallo\"\n"
                        "ENDIF\n")},
        {QStringLiteral("syADSP21xx"),
         QStringLiteral(".MODULE/RAM/BOOT=0  fir_filter;\n"
                        "#define TAPS 32\n"
                        "{ coefficient table,\n"
                        "  spans two lines }\n"
                        ".VAR/PM/RAM/CIRC coefs[TAPS];\n"
                        ".INIT coefs: <coefs.dat>;\n"
                        ".VAR/DM title[8];\n"
                        ".INIT title: \"fir v1\";\n"
                        ".ENTRY fir;\n"
                        "fir:    I0 = ^coefs;   ! point at the table\n"
                        "        M0 = 1;\n"
                        "        L0 = %coefs;\n"
                        "        CNTR = TAPS - 1;\n"
                        "        MR = 0, MX0 = DM(I0, M0), MY0 = PM(I4, M4);\n"
                        "        DO sop UNTIL CE;\n"
                        "sop:    MR = MR + MX0 * MY0 (SS), MX0 = DM(I0, M0), MY0 = PM(I4, M4);\n"
                        "        AX0 = 0x7FFF;  /* saturate */\n"
                        "        AY0 = H#00FF;\n"
                        "        IF MV SAT MR;\n"
                        "        RTS;\n"
                        ".ENDMOD;\n")},
        {QStringLiteral("syAssembler"),
         QStringLiteral("; x86 Beispiel\n"
                        "section .data\n"
                        "msg db \"Hallo\", 0\n"
                        "section .text\n"
                        "start:\n"
                        "    mov eax, 42\n"
                        "    int 80h\n")},
        {QStringLiteral("syHC11"),
         QStringLiteral("* 68HC11 Beispiel: copy a block of bytes\n"
                        "PORTB   equ     $1004           ; output port\n"
                        "COUNT   equ     %00001000\n"
                        "        org     $C000\n"
                        "start   ldx     #source         ; source address\n"
                        "        ldy     #dest\n"
                        "        ldab    #COUNT\n"
                        "loop    ldaa    0,x\n"
                        "        staa    0,y\n"
                        "        inx\n"
                        "        iny\n"
                        "        decb\n"
                        "        bne     loop\n"
                        "        ldaa    #'A\n"
                        "        staa    PORTB\n"
                        "        bra     *\n"
                        "source  fcc     \"Hallo\"\n"
                        "dest    rmb     8\n"
                        "        fdb     @17,255\n"
                        "        end\n")},
        {QStringLiteral("syHP48"),
         QStringLiteral("* SysRPL and UserRPL Beispiel\n"
                        "ASSEMBLE\n"
                        "        CON(1)  8\n"
                        "RPL\n"
                        "NULLNAME Square\n"
                        ":: CK1 DUP %* ;\n"
                        "@ a UserRPL program\n"
                        "« → n\n"
                        "  « IF n 0 >\n"
                        "    THEN n SQ 2.5E3 +\n"
                        "    ELSE \"negative\n"
                        "number\" DROP -1\n"
                        "    END\n"
                        "    #FFh 12 FOR i i NEXT\n"
                        "  »\n"
                        "»\n"
                        "( a comment in\n"
                        "  parentheses ) 'SQ' STO\n"
                        "\"done\" DROP\n")},
        {QStringLiteral("syDml"),
         QStringLiteral("/* GEMBASE procedure: list the open orders\n"
                        "   of one customer */\n"
                        "procedure list_orders\n"
                        "    define customer_no as integer\n"
                        "    let customer_no = 1042      -- fixed for the Beispiel\n"
                        "    select order_no, amount from orders\n"
                        "        where customer = customer_no and amount > 99.5\n"
                        "    while not end_of_data do\n"
                        "        print \"Order \", order_no, ' amount ', round(amount)\n"
                        "    end_while\n"
                        "    message \"It's \"\"done\"\"\"\n"
                        "end procedure\n")},
        {QStringLiteral("syModelicaSS"),
         QStringLiteral("within Modelica.Blocks;\n"
                        "model SecondOrder \"Second order system\"\n"
                        "  parameter Real k = 1.0 \"Gain\";\n"
                        "  parameter Real w = 2.5e-1;\n"
                        "  Real x(start = 0) \"State\";\n"
                        "  Real 'v dot';\n"
                        "  /* The damping is fixed\n"
                        "     for this Beispiel. */\n"
                        "equation\n"
                        "  der(x) = 'v dot';\n"
                        "  der('v dot') = w*w*(k - x) - 2*w*'v dot';  // dynamics\n"
                        "  annotation(Documentation(info = \"<html>\n"
                        "Multi-line \\\"string\\\"\n"
                        "</html>\"));\n"
                        "end SecondOrder;\n")},
        {QStringLiteral("syModelica"),
         QStringLiteral("package Examples \"Beispiel package\"\n"
                        "  function square\n"
                        "    input Real u;\n"
                        "    output Real y;\n"
                        "  algorithm\n"
                        "    y := u*u; // square it\n"
                        "  end square;\n"
                        "  /* block comment\n"
                        "     over lines */\n"
                        "  model Use\n"
                        "    Integer n = 0x10;\n"
                        "    Boolean b = true;\n"
                        "    String s = \"a \\\"quoted\\\" word\";\n"
                        "  equation\n"
                        "    when Beispiel(0, 0.1) then\n"
                        "      n = pre(n) + 1;\n"
                        "    end when;\n"
                        "  end Use;\n"
                        "end Examples;\n")},
        {QStringLiteral("sysSML"),
         QStringLiteral("(* Standard ML Beispiel *)\n"
                        "fun fact 0 = 1\n"
                        "  | fact n = n * fact (n - 1)\n"
                        "val answer = 42\n"
                        "val greeting = \"Hallo\"\n")},
        {QStringLiteral("syDfm"),
         QStringLiteral("object Form1: TForm1\n"
                        "  Left = 192\n"
                        "  Top = -8\n"
                        "  Caption = 'Hauptfenster ''zevrin'''#13#10'zweite Zeile'\n"
                        "  Color = $00FFEEDD\n"
                        "  Font.Height = -11\n"
                        "  Scaled = False\n"
                        "  // a line comment\n"
                        "  (* a block\n"
                        "     comment *)\n"
                        "  object Image1: TImage\n"
                        "    Picture.Data = {\n"
                        "      0A544A504547496D616765A0050000FFD8FFE000104A46494600010101006000\n"
                        "      600000FFDB004300080606070605080707070909080A0C140D0C0B0B0C191213}\n"
                        "    Stretch = True\n"
                        "  end\n"
                        "  inherited Panel1: TPanel\n"
                        "    Items.Strings = (\n"
                        "      'eins'\n"
                        "      'zwei')\n"
                        "    Width = 1.5E2\n"
                        "  end\n"
                        "end\n")},
        {QStringLiteral("syInno"),
         QStringLiteral("; Inno Setup Beispiel\n"
                        "[Setup]\n"
                        "AppName=Hallo\n"
                        "AppVersion=1.5\n"
                        "[Files]\n"
                        "Source: \"hallo.exe\"; DestDir: \"{app}\"\n"
                        "[Code]\n"
                        "function InitializeSetup(): Boolean;\n"
                        "begin\n"
                        "  Result := True;\n"
                        "end;\n")},
        {QStringLiteral("syBaan"),
         QStringLiteral("|* Baan 4GL Beispiel\n"
                        "function main()\n"
                        "{\n"
                        "    long count\n"
                        "    count = 42\n"
                        "    message(\"Hallo\")\n"
                        "}\n")},
        {QStringLiteral("syGalaxy"),
         QStringLiteral("#GALAXY MyGame MyRace password\n"
                        "; orders for turn 12\n"
                        "design ship Drone 1 0 0 0 0\n"
                        "production Homeworld Drone\n"
                        "send Group1 Mars        ; move the fleet\n"
                        "load Group2 colonists\n"
                        "message all \"Peace, friends!\"\n"
                        "upgrade 37 Venus\n"
                        "alliance Enemy war\n"
                        "vote Friend\n"
                        "#END\n")},
        {QStringLiteral("syProgress"),
         QStringLiteral("/* Progress Beispiel */\n"
                        "DEFINE VARIABLE count AS INTEGER NO-UNDO.\n"
                        "count = 42.\n"
                        "DISPLAY \"Hallo\" count.\n")},
        {QStringLiteral("syGWScript"),
         QStringLiteral("#include \"common.gws\"\n"
                        "/* Dial a number and wait\n"
                        "   for the carrier */\n"
                        "function dial(string number, int timeout)\n"
                        "{\n"
                        "    var tries = 0;\n"
                        "    while (tries < 3) {\n"
                        "        send(\"ATDT\" + number + \"\\r\");   // dial\n"
                        "        if (wait(\"CONNECT\", timeout * 1.5) == true)\n"
                        "            return 1;\n"
                        "        tries = tries + 0x1;\n"
                        "    }\n"
                        "    return -1;\n"
                        "}\n")},
        {QStringLiteral("sySDD"),
         QStringLiteral("{ Semanta data dictionary:\n"
                        "  customers and orders }\n"
                        "database Sales owner 'admin'\n"
                        "table Customer\n"
                        "begin\n"
                        "  field CustNo: integer not null;\n"
                        "  field Name: varchar(40) description \"Customer name\";\n"
                        "  field Limit: decimal(10,2) default 2500.50;\n"
                        "  primary key (CustNo);\n"
                        "end\n"
                        "table Orders   // one row per order\n"
                        "begin\n"
                        "  field OrderNo: integer;\n"
                        "  foreign key (CustNo) references Customer on delete cascade;\n"
                        "end\n")},
        {QStringLiteral("syCPM"),
         QStringLiteral("{ CPM report definition:\n"
                        "  monthly sales }\n"
                        "report MonthlySales\n"
                        "param Month = 12\n"
                        "section header\n"
                        "  print 'Monthly sales for ', Month\n"
                        "end\n"
                        "section detail\n"
                        "  select Region, sum(Amount) as Total from Sales\n"
                        "    where Month = Month and Amount > 0.5\n"
                        "    group by Region\n"
                        "  if Total > 10000 then\n"
                        "    print \"Top region: \", upper(Region)   // highlight\n"
                        "  endif\n"
                        "end\n")},
        {QStringLiteral("syMsg"),
         QStringLiteral("TSynBeispielSyn   {first identifier is the class name}\n"
                        "tk              {second identifier is the token prefix}\n"
                        "\n"
                        "IdentStart 'a'..'z', 'A'..'Z', '_'::\n"
                        "TOKENTYPES\n"
                        "Identifier\n"
                        "Comment Style=[fsItalic]|Foreground=clGreen\n"
                        "Key Style=[fsBold]\n"
                        "|><|\n"
                        "\n"
                        "KEYS  { all words up to the separator\n"
                        "        are keywords }\n"
                        "begin\n"
                        "end\n"
                        "|><|\n"
                        "\n"
                        "CHARS\n"
                        "'0'..'9':: Number\n"
                        "BeginProc\n"
                        "  Inc(Run, 12);\n"
                        "EndProc\n"
                        "|><|\n")},
        {QStringLiteral("syIdl"),
         QStringLiteral("// IDL Beispiel\n"
                        "module Demo {\n"
                        "    interface Greeter {\n"
                        "        const long ANSWER = 42;\n"
                        "        const string HELLO = \"Hallo\";\n"
                        "        string greet(in string name);\n"
                        "    };\n"
                        "};\n")},
        {QStringLiteral("syCS"),
         QStringLiteral("// C# Beispiel\n"
                        "using System;\n"
                        "class Hallo {\n"
                        "    static void Main() {\n"
                        "        int count = 42;\n"
                        "        Console.WriteLine(\"Hallo \" + count);\n"
                        "    }\n"
                        "}\n")},
        {QStringLiteral("syRuby"),
         QStringLiteral("# Ruby Beispiel\n"
                        "def greet(name)\n"
                        "  count = 42\n"
                        "  \"Hallo #{name}\"\n"
                        "end\n"
                        "puts greet('world')\n")},
        {QStringLiteral("syST"),
         QStringLiteral("(* Structured Text Beispiel *)\n"
                        "PROGRAM Main\n"
                        "VAR\n"
                        "    count : INT := 42;\n"
                        "    text : STRING := 'Hallo';\n"
                        "END_VAR\n"
                        "IF count > 1 THEN\n"
                        "    count := count + 1;\n"
                        "END_IF;\n"
                        "END_PROGRAM\n")},
        {QStringLiteral("syRC"),
         QStringLiteral("#include \"resource.h\"\n"
                        "#define IDC_STATIC -1\n"
                        "\n"
                        "/* Main dialog of the Beispiel:\n"
                        "   two buttons and a label */\n"
                        "IDD_MAIN DIALOGEX 0, 0, 186, 95\n"
                        "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION\n"
                        "CAPTION \"Über \"\"Beispiel\"\"\"\n"
                        "FONT 8, \"MS Shell Dlg\"\n"
                        "BEGIN\n"
                        "    DEFPUSHBUTTON   \"OK\", IDOK, 129, 7, 50, 14\n"
                        "    PUSHBUTTON      \"Abbrechen\", IDCANCEL, 129, 24, 50, 14\n"
                        "    LTEXT           \"Text\\tmit Tab\", IDC_STATIC, 7, 7, 0x50, 8L\n"
                        "END\n"
                        "\n"
                        "STRINGTABLE\n"
                        "BEGIN\n"
                        "    IDS_HELLO \"Hallo Welt\"   // greeting\n"
                        "END\n")},
    };
    // Kept outside the map because it doubles as the default value. The map has no entry for
    // Pascal itself, so a Pascal component gets this text by the same route as an unknown name. It
    // packs many kinds of element into a short program: both comment forms, compiler directives, a
    // string, the hexadecimal $10, the real number 2.5 and an asm block.
    static const QString pascal = QStringLiteral(
        "{ Syntaxhervorhebung }\nprogram Beispiel;\n\nuses\n  SysUtils;\n\n"
        "procedure Ausgabe(const Text: string; Anzahl: Integer);\nvar\n  I: Integer;\nbegin\n"
        "  for I := 1 to Anzahl do\n    WriteLn(Text, ' ', I * 2.5); // Kommentar\nend;\n\n"
        "begin\n  {$IFDEF DEBUG} Ausgabe('Hallo', $10); {$ENDIF}\n  asm\n    mov eax, 1\n  end;\nend.\n");
    // value() looks up without inserting, so the shared map never grows from unknown names.
    // "syCpp" gives the C++ text; "sycpp" or an empty name gives the Pascal one. A miss is not
    // reported, so a mistyped key shows itself only by Pascal appearing in the wrong place. The
    // result is never empty. QString shares its data until one side is modified, so returning by
    // value is cheap and a caller that edits its copy leaves the stored sample untouched.
    return samples.value(component, pascal);
}
