/*
 * Drives the message dialog both directly and through the input functions built on it. Dialogs
 * from CreateMessageDialog are shown without a modal loop, so the tests send keys or clicks and
 * read result() afterwards. The input functions do not return until they are answered, so
 * DialogAnswers must hold a handler before each such call; the handler changes the controls and
 * returns the modal result.
 */
#include "dialog_answers.h"
#include "zl_msgbx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr int kNoKey = -1; // the key leaves the dialog open

int answerTo(TMsgDlgButtons buttons, Qt::Key key)
{
    // A new dialog is built for each key, so an earlier answer or a moved focus cannot influence
    // the next one.
    auto dlg = CreateMessageDialog(QStringLiteral("Frage"), QStringLiteral("Text"), mtMessage,
                                   mtConfirmation, buttons, 0);
    dlg->show();
    QTest::keyClick(dlg.get(), key);
    // The result counts only once the dialog has closed; while it is still visible, the key was
    // not an answer.
    return dlg->isVisible() ? kNoKey : dlg->result();
}
} // namespace

TEST(MessageDialog, EnterAndEscapeAnswerPerButtonSet)
{
    struct Case
    {
        const char *name;
        TMsgDlgButtons buttons;
        int enter;
        int escape;
    };
    // Escape takes Cancel if there is one, else No, as the first rows show. With Ok alone or Ok
    // and Retry it answers Ok, but as soon as Ignore is offered without Cancel it leaves the
    // dialog open. Enter takes Yes or Ok, and without either it presses the button that has the
    // focus.
    const Case cases[] = {
        {"Yes/No", mbYesNo, mrYes, mrNo},
        {"Yes/No/Cancel", mbYesNoCancel, mrYes, mrCancel},
        {"Ok", mbOKOnly, mrOk, mrOk},
        {"Ok/Cancel", mbOKCancel, mrOk, mrCancel},
        {"Ok/Retry", TMsgDlgButtons(mbOKOnly | msgButton(mbRetry)), mrOk, mrOk},
        {"Ok/Ignore", TMsgDlgButtons(mbOKOnly | msgButton(mbIgnore)), mrOk, kNoKey},
        {"Abort: Enter presses the focused button", msgButton(mbAbort), mrCancel, mrCancel},
        {"Retry/Ignore: no default, the first has the focus", TMsgDlgButtons(msgButton(mbRetry) | msgButton(mbIgnore)), mrRetry, kNoKey},
        {"replace prompt",
         TMsgDlgButtons(mbYesNoCancel | msgButton(mbYesToAll)), mrYes, mrCancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(answerTo(c.buttons, Qt::Key_Return), c.enter);
        EXPECT_EQ(answerTo(c.buttons, Qt::Key_Escape), c.escape);
    }
}

TEST(MessageDialog, ButtonRowCaptionsResultsAndOrder)
{
    // The mask has its lowest eleven bits set, one for each button.
    const auto row = messageButtonRow(0x07FF);
    ASSERT_EQ(row.size(), 11);
    const QStringList captions = {"&Ja", "&Nein", "Ok", "Abbrechen", "Abbruch", "&Wiederholen",
                                  "&Ignorieren", "&Alle", "Nein für alle", "Ja für alle", "&Hilfe"};
    // "Abbrechen" and "Abbruch" share the result 2, so a caller cannot tell them apart. The 0 of
    // "&Hilfe" is no answer, which fits a button that leaves the dialog open.
    const int results[] = {6, 7, 1, 2, 2, 4, 5, 12, 13, 14, 0};
    for (int i = 0; i < row.size(); ++i) {
        EXPECT_EQ(row[i].caption, captions[i]);
        EXPECT_EQ(row[i].modalResult, results[i]);
    }
}

TEST(MessageDialog, ClickingEachButtonAnswersItsResult)
{
    auto dlg = CreateMessageDialog({}, {}, mtMessage, mtConfirmation,
                                   TMsgDlgButtons(msgButton(mbAbort) | msgButton(mbRetry)
                                                  | msgButton(mbHelp)), 0);
    dlg->show();
    // The buttons follow the fixed order of the row, here Abbruch, Wiederholen, Hilfe, so index 2
    // is the help button.
    const auto buttons = dlg->buttonList();
    ASSERT_EQ(buttons.size(), 3);
    buttons[2]->click(); // Hilfe never closes
    EXPECT_TRUE(dlg->isVisible());
    buttons[0]->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), mrCancel);
}

TEST(MessageDialog, WindowCloseAnswersCancel)
{
    auto dlg = CreateMessageDialog({}, {}, mtMessage, mtInformation, mbYesNo, 0);
    dlg->show();
    // Closing the window gives Cancel even though the Yes/No set has no such button. Escape
    // differs here: with the same set it answers No.
    dlg->close();
    EXPECT_EQ(dlg->result(), mrCancel);
}

TEST(MessageDialog, DefaultHeadlines)
{
    // The unknown type 9 falls back to "Information", while mtCustom has a headline of its own.
    const struct
    {
        quint8 type;
        const char *headline;
    } cases[] = {{mtWarning, "Warnung"}, {mtError, "Fehler"}, {mtInformation, "Information"},
                 {mtConfirmation, "Bestätigung"}, {mtCustom, "Nachricht"}, {9, "Information"}};
    for (const auto &c : cases) {
        auto dlg = CreateMessageDialog(QString(), QStringLiteral("x"), mtMessage, c.type, mbOKOnly, 0);
        EXPECT_EQ(dlg->Headline(), QString::fromUtf8(c.headline)) << int(c.type);
    }
    // A headline that is passed in wins over the default of the type.
    auto given = CreateMessageDialog(QStringLiteral("Eigene"), {}, mtMessage, mtCustom, mbOKOnly, 0);
    EXPECT_EQ(given->Headline(), QStringLiteral("Eigene"));
}

TEST(MessageDialog, ContentKindsSwitchPages)
{
    auto dlg = CreateMessageDialog({}, {}, mtMessage, mtCustom, mbOKCancel, 0);
    EXPECT_EQ(dlg->currentPage(), 0);
    dlg->setCustomDlgType(mtChangePassword);
    EXPECT_EQ(dlg->currentPage(), 1);
    dlg->setCustomDlgType(mtBooleanParameter);
    EXPECT_EQ(dlg->currentPage(), 2);
    // isHidden is asked because the dialog is never shown: isVisible would be false for each
    // control here, chosen or not.
    EXPECT_TRUE(dlg->edParameter()->isHidden());
    EXPECT_FALSE(dlg->cbParameter()->isHidden());
    dlg->setCustomDlgType(mtStringSelectParameter);
    EXPECT_FALSE(dlg->cbParameterList()->isHidden());
    EXPECT_TRUE(dlg->edParameter()->isHidden());
    dlg->setCustomDlgType(42); // stored, changes nothing
    EXPECT_EQ(dlg->CustomDlgType(), 42);
    EXPECT_EQ(dlg->currentPage(), 2);
}

TEST(MessageDialog, NumericPromptFiltersTypedKeysAndReadsBack)
{
    DialogAnswers answers;
    int value = 5;
    answers.on<TwZvMessage>([](TwZvMessage &dlg) {
        dlg.show();
        QLineEdit *edit = dlg.edParameter();
        edit->clear();
        edit->setFocus();
        // The letter and the minus sign are dropped and only the digits arrive. Backspace has to
        // pass the same filter, or a typed number could not be corrected.
        QTest::keyClicks(edit, QStringLiteral("1a2-"));
        EXPECT_EQ(edit->text(), QStringLiteral("12"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text(), QStringLiteral("1"));
        return int(mrOk);
    });
    EXPECT_TRUE(InputNumberDialog(QStringLiteral("Zeile"), QStringLiteral("Gehe zu"), QStringLiteral("&Zeile:"), value));
    EXPECT_EQ(value, 1);

    // An empty field confirmed with Ok counts as success and reads as 0, so the caller's former 1
    // is overwritten.
    answers.on<TwZvMessage>([](TwZvMessage &dlg) {
        dlg.edParameter()->clear();
        return int(mrOk);
    });
    EXPECT_TRUE(InputNumberDialog({}, {}, {}, value));
    EXPECT_EQ(value, 0);

    // After Cancel the variable must keep its value, so it is set to 9, which differs from the 0
    // left by the step before.
    value = 9;
    answers.on<TwZvMessage>([](TwZvMessage &) { return int(mrCancel); });
    EXPECT_FALSE(InputNumberDialog({}, {}, {}, value));
    EXPECT_EQ(value, 9);
}

TEST(MessageDialog, SelectionPromptKeepsNoChoice)
{
    DialogAnswers answers;
    // -1 means that no entry is chosen. Ok without a choice still returns true, so callers have to
    // check the index before they use it.
    int index = -1;
    answers.on<TwZvMessage>([](TwZvMessage &dlg) {
        EXPECT_EQ(dlg.cbParameterList()->count(), 2);
        return int(mrOk);
    });
    EXPECT_TRUE(InputSelectionDialog({}, {}, {}, {QStringLiteral("a"), QStringLiteral("b")}, index));
    EXPECT_EQ(index, -1);
    // The second run starts from the -1 left by the first and picks the second entry, which is
    // index 1.
    answers.on<TwZvMessage>([](TwZvMessage &dlg) {
        dlg.cbParameterList()->setCurrentIndex(1);
        return int(mrOk);
    });
    EXPECT_TRUE(InputSelectionDialog({}, {}, {}, {QStringLiteral("a"), QStringLiteral("b")}, index));
    EXPECT_EQ(index, 1);
}
