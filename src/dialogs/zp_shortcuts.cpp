/*
 * Builds a searchable table of commands and their keys from the entries handed to the constructor.
 * The table itself holds the state: filtering only hides rows, and both the count and the copied
 * text are worked out from the rows hidden at that moment. They therefore agree with the screen
 * without a second list to keep in step.
 */
#include "zp_shortcuts.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Order and number must match the array texts in the constructor, which is indexed up to this
// size; a fourth heading without a fourth text would read past its end.
const QStringList kColumns = {QStringLiteral("Bereich"), QStringLiteral("Befehl"), QStringLiteral("Tastenkürzel")};
} // namespace

// Empty sequences are skipped so that they leave no stray separator: Ctrl+C, an empty one and F5
// give "Ctrl+C, F5" where the platform spells the keys that way.
QString ShortcutText(const QList<QKeySequence> &keys)
{
    QStringList texts;
    for (const QKeySequence &key : keys)
        if (!key.isEmpty())
            texts << key.toString(QKeySequence::NativeText);
    return texts.join(QStringLiteral(", "));
}

TwShortcutList::TwShortcutList(const QList<TShortcutEntry> &entries, QWidget *parent)
    : TZevrinDialog(parent)
{
    setObjectName(QStringLiteral("TwShortcutList"));
    setWindowTitle(QStringLiteral("Tastenkürzel"));
    setSizeGripEnabled(true);

    edFilter = new QLineEdit(this);
    edFilter->setObjectName(QStringLiteral("edFilter"));
    edFilter->setPlaceholderText(QStringLiteral("Befehl oder Taste"));
    edFilter->setClearButtonEnabled(true);
    auto *label = new QLabel(QStringLiteral("&Suchen:"), this);
    label->setBuddy(edFilter);

    lvShortcuts = new QTableWidget(int(entries.size()), int(kColumns.size()), this);
    lvShortcuts->setObjectName(QStringLiteral("lvShortcuts"));
    lvShortcuts->setHorizontalHeaderLabels(kColumns);
    lvShortcuts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvShortcuts->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvShortcuts->verticalHeader()->hide();
    lvShortcuts->setWordWrap(false);
    // Every cell gets an item, even for an empty text. setFilterText and ShownText rely on this,
    // as they use item() without a null check.
    for (int row = 0; row < entries.size(); ++row) {
        const TShortcutEntry &entry = entries.at(row);
        const QString texts[] = {entry.area, entry.command, entry.keys};
        for (int column = 0; column < kColumns.size(); ++column)
            lvShortcuts->setItem(row, column, new QTableWidgetItem(texts[column]));
    }
    lvShortcuts->resizeColumnsToContents();
    lvShortcuts->horizontalHeader()->setStretchLastSection(true);
    lvShortcuts->verticalHeader()->setDefaultSectionSize(lvShortcuts->fontMetrics().height() + 6);

    QList<QPushButton *> buttons;
    QWidget *row = zv::createDialogButtonRow(
        this,
        {{QStringLiteral("Schließen"), QStringLiteral("btClose"), QDialog::Accepted},
         {QStringLiteral("In die Zwischenablage &kopieren"), QStringLiteral("btCopy"), 0}},
        &buttons);
    connect(buttons.at(1), &QPushButton::clicked, this, &TwShortcutList::copyToClipboard);
    connect(edFilter, &QLineEdit::textChanged, this, &TwShortcutList::setFilterText);

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(label);
    filterRow->addWidget(edFilter, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(lvShortcuts, 1);
    layout->addWidget(row);
    // Fits the columns as sized above, within limits: a header length of 400 gives 448 and is
    // raised to 520, one of 1000 gives 1048 and is cut to 900.
    const int width = lvShortcuts->horizontalHeader()->length() + 48;
    resize(qBound(520, width, 900), 560);
    edFilter->setFocus();
}

void TwShortcutList::setFilterText(const QString &text)
{
    const QString wanted = text.trimmed();
    for (int row = 0; row < lvShortcuts->rowCount(); ++row) {
        bool match = wanted.isEmpty();
        for (int column = 0; !match && column < lvShortcuts->columnCount(); ++column)
            match = lvShortcuts->item(row, column)->text().contains(wanted, Qt::CaseInsensitive);
        lvShortcuts->setRowHidden(row, !match);
    }
    // Brings the field in line when the call came from code. setText then emits textChanged and
    // enters this method once more, where the texts are equal and it ends. The untrimmed text is
    // compared, so a space just typed is not taken away.
    if (edFilter->text() != text)
        edFilter->setText(text);
}

int TwShortcutList::ShownCount() const
{
    int shown = 0;
    for (int row = 0; row < lvShortcuts->rowCount(); ++row)
        shown += lvShortcuts->isRowHidden(row) ? 0 : 1;
    return shown;
}

// The heading line is present even when the filter hides every row, so the result is never empty.
QString TwShortcutList::ShownText() const
{
    QString text = kColumns.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int row = 0; row < lvShortcuts->rowCount(); ++row) {
        if (lvShortcuts->isRowHidden(row))
            continue;
        QStringList cells;
        for (int column = 0; column < lvShortcuts->columnCount(); ++column)
            cells << lvShortcuts->item(row, column)->text();
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

void TwShortcutList::copyToClipboard()
{
    QApplication::clipboard()->setText(ShownText());
}
