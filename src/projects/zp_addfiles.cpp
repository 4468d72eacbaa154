/*
 * Extends the file dialog by a row for typed patterns and turns either way of closing it into a
 * list of names. The button and Enter in the field both lead to addByPattern, which sets
 * FByPattern and accepts; namesToAdd then looks at that flag to decide between the selected files
 * and the typed words. Patterns are returned as they are, not expanded.
 */
#include "zp_addfiles.h"

#include "native_fileops.h"
#include "zp_toolrun.h"

#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TwAddProjectFiles::TwAddProjectFiles(QWidget *parent, const QString &folder)
    : TZvFileDialog(parent, QStringLiteral("Dateien hinzufügen"), folder)
{
    setObjectName(QStringLiteral("dAddProjectFiles"));
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    // The pattern row lives inside the dialog's own layout.
    setOption(QFileDialog::DontUseNativeDialog);
    edPattern = new QLineEdit(this);
    edPattern->setObjectName(QStringLiteral("edPattern"));
    edPattern->setPlaceholderText(QStringLiteral("z.B. *.pas \"Neue Unit?.pas\""));
    edPattern->installEventFilter(this);
    btAddPattern = new QPushButton(QStringLiteral("Nach Muster hinzufügen…"), this);
    btAddPattern->setObjectName(QStringLiteral("btAddPattern"));
    // Otherwise the button could become the default and react to Enter pressed elsewhere in the
    // dialog.
    btAddPattern->setAutoDefault(false);
    auto *label = new QLabel(QStringLiteral("&Muster:"), this);
    label->setBuddy(edPattern);
    if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
        // Read before anything is added, so all three widgets land together in a new last row.
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(edPattern, row, 1);
        grid->addWidget(btAddPattern, row, 2);
    }
    connect(btAddPattern, &QPushButton::clicked, this, &TwAddProjectFiles::addByPattern);
}

void TwAddProjectFiles::addByPattern()
{
    // A field without any word leaves the dialog open. The flag has to be set before accept, since
    // code reacting to the closing may already ask for the names.
    if (SplitToolCommandLine(edPattern->text()).isEmpty())
        return;
    FByPattern = true;
    // Past Qt's own check, which knows no patterns.
    QDialog::accept();
}

bool TwAddProjectFiles::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the field adds by pattern; it must not reach the dialog's
    // default button, which would take the file name field instead.
    if (watched == edPattern && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt reports the main Enter key and the one on the number pad as different keys.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            addByPattern();
            return true;
        }
    }
    return TZvFileDialog::eventFilter(watched, event);
}

QStringList TwAddProjectFiles::namesToAdd() const
{
    if (!FByPattern)
        return chosenFiles();
    const QString shown = zv::resolveLossyPath(directory().absolutePath());
    QStringList names;
    for (const QString &word : SplitToolCommandLine(edPattern->text())) {
        const QString name = QDir::fromNativeSeparators(word);
        names << (QDir::isAbsolutePath(name) ? QDir::cleanPath(name) : QDir(shown).filePath(name));
    }
    return names;
}
