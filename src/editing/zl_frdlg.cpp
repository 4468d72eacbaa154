/*
 * Lets the user enter a search or a replacement and hands back the texts and options. Execute
 * builds a new form for the dialog's type, fillForm loads it from the stored values, the form runs
 * modally, and takeForm reads it back once it was accepted. One form class serves both types: the
 * replace controls are created in either case and just hidden for a search, so fillForm and
 * takeForm can use them without null checks. What has to last between two uses lives in
 * TZvFindReplaceDialog, not in the form.
 */
#include "zl_frdlg.h"

#include "zl_modal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

using namespace zv;

namespace {

// Two radio buttons of one group in a row; they exclude only each other.
QWidget *radioPair(QWidget *parent, QRadioButton *&first, const QString &firstText, const char *firstName,
                   QRadioButton *&second, const QString &secondText, const char *secondName)
{
    auto *panel = new QWidget(parent);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // The buttons go back through the reference parameters, straight into the form's member
    // pointers.
    first = new QRadioButton(firstText, panel);
    first->setObjectName(QLatin1String(firstName));
    second = new QRadioButton(secondText, panel);
    second->setObjectName(QLatin1String(secondName));
    // The group is a child of the panel, so it is deleted together with its buttons.
    auto *group = new QButtonGroup(panel);
    group->addButton(first);
    group->addButton(second);
    // An exclusive group can start with no button on; checking the first gives each pair a defined
    // answer from the start.
    first->setChecked(true);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch();
    return panel;
}

QComboBox *historyCombo(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    // Enter must not add the typed text to the list; takeForm records it in the history instead.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(16);
    // A history entry must not be completed into a text the user did not type.
    combo->setCompleter(nullptr);
    combo->setMinimumContentsLength(30);
    // The width follows the 30 characters set above and not the longest entry, so a long history
    // text cannot stretch the form.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

} // namespace

// Builds the controls with neutral defaults; stored texts, ticks and disabled options come later
// from fillForm.
TwZvSearchReplace::TwZvSearchReplace(TZvFindReplaceType type, QWidget *parent)
    : TZevrinDialog(parent)
    , m_type(type)
{
    const bool find = type == TZvFindReplaceType::frtFind;
    setObjectName(QStringLiteral("wZvSearchReplace"));
    setWindowTitle(find ? QStringLiteral("Text Suchen") : QStringLiteral("Text ersetzen"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The form keeps to its size hint, so the hidden controls of a search take no room, and
    // showing cbMacros later makes it fit again.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->addWidget(zv::createHeadlineBand(this, txHeadline));
    outer->addWidget(zv::createSeparatorLine(this));

    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);

    pbPicture = new QLabel(body);
    pbPicture->setObjectName(QStringLiteral("pbPicture"));
    pbPicture->setFixedSize(32, 32);
    QIcon icon = QIcon::fromTheme(find ? QStringLiteral("edit-find") : QStringLiteral("edit-find-replace"));
    // An icon theme can lack the name; the style's standard icon then takes its place.
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    pbPicture->setPixmap(icon.pixmap(32, 32));
    grid->addWidget(pbPicture, 0, 0, 2, 1, Qt::AlignTop);

    // The next free grid row. label() reads it by reference without changing it, and the field
    // added afterwards moves on with row++, so a label has to be created before its field is added
    // to share the row.
    int row = 0;
    auto label = [&](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, body);
        if (buddy)
            l->setBuddy(buddy);
        grid->addWidget(l, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };

    // The field exists before its label because the label takes it as buddy: the shortcut marked
    // by & in the label text moves the focus there.
    cbFindText = historyCombo(body, "cbFindText");
    txFindText = label(QStringLiteral("&Suchen nach:"), cbFindText);
    grid->addWidget(cbFindText, row++, 2);

    cbReplaceText = historyCombo(body, "cbReplaceText");
    txReplaceText = label(QStringLiteral("&Ersetzen durch:"), cbReplaceText);
    grid->addWidget(cbReplaceText, row++, 2);
    txReplaceText->setVisible(!find);
    cbReplaceText->setVisible(!find);

    grid->addItem(new QSpacerItem(0, 6), row++, 1);

    cbMatchCase = new QCheckBox(QStringLiteral("Groß-/&Kleinschreibung"), body);
    cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));
    label(QStringLiteral("Optionen:"), nullptr);
    grid->addWidget(cbMatchCase, row++, 2);
    cbWholeWord = new QCheckBox(QStringLiteral("&Nur ganze Wörter"), body);
    cbWholeWord->setObjectName(QStringLiteral("cbWholeWord"));
    grid->addWidget(cbWholeWord, row++, 2);
    cbRegex = new QCheckBox(QStringLiteral("Reguläre Ausdrücke"), body);
    cbRegex->setObjectName(QStringLiteral("cbRegex"));
    grid->addWidget(cbRegex, row++, 2);

    // Both boxes share one grid cell through a row of their own; the stretch between them pushes
    // them to its two ends.
    auto *promptRow = new QWidget(body);
    auto *promptLayout = new QHBoxLayout(promptRow);
    promptLayout->setContentsMargins(0, 0, 0, 0);
    cbPrompt = new QCheckBox(QStringLiteral("&Mit Bestätigung"), promptRow);
    cbPrompt->setObjectName(QStringLiteral("cbPrompt"));
    cbPrompt->setVisible(!find);
    cbMacros = new QCheckBox(QStringLiteral("\\n = Zeilenumbruch"), promptRow);
    cbMacros->setObjectName(QStringLiteral("cbMacros"));
    // Stays hidden until fillForm finds froMacros among the options.
    cbMacros->setVisible(false);
    promptLayout->addWidget(cbPrompt);
    promptLayout->addStretch();
    promptLayout->addWidget(cbMacros);
    grid->addWidget(promptRow, row++, 2);
    // A regular expression has its own "\n"; the macro would turn it into a
    // break before the expression sees it.
    connect(cbRegex, &QCheckBox::toggled, cbMacros, [this](bool regex) {
        // Disabling alone would leave the tick standing, so it is removed first.
        if (regex)
            cbMacros->setChecked(false);
        cbMacros->setEnabled(!regex);
    });

    grid->addItem(new QSpacerItem(0, 6), row++, 1);

    label(QStringLiteral("Richtung:"), nullptr);
    // The first button of each pair is the default: forwards, whole text, from the cursor.
    grid->addWidget(radioPair(body, rbDown, QStringLiteral("&vorwärts"), "rbDown", rbUp, QStringLiteral("&rückwärts"),
                              "rbUp"),
                    row++, 2);
    label(QStringLiteral("Bereich:"), nullptr);
    grid->addWidget(radioPair(body, rbWholeText, QStringLiteral("&Gesamter Text"), "rbWholeText", rbSelectedText,
                              QStringLiteral("mark&ierter Text"), "rbSelectedText"),
                    row++, 2);
    label(QStringLiteral("Beginn:"), nullptr);
    grid->addWidget(radioPair(body, rbCursor, QStringLiteral("Ab &Cursor"), "rbCursor", rbTop,
                              QStringLiteral("&Textanfang"), "rbTop"),
                    row++, 2);
    grid->setColumnStretch(2, 1);
    outer->addWidget(body);
    outer->addWidget(zv::createSeparatorLine(this));

    // Receives the buttons in the order of the entries below; the indexes 0 to 2 depend on that
    // order.
    QList<QPushButton *> buttons;
    outer->addWidget(zv::createDialogButtonRow(
        this,
        {{QStringLiteral("OK"), QStringLiteral("btOk"), ResultOk},
         {QStringLiteral("&Alles ersetzen"), QStringLiteral("btReplaceAll"), ResultReplaceAll},
         {QStringLiteral("Abbrechen"), QStringLiteral("btCancel"), ResultCancel}},
        &buttons));
    btOk = buttons.at(0);
    btReplaceAll = buttons.at(1);
    btReplaceAll->setVisible(!find);
    btCancel = buttons.at(2);
    cbFindText->setFocus();
}

TZvFindReplaceDialog::TZvFindReplaceDialog(TZvFindReplaceType type)
    : Headline(type == TZvFindReplaceType::frtFind
                   ? QStringLiteral("Geben Sie das gewünschte Suchmuster ein.")
                   : QStringLiteral("Geben Sie das gewünschte Suchmuster und den Ersetzungstext ein."))
    , m_type(type)
{
}

// Moves the stored state into a new form. The order matters: stored choices are set first,
// disabled options then override them, and the macro box comes last because it depends on the
// final state of the regex box.
void TZvFindReplaceDialog::fillForm(TwZvSearchReplace &form) const
{
    const bool replace = m_type == TZvFindReplaceType::frtReplace;
    form.txHeadline->setText(Headline);
    form.cbFindText->addItems(m_findHistory.items());
    // Has to follow addItems, because filling an empty combo box selects its first entry and would
    // overwrite the text.
    form.cbFindText->setEditText(FindText);
    if (replace) {
        form.cbReplaceText->addItems(m_replaceHistory.items());
        form.cbReplaceText->setEditText(ReplaceText);
    }
    // With the old search text selected, typing replaces it at once.
    form.cbFindText->lineEdit()->selectAll();

    form.cbMatchCase->setChecked(Options.testFlag(froMatchCase));
    form.cbWholeWord->setChecked(Options.testFlag(froWholeWord));
    // A disabled regex option shows as off even when it is stored. Case, whole word and prompt
    // keep their stored tick when disabled and are just locked.
    form.cbRegex->setChecked(Options.testFlag(froRegex) && !DisabledOptions.testFlag(froRegex));
    form.cbPrompt->setChecked(Options.testFlag(froPrompt));
    (Options.testFlag(froBackwards) ? form.rbUp : form.rbDown)->setChecked(true);
    (Options.testFlag(froSelectedOnly) ? form.rbSelectedText : form.rbWholeText)->setChecked(true);
    (Options.testFlag(froEntireScope) ? form.rbTop : form.rbCursor)->setChecked(true);

    form.cbMatchCase->setEnabled(!DisabledOptions.testFlag(froMatchCase));
    form.cbWholeWord->setEnabled(!DisabledOptions.testFlag(froWholeWord));
    form.cbRegex->setEnabled(!DisabledOptions.testFlag(froRegex));
    form.cbPrompt->setEnabled(!DisabledOptions.testFlag(froPrompt));
    // A disabled radio pair is forced to one side, here down, whatever was stored. takeForm reads
    // that side back, so froBackwards is then off in Options.
    if (DisabledOptions.testFlag(froBackwards)) {
        form.rbDown->setChecked(true);
        form.rbDown->setEnabled(false);
        form.rbUp->setEnabled(false);
    }
    if (DisabledOptions.testFlag(froSelectedOnly)) {
        form.rbWholeText->setChecked(true);
        form.rbWholeText->setEnabled(false);
        form.rbSelectedText->setEnabled(false);
    }
    // Here the forced side is the one that sets the flag: with the choice of the beginning
    // disabled, takeForm returns froEntireScope as on.
    if (DisabledOptions.testFlag(froEntireScope)) {
        form.rbTop->setChecked(true);
        form.rbCursor->setEnabled(false);
        form.rbTop->setEnabled(false);
    }
    form.cbMacros->setVisible(Options.testFlag(froMacros));
    form.cbMacros->setChecked(false);
    // Set directly, because toggled fires just on a change: a regex box that was off and stays off
    // sends no signal.
    form.cbMacros->setEnabled(!form.cbRegex->isChecked());
}

// Reads an accepted form back. Options is rebuilt from nothing rather than updated, so a flag
// without a control here, such as froMacros, is off afterwards and has to be set again before the
// next Execute that should offer it.
void TZvFindReplaceDialog::takeForm(const TwZvSearchReplace &form, int result)
{
    // froReplaceAll has no box of its own; it comes from the button that closed the form.
    Options = result == TwZvSearchReplace::ResultReplaceAll ? TZvFindReplaceOptions(froReplaceAll)
                                                            : TZvFindReplaceOptions();
    Options.setFlag(froMatchCase, form.cbMatchCase->isChecked());
    Options.setFlag(froWholeWord, form.cbWholeWord->isChecked());
    Options.setFlag(froRegex, form.cbRegex->isChecked());
    Options.setFlag(froPrompt, form.cbPrompt->isChecked());
    Options.setFlag(froBackwards, form.rbUp->isChecked());
    Options.setFlag(froSelectedOnly, form.rbSelectedText->isChecked());
    Options.setFlag(froEntireScope, form.rbTop->isChecked());

    FindText = form.cbFindText->currentText();
    m_findHistory.add(FindText);
    if (m_type == TZvFindReplaceType::frtReplace) {
        ReplaceText = form.cbReplaceText->currentText();
        m_replaceHistory.add(ReplaceText);
    } else {
        // A search leaves no replacement text from an earlier use behind.
        ReplaceText.clear();
    }
    // The histories keep the typed form; the texts searched for get real breaks.
    if (form.cbMacros->isChecked() && !form.cbRegex->isChecked()) {
        FindText = ExpandLineBreakMacro(FindText, LineBreak);
        ReplaceText = ExpandLineBreakMacro(ReplaceText, LineBreak);
    }
}

bool TZvFindReplaceDialog::Execute(QWidget *parent)
{
    // The form lives for this call alone and is freed on both returns, so pointers to its controls
    // must not be kept.
    auto form = std::make_unique<TwZvSearchReplace>(m_type, parent);
    fillForm(*form);
    const int result = ExecModal(*form);
    // A result other than the two accepting ones counts as a cancel, whichever way the form was
    // closed.
    if (result != TwZvSearchReplace::ResultOk && result != TwZvSearchReplace::ResultReplaceAll)
        return false;
    takeForm(*form, result);
    return true;
}
