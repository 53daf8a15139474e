#include "processes.h"

#include "ui.h"
#include "system.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ui {

namespace {

constexpr const char* kErrorCaption = "Fehler";

bool is_executable_file(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string find_program(const std::string& name)
{
    if (name.empty()) return {};
    if (name[0] == '/') return is_executable_file(name) ? name : std::string();
    if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") return {};
    for (const char* folder : kSystemProgramFolders) {
        const std::string path = folder + name;
        if (is_executable_file(path)) return path;
    }
    return {};
}

int StartProcess(const std::vector<std::string>& argv, std::string* error)
{
    if (argv.empty() || argv[0].empty()) {
        if (error) *error = "no program";
        return -1;
    }
    const std::string program = find_program(argv[0]);
    if (program.empty()) {
        if (error) *error = "program not found: " + argv[0];
        return -1;
    }
    std::vector<char*> args;
    args.push_back(const_cast<char*>(program.c_str()));
    for (std::size_t i = 1; i < argv.size(); ++i) args.push_back(const_cast<char*>(argv[i].c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        if (error) *error = std::strerror(rc);
        return -1;
    }
    return static_cast<int>(pid);
}

int RunProcess(const std::vector<std::string>& argv, std::string* error)
{
    const int pid = StartProcess(argv, error);
    if (pid < 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string viewer_program()
{
    const auto viewer = sys::get_setting_string("software\\KVR\\Vektra2005", "Viewer");
    return viewer && !viewer->empty() ? *viewer : "xdg-open";
}

std::string find_viewer(const std::string& viewer, const std::string& path)
{
    std::string program = find_program(viewer);
    if (program.empty())
        message_box("Die Datei " + path +
                        " kann nicht geöffnet werden: es wurde kein Programm gefunden, das Dateien dieser Art "
                        "öffnet (gesucht wurde '" +
                        viewer + "').",
                    kErrorCaption, sys::kMbIconHand);
    return program;
}

bool OpenInViewer(const std::string& path)
{
    const auto failed = [&path] {
        message_box("Fehler beim Öffnen der Datei " + path, kErrorCaption, sys::kMbIconHand);
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed();
    ::close(fd);
    const std::string viewer = find_viewer(viewer_program(), path);
    if (viewer.empty()) return false;
    return StartProcess({viewer, path}) > 0 || failed();
}

}  // namespace ui
