/*
 * Checks the entity conversion in both directions, the rule that decides by file extension whether
 * the HTML converter applies, and the text form of GUIDs. The entity tests feed the output of
 * AnsiToHtml into HtmlToAnsi, which shows where the two are inverse and where they are not. The
 * remaining tests compare fixed inputs with fixed results, apart from new GUIDs, of which only the
 * form can be checked.
 */
#include "zl_utils.h"

#include <gtest/gtest.h>

namespace {

struct EntityCase
{
    const char16_t *input;
    const char16_t *html;  // AnsiToHtml(input)
    const char16_t *back;  // HtmlToAnsi(html)
};

TEST(EntityConversion, RoundTripsOfTheKnownCases)
{
    // The euro sign is converted one way only: &euro; is not read back. Markup characters and
    // U+00A0 are left alone in both directions.
    const EntityCase cases[] = {
        {u"Grüße", u"Gr&uuml;&szlig;e", u"Grüße"},
        {u"5 €", u"5 &euro;", u"5 &euro;"},
        {u"a < b & c \"d\" > e", u"a < b & c \"d\" > e", u"a < b & c \"d\" > e"},
        {u"\u00A0", u"\u00A0", u"\u00A0"},
        {u"¡ÿ", u"&iexcl;&yuml;", u"¡ÿ"},
        {u"½×÷", u"&frac12;&times;&divide;", u"½×÷"},
    };
    for (const EntityCase &c : cases) {
        const QString html = AnsiToHtml(QString::fromUtf16(c.input));
        EXPECT_EQ(html, QString::fromUtf16(c.html)) << QString::fromUtf16(c.input).toStdString();
        EXPECT_EQ(HtmlToAnsi(html), QString::fromUtf16(c.back)) << html.toStdString();
    }
}

TEST(EntityConversion, HtmlToAnsiReadsOnlyExactNamesWithSemicolon)
{
    // Names are case-sensitive and need their semicolon. In &&uuml;; the first & stays and the
    // entity is still found right after it; &amp;uuml; stays whole because &amp; is not decoded.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"&copy2012", u"&copy2012"},
        {u"&notin;", u"&notin;"},
        {u"&copy;2012", u"©2012"},
        {u"&AUML;", u"&AUML;"},
        {u"&Auml;&auml;", u"Ää"},
        {u"&nbsp;", u"&nbsp;"},
        {u"&#228;", u"&#228;"},
        {u"&&uuml;;", u"&ü;"},
        {u"&", u"&"},
        {u"x&uuml", u"x&uuml"},
        {u"&amp;uuml;", u"&amp;uuml;"},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(HtmlToAnsi(QString::fromUtf16(input)), QString::fromUtf16(expected))
            << QString::fromUtf16(input).toStdString();
}

TEST(EntityConversion, EveryCharacterOfTheTableComesBack)
{
    QString all;
    for (char16_t c = 0x00A1; c <= 0x00FF; ++c)
        all += QChar(c);
    const QString html = AnsiToHtml(all);
    // U+00A1 to U+00FF are 95 characters, and each entity brings exactly one &, so this count
    // shows that none was left out.
    EXPECT_EQ(html.count(QLatin1Char('&')), 95);
    EXPECT_EQ(HtmlToAnsi(html), all);
}

TEST(UsesHtmlConverter, ExtensionListRule)
{
    struct Case
    {
        const char *file;
        bool enabled;
        const char *extensions;
        bool expected;
    };
    // Entries match the whole last extension, with or without a dot and in any case, so .htm does
    // not cover .html. An empty entry, as in htm;;html, matches a file without extension.
    const Case cases[] = {
        {"/tmp/page.htm", true, ".htm;php", true},
        {"/tmp/script.PHP", true, ".htm;php", true},
        {"/tmp/page.html", true, ".htm;php", false},
        {"/tmp/page.htm", false, ".htm;php", false},
        {"/tmp/page.HTM", true, "htm;.html", true},
        {"/tmp/index.html", true, "htm;.html", true},
        {"/tmp/notes", true, "htm;.html", false},
        {"/tmp/notes", true, "htm;;html", true},
        {"/tmp/archive.tar.htm", true, ".htm", true},
        {"/tmp/dir.htm/notes", true, ".htm", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UsesHtmlConverter(QString::fromUtf8(c.file), c.enabled, QString::fromUtf8(c.extensions)), c.expected)
            << c.file << " / " << c.extensions;
}

TEST(GuidText, RegistryFormAndPascalForm)
{
    const QUuid uuid(QStringLiteral("{8f3a0c12-1b2c-4d5e-8f90-a1b2c3d4e5f6}"));
    EXPECT_EQ(GuidText(uuid, false), QStringLiteral("{8F3A0C12-1B2C-4D5E-8F90-A1B2C3D4E5F6}"));
    EXPECT_EQ(GuidText(uuid, true), QStringLiteral("['{8F3A0C12-1B2C-4D5E-8F90-A1B2C3D4E5F6}']"));
    EXPECT_TRUE(GuidText(QUuid(), false).isEmpty());

    const QString fresh = NewGuidText(false);
    // 32 hex digits, four hyphens and two braces make 38; the Pascal form adds [' and '] for 42.
    ASSERT_EQ(fresh.size(), 38);
    EXPECT_EQ(fresh, fresh.toUpper());
    EXPECT_EQ(NewGuidText(true).size(), 42);
}

} // namespace
