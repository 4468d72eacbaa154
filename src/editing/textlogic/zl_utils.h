#pragma once
// Text utilities of the editor: the entity conversion, the rule that decides
// which files pass through it on load and save, and the GUID text.
//
// Invariants:
// - AnsiToHtml maps exactly U+00A1..U+00FF and U+20AC; HtmlToAnsi reads back
//   exactly the 95 names of U+00A1..U+00FF, case-sensitive, only when a ';'
//   follows the name. "&", "<", ">", '"', U+00A0 and numeric references are
//   never touched, so HtmlToAnsi(AnsiToHtml(s)) == s for text without U+20AC
//   and without entity-like sequences of its own.

#include <QString>
#include <QUuid>

enum class TTextConvert {
    tcAnsiToOem,
    tcOemToAnsi,
    tcUppercase,
    tcLowercase,
    tcAnsiToHTML,
    tcHTMLToAnsi,
};

QString AnsiToHtml(const QString &text);
QString HtmlToAnsi(const QString &text);

// Whether the automatic entity conversion applies to a file. `enabled` and
// `extensions` are the settings Editor/HTMLConverter and
// Editor/HTMLConverterExtensions (";"-separated, dots optional). An empty
// element of the list matches files without extension.
bool UsesHtmlConverter(const QString &fileName, bool enabled, const QString &extensions);

// The 38-character registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in
// upper case; for Pascal sources the interface form "['{...}']". A null uuid
// (generation failed) gives an empty string: nothing is to be inserted.
QString GuidText(const QUuid &uuid, bool pascalSource);
// GuidText of a freshly generated uuid.
QString NewGuidText(bool pascalSource);
