// The factory serves exactly the languages Scintilla lacks.

#include "custom_lexer_factory.h"
#include "custom_lexer_styling.h"

#include <Qsci/qscilexercpp.h>

#include <QSet>

#include <gtest/gtest.h>

#include <memory>

TEST(CustomLexerFactory, ServesTheSixteenComponents)
{
    const QStringList expected = {"syURI",      "syCache",   "syADSP21xx", "syHC11", "syHP48",     "syDml",
                                  "syModelicaSS", "syModelica", "syDfm",   "syGalaxy", "syGWScript", "sySDD",
                                  "syCPM",      "syMsg",     "syAWK",      "syRC"};
    const QStringList served = zv::customLexerComponents();
    // Comparing as sets leaves the order free. A set would hide a name served twice, so the sizes
    // of the lists are compared as well.
    EXPECT_EQ(QSet<QString>(served.begin(), served.end()), QSet<QString>(expected.begin(), expected.end()));
    EXPECT_EQ(served.size(), expected.size());

    // Owns every lexer created in the loop and deletes them when the test ends; the parent check
    // below confirms that the factory hands them over.
    QObject owner;
    for (const QString &name : expected) {
        QsciLexer *lexer = zv::createCustomLexer(name, &owner);
        ASSERT_NE(lexer, nullptr) << name.toStdString();
        EXPECT_EQ(lexer->parent(), &owner);
        EXPECT_FALSE(zv::customLexerAttributes(lexer).isEmpty());
    }
}

TEST(CustomLexerFactory, OtherNamesGetNothing)
{
    QObject owner;
    // Names must match exactly: other case, a missing "sy" prefix or a trailing space all give
    // null, as does a language that has a lexer elsewhere.
    for (const char *name : {"syCpp", "syGeneral", "", "syuri", "URI", "syURI "})
        EXPECT_EQ(zv::createCustomLexer(QString::fromLatin1(name), &owner), nullptr) << name;
    // A refused name must not leave a half-made object behind in the owner.
    EXPECT_TRUE(owner.children().isEmpty());
    EXPECT_TRUE(zv::customLexerStyleBytes(QStringLiteral("syCpp"), "int x;").isEmpty());

    QsciLexerCPP cpp;
    // Asking for attributes of a lexer from elsewhere, or of null, gives an empty list, so callers
    // need not check the type first.
    EXPECT_TRUE(zv::customLexerAttributes(&cpp).isEmpty());
    EXPECT_TRUE(zv::customLexerAttributes(nullptr).isEmpty());
}

TEST(CustomLexerFactory, ClassicLook)
{
    // There is no parent here, so the unique_ptr is the sole owner.
    std::unique_ptr<QsciLexer> lexer(zv::createCustomLexer(QStringLiteral("syRC"), nullptr));
    ASSERT_NE(lexer, nullptr);
    // Finds an attribute by its storage name and returns its first style number. The result is -1
    // if the name is unknown or the attribute has no styles, which the two assertions catch before
    // the number is used.
    auto styleOf = [&](const QString &name) {
        for (const LexerAttribute &attribute : zv::customLexerAttributes(lexer.get())) {
            if (attribute.storageName == name)
                return attribute.styles.value(0, -1);
        }
        return -1;
    };
    const int comment = styleOf(QStringLiteral("Comment"));
    const int keyword = styleOf(QStringLiteral("Reserved Word"));
    ASSERT_GE(comment, 0);
    ASSERT_GE(keyword, 0);
    EXPECT_TRUE(lexer->defaultFont(comment).italic());
    EXPECT_EQ(lexer->defaultColor(comment), QColor(0, 0x80, 0));
    EXPECT_TRUE(lexer->defaultFont(keyword).bold());
    EXPECT_EQ(lexer->defaultColor(keyword), QColor(0, 0, 0x80));
    EXPECT_EQ(lexer->defaultFont(keyword).family(), QStringLiteral("DejaVu Sans Mono"));
}
