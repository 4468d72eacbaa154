/*
 * Connects three menu actions to handlers that work on the active sheet or load a file as bytes.
 * The sheet and the loading come from the file commands object, while the window supplies the
 * actions and the start folder. Opening runs in two steps, the dialog first and then the overload
 * with a name, which can also be called without the dialog.
 */
#include "zp_hexcmds.h"

#include "hex_editor.h"
#include "zl_modal.h"
#include "zl_msgbx.h"
#include "zp_filecmds.h"
#include "zp_main.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

THexCommands::THexCommands(TwZevrinPadMain &window, TFileCommands &files)
    : QObject(&window)
    , FWindow(window)
    , FFiles(files)
{
    // qOverload<>() picks the OpenHexFile without parameters; the table's member pointer type
    // admits only that one.
    const struct
    {
        const char *name;
        void (THexCommands::*run)();
    } commands[] = {
        {"acViewHex", &THexCommands::ToggleHexView},
        {"acFileNewHex", &THexCommands::NewHexFile},
        {"acFileHexOpen", qOverload<>(&THexCommands::OpenHexFile)},
    };
    // An action becomes available only after its handler is connected; a name the window does not
    // know is skipped.
    for (const auto &command : commands) {
        const QString name = QLatin1String(command.name);
        if (QAction *action = FWindow.Action(name)) {
            connect(action, &QAction::triggered, this, command.run);
            FWindow.setActionAvailable(name, true);
        }
    }
}

void THexCommands::ToggleHexView()
{
    if (TEditorTabSheet *sheet = FFiles.CurrentEditSheet())
        sheet->setHexEdit(!sheet->HexEdit());
    FWindow.UpdateItems();
}

void THexCommands::NewHexFile()
{
    int size = 1024;
    if (!InputNumberDialog(QStringLiteral("Neuer Text im Hex-Format"),
                           QStringLiteral("Geben Sie die gewünschte Größe der Datei an."), QStringLiteral("&Bytes:"),
                           size))
        return;
    // Zero is allowed and gives an empty document. The upper limit, 1,073,741,824, still fits in
    // an int.
    if (size < 0 || size > kMaxNewHexSize) {
        MessageDialog(QStringLiteral("Die Größe ist ungültig."),
                      QStringLiteral("Geben Sie eine Größe von 0 bis %1 Bytes an.")
                          .arg(QLocale().toString(kMaxNewHexSize)),
                      mtError, mbOKOnly);
        return;
    }
    FFiles.NewFile();
    TEditorTabSheet *sheet = FFiles.CurrentEditSheet();
    // The hex editor is used only after the switch to hex view succeeded; otherwise the new tab
    // stays open as it is.
    if (!sheet || !sheet->setHexEdit(true))
        return;
    sheet->HexEditor()->setZeros(size);
    sheet->UpdateStatus(usAll);
    FWindow.UpdateItems();
}

void THexCommands::OpenHexFile()
{
    const QString fileName = runHexOpenDialog();
    if (!fileName.isEmpty())
        OpenHexFile(fileName);
}

void THexCommands::OpenHexFile(const QString &fileName)
{
    // Set before loading, so the next dialog starts in this folder even if the load fails.
    FWindow.SetStartFolder(QFileInfo(fileName).absolutePath());
    // A dBase table is shown as a table, also when asked for its bytes.
    if (QFileInfo(fileName).suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0)
        FFiles.LoadFile(fileName, false);
    else
        FFiles.LoadFile(fileName, true);
}

QString THexCommands::runHexOpenDialog()
{
    QString folder = FWindow.startFolder();
    if (folder.isEmpty())
        folder = QFileInfo(FWindow.LastDir()).isDir() ? FWindow.LastDir() : QCoreApplication::applicationDirPath();
    QFileDialog dialog(&FWindow, QStringLiteral("Datei im Hex-Editor öffnen"), folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QStringLiteral("Alle Dateien (*)"));
    // An empty name stands for a cancelled dialog.
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
