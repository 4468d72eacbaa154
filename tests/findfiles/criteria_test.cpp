/*
 * Checks the rules that decide which files a search takes: attributes, folders and name masks,
 * filters, sizes, dates, and the object that bundles them. Most tests are tables that run one
 * function or criteria object over small inputs, including malformed ones. The file criteria turn
 * their location, file name and path texts into a merged list of target folders, which is kept
 * until a setting it depends on changes. Sizes and dates use 0 for no bound. The last test covers
 * copying and clearing of the bundle as a whole.
 */
#include "find_criteria.h"
#include "wildcard_match.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace zv::findfiles;
using S = TFileAttributeStatus;

TEST(AttributesCriteria, MasksAfterConstruction)
{
    TAttributesCriteria a;
    EXPECT_EQ(a.OnAttributes(), 0u);
    // Hidden 0x2, system 0x4 and directory 0x10 together: a new object leaves out such entries
    // until told otherwise.
    EXPECT_EQ(a.OffAttributes(), 0x16u);
    EXPECT_EQ(a.AnyOnAttributes(), 0u);
    EXPECT_EQ(a.AnyOffAttributes(), 0u);
    EXPECT_EQ(a.Hidden(), S::fsUnset);
    EXPECT_EQ(a.System(), S::fsUnset);
    EXPECT_EQ(a.Directory(), S::fsUnset);
    EXPECT_EQ(a.Readonly(), S::fsIgnore);
    EXPECT_EQ(a.Virtual(), S::fsIgnore);
}

// A bit is in at most one of the four masks, and the status is read back from where it lies.
// Taking hidden out of the default 0x16 leaves 0x14.
TEST(AttributesCriteria, SettingMovesTheBitBetweenMasks)
{
    TAttributesCriteria a;
    struct Step {
        S status;
        std::uint32_t on, off, anyOn, anyOff;
    };
    // Hidden (0x2) walks through every status; the other default bits stay.
    const Step steps[] = {
        {S::fsSet, 0x2, 0x14, 0, 0},
        {S::fsAnySet, 0, 0x14, 0x2, 0},
        {S::fsAnyUnset, 0, 0x14, 0, 0x2},
        {S::fsUnset, 0, 0x16, 0, 0},
        {S::fsIgnore, 0, 0x14, 0, 0},
    };
    // The steps run on one object without a reset, so each also proves that the bit left the mask
    // of the step before.
    for (const Step &s : steps) {
        a.SetHidden(s.status);
        EXPECT_EQ(a.Hidden(), s.status);
        EXPECT_EQ(a.OnAttributes(), s.on);
        EXPECT_EQ(a.OffAttributes(), s.off);
        EXPECT_EQ(a.AnyOnAttributes(), s.anyOn);
        EXPECT_EQ(a.AnyOffAttributes(), s.anyOff);
    }
    a.SetVirtual(S::fsSet);
    EXPECT_EQ(a.OnAttributes(), 0x10000u);
    // Clearing is not the same as constructing: it ignores every attribute, including the three
    // that a new object excludes.
    a.Clear();
    EXPECT_EQ(a.UsedBits(), 0u);
    EXPECT_EQ(a.Directory(), S::fsIgnore);
}

TEST(AttributesCriteria, MatchesAllFourMasks)
{
    TAttributesCriteria a;
    // Removes the default exclusions first, so that only the bits set below take part.
    a.Clear();
    a.SetReadonly(S::fsSet);
    a.SetHidden(S::fsUnset);
    a.SetArchive(S::fsAnySet);
    a.SetSystem(S::fsAnySet);
    a.SetNormal(S::fsAnyUnset);
    a.SetDevice(S::fsAnyUnset);
    // Read-only is there, hidden is not, archive satisfies the any-on pair, and both any-off bits
    // are clear. Each line after this breaks exactly one of the four conditions.
    EXPECT_TRUE(a.Matches(faReadOnly | faArchive));
    EXPECT_FALSE(a.Matches(faArchive));                          // on-bit missing
    EXPECT_FALSE(a.Matches(faReadOnly | faArchive | faHidden));  // off-bit set
    EXPECT_FALSE(a.Matches(faReadOnly));                         // none of any-on
    EXPECT_FALSE(a.Matches(faReadOnly | faSysFile | faNormal | faDevice)); // none of any-off clear
}

TEST(SplitList, TrimsDropsEmptyAndDuplicates)
{
    // Case is ignored by default and the first spelling stays, so "*.TXT" is dropped in favour of
    // "*.txt".
    EXPECT_EQ(SplitList(QStringLiteral(" *.txt ; *.TXT;;*.c ")), (QStringList{"*.txt", "*.c"}));
    EXPECT_EQ(SplitList(QString()), QStringList());
    // Paths need the case-sensitive form, since /a and /A can be two folders.
    EXPECT_EQ(SplitList(QStringLiteral("/a;/A"), Qt::CaseSensitive), (QStringList{"/a", "/A"}));
}

TEST(ParseFolderInfo, PrefixesAndLevels)
{
    struct Case {
        const char *text;
        bool recursive;
        quint16 minLevel, maxLevel;
        const char *folder;
    };
    // Starting values: recursive false, levels 7 and 9.
    const Case cases[] = {
        {"/tmp/x", false, 7, 9, "/tmp/x/"},
        {"</tmp/x/", false, 7, 9, "/tmp/x/"},
        {">/tmp/x", true, 7, 9, "/tmp/x/"},
        {"2>/tmp/x", true, 0, 2, "/tmp/x/"},
        {" 2 - 3 >/tmp/x", true, 2, 3, "/tmp/x/"},
        {"a>/tmp/x", true, 0, 9, "/tmp/x/"},
        {"a-b>/tmp/x", true, 7, 9, "/tmp/x/"},
        {"-4>/tmp/x", true, 7, 4, "/tmp/x/"},
        {"70000>/tmp/x", true, 0, 9, "/tmp/x/"},
        {"/tmp/x/../y/", false, 7, 9, "/tmp/y/"},
    };
    for (const Case &c : cases) {
        bool recursive = false;
        // Set again for each case because the function changes them in place. Values as odd as 7
        // and 9 reveal which of them it left alone.
        quint16 minLevel = 7, maxLevel = 9;
        const QString folder = ParseFolderInfo(QString::fromUtf8(c.text), recursive, minLevel, maxLevel);
        EXPECT_EQ(folder, QString::fromUtf8(c.folder)) << c.text;
        EXPECT_EQ(recursive, c.recursive) << c.text;
        EXPECT_EQ(minLevel, c.minLevel) << c.text;
        EXPECT_EQ(maxLevel, c.maxLevel) << c.text;
    }
    bool recursive = true;
    quint16 minLevel = 0, maxLevel = 0;
    // A relative folder is resolved against the current directory.
    EXPECT_EQ(ParseFolderInfo(QStringLiteral("rel"), recursive, minLevel, maxLevel),
              QDir::current().absoluteFilePath(QStringLiteral("rel")) + QLatin1Char('/'));
}

TEST(FileCriteria, TargetListMergesSameFolder)
{
    TFileCriteria f;
    // Yields two masks, as "*.C" repeats "*.c". That makes the six for /src/ below: two for each
    // of its three mentions.
    f.SetFileName(QStringLiteral("*.c; *.C ;*.h"));
    f.SetLocation(QStringLiteral("/src;/src/;2>/src;</other"));
    // The blank line is skipped. The second line splits into a folder and the mask "*.txt"; the
    // third has no mask and gets "*.*", not the masks of the file name.
    f.SetPaths(QStringList{QStringLiteral("  "), QStringLiteral("/other/*.txt"), QStringLiteral("/third/")});
    const TTargetPaths &t = f.GetTargetPaths();
    ASSERT_EQ(t.Count(), 3);
    EXPECT_EQ(t.GetItems(0).Folder, QStringLiteral("/src/"));
    // "/src" and "/src/" are the same piece after expansion; the later
    // "2>" entry's levels win and every occurrence appends its masks.
    EXPECT_EQ(t.GetItems(0).FileMasks, (QStringList{"*.c", "*.h", "*.c", "*.h", "*.c", "*.h"}));
    EXPECT_TRUE(t.GetItems(0).Recursive);
    EXPECT_EQ(t.GetItems(0).MaxLevel, 2);
    EXPECT_EQ(t.GetItems(1).Folder, QStringLiteral("/other/"));
    EXPECT_TRUE(t.GetItems(1).Recursive); // from Subfolders via the Paths line
    EXPECT_EQ(t.GetItems(1).FileMasks, (QStringList{"*.c", "*.h", "*.txt"}));
    EXPECT_EQ(t.GetItems(2).FileMasks, QStringList{"*.*"});
    EXPECT_EQ(t.Find(QStringLiteral("/third/")), 2);
}

TEST(FileCriteria, TargetListIsRebuiltOnlyAfterRelevantChanges)
{
    TFileCriteria f;
    f.SetLocation(QStringLiteral("/a"));
    EXPECT_EQ(f.GetTargetPaths().GetItems(0).FileMasks, QStringList{"*.*"});
    // Filters are no part of the target list, so the count stays the same.
    f.SetFilters(QStringList{QStringLiteral("*")});
    EXPECT_EQ(f.GetTargetPaths().Count(), 1);
    f.SetLocation(QStringLiteral("/a;/b"));
    EXPECT_EQ(f.GetTargetPaths().Count(), 2);
    f.SetSubfolders(false);
    EXPECT_FALSE(f.GetTargetPaths().GetItems(1).Recursive);

    TFileCriteria copy;
    copy.SetLocation(QStringLiteral("/z"));
    // Builds the list for /z first, so that the following Assign has an outdated one to replace.
    EXPECT_EQ(copy.GetTargetPaths().Count(), 1);
    copy.Assign(f);
    EXPECT_EQ(copy.GetTargetPaths().Count(), 2);
    copy.Clear();
    EXPECT_EQ(copy.GetTargetPaths().Count(), 0);

    // Relative folders expand when a copy first builds its list.
    TFileCriteria relative;
    relative.SetLocation(QStringLiteral("here"));
    // Asking for the list resolves "here" against the directory current at this moment.
    const QString before = relative.GetTargetPaths().GetItems(0).Folder;
    const QString oldCurrent = QDir::currentPath();
    // The current directory belongs to the whole process, so it is restored below for the other
    // tests. The comparison needs the tests to start somewhere other than the temporary folder.
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    // The copy takes the text "here" and not the folder already resolved from it, so it follows
    // the new directory.
    const TFileCriteria later(relative);
    EXPECT_EQ(later.GetTargetPaths().GetItems(0).Folder, QDir(QDir::tempPath()).absoluteFilePath("here") + "/");
    EXPECT_NE(later.GetTargetPaths().GetItems(0).Folder, before);
    QDir::setCurrent(oldCurrent);
    // Assign had brought in false from f, so true shows that Clear restored the default.
    EXPECT_TRUE(copy.Subfolders());
}

TEST(FileCriteria, FirstMatchingFilterDecides)
{
    TFileCriteria f;
    // With no filters set, a file passes.
    EXPECT_TRUE(f.Matches(QStringLiteral("/x/"), QStringLiteral("a.txt")));
    // A leading ">" lets a file in; "<" or no sign keeps it out. Masks are compared with folder
    // and name together, and the first that fits ends the search, so the order of the list
    // matters.
    f.SetFilters(QStringList{QStringLiteral(">*/keep/*"), QStringLiteral("<*.tmp"), QStringLiteral("*/build/*"),
                             QStringLiteral("*.")});
    struct Case {
        const char *folder, *name;
        bool passes;
    };
    const Case cases[] = {
        {"/src/keep/", "a.tmp", true},   // include comes first
        {"/src/", "a.tmp", false},       // "<" is dropped from the mask
        {"/src/build/", "a.c", false},
        {"/src/", "Makefile", false},    // no extension: "." is appended
        {"/src/", "main.C", true},       // nothing matches: passes
        {"/SRC/KEEP/", "A.TMP", true},   // without regard to case
    };
    for (const Case &c : cases)
        EXPECT_EQ(f.Matches(QString::fromUtf8(c.folder), QString::fromUtf8(c.name)), c.passes) << c.folder << c.name;
}

TEST(WildcardMatch, Table)
{
    struct Case {
        const char *text, *mask;
        bool match;
    };
    const Case cases[] = {
        {"abc", "abc", true},     {"abc", "ABC", true},     {"abc", "a?c", true},
        {"abc", "a*", true},      {"abc", "*c", true},      {"abc", "*b*", true},
        {"abc", "*d", false},     {"abc", "ab", false},     {"ab", "abc", false},
        {"ab", "ab?", true},      {"ab", "ab??c", false},   {"abc", "*?c", true},
        {"aXbXc", "a*b*c", true}, {"aaab", "*aab", true},   {"", "*", true},
        {"ÄRGER.txt", "ärger.*", true},
        {"a.b.c", "*.c", true},   {"a.b.c", "*.b", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WildcardMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.mask)), c.match)
            << c.text << " / " << c.mask;
    // A hostile mask must not take exponential time.
    const QString longText(5000, QLatin1Char('a'));
    // The text has no b, so no placement of the thirteen stars can succeed. A matcher that tried
    // them all would not finish in reasonable time.
    EXPECT_FALSE(WildcardMatch(longText, QStringLiteral("*a*a*a*a*a*a*a*a*a*a*a*a*b")));
}

TEST(NameMask, WindowsRules)
{
    struct Case {
        const char *mask, *name;
        bool match;
    };
    // "*.*" also takes names without a dot, and "*." takes only those. A mask has to cover the
    // whole name, so "*.txt" does not accept "a.txt.bak".
    const Case cases[] = {
        {"*.*", "README", true},  {"*.*", ".hidden", true},  {"*.", "README", true},
        {"*.", "a.txt", false},   {"*.TXT", "a.txt", true},  {"README", "README", true},
        {"*.txt", "a.txt.bak", false}, {"ä*.txt", "Äpfel.txt", true}, {"*.txt", "Äpfel.txt", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NameMask(QString::fromUtf8(c.mask)).matches(c.name), c.match) << c.mask << " / " << c.name;
}

TEST(SizeCriteria, BoundsAreInclusiveAndZeroIsNone)
{
    TSizeCriteria s;
    EXPECT_TRUE(s.Matches(0));
    EXPECT_TRUE(s.Matches(INT64_MAX));
    s.Max = 100;
    EXPECT_TRUE(s.Matches(100));
    EXPECT_FALSE(s.Matches(101));
    s.Min = 10;
    EXPECT_TRUE(s.Matches(10));
    EXPECT_FALSE(s.Matches(9));
    s.Max = 0;
    // Max 0 removes the upper bound while Min 10 still holds. The first factor is 64-bit so that
    // the product, 5 GiB, does not overflow an int.
    EXPECT_TRUE(s.Matches(qint64(5) * 1024 * 1024 * 1024));
}

TEST(DateInRange, DateOnlyTimeOnlyAndMoments)
{
    // The whole part of a value counts days and the fraction is the time of day, so 46000.5 is
    // noon on day 46000.
    const double day = 46000;           // some date
    const double noon = 0.5, six = 0.25; // times of day
    struct Case {
        double after, before, value;
        bool in;
    };
    // The form of a bound decides how it is compared. A whole number is a date: 46000 as upper
    // bound still admits 46000.999. A value below 1 is a time of day, compared with the fraction
    // alone: 12.5001 fails against 0.5. With both parts it is an exact moment.
    const Case cases[] = {
        {0, 0, day + noon, true},
        {0, day, day + 0.999, true},          // date bound: whole day included
        {0, day, day + 1, false},
        {day, 0, day, true},
        {day, 0, day - 0.001, false},
        {0, noon, day + noon, true},          // time bound: any date
        {0, noon, 12 + noon + 0.0001, false},
        {six, 0, 99999 + six, true},
        {six, 0, day + 0.2, false},
        {day + six, day + noon, day + six, true}, // moments, inclusive
        {day + six, day + noon, day + noon + 0.001, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateInRange(c.after, c.before, c.value), c.in) << c.after << " " << c.before << " " << c.value;
}

TEST(DateTimeCriteria, FileTimesAreTestedInLocalTime)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 30));
    // File times count nanoseconds since the Unix epoch in UTC, while the moment above is given in
    // local time.
    const FileTimeNs utc = moment.toSecsSinceEpoch() * 1000000000;
    const TDateTime local = FileTimeToLocalDateTime(utc);
    EXPECT_DOUBLE_EQ(local, DateTimeFromQDateTime(moment));
    EXPECT_EQ(QDateTimeFromDateTime(local), moment);

    TDateTimeCriteria t;
    // Only the middle argument, the modification time, matters here; the other two are 0 and have
    // no bounds set.
    EXPECT_TRUE(t.Matches(0, utc, 0));
    // Midnight gives a value without a fraction, which makes this a date-only bound.
    t.ModifiedBefore = DateTimeFromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_TRUE(t.Matches(0, utc, 0)); // same day passes a date-only bound
    // 30 December 1899 is day 0 of this date format, so 15:00 on it is 0.625, a time without a
    // date. 14:30 is about 0.604 and falls below it.
    t.ModifiedAfter = DateTimeFromQDateTime(QDateTime(QDate(1899, 12, 30), QTime(15, 0)));
    EXPECT_FALSE(t.Matches(0, utc, 0)); // 14:30 is before the time-only bound
}

TEST(SearchCriteria, AssignCopiesAndSetterCopiesIntoOwnedObject)
{
    TSearchCriteria a;
    a.Files().SetFileName(QStringLiteral("*.c"));
    a.Size().Max = 5;
    a.Content().SetPhrase(QStringLiteral("x"));
    // A new object has hidden unset, so finding it ignored in b proves that the value was copied.
    a.Attributes().SetHidden(S::fsIgnore);
    TSearchCriteria b;
    b.Assign(a);
    EXPECT_EQ(b.Files().FileName(), QStringLiteral("*.c"));
    EXPECT_EQ(b.Size().Max, 5);
    EXPECT_EQ(b.Content().Phrase(), QStringLiteral("x"));
    EXPECT_EQ(b.Attributes().Hidden(), S::fsIgnore);
    TSizeCriteria s;
    s.Min = 3;
    // Taken before the setter runs: SetSize must copy into the object b already owns, so that
    // references handed out earlier stay valid.
    TSizeCriteria *owned = &b.Size();
    b.SetSize(s);
    EXPECT_EQ(&b.Size(), owned);
    EXPECT_EQ(b.Size().Min, 3);
    // Assign accepts only criteria of a matching kind; handing sizes to the file criteria throws.
    EXPECT_THROW(b.Files().Assign(s), std::invalid_argument);
    b.Clear();
    // Clearing the bundle clears the attributes too, so the default exclusions of a new object do
    // not come back.
    EXPECT_EQ(b.Attributes().UsedBits(), 0u);
    EXPECT_TRUE(b.Content().Phrase().isEmpty());
}
