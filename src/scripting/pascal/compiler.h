#pragma once
// Turns script text into a checked Program, or into the list of messages that
// explain why not. Routines written in C++ are declared with a Pascal header
// ("function GetBuffer: String;") and visible to every script.
#include "ast.h"
#include "script_message.h"

#include <memory>
#include <vector>

namespace zvpascal {

struct NativeRoutine {
    QString declaration;
    NativeFn fn;
};

struct CompileResult {
    std::unique_ptr<Program> program; // null when an error was found
    ScriptMessages messages;          // errors, warnings and hints in source order
};

CompileResult compileScript(const QString &source, const std::vector<NativeRoutine> &natives);

} // namespace zvpascal
