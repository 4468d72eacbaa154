#pragma once
// "Tastenkürzel": every command of the program with the keys bound to it,
// searchable, and copied to the clipboard as plain text.

#include "zl_forms.h"

#include <QKeySequence>
#include <QList>
#include <QString>

class QLineEdit;
class QTableWidget;

struct TShortcutEntry
{
    QString area;    // menu path, toolbar or part of the window
    QString command; // caption without accelerator marks
    QString keys;    // as the user reads them; empty when none is bound
};

// How the list shows a key: the desktop's own names, several keys joined.
QString ShortcutText(const QList<QKeySequence> &keys);

class TwShortcutList : public TZevrinDialog
{
    Q_OBJECT
public:
    explicit TwShortcutList(const QList<TShortcutEntry> &entries, QWidget *parent = nullptr);

    // Shows only the rows whose area, command or keys contain the text
    // (case ignored); an empty text shows every row.
    void setFilterText(const QString &text);
    // The rows shown, one per line, columns separated by tabs, after a
    // heading line; what the copy button puts on the clipboard.
    QString ShownText() const;
    int ShownCount() const;

    QLineEdit *edFilter = nullptr;
    QTableWidget *lvShortcuts = nullptr;

private:
    void copyToClipboard();
};
