/*
 * Builds a modal dialog for one folder favourite and hands the edited values back through
 * reference parameters. Execute fills the fields, runs the dialog and reads the fields again when
 * the result is 1. The Ok handler gives that result once Confirm finds no problem; until then the
 * reason stands in a label below the fields and the dialog stays open.
 */
#include "zp_foldr.h"

#include "zl_filedialog.h"
#include "zl_modal.h"
#include "zp_favfiles.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TwFavFolderEdit::TwFavFolderEdit(const QStringList &filterNames, QWidget *parent)
    : TZevrinDialog(parent)
{
    setObjectName(QStringLiteral("wFavFolderEdit"));
    setWindowTitle(QStringLiteral("Verzeichnisfavorit bearbeiten"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The dialog keeps to its size hint, so it grows when the hidden problem label appears and
    // shrinks when it goes.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    QLabel *headline = nullptr;
    outer->addWidget(zv::createHeadlineBand(
        this, headline,
        QStringLiteral("Geben Sie die gewünschte Bezeichnung, das Verzeichnis und den Dateifilter ein:")));
    headline->setFixedWidth(360);
    outer->addWidget(zv::createSeparatorLine(this));

    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(12, 12, 12, 12);
    edTitle = new QLineEdit(body);
    edTitle->setObjectName(QStringLiteral("edTitle"));
    edFolder = new QLineEdit(body);
    edFolder->setObjectName(QStringLiteral("edFolder"));
    btSelect = new QPushButton(QStringLiteral("Auswählen"), body);
    btSelect->setObjectName(QStringLiteral("btSelect"));
    // Push buttons in a QDialog are auto-default; without this, Return in a line edit could open
    // the folder picker.
    btSelect->setAutoDefault(false);
    cbFilter = new QComboBox(body);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    cbFilter->addItems(filterNames);
    auto label = [body](const char *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromUtf8(text), body);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("Bezeichnung:", edTitle), 0, 0);
    grid->addWidget(edTitle, 0, 1, 1, 2);
    grid->addWidget(label("Verzeichnis:", edFolder), 1, 0);
    grid->addWidget(edFolder, 1, 1);
    grid->addWidget(btSelect, 1, 2);
    grid->addWidget(label("Dateifilter:", cbFilter), 2, 0);
    grid->addWidget(cbFilter, 2, 1, 1, 2);
    txProblem = new QLabel(body);
    txProblem->setObjectName(QStringLiteral("txProblem"));
    txProblem->setWordWrap(true);
    txProblem->setStyleSheet(QStringLiteral("color: #b00000;"));
    txProblem->hide();
    grid->addWidget(txProblem, 3, 0, 1, 3);
    outer->addWidget(body);

    outer->addWidget(zv::createSeparatorLine(this));
    outer->addWidget(zv::createOkCancelRow(this, btOk, btCancel, false));
    pickFolder = [this](const QString &start) {
        return TZvFileDialog::chooseFolder(this, QStringLiteral("Verzeichnis auswählen"), start);
    };
    connect(btSelect, &QPushButton::clicked, this, [this] {
        const QString typed = edFolder->text();
        // The typed text serves as the start only when it names an existing folder, else the
        // picker gets an empty start. An empty result means cancelled and leaves the typed text
        // alone.
        const QString chosen = pickFolder(QFileInfo(typed).isDir() ? typed : QString());
        if (!chosen.isEmpty())
            edFolder->setText(chosen);
    });
    connect(btOk, &QPushButton::clicked, this, [this] {
        if (Confirm())
            done(1);
    });
}

void TwFavFolderEdit::LoadValues(const QString &title, const QString &folder, int filter)
{
    edTitle->setText(title);
    edFolder->setText(folder);
    // An index outside the list selects nothing: 5 with three filters becomes -1, and Execute
    // hands -1 back unless the user picks a filter.
    cbFilter->setCurrentIndex(filter >= 0 && filter < cbFilter->count() ? filter : -1);
    txProblem->hide();
}

// One reason at a time: the folder is judged only after the title has passed.
QString TwFavFolderEdit::Problem() const
{
    if (QString problem = FavouriteTitleProblem(edTitle->text()); !problem.isEmpty())
        return problem;
    return FavouriteFolderProblem(edFolder->text());
}

bool TwFavFolderEdit::Confirm()
{
    const QString problem = Problem();
    txProblem->setText(problem);
    txProblem->setVisible(!problem.isEmpty());
    return problem.isEmpty();
}

bool TwFavFolderEdit::Execute(QString &title, QString &folder, int &filter)
{
    LoadValues(title, folder, filter);
    // On a refusal the caller's three variables keep their old values.
    if (ExecModal(*this) != 1)
        return false;
    title = edTitle->text();
    folder = edFolder->text();
    filter = cbFilter->currentIndex();
    return true;
}
