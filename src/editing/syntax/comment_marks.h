#pragma once
// The comment marks of each highlighter's language, for commenting lines in
// and out. Pure data: no lexer objects.
//
// Invariants: every component of highlighterTable() has an entry; a
// language with a line comment names it and no block marks; one without
// names its block marks; one without comments (plain text) names none, and
// the command is off for it.

#include <QString>

struct CommentMarks
{
    QString line;
    QString blockOpen;
    QString blockClose;
    bool available() const { return !line.isEmpty() || !blockOpen.isEmpty(); }
};

// The marks of a component name; none for an unknown name.
CommentMarks CommentMarksOf(const QString &component);
// Whether the table has a row for the component (with or without marks).
bool HasCommentMarksEntry(const QString &component);
