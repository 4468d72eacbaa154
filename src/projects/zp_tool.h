#pragma once
// The edit dialog of one external tool, and its shortcut field.
//
// Invariants:
// - The shortcut field never takes typed characters: it shows a key
//   combination in the platform's key names, or nothing.
// - A combination that a window command already uses is refused; the field
//   keeps what it had and names the command.

#include "zl_forms.h"

#include <QKeySequence>
#include <QLineEdit>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TEditorTool;

// The caption of the window command that uses a combination, or "" when
// none does.
using TShortCutOwner = std::function<QString(const QKeySequence &)>;

class TShortCutEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TShortCutEdit(QWidget *parent = nullptr);

    // The stored number (0 for none) and the field's text follow each other.
    int ShortCut() const { return FShortCut; }
    void SetShortCut(int shortCut);
    void setOwnerLookup(TShortCutOwner lookup) { FOwner = std::move(lookup); }

signals:
    // A combination was refused; the text names the reason ("" clears it).
    void refused(const QString &reason);
    void escapePressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    int FShortCut = 0;
    TShortCutOwner FOwner;
};

class TwEditTool : public TZevrinDialog
{
    Q_OBJECT
public:
    explicit TwEditTool(QWidget *parent = nullptr);

    // Fills the controls; for a project's tool the title, extensions,
    // compiler box, help text and shortcut field are disabled and the field
    // shows the compile command's shortcut.
    void LoadFrom(const TEditorTool &tool, bool projectTool, const QKeySequence &compileShortCut = {});
    // Stores the controls back; for a project's tool only the command lines
    // and the four flags.
    void StoreTo(TEditorTool &tool) const;
    bool Execute(TEditorTool &tool, bool projectTool, const QKeySequence &compileShortCut = {});

    QLineEdit *edTitle = nullptr;
    QCheckBox *cbCompiler = nullptr;
    QLineEdit *edExtensions = nullptr;
    QPlainTextEdit *edCommandLines = nullptr;
    QLabel *txMacros = nullptr;
    QLabel *txQuoting = nullptr;
    QCheckBox *cbCaptureOutput = nullptr;
    QCheckBox *cbOutputInNewTab = nullptr;
    QCheckBox *cbConsole = nullptr;
    QCheckBox *cbFireAndForget = nullptr;
    TShortCutEdit *edShortCut = nullptr;
    QLabel *txShortCutRefused = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

private:
    bool FProjectTool = false;
};

// Runs the dialog for a global tool (true: confirmed, tool changed).
bool EditGlobalTool(QWidget *parent, TEditorTool &tool, const TShortCutOwner &owners);
// Runs the dialog for a project's own tool.
bool EditProjectTool(QWidget *parent, TEditorTool &tool, const QKeySequence &compileShortCut);
