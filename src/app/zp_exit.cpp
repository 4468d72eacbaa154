/*
 * Builds a dialog that lists unsaved texts with a tick box each and records which of four answers
 * the user chose. All four buttons end in finish(), which stores the answer and closes the dialog,
 * while a dismissal goes through reject() and counts as Cancel. After the dialog has closed, the
 * caller reads answer() and, for SaveTicked, tickedIndexes().
 */
#include "zp_exit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>


TwSaveOpenBuffers::TwSaveOpenBuffers(const QString &caption, const QStringList &names,
                                     QWidget *parent)
    : TZevrinDialog(parent)
{
    setObjectName(QStringLiteral("wSaveOpenBuffers"));
    setWindowTitle(caption);
    setMinimumSize(416, 259);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    QLabel *headline = nullptr;
    outer->addWidget(zv::createHeadlineBand(
        this, headline,
        QStringLiteral("Folgende Texte sind noch nicht gespeichert. Markieren Sie die Texte, die "
                       "Sie vor dem Beenden speichern wollen."),
        false));
    outer->addWidget(zv::createSeparatorLine(this));

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(8, 12, 8, 8);
    middle->setSpacing(16);
    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    middle->addWidget(picture, 0, Qt::AlignTop);
    auto *listColumn = new QVBoxLayout;
    auto *label = new QLabel(QStringLiteral("Nicht gespeicherte &Texte:"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbBuffers"));
    label->setBuddy(m_list);
    // Rows are added in the order of names, so a row number is also an index into the caller's
    // list. All start unticked: pressing OK at once gives SaveTicked with no indexes.
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    listColumn->addWidget(label);
    listColumn->addWidget(m_list, 1);
    middle->addLayout(listColumn, 1);
    outer->addLayout(middle, 1);

    outer->addWidget(zv::createSeparatorLine(this));

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->addStretch(1);
    const struct
    {
        const char *caption;
        Answer answer;
    } rows[] = {{"OK", SaveTicked}, {"Abbrechen", Cancel}, {"&Alle", SaveAll}, {"&Keine", SaveNone}};
    for (const auto &row : rows) {
        auto *button = new QPushButton(QString::fromUtf8(row.caption), this);
        // Push buttons in a dialog are auto-default, so Enter would press the one with the focus;
        // with that off, OK remains the default.
        button->setAutoDefault(false);
        if (row.answer == SaveTicked)
            button->setDefault(true);
        const Answer answer = row.answer;
        connect(button, &QPushButton::clicked, this, [this, answer] { finish(answer); });
        buttons->addWidget(button);
    }
    outer->addLayout(buttons);
}

// With the first and third of three names ticked the result is 0, 2. The ticks are reported
// whatever the answer was, so check answer() first.
QList<int> TwSaveOpenBuffers::tickedIndexes() const
{
    QList<int> result;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            result << i;
    return result;
}

// The answer is stored before done() so that slots run by the closing dialog already see it.
// SaveNone is accepted too; only Cancel gives Rejected.
void TwSaveOpenBuffers::finish(Answer answer)
{
    m_answer = answer;
    done(answer == Cancel ? QDialog::Rejected : QDialog::Accepted);
}

// Escape arrives here without passing finish(), so the answer is set here as well.
void TwSaveOpenBuffers::reject()
{
    m_answer = Cancel;
    QDialog::reject();
}
