#include "kvscript.h"

#include "script_interpreter.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

struct Session {
    script::Interpreter interpreter;
    bool null_engine = false;
    std::string error;
    int line = 0, column = 0;
};

bool g_enabled = true;
int g_next_session = 1;
std::map<int, std::unique_ptr<Session>>& sessions()
{
    static std::map<int, std::unique_ptr<Session>> all;
    return all;
}

Session* find(int session)
{
    auto it = sessions().find(session);
    return it == sessions().end() ? nullptr : it->second.get();
}

void keep(Session& s, const script::ScriptError& e, const std::string& where)
{
    s.error = where.empty() ? e.what() : where + ": " + e.what();
    s.line = e.line;
    s.column = e.column;
}

void clear_error(Session& s)
{
    s.error.clear();
    s.line = s.column = 0;
}

}  // namespace

int KVSCRIPT_StartSession()
{
    const int id = g_next_session++;
    auto s = std::make_unique<Session>();
    s->null_engine = !g_enabled;
    sessions()[id] = std::move(s);
    return id;
}

void KVSCRIPT_EndSession(int session) { sessions().erase(session); }

void KVSCRIPT_ClearSession(int session)
{
    if (Session* s = find(session)) {
        s->interpreter.clear();
        clear_error(*s);
    }
}

int KVSCRIPT_LoadMacroFile(int session, const char* file_name)
{
    Session* s = find(session);
    if (!s) return 0;
    clear_error(*s);
    if (s->null_engine || !file_name || !*file_name) return 1;
    std::ifstream in(file_name, std::ios::binary);
    if (!in) return 1;  // a missing macro file holds no functions
    std::ostringstream text;
    text << in.rdbuf();
    try {
        s->interpreter.load(text.str());
    } catch (const script::ScriptError& e) {
        keep(*s, e, file_name);
        return 0;
    }
    return 1;
}

int KVSCRIPT_AddMacro(int session, const char* text)
{
    Session* s = find(session);
    if (!s) return 0;
    clear_error(*s);
    if (s->null_engine || !text) return 1;
    try {
        s->interpreter.load(text);
    } catch (const script::ScriptError& e) {
        keep(*s, e, "");
        return 0;
    }
    return 1;
}

std::string KVSCRIPT_GetLastError(int session, int* line, int* column)
{
    const Session* s = find(session);
    if (line) *line = s ? s->line : 0;
    if (column) *column = s ? s->column : 0;
    return s ? s->error : std::string();
}

double KVSCRIPT_CallFunction(int session, const std::string& name, const std::vector<ScriptValue>& args)
{
    Session* s = find(session);
    if (!s) return 0.0;
    clear_error(*s);
    if (s->null_engine) return 0.0;
    try {
        const ScriptValue v = s->interpreter.call(name, args);
        if (!v.is_text) return v.number;
        char* end = nullptr;
        const double d = std::strtod(v.text.c_str(), &end);
        return end != v.text.c_str() ? d : 0.0;
    } catch (const script::ScriptError& e) {
        keep(*s, e, name);
        return 0.0;
    }
}

std::string KVSCRIPT_GetStrResult(int session)
{
    const Session* s = find(session);
    return s && s->error.empty() ? s->interpreter.result_text() : std::string();
}

bool KVSCRIPT_HasFunction(int session, const std::string& name)
{
    const Session* s = find(session);
    return s && s->interpreter.has(name);
}

void KVSCRIPT_SetEnabled(bool enabled) { g_enabled = enabled; }

void KVSCRIPT_SetTimeLimit(int session, int milliseconds)
{
    if (Session* s = find(session)) s->interpreter.time_limit = std::chrono::milliseconds(milliseconds);
}
