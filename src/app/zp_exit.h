#pragma once
// The list of unsaved documents shown before several of them are closed.

#include "zl_forms.h"

#include <QList>
#include <QStringList>
#include <functional>

class QListWidget;

class TwSaveOpenBuffers : public TZevrinDialog
{
    Q_OBJECT
public:
    enum Answer { SaveTicked, Cancel, SaveAll, SaveNone };

    TwSaveOpenBuffers(const QString &caption, const QStringList &names, QWidget *parent = nullptr);

    Answer answer() const { return m_answer; }
    // The positions of the ticked names, in list order.
    QList<int> tickedIndexes() const;
    QListWidget *lbBuffers() const { return m_list; }
    // Ends the dialog as if the button of that answer was pressed.
    void finish(Answer answer);

protected:
    void reject() override;

private:
    QListWidget *m_list = nullptr;
    Answer m_answer = Cancel;
};
