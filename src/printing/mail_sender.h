#pragma once
// Hands a message to the desktop's mail client through xdg-email, which
// always opens the client's compose window. The program is started with an
// argument list, never through a shell, so no text of the document can
// become a command.

#include <QString>
#include <QStringList>

namespace zv {

// Command lines have a size limit; a longer body goes as an attachment.
constexpr qsizetype kMaxMailBodyBytes = 32 * 1024;

// Arguments of xdg-email for a body (UTF-8 text) or one attached file.
QStringList mailBodyArguments(const QString &body);
QStringList mailAttachmentArguments(const QString &fileName);

// Starts xdg-email (found on PATH) detached from this program, so the
// compose window outlives it. False when it could not be started.
bool startMailClient(const QStringList &arguments);

} // namespace zv
