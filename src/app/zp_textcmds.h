#pragma once
// The text commands of the main window: the conversions of the selection
// (or the whole document), indent and outdent, GUID insertion and the line
// sort. Each change is one undo step; a selection stays selected around
// the changed text.

#include "zl_utils.h"
#include "zp_sort_core.h"

#include <QList>
#include <QObject>
#include <QPair>

#include <functional>

class TFileCommands;
class TwZevrinPadMain;
class TZevrinSynEdit;

class TTextCommands : public QObject
{
    Q_OBJECT
public:
    // Also installs the entity conversion that documents use on load and save.
    TTextCommands(TwZevrinPadMain &window, TFileCommands &files);
    ~TTextCommands() override;

    void ConvertSelection(TTextConvert kind);
    void Indent();
    void Outdent();
    void InsertGuid();
    // Comments the lines of the selection (or the caret's line) in with the
    // highlighter's marks, or out when all of them are commented.
    void ToggleComment();
    // Asks before sorting a whole document, then the options dialog.
    void SortLines();

    // Sorts the selected lines, or all lines, joined by `lineBreak`.
    static void SortSelection(TZevrinSynEdit &editor, const zv::SortParameters &params, const QString &lineBreak);

private:
    void indentBlock(bool outdent);
    // Replaces the whole lines the selection touches (or the caret's line)
    // by what `change` makes of them, as one undo step; the changed lines
    // stay selected.
    static void replaceBlockLines(TZevrinSynEdit &editor,
                                  const std::function<QStringList(const QStringList &)> &change);
    // Replaces the rows of a column block by what `change` makes of them,
    // as one undo step.
    static void replaceColumnBlock(TZevrinSynEdit &editor, const QList<QPair<qint64, qint64>> &rows,
                            const std::function<QList<QByteArray>(const QList<QByteArray> &)> &change);
    bool editable() const;
    QString documentLineBreak() const;

    TwZevrinPadMain &FWindow;
    TFileCommands &FFiles;
};
