#pragma once
// The recorded keyboard macro as data: the editor messages in the text form
// QsciMacro saves ("msg wParam length text" per action; in the text, bytes
// up to the blank, from 0x7F, '\\' and '"' are written "\hh", and the text's
// NUL may follow the counted bytes), and the form they are played back in.
//
// Invariant: playback sends a line break as the editor's new-line command,
// never as inserted text, so the target editor indents the new line by its
// own rule once (the indentation made while recording is not recorded).

#include <QByteArray>
#include <QList>
#include <QString>

struct TMacroAction
{
    unsigned msg = 0;
    unsigned long wParam = 0;
    QByteArray text;
    bool operator==(const TMacroAction &) const = default;
};

// Scintilla's message numbers that the conversion looks at.
inline constexpr unsigned kSciReplaceSel = 2170;
inline constexpr unsigned kSciNewLine = 2329;

// Null (empty list, ok false) for text that is not in the saved form.
QList<TMacroAction> ParseMacroText(const QString &saved, bool *ok = nullptr);
// Inserted text is cut at each line break ("\r\n", "\r" or "\n"), which
// becomes a new-line command.
QList<TMacroAction> ActionsForPlayback(const QList<TMacroAction> &recorded);
