#include "zl_filedialog.h"

#include "native_fileops.h"
#include "native_path.h"
#include "zl_modal.h"

#include <QFileInfo>

QStringList TZvFileDialog::chosenFiles() const
{
    QStringList files = selectedFiles();
    // A name to save under stays as typed: matching it to another file would
    // replace that file without the dialog's question.
    if (fileMode() == AnyFile)
        return files;
    for (QString &file : files)
        file = zv::resolveLossyPath(file);
    return files;
}

void TZvFileDialog::accept()
{
    const bool existing = fileMode() != AnyFile;
    const bool folders = fileMode() == Directory;
    const QStringList lossy = selectedFiles();
    const QStringList real = chosenFiles();
    // Only a choice of existing files that Qt cannot see and that all are
    // files on disk skips Qt's own check; everything else (a folder to go
    // into, a name that is really missing) takes Qt's way.
    bool matchedBack = false;
    bool allFiles = existing && !real.isEmpty();
    for (qsizetype i = 0; allFiles && i < real.size(); ++i) {
        matchedBack = matchedBack || real.at(i) != lossy.at(i);
        allFiles = folders ? zv::isFolderPath(real.at(i)) : zv::isRegularFilePath(real.at(i));
    }
    if (matchedBack && allFiles) {
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}

QString TZvFileDialog::chooseFolder(QWidget *parent, const QString &caption, const QString &start)
{
    TZvFileDialog dialog(parent, caption, zv::isFolderPath(start) ? start : QString());
    dialog.setFileMode(Directory);
    dialog.setOption(ShowDirsOnly, true);
    if (ExecModal(dialog) != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.chosenFiles();
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}
