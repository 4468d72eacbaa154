/*
 * Checks how favourites are held as text and on disk: the folder entry form "path|title|filter",
 * the refusal of paths and titles that would break that form, and the XML file with files, folders
 * and tools. The problem checks, LoadFromFile and SaveToFile share one convention: an empty string
 * means success, any other text is the message. The file tests work in a temporary folder and
 * compare with a second, newly built object, so nothing left in memory can pass for something
 * loaded.
 */
#include "zp_favfiles.h"

#include "test_util.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(FavouriteFolders, ParsingEntries)
{
    struct Case
    {
        QString entry, folder, title;
        int filter;
    };
    const Case cases[] = {
        {"/home/anna", "/home/anna", "/home/anna", 0},     // written by an older store
        {"/src|Quellen", "/src", "Quellen", 0},            // one "|": filter 0
        {"/src|Quellen|3", "/src", "Quellen", 3},
        {"/src|Quellen|x", "/src", "Quellen", 0},          // no integer
        {"/src|Que|llen|2", "/src", "Que", 0},             // a "|" in the title splits wrongly
        {"|Leer|1", "", "Leer", 1},
    };
    for (const Case &c : cases) {
        const TFavouriteFolder f = ParseFavouriteFolder(c.entry);
        EXPECT_EQ(f.Folder, c.folder) << c.entry.toStdString();
        EXPECT_EQ(f.Title, c.title) << c.entry.toStdString();
        EXPECT_EQ(f.Filter, c.filter) << c.entry.toStdString();
    }
    EXPECT_EQ(FavouriteFolderEntry("/src", "Quellen", 3), "/src|Quellen|3");
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    EXPECT_EQ(ExtractFavouriteFolders({"/a|A|1", "/b"}), (QStringList{"/a", "/b"}));
}

TEST(FavouriteFolders, PathsTheFormatCannotHoldAreRefused)
{
    EXPECT_TRUE(FavouriteFolderProblem("/home/anna/src").isEmpty());
    EXPECT_FALSE(FavouriteFolderProblem("/home/a|b").isEmpty());
    EXPECT_FALSE(FavouriteFolderProblem("/home/a\nb").isEmpty());
    EXPECT_TRUE(FavouriteTitleProblem("Quellen").isEmpty());
    EXPECT_FALSE(FavouriteTitleProblem("Que|llen").isEmpty());
}

TEST(FavouritesFile, MissingFileKeepsListsAndEmptiesTools)
{
    QTemporaryDir dir;
    TFavFiles fav;
    // Both lists are filled beforehand, so the result shows which one a missing file leaves alone
    // and which one it clears.
    fav.Files = {"/a"};
    fav.Tools.Add();
    EXPECT_EQ(fav.LoadFromFile(dir.filePath("none.xml")), QString());
    EXPECT_EQ(fav.Files, QStringList{"/a"});
    EXPECT_EQ(fav.Tools.Count(), 0);
}

TEST(FavouritesFile, RoundTrip)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("zvpad3.xml");
    TFavFiles fav;
    fav.Files = {"/a.txt", "/b.txt"};
    fav.Folders = {"/src|Quellen|3"};
    fav.Tools.Add()->Title = "T";
    ASSERT_EQ(fav.SaveToFile(file), QString());
    TFavFiles loaded;
    EXPECT_EQ(loaded.LoadFromFile(file), QString());
    EXPECT_EQ(loaded.Files, fav.Files);
    EXPECT_EQ(loaded.Folders, fav.Folders);
    // Stops the test here if the tool is missing, because the next line dereferences entry 0.
    ASSERT_EQ(loaded.Tools.Count(), 1);
    EXPECT_EQ(loaded.Tools.Items(0)->Title, "T");
    EXPECT_FALSE(QFile::exists(file + ".bak"));
}

TEST(FavouritesFile, UnreadableFileIsKeptAsideBeforeItIsWrittenOver)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("zvpad3.xml");
    // The XML breaks off after a complete file entry, so an empty list later proves that entries
    // read before the error are dropped too.
    const QByteArray broken = "<data><TFavFiles><Files Count='1'><l0>/wichtig</l0>";
    zvtest::writeBytes(file, broken);
    TFavFiles fav;
    const QString message = fav.LoadFromFile(file);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(fav.Files.isEmpty());
    EXPECT_EQ(zvtest::readBytes(file), broken); // reading changes nothing

    fav.Files = {"/neu"};
    // Saved through the object whose load failed; the old bytes must turn up in the .bak file.
    ASSERT_EQ(fav.SaveToFile(file), QString());
    EXPECT_EQ(zvtest::readBytes(file + ".bak"), broken);
    TFavFiles loaded;
    EXPECT_EQ(loaded.LoadFromFile(file), QString());
    EXPECT_EQ(loaded.Files, QStringList{"/neu"});

    // A bad value counts as unreadable too: nothing of the file is assigned.
    zvtest::writeBytes(file, "<data><TFavFiles><Files Count='1'><l0>/x</l0></Files>"
                             "<Tools><o><Compiler>ja</Compiler></o></Tools></TFavFiles></data>");
    // "/x" stands before the bad value, so it has already been passed when the error occurs.
    TFavFiles bad;
    EXPECT_TRUE(bad.LoadFromFile(file).contains("Invalid boolean value (ja)."));
    EXPECT_TRUE(bad.Files.isEmpty());
    EXPECT_EQ(bad.Tools.Count(), 0);
}
