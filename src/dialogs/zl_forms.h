#pragma once
// Base classes of the program's windows: one font rule for all of them and
// one initial placement for the dialogs (centred over the main window,
// pulled back inside the work area of its screen).

#include <QDialog>
#include <QMainWindow>
#include <QRect>
#include <QWidget>

#include <QList>
#include <QMargins>

#include <initializer_list>

class QFrame;
class QLabel;
class QPushButton;

namespace zv {
// The place of a window of the given size centred over `owner` (or over the
// screen when owner is empty), moved to 0 where it would start left of or
// above 0, then pulled back inside the work area's right and bottom edges.
// A window larger than the work area may therefore end at a negative place.
QPoint centredDialogPosition(const QSize &size, const QRect &owner, const QRect &screen,
                             const QRect &workArea);
// The work area of the screen the main window is on (or the primary screen).
QRect workAreaOfMainWindow();
// The application's main window, if there is one.
QWidget *mainWindowWidget();
// The frame a dialog is centred over: the main window's while it is shown
// and is not the dialog itself; invalid otherwise (before the main window
// is shown a dialog is centred on the screen).
QRect dialogOwnerFrame(const QWidget *dialog);
// Dialogs get a title bar with the close button only: no minimise or
// maximise buttons.
void setDialogTitleButtons(QDialog *dialog);
// Applies the common font family to a top-level window or frame.
void applyZevrinFont(QWidget *widget);
// The white band with a word-wrapped headline across the top of a dialog.
QFrame *createHeadlineBand(QWidget *parent, QLabel *&label, const QString &text = QString(),
                           bool bold = true);
// A sunken horizontal line between the parts of a dialog.
QFrame *createSeparatorLine(QWidget *parent);

// One button of a dialog's button row and the result it ends the dialog
// with; 0 leaves the click to the dialog (a button that checks first).
struct DialogButton
{
    QString caption;
    QString objectName;
    int result = 0;
};

// The right-aligned row of buttons at the foot of a dialog. The first
// button is the default; the others never take Enter. Every button is at
// least 75 pixels wide and ends the dialog with its result, if it has one. Returns the
// row (not yet in a layout) and the buttons in *created, in order.
QWidget *createDialogButtonRow(QDialog *dialog, std::initializer_list<DialogButton> buttons,
                               QList<QPushButton *> *created, const QMargins &margins = QMargins(12, 8, 12, 8));

// The common row: "Ok" ends the dialog with 1 (unless `okCloses` is false:
// the dialog checks first) and "Abbrechen" with 2.
QWidget *createOkCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel, bool okCloses = true,
                           const QMargins &margins = QMargins(12, 8, 12, 8));
} // namespace zv

class TZevrinForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TZevrinForm(QWidget *parent = nullptr);
};

// Dialogs are modal windows; they share the form's font rule and add the
// centred initial placement.
class TZevrinDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TZevrinDialog(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_placed = false;
};

class TZevrinFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TZevrinFrame(QWidget *parent = nullptr);
};
