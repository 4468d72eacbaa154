#pragma once
// The search and replace dialog: the form TwZvSearchReplace and the
// component TZvFindReplaceDialog that keeps texts, options and histories
// between two uses and shows a fresh form for each.

#include "search_history.h"
#include "search_options.h"
#include "zl_forms.h"

#include <QString>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TwZvSearchReplace : public TZevrinDialog
{
    Q_OBJECT
public:
    // Modal results of the three buttons.
    static constexpr int ResultOk = 1;
    static constexpr int ResultReplaceAll = 12;
    static constexpr int ResultCancel = 2;

    explicit TwZvSearchReplace(zv::TZvFindReplaceType type, QWidget *parent = nullptr);

    zv::TZvFindReplaceType dialogType() const { return m_type; }

    QLabel *txHeadline = nullptr;
    QLabel *pbPicture = nullptr;
    QLabel *txFindText = nullptr;
    QComboBox *cbFindText = nullptr;
    QLabel *txReplaceText = nullptr;
    QComboBox *cbReplaceText = nullptr;
    QCheckBox *cbMatchCase = nullptr;
    QCheckBox *cbWholeWord = nullptr;
    QCheckBox *cbRegex = nullptr;
    QCheckBox *cbPrompt = nullptr;
    QCheckBox *cbMacros = nullptr;
    QRadioButton *rbDown = nullptr;
    QRadioButton *rbUp = nullptr;
    QRadioButton *rbWholeText = nullptr;
    QRadioButton *rbSelectedText = nullptr;
    QRadioButton *rbCursor = nullptr;
    QRadioButton *rbTop = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btReplaceAll = nullptr;
    QPushButton *btCancel = nullptr;

private:
    zv::TZvFindReplaceType m_type;
};

class TZvFindReplaceDialog
{
public:
    explicit TZvFindReplaceDialog(zv::TZvFindReplaceType type);

    QString FindText;
    QString ReplaceText;
    // What "\n" stands for with the macro option: the document's own break.
    QString LineBreak = QStringLiteral("\r\n");
    QString Headline;
    zv::TZvFindReplaceOptions Options = zv::froPrompt;
    zv::TZvFindReplaceOptions DisabledOptions;

    zv::TZvFindReplaceType DialogType() const { return m_type; }
    zv::SearchHistory &FindHistory() { return m_findHistory; }
    zv::SearchHistory &ReplaceHistory() { return m_replaceHistory; }

    // Shows a fresh form modally; true after OK or "&Alles ersetzen", when
    // texts, options and histories have taken the form's values. Cancel
    // changes nothing.
    bool Execute(QWidget *parent = nullptr);

private:
    void fillForm(TwZvSearchReplace &form) const;
    void takeForm(const TwZvSearchReplace &form, int result);

    zv::TZvFindReplaceType m_type;
    zv::SearchHistory m_findHistory;
    zv::SearchHistory m_replaceHistory;
};

// The two components of the main window.
class TZvFindDialog : public TZvFindReplaceDialog
{
public:
    TZvFindDialog() : TZvFindReplaceDialog(zv::TZvFindReplaceType::frtFind) {}
};

class TZvReplaceDialog : public TZvFindReplaceDialog
{
public:
    TZvReplaceDialog() : TZvFindReplaceDialog(zv::TZvFindReplaceType::frtReplace) {}
};
