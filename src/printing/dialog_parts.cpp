#include "dialog_parts.h"

#include "zl_forms.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

QVBoxLayout *beginPrintDialog(QDialog &dialog, QLabel *&headline, const QString &text)
{
    auto *outer = new QVBoxLayout(&dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    QFrame *band = createHeadlineBand(&dialog, headline, text);
    headline->setFixedWidth(300);
    outer->addWidget(band);
    outer->addWidget(createSeparatorLine(&dialog));
    auto *body = new QWidget(&dialog);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    outer->addWidget(body);
    return layout;
}

void addDialogButtons(QDialog &dialog)
{
    auto *buttons = new QWidget(&dialog);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(12, 0, 12, 12);
    row->addStretch();
    auto *ok = new QPushButton(QStringLiteral("Ok"), buttons);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), buttons);
    cancel->setObjectName(QStringLiteral("btCancel"));
    cancel->setAutoDefault(false);
    for (QPushButton *b : {ok, cancel}) {
        b->setMinimumWidth(qMax(75, b->sizeHint().width()));
        row->addWidget(b);
    }
    static_cast<QVBoxLayout *>(dialog.layout())->addWidget(buttons);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(1); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(2); });
}

} // namespace zv
