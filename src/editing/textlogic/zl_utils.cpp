/*
 * Small text helpers: HTML entities in both directions, a test of a file name against an extension
 * list, and GUIDs as text. One table of names serves both entity directions for U+00A1 to U+00FF:
 * AnsiToHtml indexes it by character code, and HtmlToAnsi searches a hash built from it on first
 * use.
 */
#include "zl_utils.h"

#include <QFileInfo>
#include <QHash>

#include <array>

namespace {

// The character at index 0 of the name table; up to U+00FF that makes 95 entries, so the order and
// the number of names must not change.
constexpr char16_t kFirstEntityChar = 0x00A1;
constexpr char16_t kEuroSign = 0x20AC;

// Names of U+00A1..U+00FF in code order.
constexpr std::array<const char *, 95> kEntityNames = {
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",
    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",
    "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave",
    "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",
    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash",
    "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave",
    "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave",
    "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash",
    "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Limits how far HtmlToAnsi looks for a ';'. A longer name in the table would not be found unless
// this grows with it.
constexpr qsizetype kLongestEntityName = 6;

const QHash<QString, QChar> &charByEntityName()
{
    // Built once, on the first call, and constant afterwards. The keys are case-sensitive, which
    // keeps "Auml" and "auml" apart.
    static const QHash<QString, QChar> table = [] {
        QHash<QString, QChar> t;
        for (qsizetype i = 0; i < qsizetype(kEntityNames.size()); ++i)
            t.insert(QString::fromLatin1(kEntityNames[i]), QChar(char16_t(kFirstEntityChar + i)));
        return t;
    }();
    return table;
}

} // namespace

QString AnsiToHtml(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= kFirstEntityChar && u <= 0x00FF) {
            out += QLatin1Char('&');
            // For "ä", U+00E4, the index is E4 - A1 = 67, the entry "auml".
            out += QLatin1String(kEntityNames[u - kFirstEntityChar]);
            out += QLatin1Char(';');
        } else if (u == kEuroSign) {
            out += QLatin1String("&euro;");
        } else {
            // Everything else passes unchanged, also '&' and '<', so markup already in the text is
            // kept.
            out += ch;
        }
    }
    return out;
}

// Replaces known entities and copies the rest. After a failed lookup only the '&' is copied and
// the scan goes on right behind it, so "&x&auml;" first tries the name "x&auml", fails, and still
// yields "&xä".
QString HtmlToAnsi(const QString &text)
{
    const QHash<QString, QChar> &table = charByEntityName();
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('&')) {
            // A name counts only when its ';' follows at once, so the name is
            // exactly the text up to the next ';' within reach.
            const qsizetype limit = qMin(size, i + 2 + kLongestEntityName);
            qsizetype semicolon = -1;
            for (qsizetype j = i + 1; j < limit; ++j) {
                if (text.at(j) == QLatin1Char(';')) {
                    semicolon = j;
                    break;
                }
            }
            // Also false for "&;", where the name would be empty.
            if (semicolon > i + 1) {
                const auto found = table.constFind(text.mid(i + 1, semicolon - i - 1));
                if (found != table.constEnd()) {
                    out += *found;
                    i = semicolon + 1;
                    continue;
                }
            }
        }
        out += ch;
        ++i;
    }
    return out;
}

bool UsesHtmlConverter(const QString &fileName, bool enabled, const QString &extensions)
{
    if (!enabled)
        return false;
    // The folders are removed first, so that a dot in a folder's name is not taken for the start
    // of an extension.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : name.mid(dot + 1).toUpper();
    // The semicolons around the list and the extension make only whole items match: "htm" is not
    // found in "html". Upper case on both sides makes the test ignore case, and the second lookup
    // accepts items written with a dot, such as ".htm".
    const QString list = QLatin1Char(';') + extensions.toUpper() + QLatin1Char(';');
    return list.contains(QLatin1Char(';') + ext + QLatin1Char(';'))
        || list.contains(QLatin1String(";.") + ext + QLatin1Char(';'));
}

QString GuidText(const QUuid &uuid, bool pascalSource)
{
    // A null GUID gives an empty string, not a row of zeros.
    if (uuid.isNull())
        return QString();
    const QString guid = uuid.toString(QUuid::WithBraces).toUpper();
    // The Pascal form puts the braced GUID in quotes and square brackets, as it stands in an
    // interface declaration.
    return pascalSource ? QLatin1String("['") + guid + QLatin1String("']") : guid;
}

QString NewGuidText(bool pascalSource)
{
    return GuidText(QUuid::createUuid(), pascalSource);
}
