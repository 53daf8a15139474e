// Host services that start other programs: the viewer of a file, a help
// topic, a program file opened with its registered program. Processes start
// from an argument vector (posix_spawnp), never through a shell, so a path
// or name from a document is one argument whatever characters it holds.
#pragma once

#include <string>
#include <vector>

namespace ui {

// Starts argv[0] (looked up in PATH when it holds no slash) with the
// arguments; returns the process id, or -1 with the reason in *error.
int StartProcess(const std::vector<std::string>& argv, std::string* error = nullptr);
// Starts and waits; returns the exit status, -1 when it could not start.
int RunProcess(const std::vector<std::string>& argv, std::string* error = nullptr);

// The program that opens files for viewing: the setting "Viewer" under
// software\KVR\Vektra2005 when set, else "xdg-open".
std::string ViewerProgram();

// Opens a file in the viewer: false with the message "Fehler beim Öffnen der
// Datei " + path when the file cannot be read or the viewer cannot start.
bool OpenInViewer(const std::string& path);

}  // namespace ui
