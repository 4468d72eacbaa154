#pragma once
// Base classes of the program's windows: one font rule for all of them and
// one initial placement for the dialogs (centred over the main window,
// pulled back inside the work area of its screen).

#include <QDialog>
#include <QMainWindow>
#include <QRect>
#include <QWidget>

class QFrame;
class QLabel;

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
// Applies the common font family to a top-level window or frame.
void applyZevrinFont(QWidget *widget);
// The white band with a word-wrapped headline across the top of a dialog.
QFrame *createHeadlineBand(QWidget *parent, QLabel *&label, const QString &text = QString(),
                           bool bold = true);
// A sunken horizontal line between the parts of a dialog.
QFrame *createSeparatorLine(QWidget *parent);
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
