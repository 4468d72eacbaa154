#pragma once
// One compiler message of a script: severity, 1-based row and column, text.
#include <QString>
#include <QStringList>
#include <vector>

namespace zvpascal {

enum class Severity { Error, Warning, Hint };

struct ScriptMessage {
    Severity severity = Severity::Error;
    int row = 0;
    int col = 0;
    QString text;

    // "[Error] (row:col): text", the form the messages list shows.
    QString toString() const;
};

using ScriptMessages = std::vector<ScriptMessage>;

bool hasErrors(const ScriptMessages &messages);
QStringList toStringList(const ScriptMessages &messages);

} // namespace zvpascal
