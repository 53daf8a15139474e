// Script sessions of rich-text documents: a small interpreter of our own for
// a subset of the BASIC dialect of the macro files (see README.md, "Script
// language"). Scripts reach no file, process or network: the language has no
// statement or function for them, and names that would ask for them are
// refused with a message when the text is loaded. Every run is bounded in
// time (checked in every loop and library function), in steps, in the memory
// its texts take and in the depth of its calls and expressions; the text is
// bounded in its nesting. A script beyond a bound is stopped with a message,
// and nothing the interpreter throws leaves these functions: it becomes the
// session's error.
//
// Sessions are numbered from 1; 0 is no session, and every call on it (or on
// an ended session) does nothing and answers 0 or "". A session started while
// scripts are switched off (kvscript_set_enabled(false)) is a null engine: it
// loads nothing and runs nothing.
#pragma once

#include <string>
#include <vector>

// A value handed to or returned by a script: a number or a text.
struct ScriptValue {
    bool is_text = false;
    double number = 0.0;
    std::string text;
    static ScriptValue of(double d) { return {false, d, {}}; }
    static ScriptValue of(const std::string& s) { return {true, 0.0, s}; }
};

int KVSCRIPT_StartSession();
void KVSCRIPT_EndSession(int session);
// Forgets every function and variable of the session.
void KVSCRIPT_ClearSession(int session);
// Loads the functions of a macro file; 0 with the error kept when the file
// cannot be read or holds an error. A missing file is no error (1).
int KVSCRIPT_LoadMacroFile(int session, const char* file_name);
// Adds the functions of a module text; 0 with the error kept on an error.
int KVSCRIPT_AddMacro(int session, const char* text);
// The last error of the session ("" when the last call succeeded), with its
// line and column (from 1; 0 when not known).
std::string KVSCRIPT_GetLastError(int session, int* line, int* column);
// Calls a function or sub of the session by name with argument values: the
// only way in which the program passes values to scripts. Answers the
// function's numeric value (0 for a text that is no number, a sub, an
// unknown name or an error; the error is kept).
double kvscript_call_function(int session, const std::string& name, const std::vector<ScriptValue>& args);
// The text result of the last call: the function's value when it is a text,
// else the text the script put into the variable ResultText ("" when none).
std::string KVSCRIPT_GetStrResult(int session);
// True when the session knows a function or sub of that name.
bool kvscript_has_function(int session, const std::string& name);

// Switches scripts on or off for sessions started afterwards (default on).
void kvscript_set_enabled(bool enabled);
// The time a single call may run (milliseconds, default 2000).
void kvscript_set_time_limit(int session, int milliseconds);
