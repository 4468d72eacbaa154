#include "zl_filedialog.h"

#include "native_fileops.h"
#include "native_path.h"

#include <QFileInfo>

QStringList TZvFileDialog::chosenFiles() const
{
    QStringList files = selectedFiles();
    // A name to save under stays as typed: matching it to another file would
    // replace that file without the dialog's question.
    if (fileMode() != ExistingFile && fileMode() != ExistingFiles)
        return files;
    for (QString &file : files)
        file = zv::resolveLossyPath(file);
    return files;
}

void TZvFileDialog::accept()
{
    const bool existing = fileMode() == ExistingFile || fileMode() == ExistingFiles;
    const QStringList lossy = selectedFiles();
    const QStringList real = chosenFiles();
    // Only a choice of existing files that Qt cannot see and that all are
    // files on disk skips Qt's own check; everything else (a folder to go
    // into, a name that is really missing) takes Qt's way.
    bool matchedBack = false;
    bool allFiles = existing && !real.isEmpty();
    for (qsizetype i = 0; allFiles && i < real.size(); ++i) {
        matchedBack = matchedBack || real.at(i) != lossy.at(i);
        allFiles = zv::isRegularFilePath(real.at(i));
    }
    if (matchedBack && allFiles) {
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}
