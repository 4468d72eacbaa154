/*
 * Declares one dialog class, its enums and the free functions that build and run it. A caller
 * describes the buttons as a bit set. messageButtonRow is declared to turn such a set into a row
 * of MsgButtonSpec entries, each pairing a button with its caption, its modal result and its
 * default or cancel role. The notice functions hand back a modal result as a plain int, while the
 * input functions return a bool and pass the entered value through a reference.
 */
#pragma once
// The one dialog for every notice, question and small input prompt.
// Results are the modal-result numbers callers compare against:
// 1 Ok, 2 cancel, 4 retry, 5 ignore, 6 yes, 7 no, 12 all, 13 no to all,
// 14 yes to all; 0 none.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

enum TMsgDlgType : quint8 { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

enum TCustomMsgDlgType : quint8 {
    mtMessage = 0,
    mtPassword = 1,
    mtNewPassword = 2,
    mtChangePassword = 3,
    mtStringParameter = 4,
    mtNumericParameter = 5,
    mtBooleanParameter = 6,
    mtStringSelectParameter = 7,
};

// The ordinals double as bit positions in TMsgDlgButtons, so reordering the list changes what a
// stored or hard-coded mask means. The set has 16 bits, which leaves room for ordinals up to 15.
enum TMsgDlgBtn : quint8 {
    mbYes = 0, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp
};

// A set of buttons: bit n stands for the button with ordinal n.
using TMsgDlgButtons = quint16;
// mbCancel has ordinal 3, so its bit is 1 << 3 = 8; the last one, mbHelp, gives 1 << 10 = 1024.
// The cast narrows the unsigned shift result back to the 16-bit set.
constexpr TMsgDlgButtons msgButton(TMsgDlgBtn b) { return TMsgDlgButtons(1u << b); }
// Bits 0 and 1 make 3; adding mbCancel below gives 3 | 8 = 11.
constexpr TMsgDlgButtons mbYesNo = msgButton(mbYes) | msgButton(mbNo);
constexpr TMsgDlgButtons mbYesNoCancel = mbYesNo | msgButton(mbCancel);
constexpr TMsgDlgButtons mbOKCancel = msgButton(mbOK) | msgButton(mbCancel);
constexpr TMsgDlgButtons mbOKOnly = msgButton(mbOK);

// These numbers are unrelated to the button ordinals: mbYes is 0, but mrYes is 6. mrOk equals
// QDialog::Accepted, whereas mrCancel is 2 and QDialog::Rejected is 0, so a cancelled dialog
// cannot be recognised by testing for zero.
enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14
};

enum TButtonAlign : quint8 { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

struct MsgButtonSpec
{
    TMsgDlgBtn button;
    QString caption;
    int modalResult;
    bool isDefault;
    bool isCancel;
};

// The row of buttons for a set, in bit order, with their roles.
QList<MsgButtonSpec> messageButtonRow(TMsgDlgButtons buttons);
// "Warnung", "Fehler", "Information", "Bestätigung", "Nachricht"; empty beyond.
QString defaultHeadline(int dlgType);

// The caption of every message dialog window (the product name).
extern QString MessageDialogCaption;
extern TButtonAlign MessageDialogButtonAlign;

class TwZvMessage : public QDialog
{
    Q_OBJECT
public:
    explicit TwZvMessage(QWidget *parent = nullptr);
    ~TwZvMessage() override;

    TMsgDlgButtons Buttons() const { return m_buttons; }
    void setButtons(TMsgDlgButtons buttons);
    quint8 DlgType() const { return m_dlgType; }
    void setDlgType(quint8 type);
    quint8 CustomDlgType() const { return m_customType; }
    void setCustomDlgType(quint8 kind);
    TButtonAlign ButtonAlign() const { return m_align; }
    void setButtonAlign(TButtonAlign align);
    QString Headline() const;
    void setHeadline(const QString &text);
    QString MessageText() const;
    void setMessageText(const QString &text);
    int HelpContext() const { return m_helpContext; }
    void setHelpContext(int ctx) { m_helpContext = ctx; }

    // Plain public fields: assigning them runs no code, so no control changes at that moment.
    QString Password;
    int PasswordMinLength = 0;

    // The list is a copy, but the pointers in it lead to the dialog's own buttons, so a change
    // made to a button through it shows in the dialog.
    QList<QPushButton *> buttonList() const { return m_buttonList; }
    int currentPage() const;

    // These getters hand out the widgets themselves, so a caller can preset a control before the
    // dialog runs and read it afterwards, while the dialog object still exists.
    QLineEdit *edParameter() const { return m_edParameter; }
    QLabel *txParameter() const { return m_txParameter; }
    QCheckBox *cbParameter() const { return m_cbParameter; }
    QComboBox *cbParameterList() const { return m_cbParameterList; }
    QLineEdit *edPassword() const { return m_edPassword; }

    // Moves the dialog to (x, y), pulled back inside the work area.
    void placeAt(int x, int y);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

public slots:
    // Qt's own handling of a window close ends in this virtual slot, so the override also covers
    // leaving the dialog without pressing a button.
    void reject() override;

private:
    void rebuildButtons();
    void arrangeButtons();
    void updateIcon();
    void centreOverMainWindow();
    QPushButton *cancelButton() const;
    QPushButton *defaultButton() const;

    TMsgDlgButtons m_buttons = 0;
    quint8 m_dlgType = mtInformation;
    quint8 m_customType = mtMessage;
    TButtonAlign m_align = taLeftJustify;
    int m_helpContext = 0;
    QList<QPushButton *> m_buttonList;
    QList<MsgButtonSpec> m_specs;

    QLabel *m_txHeadline = nullptr;
    QLabel *m_pbIcon = nullptr;
    QStackedWidget *m_nbContent = nullptr;
    QLabel *m_txMessage = nullptr;
    QLabel *m_txPasswordMessage = nullptr;
    QLabel *m_txOldPassword = nullptr;
    QLineEdit *m_edOldPassword = nullptr;
    QLabel *m_txPassword = nullptr;
    QLineEdit *m_edPassword = nullptr;
    QLabel *m_txPassword2 = nullptr;
    QLineEdit *m_edPassword2 = nullptr;
    QLabel *m_txParameterMessage = nullptr;
    QLabel *m_txParameter = nullptr;
    QLineEdit *m_edParameter = nullptr;
    QCheckBox *m_cbParameter = nullptr;
    QComboBox *m_cbParameterList = nullptr;
    QHBoxLayout *m_buttonLayout = nullptr;
    bool m_placed = false;
};

// The caller owns the returned dialog. kind stands before dlgType and both are quint8, so swapped
// arguments still compile: mtError (1) passed as kind has the value of mtPassword.
std::unique_ptr<TwZvMessage> CreateMessageDialog(const QString &headline, const QString &msg,
                                                 quint8 kind, quint8 dlgType,
                                                 TMsgDlgButtons buttons, int helpCtx,
                                                 int x = -1, int y = -1);
// Compare the result with a named value; a cancel is 2 and a no is 7, so both count as true in a
// plain condition.
int MessageDialog(const QString &headline, const QString &msg, quint8 dlgType,
                  TMsgDlgButtons buttons, int helpCtx = 0);
int MessageDialogPos(const QString &headline, const QString &msg, quint8 dlgType,
                     TMsgDlgButtons buttons, int helpCtx, int x, int y);
int MessageDialogAt(const QString &msg, quint8 dlgType, TMsgDlgButtons buttons, int helpCtx,
                    int x, int y);
// The number travels through the reference and the bool is separate, so no int value has to be
// reserved to mean "cancelled".
bool InputNumberDialog(const QString &headline, const QString &msg, const QString &caption,
                       int &value, int helpCtx = 0);
bool InputSelectionDialog(const QString &headline, const QString &msg, const QString &caption,
                          const QStringList &items, int &index, int helpCtx = 0);
