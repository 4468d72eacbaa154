/*
 * Turns script source into a finished run and its result. The routine table, built once, goes to
 * the compiler for a syntax check as well as for a run. A run gives the compiled program a fresh
 * Runtime and a global frame, executes its main block, and turns a ScriptError or a lack of memory
 * into a RunResult. The host and the abort flag travel in that Runtime, which is how the routines
 * reach the editor.
 */
#include "script_engine.h"

#include "ast.h"
#include "compiler.h"
#include "std_routines.h"
#include "string_routines.h"

#include <new>

namespace zvpascal {

namespace {

std::vector<NativeRoutine> allRoutines()
{
    // Takes a copy, since the standard table is shared and const; the host routines are then
    // appended to the copy.
    std::vector<NativeRoutine> r = standardRoutines();
    r.push_back({QStringLiteral("procedure SetBuffer(const ABuffer: String);"),
                 [](Runtime &rt, const Node &, CallArgs &a) {
                     rt.host->SetBuffer(a.values[0].s);
                     return Value();
                 }});
    r.push_back({QStringLiteral("function GetBuffer: String;"),
                 [](Runtime &rt, const Node &, CallArgs &) { return Value::ofStr(rt.host->GetBuffer()); }});
    r.push_back({QStringLiteral("procedure NewTab;"),
                 [](Runtime &rt, const Node &, CallArgs &) {
                     rt.host->NewTab();
                     return Value();
                 }});
    r.push_back({QStringLiteral("function DeleteHTMLTags(const AText: String): String;"),
                 [](Runtime &, const Node &, CallArgs &a) { return Value::ofStr(deleteHtmlTags(a.values[0].s)); }});
    return r;
}

const std::vector<NativeRoutine> &routines()
{
    // Built on the first call and kept until the process ends. C++ makes this initialisation
    // thread-safe, so several engines can share the table.
    static const std::vector<NativeRoutine> all = allRoutines();
    return all;
}

QString position(int row, int col)
{
    return QStringLiteral("(%1:%2): ").arg(row).arg(col);
}

} // namespace

QStringList RunResult::messageLines() const
{
    switch (status) {
    // Warnings and hints of a successful run stay in messages and yield no lines here.
    case Status::Ok: return {};
    case Status::CompileFailed: return toStringList(messages);
    case Status::RuntimeFailed: return {QStringLiteral("Fehler bei der Skriptausführung: ") + runtimeError};
    }
    return {};
}

ScriptMessages ScriptEngine::check(const QString &source) const
{
    return compileScript(source, routines()).messages;
}

RunResult ScriptEngine::run(const QString &source, ScriptHost &host)
{
    // An abort requested before this point is dropped; one that arrives while the script compiles
    // is kept for the run.
    m_abort.store(false);
    RunResult result;
    CompileResult compiled = compileScript(source, routines());
    result.messages = std::move(compiled.messages);
    if (!compiled.program) {
        result.status = RunResult::Status::CompileFailed;
        return result;
    }
    // The program belongs to compiled, which lives until run returns, so the raw pointers taken
    // from it stay valid for the whole execution.
    const Program &program = *compiled.program;
    Runtime rt(&host, &m_abort, m_limits);
    rt.poll = m_poll;
    rt.types = program.types.get();
    Frame globals;
    globals.vars.reserve(program.globalTypes.size());
    try {
        for (const Type *t : program.globalTypes)
            globals.vars.push_back(defaultValue(t));
        // One slot per nesting level from 0 to maxLevel: a maxLevel of 2 gives three slots. Level
        // 0 is the global frame; the others start as null.
        rt.display.assign(size_t(program.maxLevel) + 1, nullptr);
        rt.display[0] = &globals;
        program.main->exec(rt);
    } catch (const ScriptError &e) {
        result.status = RunResult::Status::RuntimeFailed;
        result.runtimeError = position(e.row, e.col) + e.text;
    } catch (const std::bad_alloc &) {
        result.status = RunResult::Status::RuntimeFailed;
        result.runtimeError = QStringLiteral("Nicht genügend Speicher für das Skript");
    }
    return result;
}

QString defaultScript()
{
    static const char16_t *const lines[] = {
        u"var",
        u"  S: String;",
        u"  I: Integer;",
        u"  Lines: TStringList;",
        u"begin",
        u"  S := GetBuffer;   { Holt den markierten Text }",
        u"",
        u"  { Hier kann der Textpuffer auf der Variablen S modifiziert werden }",
        u"",
        u"  { Alternativ kann eine Stringliste für die einzelnen Zeilen zur Manipulation verwendet werden }",
        u"  Lines := TStringList.Create;",
        u"  Lines.Text := S;",
        u"  for I := 0 to Lines.Count - 1 do",
        u"    begin",
        u"      {",
        u"      Lines[I] := AnsiUpperCase(Lines[I])",
        u"      }",
        u"    end;",
        u"  S := Lines.Text;",
        u"  Lines.Free;",
        u"",
        u"  NewTab;           { Öffnet eine neue Editorlasche und aktiviert sie }",
        u"  SetBuffer(S);     { Schreibt den veränderten Text }",
        u"end.",
    };
    QStringList all;
    for (const char16_t *l : lines)
        all << QString::fromUtf16(l);
    return all.join(QStringLiteral("\r\n"));
}

} // namespace zvpascal
