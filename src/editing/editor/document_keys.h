#pragma once
// The keys and mouse gestures that a document's views handle themselves,
// besides the window's commands: switching tabs, opening the name under the
// caret, several carets, zoom by wheel, the hex view's columns, the compare
// panes. The shortcut list shows them; the views' own key handling is the
// reference they describe.
//
// Invariant: `keys` is QKeySequence's portable text; a gesture row (mouse
// click or wheel) names its modifiers there and the gesture in `gesture`.

#include <QList>
#include <QString>

struct TDocumentKey
{
    const char *area;
    const char *command;
    const char *keys;    // portable text, e.g. "Ctrl+Tab"; modifiers only for a gesture
    const char *gesture; // "Klick", "Mausrad" or "" for a key
};

const QList<TDocumentKey> &DocumentKeys();
// The keys as the user reads them ("Strg+Tab", "Strg+Klick").
QString DocumentKeyText(const TDocumentKey &key);
