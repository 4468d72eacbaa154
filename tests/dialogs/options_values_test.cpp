/*
 * Tests how the options are read from an ini file, bounded and written back, and that the
 * highlighters have samples of their own. read() fills a TOptionsValues from the file, with
 * defaults for missing keys. writeChanges() compares one set of values with an earlier one and
 * writes just the differing keys, so a caller has to keep the loaded values as the baseline.
 * bound() works on the values alone and needs no file.
 */
#include "test_util.h"
#include "zl_ini.h"
#include "highlighter_table.h"
#include "zp_opt_values.h"

#include <QTemporaryDir>
#include <QSet>
#include <gtest/gtest.h>

namespace {
const QStringList kComponents = {QStringLiteral("syCpp"), QStringLiteral("syPascal")};
}

TEST(OptionsValues, MissingKeysGiveTheDefaults)
{
    QTemporaryDir dir;
    TzvIniFile ini(dir.filePath(QStringLiteral("zvpad3.ini")), {});
    const TOptionsValues v = TOptionsValues::read(&ini, kComponents);
    EXPECT_FALSE(v.extendedSearch);
    EXPECT_TRUE(v.saveDesktop);
    EXPECT_TRUE(v.saveWindowPos);
    EXPECT_EQ(v.theme, QStringLiteral("Default"));
    EXPECT_EQ(v.editor.tabWidth, 2);
    EXPECT_EQ(v.editor.ansiFont, QStringLiteral("Courier New"));
    EXPECT_EQ(v.editor.oemFont, QStringLiteral("Lucida Console"));
    EXPECT_EQ(v.backgroundStylingLimitMB, 200);
    EXPECT_TRUE(v.detectUtf8);
    EXPECT_FALSE(v.monitorClipboard);
    // A lookup of an absent name gives false, so true here shows that read() entered the component
    // itself.
    EXPECT_TRUE(v.filters.value(QStringLiteral("syCpp")));
    EXPECT_EQ(v.htmlConverterExtensions, QStringLiteral(".htm;.html;.php"));
}

TEST(OptionsValues, OnlyChangedKeysAreWrittenAndAnUntouchedFileStaysByteIdentical)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zvpad3.ini"));
    // Holds what a rewrite could easily lose: a comment, spaces round an equals sign, a hex colour
    // ($FF is 255) and a section with a line that is no key.
    const QByteArray original = "; eigene Notiz\r\n[Editor]\r\nTabWidth = 4\r\nGutter=0\r\nForeground=$FF\r\n"
                                "[Filter]\r\nsyCpp=0\r\n[Fremd]\r\nirgendwas\r\n";
    zvtest::writeBytes(path, original);
    TzvIniFile ini(path, {});
    const TOptionsValues loaded = TOptionsValues::read(&ini, kComponents);
    EXPECT_EQ(loaded.editor.tabWidth, 4);
    EXPECT_EQ(loaded.editor.foreground, 255);
    EXPECT_FALSE(loaded.filters.value(QStringLiteral("syCpp")));

    // Compared with itself the set has no differing key, so the returned list is empty and the
    // file stays byte for byte as it was.
    EXPECT_TRUE(loaded.writeChanges(ini, loaded).isEmpty());
    EXPECT_EQ(zvtest::readBytes(path), original);

    TOptionsValues changed = loaded;
    changed.editor.tabWidth = 8;
    changed.editor.background = 0x00FFFF;
    changed.filters[QStringLiteral("syPascal")] = false;
    // The list comparison also fixes the order: the filter comes before the editor keys, although
    // it was changed last.
    EXPECT_EQ(changed.writeChanges(ini, loaded),
              (QStringList{QStringLiteral("Filter/syPascal"), QStringLiteral("Editor/TabWidth"),
                           QStringLiteral("Editor/Background")}));
    const TOptionsValues reread = TOptionsValues::read(&ini, kComponents);
    EXPECT_EQ(reread.editor.tabWidth, 8);
    EXPECT_EQ(reread.editor.background, 0x00FFFF);
    EXPECT_EQ(reread.editor.foreground, 255);
    EXPECT_FALSE(reread.filters.value(QStringLiteral("syPascal")));
    EXPECT_TRUE(zvtest::readBytes(path).startsWith("; eigene Notiz\r\n"));
}

TEST(OptionsValues, SizesAndEdgesAreBounded)
{
    TOptionsValues v;
    v.editor.tabWidth = 0;
    v.editor.ansiFontSize = 2;
    v.editor.oemFontSize = 500;
    v.editor.rightEdge = -4;
    v.backgroundStylingLimitMB = 0;
    // Sizes go to the nearest edge (2 becomes 6, 500 becomes 72), but a choice out of range falls
    // back to 0, so 7 gives 0 and not the highest choice.
    v.backupFiles = 7;
    v.fileManagerDblClick = -1;
    v.newFileEncoding = 4;
    v.newFileLineBreak = -1;
    v.bound();
    EXPECT_EQ(v.editor.tabWidth, 1);
    EXPECT_EQ(v.editor.ansiFontSize, 6);
    EXPECT_EQ(v.editor.oemFontSize, 72);
    EXPECT_EQ(v.editor.rightEdge, 0);
    EXPECT_EQ(v.backgroundStylingLimitMB, 1);
    EXPECT_EQ(v.backupFiles, 0);
    EXPECT_EQ(v.fileManagerDblClick, 0);
    EXPECT_EQ(v.newFileEncoding, 0);
    EXPECT_EQ(v.newFileLineBreak, 0);
}

// The colour editor shows each highlighter at work on its own language,
// never Pascal in its place.
TEST(OptionsValues, EveryHighlighterHasASampleOfItsOwnLanguage)
{
    const QString pascal = highlighterSample(QStringLiteral("syPascal"));
    EXPECT_TRUE(pascal.contains(QStringLiteral("begin")));
    // Equal samples collapse in the set, so its size matches the table's only if no two
    // highlighters share one.
    QSet<QString> seen;
    for (const HighlighterEntry &entry : highlighterTable()) {
        const QString component = QLatin1String(entry.component);
        const QString sample = highlighterSample(component);
        EXPECT_FALSE(sample.isEmpty()) << entry.component;
        if (component != QLatin1String("syPascal")) {
            EXPECT_NE(sample, pascal) << entry.component;
        }
        seen.insert(sample);
    }
    EXPECT_TRUE(highlighterSample(QStringLiteral("syCpp")).contains(QStringLiteral("#include")));
    EXPECT_TRUE(highlighterSample(QStringLiteral("syGalaxy")).contains(QStringLiteral("#GALAXY")));
    EXPECT_EQ(seen.size(), highlighterTable().size()); // each its own
}
