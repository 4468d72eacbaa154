#pragma once
// The one way tests answer modal dialogs. While a DialogAnswers lives it is
// the program's dialog answerer: each dialog goes to the handler registered
// for its class (the most recently registered match wins); a dialog nobody
// answers fails the test and is cancelled, so no test hangs in a modal loop.

#include "zl_modal.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class DialogAnswers
{
public:
    DialogAnswers();
    ~DialogAnswers();
    DialogAnswers(const DialogAnswers &) = delete;
    DialogAnswers &operator=(const DialogAnswers &) = delete;

    template <class D>
    void on(std::function<int(D &)> handler)
    {
        m_handlers.push_back([handler = std::move(handler)](QDialog &dialog, int &result) {
            D *typed = qobject_cast<D *>(&dialog);
            if (!typed)
                return false;
            result = handler(*typed);
            return true;
        });
    }
    // Answers every dialog of any class with `result` unless a handler takes it.
    void otherwise(int result) { m_fallback = result; m_hasFallback = true; }
    void clear() { m_handlers.clear(); m_hasFallback = false; }

    // Class names of the dialogs seen so far, in order.
    const QStringList &seen() const { return m_seen; }

private:
    int answer(QDialog &dialog);

    std::vector<std::function<bool(QDialog &, int &)>> m_handlers;
    QStringList m_seen;
    int m_fallback = QDialog::Rejected;
    bool m_hasFallback = false;
};
