// Host services that start other programs: the viewer of a file, a help
// topic, a program file opened with its registered program. Processes start
// from an argument vector (posix_spawn), never through a shell, so a path or
// name from a document is one argument whatever characters it holds. The
// program itself is never looked up in PATH: it is an absolute path, or a
// bare name found in the system's own program folders.
#pragma once

#include <string>
#include <vector>

namespace ui {

// The program folders a bare program name is looked up in, in this order.
inline constexpr const char* kSystemProgramFolders[] = {"/usr/local/bin/", "/usr/bin/", "/bin/"};

// The absolute path of a program: an absolute path naming an executable
// file as it is; a bare name (no slash) the first executable file of that
// name in kSystemProgramFolders; "" for anything else (a relative path, a
// missing or non-executable file, "." or "..").
std::string find_program(const std::string& name);

// Starts argv[0] (resolved by find_program) with the arguments; returns the
// process id, or -1 with the reason in *error.
int StartProcess(const std::vector<std::string>& argv, std::string* error = nullptr);
// Starts and waits; returns the exit status, -1 when it could not start.
int RunProcess(const std::vector<std::string>& argv, std::string* error = nullptr);

// The program that opens files for viewing: the setting "Viewer" under
// software\KVR\Vektra2005 when set, else "xdg-open".
std::string viewer_program();

// The absolute path of the program `viewer` (find_program) that is to open the
// file `path`. When there is none, an error box says that no program to open
// this kind of file was found, naming the file and the program looked for, and
// the answer is "".
std::string find_viewer(const std::string& viewer, const std::string& path);

// Opens a file in the viewer: false with the message "Fehler beim Öffnen der
// Datei " + path when the file cannot be read or the viewer cannot start, with
// the message of find_viewer when no viewer is installed.
bool OpenInViewer(const std::string& path);

}  // namespace ui
