/*
 * Routes each modal dialog through answer() for as long as the object lives: the class name is
 * logged, handlers are tried newest first, then the fallback. The destructor installs an empty
 * answerer because the lambda captures this.
 */
#include "dialog_answers.h"

#include <gtest/gtest.h>

DialogAnswers::DialogAnswers()
{
    setDialogAnswerer([this](QDialog &dialog) { return answer(dialog); });
}

DialogAnswers::~DialogAnswers()
{
    setDialogAnswerer({});
}

int DialogAnswers::answer(QDialog &dialog)
{
    m_seen << QString::fromLatin1(dialog.metaObject()->className());
    for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it) {
        int result = QDialog::Rejected;
        if ((*it)(dialog, result))
            return result;
    }
    if (m_hasFallback)
        return m_fallback;
    ADD_FAILURE() << "unanswered modal dialog " << dialog.metaObject()->className() << " \""
                  << dialog.windowTitle().toStdString() << "\"";
    return QDialog::Rejected;
}
