/*
 * Answers which marks turn a line or block into a comment for a given component name. A constant
 * array holds the data, and both public functions look names up in a hash built from it on first
 * use.
 */
#include "comment_marks.h"

#include <QHash>

namespace {
// One language's marks as plain C strings. An unused mark is an empty string, which
// CommentMarks::available() relies on to tell that nothing can be commented.
struct Row
{
    const char *component;
    const char *line;
    const char *blockOpen;
    const char *blockClose;
};

// The mark each language's lexer shows as a comment; a language with a
// line comment keeps its block marks out of this table.
const Row kRows[] = {
    {"syURI", "", "", ""},
    {"syGeneral", "", "", ""},
    {"syCpp", "//", "", ""},
    {"syFortran", "!", "", ""},
    {"syJava", "//", "", ""},
    {"syM3", "", "(*", "*)"},
    {"syPascal", "//", "", ""},
    {"syVB", "'", "", ""},
    {"syCss", "", "/*", "*/"},
    {"syHtml", "", "<!--", "-->"},
    {"syJavaScript", "//", "", ""},
    {"syPhp", "//", "", ""},
    {"syVBScript", "'", "", ""},
    {"syAWK", "#", "", ""},
    {"syBatches", "REM", "", ""},
    {"syKix", ";", "", ""},
    {"syPerl", "#", "", ""},
    {"syPython", "#", "", ""},
    {"syTclTk", "#", "", ""},
    {"syClipper", "//", "", ""},
    {"syCache", "//", "", ""},
    {"syFoxpro", "&&", "", ""},
    {"sySQL", "--", "", ""},
    {"syADSP21xx", "!", "", ""},
    {"syAssembler", ";", "", ""},
    {"syHC11", ";", "", ""},
    {"syHP48", "@", "", ""},
    {"syDml", "--", "", ""},
    {"syModelicaSS", "//", "", ""},
    {"syModelica", "//", "", ""},
    {"sysSML", "", "(*", "*)"},
    {"syDfm", "//", "", ""},
    {"syIni", ";", "", ""},
    {"syInno", ";", "", ""},
    {"syBaan", "|", "", ""},
    {"syGalaxy", ";", "", ""},
    {"syProgress", "", "/*", "*/"},
    {"syXML", "", "<!--", "-->"},
    {"syGWScript", "//", "", ""},
    {"sySDD", "//", "", ""},
    {"syCPM", "//", "", ""},
    {"syMsg", "", "{", "}"},
    {"syIdl", "//", "", ""},
    {"syCS", "//", "", ""},
    {"syRuby", "#", "", ""},
    {"syST", "//", "", ""},
    {"syRC", "//", "", ""},
};

const QHash<QString, CommentMarks> &table()
{
    // The initialiser runs once, on the first lookup, and the hash stays unchanged afterwards, so
    // returning a reference is enough.
    static const QHash<QString, CommentMarks> marks = [] {
        QHash<QString, CommentMarks> map;
        // A later row with the same component would replace the earlier one, so names must be
        // unique.
        for (const Row &row : kRows)
            map.insert(QLatin1String(row.component),
                       {QString::fromUtf8(row.line), QString::fromUtf8(row.blockOpen),
                        QString::fromUtf8(row.blockClose)});
        return map;
    }();
    return marks;
}
} // namespace

CommentMarks CommentMarksOf(const QString &component)
{
    // An unknown name yields three empty strings, the same result as for a listed language without
    // comments such as syURI.
    return table().value(component);
}

// Tells apart the two cases CommentMarksOf() merges: true for syURI, whose marks are empty, and
// false for a name without a row.
bool HasCommentMarksEntry(const QString &component)
{
    return table().contains(component);
}
