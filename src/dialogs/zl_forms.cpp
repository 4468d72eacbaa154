/*
 * Gives the program's windows their shared font, title bar buttons and starting place, and builds
 * the pieces its dialogs are put together from. TZevrinDialog ties these together: its constructor
 * sets font and window flags, and its first show event feeds the owner frame and the work area
 * into centredDialogPosition and moves the dialog there. The main window is looked up by its type
 * each time it is needed, so nothing has to register it. The create functions return widgets
 * parented to what they are given, and the caller puts them in a layout.
 */
#include "zl_forms.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

namespace zv {

QPoint centredDialogPosition(const QSize &size, const QRect &owner, const QRect &screen,
                             const QRect &workArea)
{
    int left;
    int top;
    if (owner.isValid()) {
        left = owner.left() + (owner.width() - size.width()) / 2;
        top = owner.top() + (owner.height() - size.height()) / 2;
    } else {
        left = screen.left() + (screen.width() - size.width()) / 2;
        top = screen.top() + (screen.height() - size.height()) / 2;
    }
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    // Top + height and left + width are used because QRect::bottom() and right() lie one pixel
    // short of the edge. With a work area 1040 high from 0, a window 300 high at 800 would reach
    // 1100 and moves up to 740.
    const int bottom = workArea.top() + workArea.height();
    const int right = workArea.left() + workArea.width();
    if (top + size.height() > bottom)
        top = bottom - size.height();
    if (left + size.width() > right)
        left = right - size.width();
    return {left, top};
}

QWidget *mainWindowWidget()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TZevrinForm *>(w))
            return w;
    return nullptr;
}

QRect dialogOwnerFrame(const QWidget *dialog)
{
    QWidget *main = mainWindowWidget();
    return main && main != dialog && main->isVisible() ? main->frameGeometry() : QRect();
}

void setDialogTitleButtons(QDialog *dialog)
{
    // CustomizeWindowHint switches off the platform's default hints, so only the buttons listed
    // here are asked for. setWindowFlags hides a window that is already shown, so call this before
    // showing the dialog.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
}

QRect workAreaOfMainWindow()
{
    QScreen *screen = nullptr;
    if (QWidget *main = mainWindowWidget())
        screen = main->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void applyZevrinFont(QWidget *widget)
{
#ifdef Q_OS_WIN
    QFont f = widget->font();
    f.setFamily(QStringLiteral("Segoe UI"));
    widget->setFont(f);
#else
    // The desktop's own UI font is the nearest match on other systems.
    Q_UNUSED(widget);
#endif
}

QFrame *createHeadlineBand(QWidget *parent, QLabel *&label, const QString &text, bool bold)
{
    auto *band = new QFrame(parent);
    band->setObjectName(QStringLiteral("pnTop"));
    // Without autofill the white Window colour would not be painted; the black text keeps the
    // headline readable on it under a dark desktop theme.
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(pal);
    band->setMinimumHeight(41);
    auto *layout = new QHBoxLayout(band);
    layout->setContentsMargins(12, 4, 12, 4);
    label = new QLabel(text, band);
    label->setObjectName(QStringLiteral("txHeadline"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    layout->addWidget(label, 1);
    return band;
}

QFrame *createSeparatorLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QWidget *createDialogButtonRow(QDialog *dialog, std::initializer_list<DialogButton> buttons,
                               QList<QPushButton *> *created, const QMargins &margins)
{
    auto *row = new QWidget(dialog);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(margins);
    layout->addStretch();
    bool first = true;
    for (const DialogButton &wanted : buttons) {
        auto *button = new QPushButton(wanted.caption, row);
        button->setObjectName(wanted.objectName);
        if (first)
            button->setDefault(true);
        else
            button->setAutoDefault(false);
        first = false;
        button->setMinimumWidth(qMax(75, button->sizeHint().width()));
        layout->addWidget(button);
        // The result is copied into the lambda because the initializer list's elements are gone by
        // the time of a click.
        if (const int result = wanted.result; result != 0)
            QObject::connect(button, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
        if (created)
            created->append(button);
    }
    return row;
}

// Only 1 means Ok: Escape on a plain QDialog gives 0 while the cancel button gives 2, so a test
// for non-zero would take a cancel for consent.
QWidget *createOkCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel, bool okCloses,
                           const QMargins &margins)
{
    QList<QPushButton *> created;
    QWidget *row = createDialogButtonRow(dialog,
                                         {{QStringLiteral("Ok"), QStringLiteral("btOk"), okCloses ? 1 : 0},
                                          {QStringLiteral("Abbrechen"), QStringLiteral("btCancel"), 2}},
                                         &created, margins);
    ok = created.at(0);
    cancel = created.at(1);
    return row;
}

} // namespace zv

TZevrinForm::TZevrinForm(QWidget *parent)
    : QMainWindow(parent)
{
    zv::applyZevrinFont(this);
}

TZevrinDialog::TZevrinDialog(QWidget *parent)
    : QDialog(parent ? parent : zv::mainWindowWidget())
{
    zv::applyZevrinFont(this);
    zv::setDialogTitleButtons(this);
}

void TZevrinDialog::showEvent(QShowEvent *event)
{
    // Placing happens at the first show only, so a dialog that is hidden and shown again is not
    // centred anew. adjustSize comes first because the centring works from the dialog's size.
    if (!m_placed) {
        m_placed = true;
        adjustSize();
        const QRect work = zv::workAreaOfMainWindow();
        QScreen *screen = QGuiApplication::primaryScreen();
        move(zv::centredDialogPosition(frameGeometry().size(), zv::dialogOwnerFrame(this),
                                       screen ? screen->geometry() : work, work));
    }
    QDialog::showEvent(event);
}

TZevrinFrame::TZevrinFrame(QWidget *parent)
    : QWidget(parent)
{
    zv::applyZevrinFont(this);
}
