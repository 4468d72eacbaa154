/*
 * Keeps one answerer for the whole process; ExecModal looks at it on every call and stores its
 * answer as the dialog's result.
 */
#include "zl_modal.h"

namespace {
DialogAnswerer &answerer()
{
    static DialogAnswerer instance;
    return instance;
}
} // namespace

void setDialogAnswerer(DialogAnswerer a)
{
    answerer() = std::move(a);
}

bool hasDialogAnswerer()
{
    return static_cast<bool>(answerer());
}

int ExecModal(QDialog &dialog)
{
    if (answerer()) {
        const int result = answerer()(dialog);
        dialog.setResult(result);
        return result;
    }
    return dialog.exec();
}
