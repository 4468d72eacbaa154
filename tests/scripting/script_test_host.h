#pragma once
// A ScriptHost that records what a script did, for the tests.
#include "script_engine.h"

#include <QStringList>

namespace zvtest {

class RecordingHost : public zvpascal::ScriptHost
{
public:
    QString input;
    QString output;   // everything passed to SetBuffer, joined
    QStringList calls; // "GetBuffer", "SetBuffer:<text>", "NewTab" in order

    QString GetBuffer() override
    {
        calls << QStringLiteral("GetBuffer");
        return input;
    }
    void SetBuffer(const QString &buffer) override
    {
        calls << QStringLiteral("SetBuffer:") + buffer;
        output += buffer;
    }
    void NewTab() override { calls << QStringLiteral("NewTab"); }
};

} // namespace zvtest
