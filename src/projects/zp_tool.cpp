/*
 * Provides the dialog that edits one external tool, together with the input field that records a
 * keyboard shortcut. EditGlobalTool and EditProjectTool each build a dialog and run Execute, which
 * loads the tool into the fields, shows them and writes them back only after Ok. FProjectTool, set
 * while loading, decides which fields are locked and which are left out when storing. The shortcut
 * field turns key presses into the stored number, reports refusals through a signal that feeds a
 * label, and passes Escape on so that the dialog closes.
 */
#include "zp_tool.h"

#include "win_shortcut.h"
#include "zl_modal.h"
#include "zp_edittool.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Pressing a modifier arrives as a key event of its own; keyPressEvent skips it and waits for the
// key that completes the combination.
bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr;
}

// Keys that type a character: refused without a modifier or with Shift only,
// as a tool's shortcut would then swallow typing.
bool isTypingKey(int code)
{
    // Expects the low byte of a stored shortcut without its modifier bits. Letters appear there as
    // upper case codes, so 'a' to 'z' need no test.
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 0x60 && code <= 0x69)
           || (code >= 166 && code <= 245);
}
} // namespace

// Text is meant to come from recorded keys, so input methods and the context menu with its Paste
// entry are turned off.
TShortCutEdit::TShortCutEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("edShortCut"));
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

// Sets number and text together, so what is shown matches what ShortCut returns. It does not ask
// the owner lookup, so a tool's existing shortcut can be loaded without being refused.
void TShortCutEdit::SetShortCut(int shortCut)
{
    FShortCut = shortCut;
    setText(zv::shortCutToKeySequence(shortCut).toString(QKeySequence::NativeText));
    end(false);
}

// Ignored without calling the base class, which would insert the composed text.
void TShortCutEdit::inputMethodEvent(QInputMethodEvent *event)
{
    event->ignore();
}

// Does not call QLineEdit's handler, so no key types into the field. A key is either a command
// (Escape, Backspace), dropped without notice, refused with a message, or taken as the new
// shortcut.
void TShortCutEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Plain Escape is reported instead of recorded. The event stays accepted, so the dialog has to
    // act on the signal to close.
    if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit escapePressed();
        return;
    }
    // Plain Backspace removes the shortcut, and the empty message clears an earlier refusal. With
    // a modifier, Backspace goes on as a candidate shortcut.
    if (key == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        SetShortCut(0);
        emit refused(QString());
        return;
    }
    if (isModifierKey(key) || key == 0 || key == Qt::Key_unknown)
        return;
    // Other modifiers, Meta among them, are masked out, so Meta with a letter counts as the plain
    // letter below. The keypad flag is kept because it is part of how Qt identifies the key.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier);
    // Converted once without Shift, Ctrl and Alt to learn the bare key code, which the typing test
    // needs.
    const int withoutModifiers = zv::keyCombinationToShortCut(QKeyCombination(modifiers & Qt::KeypadModifier,
                                                                               Qt::Key(key)));
    const bool plainOrShift = !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
    // Shift+A has the bare code 65 and no Ctrl or Alt, so it is dropped. Ctrl+A passes and is
    // stored as 65 + 0x4000 = 16449. A result of 0 means the key has no stored form.
    if (withoutModifiers == 0 || (plainOrShift && isTypingKey(withoutModifiers & 0xFF)))
        return;
    const int shortCut = zv::keyCombinationToShortCut(QKeyCombination(modifiers, Qt::Key(key)));
    if (shortCut == 0)
        return;
    // The lookup is optional. A non-empty answer names the present owner; the field then keeps its
    // previous shortcut and only the message changes.
    if (FOwner) {
        const QString owner = FOwner(zv::shortCutToKeySequence(shortCut));
        if (!owner.isEmpty()) {
            emit refused(QStringLiteral("Dieses Tastenkürzel ist bereits belegt: %1").arg(owner));
            return;
        }
    }
    SetShortCut(shortCut);
    // An empty message clears the notice left by an earlier refusal.
    emit refused(QString());
}

// Builds the fields and their connections; values arrive later through LoadFrom.
TwEditTool::TwEditTool(QWidget *parent)
    : TZevrinDialog(parent)
{
    setObjectName(QStringLiteral("wEditTool"));
    setWindowTitle(QStringLiteral("Externes Programm"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Ties the window to the layout's size hint, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    QLabel *headline = nullptr;
    outer->addWidget(zv::createHeadlineBand(
        this, headline, QStringLiteral("Bearbeiten Sie die Einstellungen für das gewählte externe Programm:")));
    outer->addWidget(zv::createSeparatorLine(this));

    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(10);
    int row = 0;

    edTitle = new QLineEdit(body);
    edTitle->setObjectName(QStringLiteral("edTitle"));
    auto *titleLabel = new QLabel(QStringLiteral("&Bezeichnung:"), body);
    titleLabel->setBuddy(edTitle);
    grid->addWidget(titleLabel, row, 0);
    grid->addWidget(edTitle, row++, 1, 1, 2);

    cbCompiler = new QCheckBox(QStringLiteral("&Compiler für diese Erweiterungen:"), body);
    cbCompiler->setObjectName(QStringLiteral("cbCompiler"));
    edExtensions = new QLineEdit(body);
    edExtensions->setObjectName(QStringLiteral("edExtensions"));
    grid->addWidget(cbCompiler, row, 0);
    grid->addWidget(edExtensions, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("(z.B. \".pas;.dpr\")"), body), row++, 2);

    edCommandLines = new QPlainTextEdit(body);
    edCommandLines->setObjectName(QStringLiteral("edCommandLines"));
    // Each line of text is one command, so long ones scroll sideways rather than wrap and look
    // like several.
    edCommandLines->setLineWrapMode(QPlainTextEdit::NoWrap);
    edCommandLines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edCommandLines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the field instead of inserting a tab character into a command.
    edCommandLines->setTabChangesFocus(true);
    edCommandLines->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    auto *linesLabel = new QLabel(QStringLiteral("Befehls&zeile(n):"), body);
    linesLabel->setBuddy(edCommandLines);
    grid->addWidget(linesLabel, row, 0, Qt::AlignTop);
    grid->addWidget(edCommandLines, row, 1);
    auto *macros = new QWidget(body);
    auto *macrosLayout = new QVBoxLayout(macros);
    macrosLayout->setContentsMargins(0, 0, 0, 0);
    macrosLayout->addWidget(new QLabel(QStringLiteral("Makros:"), macros));
    txMacros = new QLabel(QStringLiteral("%d: Laufwerksbuchstabe mit Doppelpunkt\n"
                                         "%f: Kompletter Dateiname (%sf)\n"
                                         "%p: Pfadangabe des Dateinamens (%sp)\n"
                                         "%n: Dateiname ohne Pfad (%sn)\n"
                                         "%b: Kompletter Dateiname ohne Erweiterung (%sb)\n"
                                         "%m: Dateiname ohne Pfad und Erweiterung (%sm)\n"
                                         "(%s?) beinhalten die korrespondierenden kurzen Dateinamen (8.3)"),
                          macros);
    txMacros->setObjectName(QStringLiteral("txMacros"));
    macrosLayout->addWidget(txMacros);
    macrosLayout->addStretch();
    grid->addWidget(macros, row++, 2);
    // How a line becomes a program and its arguments: no shell is started.
    txQuoting = new QLabel(QStringLiteral("Leerzeichen trennen die Argumente; \"…\" und '…' fassen eines mit "
                                          "Leerzeichen zusammen, ein \\ bleibt stehen. Es wird keine Shell gestartet. "
                                          "Ein eingesetzter Dateiname bleibt immer ein Argument und braucht keine "
                                          "Anführungszeichen."),
                           body);
    txQuoting->setObjectName(QStringLiteral("txQuoting"));
    txQuoting->setWordWrap(true);
    grid->addWidget(txQuoting, row++, 1, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("Optionen:"), body), row, 0, Qt::AlignTop);
    auto *options = new QWidget(body);
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    // Each row holds the address of a member pointer, so the loop below both creates the box and
    // assigns it to its member. The row order is the order on screen.
    const struct
    {
        QCheckBox **box;
        const char *name, *caption;
    } boxes[] = {{&cbCaptureOutput, "cbCaptureOutput", "&Ausgaben erfassen"},
                 {&cbOutputInNewTab, "cbOutputInNewTab", "Ausgaben auf eine neue Lasche &umleiten"},
                 {&cbConsole, "cbConsole", "&Konsolenprogramm"},
                 {&cbFireAndForget, "cbFireAndForget", "Nicht auf das Ende des Programmes &warten"}};
    for (const auto &def : boxes) {
        *def.box = new QCheckBox(QString::fromUtf8(def.caption), options);
        (*def.box)->setObjectName(QLatin1String(def.name));
        optionsLayout->addWidget(*def.box);
    }
    grid->addWidget(options, row++, 1, 1, 2);

    edShortCut = new TShortCutEdit(body);
    auto *shortCutLabel = new QLabel(QStringLiteral("Tastenkürzel:"), body);
    shortCutLabel->setBuddy(edShortCut);
    grid->addWidget(shortCutLabel, row, 0);
    grid->addWidget(edShortCut, row++, 1);
    txShortCutRefused = new QLabel(body);
    txShortCutRefused->setObjectName(QStringLiteral("txShortCutRefused"));
    txShortCutRefused->setStyleSheet(QStringLiteral("color: #b00000;"));
    grid->addWidget(txShortCutRefused, row++, 1, 1, 2);
    outer->addWidget(body);

    outer->addWidget(zv::createSeparatorLine(this));
    outer->addWidget(zv::createOkCancelRow(this, btOk, btCancel));
    // Execute accepts only result 1, so closing with 2 leaves the tool unchanged.
    connect(edShortCut, &TShortCutEdit::escapePressed, this, [this] { done(2); });
    connect(edShortCut, &TShortCutEdit::refused, txShortCutRefused, &QLabel::setText);
}

// Fills every field and sets each enabled state both ways, so the same dialog can be loaded for
// either kind of tool.
void TwEditTool::LoadFrom(const TEditorTool &tool, bool projectTool, const QKeySequence &compileShortCut)
{
    FProjectTool = projectTool;
    // A project's tool shows a fixed caption in place of its stored title; StoreTo leaves the
    // title alone in that case.
    edTitle->setText(projectTool ? QStringLiteral("Compiler oder Werkzeug des Projektes") : tool.Title);
    cbCompiler->setChecked(tool.Compiler);
    edExtensions->setText(tool.Extensions);
    edCommandLines->setPlainText(tool.CommandLines.join(QLatin1Char('\n')));
    cbCaptureOutput->setChecked(tool.CaptureOutput);
    cbOutputInNewTab->setChecked(tool.OutputInNewTab);
    cbConsole->setChecked(tool.Console);
    cbFireAndForget->setChecked(tool.FireAndForget);
    if (projectTool) {
        // A project's tool shows the shortcut of the compile command, not its own stored number.
        edShortCut->SetShortCut(zv::keySequenceToShortCut(compileShortCut));
        // A sequence that has no stored number would show as empty, so its text is set directly
        // while the number stays 0.
        if (edShortCut->ShortCut() == 0)
            edShortCut->setText(compileShortCut.toString(QKeySequence::NativeText));
    } else {
        edShortCut->SetShortCut(tool.ShortCut);
    }
    // These fields are fixed for a project's tool; for a global tool they are enabled again.
    for (QWidget *w : std::initializer_list<QWidget *>{edTitle, edExtensions, cbCompiler, txMacros, edShortCut})
        w->setEnabled(!projectTool);
    // Removes a refusal message left from an earlier run.
    txShortCutRefused->clear();
}

void TwEditTool::StoreTo(TEditorTool &tool) const
{
    // For a project's tool these fields hold the fixed caption and the compile shortcut, which
    // must not overwrite the tool's own values.
    if (!FProjectTool) {
        tool.Title = edTitle->text();
        tool.Compiler = cbCompiler->isChecked();
        tool.Extensions = edExtensions->text();
        tool.ShortCut = edShortCut->ShortCut();
    }
    const QString text = edCommandLines->toPlainText();
    QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    // Drops one empty line at the end, as left by a final line break: "a\nb\n" gives a and b.
    // Blank lines further up are kept, and "a\n\n" gives a and one empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    tool.CommandLines = lines;
    tool.CaptureOutput = cbCaptureOutput->isChecked();
    tool.OutputInNewTab = cbOutputInNewTab->isChecked();
    tool.Console = cbConsole->isChecked();
    tool.FireAndForget = cbFireAndForget->isChecked();
}

// Returns true after Ok even if no value changed; in every other case the tool is not touched.
bool TwEditTool::Execute(TEditorTool &tool, bool projectTool, const QKeySequence &compileShortCut)
{
    LoadFrom(tool, projectTool, compileShortCut);
    if (ExecModal(*this) != 1)
        return false;
    StoreTo(tool);
    return true;
}

bool EditGlobalTool(QWidget *parent, TEditorTool &tool, const TShortCutOwner &owners)
{
    TwEditTool dialog(parent);
    // Set before the dialog runs, so that the first key pressed is already checked against
    // existing owners.
    dialog.edShortCut->setOwnerLookup(owners);
    return dialog.Execute(tool, false);
}

// Needs no owner lookup, because LoadFrom disables the shortcut field for a project's tool.
bool EditProjectTool(QWidget *parent, TEditorTool &tool, const QKeySequence &compileShortCut)
{
    TwEditTool dialog(parent);
    return dialog.Execute(tool, true, compileShortCut);
}
