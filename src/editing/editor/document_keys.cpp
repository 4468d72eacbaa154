/*
 * Keeps a fixed table of keys and gestures for display and turns a row into the text the user
 * reads. It binds no keys, so a change in a view's key handling has to be repeated here by hand.
 */
#include "document_keys.h"

#include <QKeySequence>

const QList<TDocumentKey> &DocumentKeys()
{
    static const QList<TDocumentKey> keys = {
        {"Text-Tab", "Nächster Tab", "Ctrl+Tab", ""},
        {"Text-Tab", "Vorheriger Tab", "Ctrl+Shift+Tab", ""},
        {"Text-Tab", "Datei mit dem Namen an der Einfügemarke öffnen", "Ctrl+Return", ""},
        {"Text-Tab", "Laden einer großen Datei abbrechen", "Esc", ""},
        {"Editor", "Weitere Einfügemarke setzen", "Ctrl", "Klick"},
        {"Editor", "Nur eine Einfügemarke behalten", "Esc", ""},
        {"Editor", "Schrift vergrößern/verkleinern", "Ctrl", "Mausrad"},
        {"Hexeditor", "Zwischen Hex- und Zeichenspalte wechseln", "Tab", ""},
        {"Hexeditor", "Einfügen/Überschreiben umschalten", "Ins", ""},
        {"Dateivergleich", "Zur anderen Datei wechseln", "Tab", ""},
    };
    return keys;
}

QString DocumentKeyText(const TDocumentKey &key)
{
    // An empty gesture marks a plain key; the pointer itself must not be null.
    if (!*key.gesture)
        return QKeySequence(QString::fromLatin1(key.keys), QKeySequence::PortableText)
            .toString(QKeySequence::NativeText);
    // The modifier's own name, as the desktop writes it before a key.
    const QString withKey = QKeySequence(QString::fromLatin1(key.keys) + QStringLiteral("+A"),
                                         QKeySequence::PortableText)
                                .toString(QKeySequence::NativeText);
    // A modifier alone is no key sequence, so "A" was added and is cut off here: "Ctrl+A" becomes
    // "Strg+A", then "Strg+" and "Klick".
    return withKey.left(withKey.size() - 1) + QString::fromUtf8(key.gesture);
}
