#include "zp_diff.h"

#include "dialog_answers.h"
#include "test_util.h"
#include "zl_ini.h"
#include "zl_msgbx.h"
#include "zp_class.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kAddedOrDeletedMask = 1 << 20;
constexpr int kModifiedMask = 1 << 21;

class CompareFrame : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        zvtest::writeBytes(path, bytes);
        return path;
    }
    bool compareAndWait(TfrTextDiff &frame)
    {
        QSignalSpy done(&frame, &TfrTextDiff::CompareFinished);
        if (!frame.Compare())
            return false;
        return done.wait(20000) && done.first().first().toBool();
    }
    static QString gutter(TZevrinSynEdit *editor, int row)
    {
        const long length = editor->SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, row, (void *)nullptr);
        QByteArray text(int(length), '\0');
        if (length > 0)
            editor->SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, row, text.data());
        return QString::fromUtf8(text);
    }

    QTemporaryDir dir;
};

TEST_F(CompareFrame, FirstFileAloneIsShownButNotCompared)
{
    TfrTextDiff frame;
    QSignalSpy status(&frame, &TfrTextDiff::UpdateStatusRequested);
    QSignalSpy loaded(&frame, &TfrTextDiff::LoadFinished);
    frame.Init(write("links.txt", "eins\nzwei\n"), dir.filePath("fehlt.txt"));
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_EQ(frame.edLeft->textBytes(), QByteArray("eins\nzwei"));
    EXPECT_TRUE(frame.edRight->textBytes().isEmpty());
    EXPECT_TRUE(frame.RightFilename().isEmpty());
    EXPECT_EQ(frame.Rows().rowCount(), 0);
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status.first().first().toInt(), 4);
    EXPECT_TRUE(frame.edLeft->isReadOnly());

    // Choosing the second file compares at once.
    QSignalSpy done(&frame, &TfrTextDiff::CompareFinished);
    frame.OpenFile(TDiffSide::Right, write("rechts.txt", "eins\nZWEI\ndrei\n"));
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(frame.Rows().rowCount(), 3);
}

TEST_F(CompareFrame, RowsArePlaceholderAlignedColouredAndNumberedByFile)
{
    TfrTextDiff frame;
    frame.resize(800, 400);
    frame.show();
    frame.Init(write("a.txt", "a\nx\ny\nb\n"), write("b.txt", "a\np\nq\nr\nb\n"));
    ASSERT_TRUE(compareAndWait(frame));

    EXPECT_EQ(frame.edLeft->textBytes(), QByteArray("a\nx\ny\n\nb"));
    EXPECT_EQ(frame.edRight->textBytes(), QByteArray("a\np\nq\nr\nb"));
    const int marks[] = {0, kModifiedMask, kModifiedMask, kAddedOrDeletedMask, 0};
    const char *leftGutter[] = {"1", "2", "3", "", "4"};
    for (int row = 0; row < 5; ++row) {
        for (TZevrinSynEdit *editor : {frame.edLeft, frame.edRight})
            EXPECT_EQ(int(editor->markersAtLine(row)) & (kModifiedMask | kAddedOrDeletedMask), marks[row]) << row;
        EXPECT_EQ(gutter(frame.edLeft, row), QString::fromLatin1(leftGutter[row])) << row;
        EXPECT_EQ(gutter(frame.edRight, row), QString::number(row + 1)) << row;
    }

    // Comparing again gives the same rows.
    ASSERT_TRUE(compareAndWait(frame));
    EXPECT_EQ(frame.edLeft->textBytes(), QByteArray("a\nx\ny\n\nb"));
    EXPECT_EQ(int(frame.edRight->markersAtLine(3)) & kAddedOrDeletedMask, kAddedOrDeletedMask);
}

TEST_F(CompareFrame, NavigationMovesBothPanesAndScrollingFollows)
{
    QByteArray left, right;
    for (int i = 0; i < 400; ++i) {
        left += "Zeile " + QByteArray::number(i) + '\n';
        right += (i == 200 || i == 201 || i == 350 ? "anders " : "Zeile ") + QByteArray::number(i) + '\n';
    }
    TfrTextDiff frame;
    frame.resize(800, 300);
    frame.show();
    frame.Init(write("a.txt", left), write("b.txt", right));
    ASSERT_TRUE(compareAndWait(frame));

    frame.edLeft->setCaret(199, 0); // directly above the first block
    frame.NextDifference();
    EXPECT_EQ(frame.edLeft->caretLine(), 200);
    EXPECT_EQ(frame.edRight->caretLine(), 200);
    EXPECT_TRUE(frame.AutoSync());
    frame.NextDifference();
    EXPECT_EQ(frame.edRight->caretLine(), 350);
    frame.PreviousDifference();
    EXPECT_EQ(frame.edLeft->caretLine(), 201);

    frame.edLeft->verticalScrollBar()->setValue(37);
    EXPECT_EQ(frame.edRight->verticalScrollBar()->value(), 37);
    frame.edRight->verticalScrollBar()->setValue(12);
    EXPECT_EQ(frame.edLeft->verticalScrollBar()->value(), 12);
}

// The text tabs' limit holds here too, and the files are read off the
// window's thread: nothing of them is there when Init returns.
TEST_F(CompareFrame, FileBeyondTheSizeLimitIsRefusedWithAMessage)
{
    const QString iniName = dir.filePath("zevrin.ini");
    TzvIniFile ini(iniName, TzvIniFile::TzvIniFileOptions());
    ini.WriteInteger("Options", "MaxFileSizeMB", 1);
    const QString big = write("gross.txt", QByteArray(2 << 20, 'x'));
    const QString small = write("klein.txt", "a\nb\n");
    DialogAnswers dialogs;
    QStringList messages;
    dialogs.on<TwZvMessage>([&](TwZvMessage &box) {
        messages << box.MessageText();
        return 1;
    });
    TfrTextDiff frame(nullptr, &ini);
    QSignalSpy loaded(&frame, &TfrTextDiff::LoadFinished);
    frame.Init(big, small);
    EXPECT_TRUE(frame.IsLoading());
    EXPECT_TRUE(frame.edRight->textBytes().isEmpty());
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_EQ(frame.edRight->textBytes(), QByteArray("a\nb"));
    EXPECT_TRUE(frame.edLeft->textBytes().isEmpty());
    EXPECT_TRUE(frame.LeftFilename().isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("gross.txt"))) << messages.first().toStdString();

    // A file that grew past the limit after it was loaded is not compared.
    const QString grows = write("waechst.txt", "a\n");
    frame.OpenFile(TDiffSide::Left, grows);
    QSignalSpy failed(&frame, &TfrTextDiff::CompareFailed);
    QSignalSpy done(&frame, &TfrTextDiff::CompareFinished);
    ASSERT_TRUE(loaded.wait(20000));
    ASSERT_TRUE(!done.isEmpty() || done.wait(20000)); // both sides have a file: compared at once
    EXPECT_TRUE(done.last().first().toBool());
    write("waechst.txt", QByteArray(2 << 20, 'y'));
    ASSERT_TRUE(frame.Compare());
    ASSERT_TRUE(done.wait(20000));
    EXPECT_FALSE(done.last().first().toBool());
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.first().first().toString().contains(QStringLiteral("waechst.txt")));
}

TEST_F(CompareFrame, FileThatCannotBeReadGetsAMessage)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const QString locked = write("gesperrt.txt", "a\n");
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    DialogAnswers dialogs;
    QStringList messages;
    dialogs.on<TwZvMessage>([&](TwZvMessage &box) {
        messages << box.MessageText();
        return 1;
    });
    TfrTextDiff frame;
    QSignalSpy loaded(&frame, &TfrTextDiff::LoadFinished);
    frame.OpenFile(TDiffSide::Left, locked);
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_TRUE(frame.LeftFilename().isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("gesperrt.txt")));
}

TEST_F(CompareFrame, LayoutActionsSwitchAndTick)
{
    TfrTextDiff frame;
    EXPECT_TRUE(frame.acDiffAlignHorz->isChecked());
    EXPECT_FALSE(frame.acDiffAlignVert->isChecked());
    frame.acDiffAlignVert->trigger();
    EXPECT_FALSE(frame.acDiffAlignHorz->isChecked());
    EXPECT_TRUE(frame.acDiffAlignVert->isChecked());
}

// Many differences over few distinct lines keep the search busy far longer
// than the tests below wait.
class BusyCompareFrame : public CompareFrame
{
protected:
    void SetUp() override
    {
        QByteArray left, right;
        quint32 seed = 1;
        auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
        for (int i = 0; i < 60000; ++i) {
            left += QByteArray::number(next() % 4) + '\n';
            right += QByteArray::number(next() % 4) + '\n';
        }
        leftFile = write("a.txt", left);
        rightFile = write("b.txt", right);
    }
    QString leftFile, rightFile;
};

TEST_F(BusyCompareFrame, ChoosingAFileDuringAComparisonStartsAFreshOne)
{
    TfrTextDiff frame;
    frame.Init(leftFile, rightFile);
    ASSERT_TRUE(frame.Compare());
    QSignalSpy done(&frame, &TfrTextDiff::CompareFinished);
    frame.OpenFile(TDiffSide::Right, write("kurz.txt", "0\n1\n"));
    ASSERT_TRUE(done.wait(20000));
    EXPECT_TRUE(done.first().first().toBool());
    EXPECT_EQ(frame.Rows().rowCount(), 60000);
}

TEST_F(BusyCompareFrame, ClosingDuringAComparisonCancelsIt)
{
    auto frame = std::make_unique<TfrTextDiff>();
    frame->Init(leftFile, rightFile);
    ASSERT_TRUE(frame->Compare());
    EXPECT_TRUE(frame->IsComparing());
    EXPECT_FALSE(frame->Compare());
    frame.reset();
}

} // namespace
