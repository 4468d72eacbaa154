/*
 * Builds a main window with its file, search and text commands for a test and lets the test drive
 * them by action name. A trigger runs the real command; dialogs it opens go to the handlers
 * registered in the shared dialogs object, so a test must register its answers before triggering.
 * Message boxes are recorded in asked and promptAt and take their results from the front of
 * answers. Text goes in and out as bytes through the current editor, so expectations cover line
 * breaks too.
 */
#pragma once
// A real main window with its document tabs and the search and text
// commands, offscreen; message dialogs are answered by a script.

#include "dialog_answers.h"
#include "test_util.h"
#include "zl_ini.h"
#include "zl_msgbx.h"
#include "zp_class.h"
#include "zp_filecmds.h"
#include "zp_main.h"
#include "zp_searchcmds.h"
#include "zp_syn.h"
#include "zp_textcmds.h"

#include <QAction>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class SearchUi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        module = std::make_unique<TdmEditModule>();
        window = std::make_unique<TwZevrinPadMain>();
        module->setIniFile(&window->IniFile());
        files = std::make_unique<TFileCommands>(*window);
        search = std::make_unique<TSearchCommands>(*window, *files);
        text = std::make_unique<TTextCommands>(*window, *files);
        dialogs.on<TwZvMessage>([this](TwZvMessage &dlg) {
            asked << dlg.Headline() + QLatin1Char('|') + dlg.MessageText();
            promptAt << dlg.pos();
            // With no answer left the box is cancelled, so an unexpected question does not stop
            // the test run.
            return answers.isEmpty() ? int(mrCancel) : answers.takeFirst();
        });
    }

    void TearDown() override
    {
        // Reverse order of creation: the commands were built with references to the window and the
        // files object, so they have to go first.
        text.reset();
        search.reset();
        files.reset();
        window.reset();
        module.reset();
    }

    TZevrinSynEdit &editor() const { return *files->CurrentEditor(); }
    void setText(const QByteArray &utf8) { editor().setTextBytes(utf8); }
    QByteArray textNow() const { return editor().textBytes(); }
    // Selected bytes, anchor and caret.
    QByteArray selected() const { return editor().selectedBytes(); }
    void trigger(const char *action) { window->Action(QLatin1String(action))->trigger(); }
    void undo() { editor().undo(); }

    // The dialog answers with these texts and this button.
    void answerDialog(const QString &find, const QString &replace, int result,
                      std::function<void(TwZvSearchReplace &)> more = {})
    {
        // Captures are copies, since the handler runs at a later trigger, when this call has
        // returned.
        dialogs.on<TwZvSearchReplace>([=](TwZvSearchReplace &form) {
            form.cbFindText->setEditText(find);
            form.cbReplaceText->setEditText(replace);
            // Runs after the texts are filled in, so it can still change them.
            if (more)
                more(form);
            return result;
        });
    }

    QTemporaryDir dir;
    // Has to follow dir, because members are initialised in the order of declaration.
    zvtest::TemporaryHome home{dir}; // settings of its own
    DialogAnswers dialogs;
    std::unique_ptr<TdmEditModule> module;
    std::unique_ptr<TwZevrinPadMain> window;
    std::unique_ptr<TFileCommands> files;
    std::unique_ptr<TSearchCommands> search;
    std::unique_ptr<TTextCommands> text;
    QList<int> answers;
    QStringList asked;
    QList<QPoint> promptAt;
};
