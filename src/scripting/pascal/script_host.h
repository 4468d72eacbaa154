#pragma once
// What a script can do to the editor. The editor implements it; the command
// line runner maps it to standard input and output.
#include <QString>

namespace zvpascal {

class ScriptHost
{
public:
    virtual ~ScriptHost() = default;
    // The selected text of the current editor, or its whole text without a selection.
    virtual QString GetBuffer() = 0;
    // Replaces the selection (or the whole text) of the current editor.
    virtual void SetBuffer(const QString &buffer) = 0;
    // Opens a new empty text tab and makes it current.
    virtual void NewTab() = 0;
};

} // namespace zvpascal
