#include "line_keys.h"
#include "text_lines.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char16_t *left;
    const char16_t *right;
    bool same;
};

TEST(LineKeys, IgnoreSpacesTabsAndCaseButNothingElse)
{
    const KeyCase cases[] = {
        {u"  int x = 1;", u"int x=1;", true},
        {u"\tFoo\tBar ", u"foobar", true},
        {u"", u" \t  ", true},
        {u"ÄRGER", u"ärger", true},
        {u"ŹLE", u"źle", true},
        {u"źle", u"zle", false},
        {u"a\u00A0b", u"ab", false},  // a no-break space is not a blank
        {u"a\u3000b", u"ab", false},
        {u"x;", u"x; // c", false},
        {u"abc", u"abd", false},
    };
    for (const KeyCase &c : cases) {
        const QString left = QString::fromUtf16(c.left), right = QString::fromUtf16(c.right);
        TLineKeyTable table;
        EXPECT_EQ(table.keyOf(left) == table.keyOf(right), c.same)
            << left.toStdString() << " / " << right.toStdString();
        // Lines read from a file as UTF-8 bytes get the same keys.
        EXPECT_EQ(table.keyOf(left.toUtf8(), true), table.keyOf(left));
        EXPECT_EQ(table.keyOf(right.toUtf8(), true), table.keyOf(right));
    }
}

TEST(LineKeys, AreDenseAndSharedAcrossBothTexts)
{
    TLineKeyTable table;
    const QList<qint32> first = table.keysOf({"a", "B", "a ", "c"});
    const QList<qint32> second = table.keysOf({"C", "d", "b"});
    EXPECT_EQ(first, (QList<qint32>{0, 1, 0, 2}));
    EXPECT_EQ(second, (QList<qint32>{2, 3, 1}));
    EXPECT_EQ(table.size(), 4);
    EXPECT_EQ(table.keyOf("\tC", false), 2);
    EXPECT_EQ(table.keyOf("\xC4", false), table.keyOf(u"ä"));
    EXPECT_EQ(TLineKeyTable::normalised(u" Hallo Welt\t"), QStringLiteral("hallowelt"));
}

} // namespace

namespace {

// Whole files are keyed in batches straight from their bytes; every line
// must get the key it gets on its own, whatever the batch boundaries.
TEST(LineKeys, FileKeysEqualLineKeys)
{
    QByteArray bytes;
    QStringList lines;
    for (int i = 0; i < 40; ++i) {
        const QString line = i % 3 == 0 ? QStringLiteral("Zeile %1 \u00C4").arg(i % 7) : QStringLiteral("x = %1;").arg(i % 5);
        lines << line;
        bytes += line.toUtf8() + (i % 2 ? "\r\n" : "\n");
    }
    TTextFileLines file;
    file.setBytes(bytes);
    TLineKeyTable fromFile, fromLines;
    EXPECT_EQ(fromFile.keysOf(file), fromLines.keysOf(lines));
}

} // namespace
