#pragma once
// A plain description of highlighted text for the exporters: the text as
// UTF-8 bytes, cut into runs that each carry one look (colour and font
// style). Built from an editor's styles by styled_range.h; the exporters
// never see a widget.
//
// Invariants:
// - The lengths of all runs add up to text.size(); a run is never empty.
// - Every run's look is a valid index into looks.
// - Two neighbouring runs never share a look (they are merged).

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

namespace zv {

struct TExportLook
{
    QColor fore = Qt::black;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const TExportLook &other) const = default;
};

struct TStyledRun
{
    qsizetype length = 0;
    int look = 0;
};

struct TStyledText
{
    QByteArray text;
    QList<TStyledRun> runs;
    QList<TExportLook> looks;

    // The exporters' own settings: the page and the text around every run.
    QString title = QStringLiteral("Untitled");
    QString fontFamily = QStringLiteral("Courier New");
    int pointSize = 10;
    QColor fontColor = Qt::black;

    // Appends bytes in a look, merging with the last run when the look is the same.
    void append(const QByteArray &bytes, const TExportLook &look);
    // Appends `length` bytes already in `text` (the caller filled it) with
    // look index `look`.
    void appendRun(qsizetype length, int look);
    // The index of look in looks, added when new.
    int lookIndex(const TExportLook &look);
};

// Runs for `styles`, one style number per byte of text, where lookOfStyle
// maps each style number (0..255) to its look index.
QList<TStyledRun> runsFromStyleBytes(const QByteArray &styles, const QList<int> &lookOfStyle);

// Runs of blanks only (spaces, tabs, line breaks) join the run before them
// when neither is underlined: their colour cannot be seen, and fewer runs
// make smaller markup.
void mergeBlankRuns(TStyledText &text);

} // namespace zv
