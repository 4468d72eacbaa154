// Every highlighter lexes its sample under lexers/ into the committed style
// dump "<sample>.styled"; a mismatch writes the new dump to "<sample>.new" for review,
// and ZV_REGENERATE_STYLES=1 rewrites the dumps. "<sample>.expect" names a
// keyword, a comment, a string and a number of the language with the
// attribute each must get ("-" where the language's lexer has no such kind).

#include "highlighter_table.h"
#include "style_dump.h"
#include "test_util.h"
#include "zp_syn.h"

#include "lexers/custom_lexer_factory.h"

#include <Qsci/qscilexer.h>

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace {
QString samplePath(const QString &component)
{
    return QStringLiteral(ZV_TEST_DATA_DIR "/lexers/") + component + QStringLiteral(".sample");
}

struct Expectation
{
    QByteArray kind;
    QByteArray text;
    QString attribute;
};

QList<Expectation> readExpectations(const QString &path)
{
    QList<Expectation> list;
    for (const QByteArray &line : zvtest::readBytes(path).split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.size() == 3)
            list.append({fields[0], fields[1], QString::fromUtf8(fields[2])});
    }
    return list;
}

class GoldenLexer : public ::testing::TestWithParam<int>
{
protected:
    static void SetUpTestSuite() { s_module = new TdmEditModule; }
    static void TearDownTestSuite()
    {
        delete s_module;
        s_module = nullptr;
    }
    static TdmEditModule *s_module;
};
TdmEditModule *GoldenLexer::s_module = nullptr;

TEST_P(GoldenLexer, StylesMatchDumpAndExpectations)
{
    THighlighter *highlighter = s_module->GetHighlighter(GetParam());
    ASSERT_NE(highlighter, nullptr);
    const QString component = highlighter->componentName();
    std::unique_ptr<QsciLexer> lexer(highlighter->createLexer(nullptr));
    ASSERT_TRUE(lexer) << component.toStdString() << " has no lexer";
    const QString sample = samplePath(component);
    ASSERT_TRUE(QFileInfo::exists(sample)) << "missing sample " << sample.toStdString();
    const QByteArray text = zvtest::readBytes(sample);
    const QList<int> styles = lexWhole(lexer.get(), text);
    ASSERT_EQ(styles.size(), text.size());

    const QByteArray dump = styleDump(text, styles);
    const QString dumpPath = sample + QStringLiteral(".styled");
    if (qEnvironmentVariableIntValue("ZV_REGENERATE_STYLES") == 1)
        zvtest::writeBytes(dumpPath, dump);
    ASSERT_TRUE(QFileInfo::exists(dumpPath))
        << "no expected dump " << dumpPath.toStdString() << "; run with ZV_REGENERATE_STYLES=1 and review it";
    if (zvtest::readBytes(dumpPath) != dump) {
        zvtest::writeBytes(sample + QStringLiteral(".new"), dump);
        ADD_FAILURE() << component.toStdString() << " styles changed; compare " << dumpPath.toStdString()
                      << " with " << sample.toStdString() << ".new";
    } else {
        QFile::remove(sample + QStringLiteral(".new"));
    }

    const QList<Expectation> expectations = readExpectations(sample + QStringLiteral(".expect"));
    QByteArrayList kinds;
    for (const Expectation &e : expectations) {
        kinds.append(e.kind);
        if (e.text == "-")
            continue; // the language's lexer has no such kind
        const qsizetype at = text.indexOf(e.text);
        ASSERT_GE(at, 0) << component.toStdString() << ": sample lacks " << e.text.toStdString();
        for (qsizetype i = at; i < at + e.text.size(); ++i) {
            EXPECT_EQ(highlighter->attributeOfStyle(styles[i]), e.attribute)
                << component.toStdString() << " " << e.kind.toStdString() << " \""
                << e.text.toStdString() << "\" at byte " << i << " style " << styles[i];
        }
    }
    for (const char *kind : {"keyword", "comment", "string", "number"})
        EXPECT_TRUE(kinds.contains(kind)) << component.toStdString() << " names no " << kind;

    // Lexing line by line and after edits must give what lexing whole gives.
    // Scintilla's CSS lexer does not: an edit inside a property name restarts
    // it at the line start without knowing it is inside a rule.
    if (component == QLatin1String("syCss"))
        return;
    const QByteArray incremental = styleDump(text, lexIncrementally(lexer.get(), text));
    EXPECT_EQ(incremental.toStdString(), dump.toStdString())
        << component.toStdString() << " styles differently when lexed line by line";
}

INSTANTIATE_TEST_SUITE_P(AllHighlighters, GoldenLexer, ::testing::Range(0, kHighlighterCount),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(highlighterTable()[info.param].component);
                         });
} // namespace
