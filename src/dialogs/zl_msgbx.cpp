/*
 * Builds and runs message boxes and small input dialogs from one window class with a stack of
 * three pages: message, password and parameter. CreateMessageDialog sets up a TwZvMessage, and the
 * wrappers run it through ExecModal and read the modal result and the input fields. The button set
 * goes through messageButtonRow, which decides order, default and cancel; the key and focus
 * handling looks these marks up later. The kind picks the page and its fields, and also the icon
 * when the type is mtCustom.
 */
#include "zl_msgbx.h"

#include "zl_modal.h"

#include "zl_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

QString MessageDialogCaption = QStringLiteral("zevrinPad3");
TButtonAlign MessageDialogButtonAlign = taRightJustify;

namespace {
struct ButtonRow
{
    TMsgDlgBtn button;
    const char *caption;
    int result;
};

// The order here is the order on screen, whatever order a caller combined the flags in. Abort
// answers mrCancel, so a caller cannot tell it from Cancel by the result. Help's mrNone is never
// handed out, because its click does not close the dialog.
constexpr ButtonRow kButtons[] = {
    {mbYes, "&Ja", mrYes},
    {mbNo, "&Nein", mrNo},
    {mbOK, "Ok", mrOk},
    {mbCancel, "Abbrechen", mrCancel},
    {mbAbort, "Abbruch", mrCancel},
    {mbRetry, "&Wiederholen", mrRetry},
    {mbIgnore, "&Ignorieren", mrIgnore},
    {mbAll, "&Alle", mrAll},
    {mbNoToAll, "Nein für alle", mrNoToAll},
    {mbYesToAll, "Ja für alle", mrYesToAll},
    {mbHelp, "&Hilfe", mrNone},
};

bool has(TMsgDlgButtons set, TMsgDlgBtn b) { return set & msgButton(b); }
} // namespace

// Marks which buttons Enter and Escape stand for. Yes with No gives Yes as default and No as
// cancel; add Cancel, and Escape moves from No to Cancel. Yes with Ok marks two defaults, and
// defaultButton() takes Yes, the earlier one. Retry with Ignore marks neither.
QList<MsgButtonSpec> messageButtonRow(TMsgDlgButtons buttons)
{
    QList<MsgButtonSpec> row;
    for (const ButtonRow &b : kButtons) {
        if (!has(buttons, b.button))
            continue;
        bool isDefault = false;
        bool isCancel = false;
        switch (b.button) {
        case mbYes:
            isDefault = true;
            break;
        case mbNo:
            isCancel = !has(buttons, mbCancel);
            break;
        // A lone Ok is both default and cancel, so Escape closes a plain notice; next to Ignore,
        // for one, Ok no longer answers Escape.
        case mbOK:
            isDefault = true;
            isCancel = !has(buttons, mbCancel) && !has(buttons, mbAbort) && !has(buttons, mbIgnore)
                       && !has(buttons, mbNoToAll);
            break;
        case mbCancel:
        case mbAbort:
            isCancel = true;
            break;
        default:
            break;
        }
        row.append({b.button, QString::fromUtf8(b.caption), b.result, isDefault, isCancel});
    }
    return row;
}

QString defaultHeadline(int dlgType)
{
    switch (dlgType) {
    case mtWarning: return QStringLiteral("Warnung");
    case mtError: return QStringLiteral("Fehler");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Bestätigung");
    case mtCustom: return QStringLiteral("Nachricht");
    default: return QString();
    }
}

namespace {
QLabel *wrappedLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

TwZvMessage::TwZvMessage(QWidget *parent)
    : QDialog(parent ? parent : zv::mainWindowWidget())
{
    zv::setDialogTitleButtons(this);
    setWindowTitle(MessageDialogCaption);
    setObjectName(QStringLiteral("wZvMessage"));
    setMinimumWidth(416);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    outer->addWidget(zv::createHeadlineBand(this, m_txHeadline));
    outer->addWidget(zv::createSeparatorLine(this));

    auto *pnMessage = new QWidget(this);
    auto *msgLayout = new QHBoxLayout(pnMessage);
    msgLayout->setContentsMargins(8, 12, 8, 8);
    msgLayout->setSpacing(12);
    m_pbIcon = new QLabel(pnMessage);
    m_pbIcon->setObjectName(QStringLiteral("pbIcon"));
    m_pbIcon->setFixedSize(32, 32);
    msgLayout->addWidget(m_pbIcon, 0, Qt::AlignTop);

    // Pages are addressed by index in setCustomDlgType, so the addWidget calls below must keep the
    // order 0, 1, 2. Each page is created without a parent, and the stack takes ownership when it
    // is added.
    m_nbContent = new QStackedWidget(pnMessage);
    m_nbContent->setObjectName(QStringLiteral("nbContent"));
    msgLayout->addWidget(m_nbContent, 1);

    // Page 0 "Meldung"
    auto *pageMessage = new QWidget;
    auto *pm = new QVBoxLayout(pageMessage);
    pm->setContentsMargins(0, 0, 0, 0);
    m_txMessage = wrappedLabel(pageMessage);
    m_txMessage->setObjectName(QStringLiteral("txMessage"));
    m_txMessage->setMinimumHeight(40);
    pm->addWidget(m_txMessage);
    pm->addStretch();
    m_nbContent->addWidget(pageMessage);

    // Page 1 "Passwort"
    auto *pagePassword = new QWidget;
    auto *pp = new QGridLayout(pagePassword);
    pp->setContentsMargins(0, 0, 0, 0);
    m_txPasswordMessage = wrappedLabel(pagePassword);
    pp->addWidget(m_txPasswordMessage, 0, 0, 1, 2);
    auto passwordRow = [&](int row, QLabel *&label, QLineEdit *&edit, const QString &text) {
        label = new QLabel(text, pagePassword);
        edit = new QLineEdit(pagePassword);
        edit->setEchoMode(QLineEdit::Password);
        label->setBuddy(edit);
        pp->addWidget(label, row, 0);
        pp->addWidget(edit, row, 1);
    };
    passwordRow(1, m_txOldPassword, m_edOldPassword, QStringLiteral("&Bisheriges Passwort:"));
    passwordRow(2, m_txPassword, m_edPassword, QStringLiteral("&Passwort:"));
    passwordRow(3, m_txPassword2, m_edPassword2, QStringLiteral("&Bestätigung:"));
    pp->setRowStretch(4, 1);
    m_nbContent->addWidget(pagePassword);

    // Page 2 "Parameter"
    auto *pageParameter = new QWidget;
    auto *pg = new QGridLayout(pageParameter);
    pg->setContentsMargins(0, 0, 0, 0);
    m_txParameterMessage = wrappedLabel(pageParameter);
    pg->addWidget(m_txParameterMessage, 0, 0, 1, 2);
    m_txParameter = new QLabel(QStringLiteral("&Wert:"), pageParameter);
    m_edParameter = new QLineEdit(pageParameter);
    m_edParameter->setObjectName(QStringLiteral("edParameter"));
    m_edParameter->installEventFilter(this);
    m_txParameter->setBuddy(m_edParameter);
    m_cbParameter = new QCheckBox(pageParameter);
    m_cbParameterList = new QComboBox(pageParameter);
    m_cbParameterList->setEditable(false);
    pg->addWidget(m_txParameter, 1, 0);
    pg->addWidget(m_edParameter, 1, 1);
    pg->addWidget(m_cbParameter, 2, 0, 1, 2);
    pg->addWidget(m_cbParameterList, 3, 1);
    pg->setColumnStretch(1, 1);
    pg->setRowStretch(4, 1);
    m_nbContent->addWidget(pageParameter);

    outer->addWidget(pnMessage, 1);
    outer->addWidget(zv::createSeparatorLine(this));

    auto *pnButtons = new QWidget(this);
    pnButtons->setObjectName(QStringLiteral("pnButtons"));
    m_buttonLayout = new QHBoxLayout(pnButtons);
    m_buttonLayout->setContentsMargins(8, 8, 16, 8);
    m_buttonLayout->setSpacing(8);
    outer->addWidget(pnButtons);

    setHeadline(QStringLiteral("Information"));
    setCustomDlgType(mtMessage);
    updateIcon();
}

TwZvMessage::~TwZvMessage() = default;

void TwZvMessage::setButtons(TMsgDlgButtons buttons)
{
    m_buttons = buttons;
    rebuildButtons();
}

// Replaces all buttons, so pointers taken from an earlier row dangle afterwards. The deletion is
// immediate, which rules out a call from one of these buttons' own click handlers.
void TwZvMessage::rebuildButtons()
{
    qDeleteAll(m_buttonList);
    m_buttonList.clear();
    while (QLayoutItem *item = m_buttonLayout->takeAt(0))
        delete item;
    // m_specs and m_buttonList are filled in step: entry i of one describes button i of the other,
    // and cancelButton() and defaultButton() index across them.
    m_specs = messageButtonRow(m_buttons);
    for (const MsgButtonSpec &spec : m_specs) {
        auto *button = new QPushButton(spec.caption, m_buttonLayout->parentWidget());
        // With autoDefault off, moving the focus does not move the default mark; keyPressEvent
        // decides what Enter does.
        button->setAutoDefault(false);
        button->setDefault(false);
        const int result = spec.modalResult;
        const bool closes = spec.button != mbHelp;
        connect(button, &QPushButton::clicked, this, [this, result, closes] {
            if (closes)
                done(result);
        });
        m_buttonList.append(button);
    }
    if (QPushButton *def = defaultButton())
        def->setDefault(true);
    arrangeButtons();
}

// Deleting a layout item does not delete its widget, so the buttons survive being laid out anew. A
// stretch in front pushes them right; for every other alignment it goes behind them, which sets
// them left.
void TwZvMessage::arrangeButtons()
{
    while (QLayoutItem *item = m_buttonLayout->takeAt(0))
        delete item;
    if (m_align == taRightJustify && !m_buttonList.isEmpty())
        m_buttonLayout->addStretch(1);
    for (QPushButton *b : m_buttonList)
        m_buttonLayout->addWidget(b);
    if (m_align != taRightJustify)
        m_buttonLayout->addStretch(1);
}

QPushButton *TwZvMessage::cancelButton() const
{
    for (int i = 0; i < m_specs.size(); ++i)
        if (m_specs[i].isCancel)
            return m_buttonList[i];
    return nullptr;
}

QPushButton *TwZvMessage::defaultButton() const
{
    for (int i = 0; i < m_specs.size(); ++i)
        if (m_specs[i].isDefault)
            return m_buttonList[i];
    return nullptr;
}

void TwZvMessage::setDlgType(quint8 type)
{
    m_dlgType = type;
    updateIcon();
}

// Chooses the page and its visible fields; an unknown kind leaves both as they are. The icon is
// refreshed at the end because under mtCustom it depends on the kind.
void TwZvMessage::setCustomDlgType(quint8 kind)
{
    m_customType = kind;
    switch (kind) {
    case mtMessage:
        m_nbContent->setCurrentIndex(0);
        break;
    case mtPassword:
    case mtNewPassword:
    case mtChangePassword: {
        m_nbContent->setCurrentIndex(1);
        // Changing a password shows all three rows, a new one shows password and confirmation, a
        // plain query just the password.
        const bool old = kind == mtChangePassword;
        const bool confirm = kind != mtPassword;
        m_txOldPassword->setVisible(old);
        m_edOldPassword->setVisible(old);
        m_txPassword2->setVisible(confirm);
        m_edPassword2->setVisible(confirm);
        m_txPassword->setText(old ? QStringLiteral("&neues Passwort:") : QStringLiteral("&Passwort:"));
        break;
    }
    case mtStringParameter:
    case mtNumericParameter:
        m_nbContent->setCurrentIndex(2);
        m_txParameter->setVisible(true);
        m_edParameter->setVisible(true);
        m_cbParameter->setVisible(false);
        m_cbParameterList->setVisible(false);
        break;
    case mtBooleanParameter:
        m_nbContent->setCurrentIndex(2);
        m_txParameter->setVisible(false);
        m_edParameter->setVisible(false);
        m_cbParameter->setVisible(true);
        m_cbParameterList->setVisible(false);
        break;
    case mtStringSelectParameter:
        m_nbContent->setCurrentIndex(2);
        m_txParameter->setVisible(true);
        m_txParameter->setBuddy(m_cbParameterList);
        m_edParameter->setVisible(false);
        m_cbParameter->setVisible(false);
        m_cbParameterList->setVisible(true);
        break;
    default:
        break;
    }
    updateIcon();
}

void TwZvMessage::setButtonAlign(TButtonAlign align)
{
    if (align == m_align)
        return;
    m_align = align;
    arrangeButtons();
}

QString TwZvMessage::Headline() const { return m_txHeadline->text(); }
void TwZvMessage::setHeadline(const QString &text) { m_txHeadline->setText(text); }
QString TwZvMessage::MessageText() const { return m_txMessage->text(); }

// Fills all three pages, so the text may be set before the kind is chosen, as CreateMessageDialog
// does.
void TwZvMessage::setMessageText(const QString &text)
{
    m_txMessage->setText(text);
    m_txPasswordMessage->setText(text);
    m_txParameterMessage->setText(text);
}

int TwZvMessage::currentPage() const { return m_nbContent->currentIndex(); }

void TwZvMessage::updateIcon()
{
    QStyle *st = style();
    QIcon icon;
    switch (m_dlgType) {
    case mtWarning: icon = st->standardIcon(QStyle::SP_MessageBoxWarning); break;
    case mtError: icon = st->standardIcon(QStyle::SP_MessageBoxCritical); break;
    case mtInformation: icon = st->standardIcon(QStyle::SP_MessageBoxInformation); break;
    case mtConfirmation: icon = st->standardIcon(QStyle::SP_MessageBoxQuestion); break;
    case mtCustom:
        // The range tests lean on the password kinds, and likewise the parameter kinds, having
        // adjoining values. A plain message under mtCustom matches neither range and gets no icon.
        if (m_customType >= mtPassword && m_customType <= mtChangePassword)
            icon = QIcon::fromTheme(QStringLiteral("dialog-password"),
                                    QIcon::fromTheme(QStringLiteral("object-locked")));
        else if (m_customType >= mtStringParameter && m_customType <= mtStringSelectParameter)
            icon = st->standardIcon(QStyle::SP_MessageBoxQuestion);
        break;
    default:
        break;
    }
    m_pbIcon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
}

// Pulls the dialog back at the right and bottom edges only. In a work area 1040 high from 0, a
// dialog 200 high asked for at y 900 would end at 1100 and goes to 840. Setting m_placed keeps
// showEvent from centring it.
void TwZvMessage::placeAt(int x, int y)
{
    adjustSize();
    const QRect work = zv::workAreaOfMainWindow();
    const QSize size = frameGeometry().size().expandedTo(sizeHint());
    const int bottom = work.top() + work.height();
    const int right = work.left() + work.width();
    if (y + size.height() > bottom)
        y = bottom - size.height();
    if (x + size.width() > right)
        x = right - size.width();
    move(x, y);
    m_placed = true;
}

// Passes the work area as the screen too, so without a visible main window the dialog is centred
// in the work area.
void TwZvMessage::centreOverMainWindow()
{
    adjustSize();
    const QRect work = zv::workAreaOfMainWindow();
    move(zv::centredDialogPosition(frameGeometry().size(), zv::dialogOwnerFrame(this), work, work));
}

// Centres the dialog once, unless placeAt came first, but sets the focus at every show: the first
// input of the current kind, else the default button, else the first button, as with Retry and
// Ignore.
void TwZvMessage::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        centreOverMainWindow();
    }
    if (m_customType == mtStringParameter || m_customType == mtNumericParameter)
        m_edParameter->setFocus();
    else if (m_customType == mtStringSelectParameter)
        m_cbParameterList->setFocus();
    else if (m_customType == mtBooleanParameter)
        m_cbParameter->setFocus();
    else if (m_customType >= mtPassword && m_customType <= mtChangePassword)
        (m_customType == mtChangePassword ? m_edOldPassword : m_edPassword)->setFocus();
    else if (QPushButton *def = defaultButton())
        def->setFocus();
    else if (!m_buttonList.isEmpty())
        m_buttonList.first()->setFocus();
    QDialog::showEvent(event);
}

void TwZvMessage::keyPressEvent(QKeyEvent *event)
{
    // Enter on the number pad carries KeypadModifier, so that one is masked out; with Shift, Ctrl
    // or Alt the key goes to QDialog.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    // The event is accepted even without a cancel button, which keeps QDialog from closing on
    // Escape: in a box with just Retry and Ignore the key does nothing.
    case Qt::Key_Escape:
        if (QPushButton *cancel = cancelButton())
            cancel->click();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A focused button beats the default: after Tab to No, Enter answers No, not Yes. From an
        // input field the default is clicked.
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        if (focused && m_buttonList.contains(focused))
            focused->click();
        else if (QPushButton *def = defaultButton())
            def->click();
        event->accept();
        return;
    }
    default:
        QDialog::keyPressEvent(event);
    }
}

// Swallows printable characters other than digits in the numeric field: 7 passes, while a minus
// sign (code 45) or a letter does not reach the edit. Codes below 32, such as Backspace (8), and
// keys without text go through.
bool TwZvMessage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edParameter && event->type() == QEvent::KeyPress
        && m_customType == mtNumericParameter) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        for (QChar c : text)
            if (c.unicode() >= 32 && (c < QLatin1Char('0') || c > QLatin1Char('9')))
                return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TwZvMessage::reject()
{
    // The window's close button answers "cancel", whatever buttons there are.
    done(mrCancel);
}

// Returns a dialog that is set up but not run; the caller owns it and can fill the input fields
// first. A position needs both x and y at 0 or more; otherwise showEvent centres the dialog.
std::unique_ptr<TwZvMessage> CreateMessageDialog(const QString &headline, const QString &msg,
                                                 quint8 kind, quint8 dlgType,
                                                 TMsgDlgButtons buttons, int helpCtx, int x,
                                                 int y)
{
    auto dlg = std::make_unique<TwZvMessage>();
    dlg->setHelpContext(helpCtx);
    dlg->setDlgType(dlgType);
    dlg->setButtons(buttons);
    dlg->setMessageText(msg);
    dlg->setButtonAlign(MessageDialogButtonAlign);
    dlg->setCustomDlgType(kind);
    if (x >= 0 && y >= 0)
        dlg->placeAt(x, y);
    // A given headline wins, then the type's own one; a type above mtCustom keeps the
    // constructor's "Information".
    if (!headline.isEmpty())
        dlg->setHeadline(headline);
    else if (dlgType <= mtCustom)
        dlg->setHeadline(defaultHeadline(dlgType));
    return dlg;
}

namespace {
int runDialog(TwZvMessage &dlg)
{
    return ExecModal(dlg);
}
} // namespace

int MessageDialogPos(const QString &headline, const QString &msg, quint8 dlgType,
                     TMsgDlgButtons buttons, int helpCtx, int x, int y)
{
    auto dlg = CreateMessageDialog(headline, msg, mtMessage, dlgType, buttons, helpCtx, x, y);
    return runDialog(*dlg);
}

int MessageDialog(const QString &headline, const QString &msg, quint8 dlgType,
                  TMsgDlgButtons buttons, int helpCtx)
{
    return MessageDialogPos(headline, msg, dlgType, buttons, helpCtx, -1, -1);
}

int MessageDialogAt(const QString &msg, quint8 dlgType, TMsgDlgButtons buttons, int helpCtx,
                    int x, int y)
{
    return MessageDialogPos(QString(), msg, dlgType, buttons, helpCtx, x, y);
}

// The value is the starting number and changes only when the user confirms with Ok; a false return
// leaves it untouched.
bool InputNumberDialog(const QString &headline, const QString &msg, const QString &caption,
                       int &value, int helpCtx)
{
    auto dlg = CreateMessageDialog(headline, msg, mtNumericParameter, mtCustom, mbOKCancel,
                                   helpCtx);
    dlg->txParameter()->setText(caption);
    dlg->edParameter()->setText(QString::number(value));
    if (runDialog(*dlg) != mrOk)
        return false;
    bool ok = false;
    // An empty field, or a number too large for int such as 3000000000, fails to convert and gives
    // 0, still with a true return.
    const int read = dlg->edParameter()->text().trimmed().toInt(&ok, 10);
    value = ok ? read : 0;
    return true;
}

bool InputSelectionDialog(const QString &headline, const QString &msg, const QString &caption,
                          const QStringList &items, int &index, int helpCtx)
{
    auto dlg = CreateMessageDialog(headline, msg, mtStringSelectParameter, mtCustom, mbOKCancel,
                                   helpCtx);
    dlg->txParameter()->setText(caption);
    dlg->cbParameterList()->addItems(items);
    // Adding items to an empty combo box selects the first one, so -1 is set explicitly to start
    // without a choice: with three items, index 2 stays and index 3 becomes -1.
    dlg->cbParameterList()->setCurrentIndex(index >= 0 && index < items.size() ? index : -1);
    if (runDialog(*dlg) != mrOk)
        return false;
    // This is -1 when nothing is selected or items is empty, so a caller must check it before
    // using it as a subscript, even after true.
    index = dlg->cbParameterList()->currentIndex();
    return true;
}
