/*
 * Pins the XML property format from both sides: objects built in code are written and compared
 * byte for byte with documents held as constants, and such documents are read back and compared
 * with the objects. favouritesWithTools and project are the object side of
 * kFavouritesWithToolsBytes and kProjectBytes, so each pair has to change together. Most reading
 * tests go through readBack, which fails the test on a load error unless the caller asks for the
 * result and judges it itself. Further tests feed documents that differ in case, format, values or
 * structure, and the last one goes through real files.
 */
#include "zl_xmlprops.h"
#include "zp_edittool.h"
#include "zp_favfiles.h"

#include "test_util.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zv::xmlprops;

namespace {
// A project-shaped object: the same kinds and order of properties as the
// project model, to pin the format a project file has.
struct TProjectShape : IXmlPersistent
{
    QString Title, MainFile, Folder;
    int FilterIndex = 0;
    bool SpecialTool = false;
    bool SaveDesktop = false;
    TEditorToolList Tools;
    QStringList Files;

    // Names the element below data. It is the name in the project documents, not that of this
    // struct, and reading looks for it too.
    QString xmlClassName() const override { return QStringLiteral("TProject"); }
    // The order of calls is the order of the elements in kProjectBytes, so moving a line breaks
    // the byte comparison.
    void writeProperties(TXmlPropertyWriter &w) const override
    {
        w.writeString(QStringLiteral("Title"), Title);
        // An empty string leaves no element: project() does not set MainFile, and kProjectBytes
        // goes from Title straight to Folder.
        w.writeString(QStringLiteral("MainFile"), MainFile);
        w.writeString(QStringLiteral("Folder"), Folder);
        w.writeInteger(QStringLiteral("FilterIndex"), FilterIndex);
        w.writeBool(QStringLiteral("SpecialTool"), SpecialTool);
        w.writeBool(QStringLiteral("SaveDesktop"), SaveDesktop);
        Tools.writeProperties(w, QStringLiteral("Tools"));
        w.writeStrings(QStringLiteral("Files"), Files);
    }
    // Asks for each value by name and assigns each field, so what a document lacks sets the field
    // to a default: an empty MainFile, a FilterIndex of 0.
    void readProperties(const TXmlPropertyReader &r) override
    {
        Title = r.readString(QStringLiteral("Title"));
        MainFile = r.readString(QStringLiteral("MainFile"));
        Folder = r.readString(QStringLiteral("Folder"));
        FilterIndex = r.readInteger(QStringLiteral("FilterIndex"));
        SpecialTool = r.readBool(QStringLiteral("SpecialTool"));
        SaveDesktop = r.readBool(QStringLiteral("SaveDesktop"));
        Tools.readProperties(r, QStringLiteral("Tools"));
        Files = r.readStrings(QStringLiteral("Files"));
    }
};

// Written by hand from the format description; never produced by the writer.
const QByteArray kFavouritesBytes =
    "<data PropFormat=\"node\">\r\n"
    "  <TFavFiles>\r\n"
    "    <Files Count=\"1\">\r\n"
    "      <l0>/home/anna/notes.txt</l0>\r\n"
    "    </Files>\r\n"
    "    <Folders Count=\"1\">\r\n"
    "      <l0>/home/anna/src|Quellen|3</l0>\r\n"
    "    </Folders>\r\n"
    "  </TFavFiles>\r\n"
    "</data>";

// Count gives the length and the l numbers give the places: of three Files the empty second one
// has no l1, yet l2 stays third. The first tool has no Console, as true is left out, while the
// second writes its false as 0. Lines are split by CR LF, and nothing follows the closing data
// tag.
const QByteArray kFavouritesWithToolsBytes =
    "<data PropFormat=\"node\">\r\n"
    "  <TFavFiles>\r\n"
    "    <Files Count=\"3\">\r\n"
    "      <l0>/tmp/a&amp;b&lt;c&gt;.txt</l0>\r\n"
    "      <l2>/tmp/it&apos;s &quot;quoted&quot;.txt</l2>\r\n"
    "    </Files>\r\n"
    "    <Folders Count=\"0\" />\r\n"
    "    <Tools>\r\n"
    "      <o>\r\n"
    "        <Title>C-Compiler</Title>\r\n"
    "        <Extensions>.c;.h</Extensions>\r\n"
    "        <Compiler>1</Compiler>\r\n"
    "        <CommandLines Count=\"2\">\r\n"
    "          <l0>gcc -c %f</l0>\r\n"
    "          <l1>echo fertig</l1>\r\n"
    "        </CommandLines>\r\n"
    "        <CaptureOutput>1</CaptureOutput>\r\n"
    "        <OutputInNewTab>0</OutputInNewTab>\r\n"
    "        <FireAndForget>0</FireAndForget>\r\n"
    "        <ShortCut>16504</ShortCut>\r\n"
    "      </o>\r\n"
    "      <o>\r\n"
    "        <Compiler>0</Compiler>\r\n"
    "        <CommandLines Count=\"0\" />\r\n"
    "        <CaptureOutput>0</CaptureOutput>\r\n"
    "        <OutputInNewTab>1</OutputInNewTab>\r\n"
    "        <Console>0</Console>\r\n"
    "        <FireAndForget>1</FireAndForget>\r\n"
    "        <ShortCut>0</ShortCut>\r\n"
    "      </o>\r\n"
    "    </Tools>\r\n"
    "  </TFavFiles>\r\n"
    "</data>";

// The tool's Title is held with a line feed but written with CR LF, and its second line gets no
// indentation, which would become part of the value.
const QByteArray kProjectBytes =
    "<data PropFormat=\"node\">\r\n"
    "  <TProject>\r\n"
    "    <Title>Kalender</Title>\r\n"
    "    <Folder>/home/anna/kal/</Folder>\r\n"
    "    <FilterIndex>-2</FilterIndex>\r\n"
    "    <SpecialTool>1</SpecialTool>\r\n"
    "    <SaveDesktop>0</SaveDesktop>\r\n"
    "    <Tools>\r\n"
    "      <o>\r\n"
    "        <Title>Zeile\r\nzwei</Title>\r\n"
    "        <Compiler>0</Compiler>\r\n"
    "        <CommandLines Count=\"1\">\r\n"
    "          <l0>make</l0>\r\n"
    "        </CommandLines>\r\n"
    "        <CaptureOutput>1</CaptureOutput>\r\n"
    "        <OutputInNewTab>0</OutputInNewTab>\r\n"
    "        <FireAndForget>0</FireAndForget>\r\n"
    "        <ShortCut>8312</ShortCut>\r\n"
    "      </o>\r\n"
    "    </Tools>\r\n"
    "    <Files Count=\"0\" />\r\n"
    "  </TProject>\r\n"
    "</data>";

TFavFiles favouritesWithTools()
{
    TFavFiles fav;
    fav.Files = {QStringLiteral("/tmp/a&b<c>.txt"), QString(), QStringLiteral("/tmp/it's \"quoted\".txt")};
    TEditorTool *c = fav.Tools.Add();
    c->Title = QStringLiteral("C-Compiler");
    c->Extensions = QStringLiteral(".c;.h");
    c->Compiler = true;
    c->CommandLines = {QStringLiteral("gcc -c %f"), QStringLiteral("echo fertig")};
    c->CaptureOutput = true;
    c->Console = true;
    // 0x4000 is 16384 and 0x78 is 120, together the 16504 in the document.
    c->ShortCut = 0x4000 + 0x78; // Ctrl+F9
    // Console is not touched here, and the document has 0 for it: a new tool starts with false,
    // whereas a tool read without the element gets true.
    TEditorTool *other = fav.Tools.Add();
    other->OutputInNewTab = true;
    other->FireAndForget = true;
    return fav;
}

// MainFile, SaveDesktop and Files keep their defaults, which pins how each kind is written when
// unset: no element, a 0, and a list with Count 0.
TProjectShape project()
{
    TProjectShape p;
    p.Title = QStringLiteral("Kalender");
    p.Folder = QStringLiteral("/home/anna/kal/");
    p.FilterIndex = -2;
    p.SpecialTool = true;
    TEditorTool *t = p.Tools.Add();
    t->Title = QStringLiteral("Zeile\nzwei");
    t->CommandLines = {QStringLiteral("make")};
    t->CaptureOutput = true;
    t->Console = true;
    t->ShortCut = 0x2000 + 0x78; // Shift+F9
    return p;
}

// Loads into a fresh T and returns it even when loading failed. Without resultOut a failure is
// recorded but does not stop the test, so later checks still run on whatever was assigned.
template <class T>
T readBack(const QByteArray &bytes, TXmlLoadResult *resultOut = nullptr)
{
    T object;
    const TXmlLoadResult result = ReadObject(object, bytes);
    if (resultOut)
        *resultOut = result;
    else
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
    return object;
}
} // namespace

TEST(XmlPropsWrite, FavouritesMatchReferenceBytes)
{
    TFavFiles fav;
    fav.Files = {QStringLiteral("/home/anna/notes.txt")};
    fav.Folders = {QStringLiteral("/home/anna/src|Quellen|3")};
    // With no tools there is no Tools element at all, and the folder line with its bars is one
    // plain list entry.
    EXPECT_EQ(WriteObject(fav), kFavouritesBytes);
    EXPECT_EQ(WriteObject(favouritesWithTools()), kFavouritesWithToolsBytes);
}

TEST(XmlPropsWrite, ProjectMatchesReferenceBytes)
{
    EXPECT_EQ(WriteObject(project()), kProjectBytes);
}

TEST(XmlPropsRead, ReferenceFilesReadBackToTheirObjects)
{
    const TFavFiles fav = readBack<TFavFiles>(kFavouritesWithToolsBytes);
    const TFavFiles expected = favouritesWithTools();
    EXPECT_EQ(fav.Files, expected.Files); // the empty middle line is in place
    EXPECT_EQ(fav.Folders, QStringList());
    ASSERT_EQ(fav.Tools.Count(), 2);
    EXPECT_EQ(*fav.Tools.Items(0), *expected.Tools.Items(0)); // Console absent -> true
    EXPECT_EQ(*fav.Tools.Items(1), *expected.Tools.Items(1)); // "0" -> false

    const TProjectShape p = readBack<TProjectShape>(kProjectBytes);
    const TProjectShape q = project();
    EXPECT_EQ(p.Title, q.Title);
    EXPECT_EQ(p.MainFile, QString());
    EXPECT_EQ(p.Folder, q.Folder);
    EXPECT_EQ(p.FilterIndex, -2);
    EXPECT_TRUE(p.SpecialTool);
    EXPECT_FALSE(p.SaveDesktop);
    ASSERT_EQ(p.Tools.Count(), 1);
    EXPECT_EQ(*p.Tools.Items(0), *q.Tools.Items(0)); // CR LF in a title reads back as a line feed
    EXPECT_TRUE(p.Files.isEmpty());
}

TEST(XmlPropsRead, NamesWithoutRegardToCaseButItemsExactlyO)
{
    const QByteArray bytes = "<DATA propformat='node'><tfavfiles>"
                             "<FILES count='2'><L1>b</L1><l0>a</l0><l0>ignored</l0><l5>beyond</l5></FILES>"
                             "<tools><O><Title>upper</Title></O><o><TITLE>kept</TITLE></o></tools>"
                             "</tfavfiles></DATA>";
    const TFavFiles fav = readBack<TFavFiles>(bytes);
    // Count 2 makes places 0 and 1: L1 puts b in the second, l0 puts a in the first, the repeated
    // l0 comes too late and l5 lies past the end. The order in the document does not matter.
    EXPECT_EQ(fav.Files, (QStringList{"a", "b"}));
    // Item elements are the exception to the case rule: the tool in the capital O is skipped, and
    // without an error, which readBack would have reported.
    ASSERT_EQ(fav.Tools.Count(), 1);
    EXPECT_EQ(fav.Tools.Items(0)->Title, "kept");
    EXPECT_TRUE(fav.Tools.Items(0)->Console);
}

TEST(XmlPropsRead, AttributeFormatAndFormatChoices)
{
    const QByteArray attr = "<data PropFormat=\"attr\"><TProject Title='T' FilterIndex='4' SaveDesktop='1'>"
                            "<Files Count='1'><l0>/x</l0></Files></TProject></data>";
    const TProjectShape p = readBack<TProjectShape>(attr);
    // In this format the single values are attributes of the object element, while the list
    // remains a child element with its own Count.
    EXPECT_EQ(p.Title, "T");
    EXPECT_EQ(p.FilterIndex, 4);
    EXPECT_TRUE(p.SaveDesktop);
    EXPECT_EQ(p.Files, QStringList{"/x"});

    // Missing or unknown formats mean "node".
    for (const QByteArray &head : {QByteArray("<data>"), QByteArray("<data PropFormat='xyz'>")}) {
        const TProjectShape n = readBack<TProjectShape>(head + "<TProject><Title>N</Title></TProject></data>");
        EXPECT_EQ(n.Title, "N");
    }

    TXmlLoadResult result;
    // Unlike the unknown xyz above, auto is refused. The result is passed so that readBack does
    // not count the expected failure.
    readBack<TProjectShape>("<data PropFormat='auto'><TProject/></data>", &result);
    EXPECT_EQ(result.status, TXmlLoadStatus::BadValue);
    EXPECT_EQ(result.error, "Auto PropFormat not allowed here.");
}

TEST(XmlPropsRead, BadValuesAreReportedWithTheirTexts)
{
    struct Case
    {
        QByteArray inner;
        QString error;
    };
    // The messages quote the value as it stands, leading blank included, so values are not trimmed
    // before the check. An empty integer element is an error, while a missing one gives 0.
    const Case cases[] = {
        {"<FilterIndex>12x</FilterIndex>", "Invalid integer value (12x)."},
        {"<FilterIndex></FilterIndex>", "Invalid integer value ()."},
        {"<SpecialTool>true</SpecialTool>", "Invalid boolean value (true)."},
        {"<SaveDesktop> 1</SaveDesktop>", "Invalid boolean value ( 1)."},
    };
    for (const Case &c : cases) {
        TXmlLoadResult result;
        readBack<TProjectShape>("<data PropFormat='node'><TProject>" + c.inner + "</TProject></data>", &result);
        EXPECT_EQ(result.status, TXmlLoadStatus::BadValue) << c.inner.constData();
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(XmlPropsRead, ListCountsDefaultsAndCaps)
{
    // An empty list element with a count gives that many empty lines.
    TFavFiles fav = readBack<TFavFiles>("<data><TFavFiles><Files Count=\"2\" /></TFavFiles></data>");
    EXPECT_EQ(fav.Files, (QStringList{QString(), QString()}));
    // A missing or bad count gives an empty list; elements beyond it are ignored.
    fav = readBack<TFavFiles>("<data><TFavFiles><Files><l0>a</l0></Files>"
                              "<Folders Count='zwei'><l0>b</l0></Folders></TFavFiles></data>");
    // readBack without a result also requires the load to succeed, so the count zwei is no error,
    // unlike a bad integer property.
    EXPECT_TRUE(fav.Files.isEmpty());
    EXPECT_TRUE(fav.Folders.isEmpty());
    // A hostile count is capped instead of filling the memory.
    fav = readBack<TFavFiles>("<data><TFavFiles><Files Count='2000000000'><l1>x</l1></Files></TFavFiles></data>");
    // The entry l1 is still kept, since its place lies below the cap.
    EXPECT_EQ(fav.Files.size(), kMaxListCount);
    EXPECT_EQ(fav.Files.at(1), "x");
    // Missing integer and Boolean values take the declared defaults.
    const TProjectShape p = readBack<TProjectShape>("<data><TProject/></data>");
    EXPECT_EQ(p.FilterIndex, 0);
    EXPECT_FALSE(p.SpecialTool);
}

TEST(XmlPropsRead, ApostrophesAndEntitiesReadBackUnchanged)
{
    const TFavFiles fav = readBack<TFavFiles>(
        "<data PropFormat='node'><TFavFiles><Files Count='2'><l0>it&apos;s &amp; &lt;&gt;</l0>"
        "<l1>O'Brien \"x\"</l1></Files></TFavFiles></data>");
    EXPECT_EQ(fav.Files, (QStringList{"it's & <>", "O'Brien \"x\""}));
}

TEST(XmlPropsRead, UnparsableOrForeignDocumentsAssignNothing)
{
    struct Case
    {
        QByteArray bytes;
        TXmlLoadStatus status;
    };
    // NoObject needs a document that parses but holds no TFavFiles, as in the Other row. The last
    // row closes its 100 nested elements properly and is still NotParsed, so deep nesting alone
    // can get a document refused.
    const Case cases[] = {
        {"", TXmlLoadStatus::NotParsed},
        {"<data><TFavFiles><Files Count='1'><l0>a</l0></Files>", TXmlLoadStatus::NotParsed},
        {"<data><TFavFiles></data>", TXmlLoadStatus::NotParsed},
        {"<data><Other/></data>", TXmlLoadStatus::NoObject},
        {QByteArray("<data>") + QByteArray(200, 'x'), TXmlLoadStatus::NotParsed},
        {QByteArray("<a>").repeated(100) + QByteArray("</a>").repeated(100), TXmlLoadStatus::NotParsed},
    };
    for (const Case &c : cases) {
        TFavFiles fav;
        // Filled beforehand, because an empty object could not show that a failed load leaves the
        // old content alone.
        fav.Files = {QStringLiteral("kept")};
        const TXmlLoadResult result = ReadObject(fav, c.bytes);
        EXPECT_EQ(result.status, c.status) << c.bytes.left(60).constData();
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(fav.Files, QStringList{"kept"});
    }
}

TEST(XmlPropsFile, SaveReplacesAndLoadReads)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("fav.xml");
    // Makes the save meet an existing file; the byte comparison below would fail if some of the
    // old content stayed.
    zvtest::writeBytes(file, "old");
    TFavFiles fav = favouritesWithTools();
    // The return value is the error text, empty on success.
    EXPECT_EQ(SaveToFile(fav, file), QString());
    EXPECT_EQ(zvtest::readBytes(file), kFavouritesWithToolsBytes);
    TFavFiles loaded;
    EXPECT_TRUE(LoadFromFileInto(loaded, file).ok());
    EXPECT_EQ(loaded.Files, fav.Files);
    // A folder that does not exist is not created: saving has to fail and say why.
    EXPECT_FALSE(SaveToFile(fav, dir.filePath("missing/fav.xml")).isEmpty());
}
