#include "file_services.h"

#include "dlg_services.h"
#include "kvdom.h"
#include "processes.h"
#include "reg_settings.h"
#include "system.h"
#include "ui.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <fnmatch.h>
#include <spawn.h>
#include <strings.h>
#include <utility>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr unsigned kAttrReadOnly = 0x01;
constexpr unsigned kAttrFolder = 0x10;

unsigned file_attributes(const struct stat& st)
{
    unsigned attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= kAttrFolder;
    if ((st.st_mode & S_IWUSR) == 0) attributes |= kAttrReadOnly;
    return attributes;
}

bool is_readable(const std::string& fileName)
{
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

// Why a program did not start, in the program's own words.
void show_start_error(const std::string& program, int error)
{
    if (error == 0) return;
    std::string why;
    if (error == ENOENT)
        why = "es ist nicht installiert";
    else if (error == EACCES || error == EPERM)
        why = "es darf nicht ausgeführt werden";
    else
        why = "Systemfehler " + std::to_string(error);
    const std::string name = program.empty() ? std::string("(keins)") : program;
    ui::message_box("Das Programm '" + name + "' konnte nicht gestartet werden: " + why + ".", "Fehler",
                    sys::kMbIconHand);
}

// Starts the program; the process id, or -1 after the error was shown.
pid_t spawn_program(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments[0].empty() || arguments[0][0] != '/') {
        show_start_error(arguments.empty() ? std::string() : arguments[0], ENOENT);
        return -1;
    }
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        show_start_error(arguments[0], error);
        return -1;
    }
    return pid;
}

int wait_for(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 0;
}

}  // namespace

std::vector<std::string> CFileList::ListFiles(const std::string& pattern, unsigned attributeFilter)
{
    std::vector<std::string> list;
    const std::string folder = GetDirectoryPart(pattern, true);
    const std::string mask = pattern.substr(folder.size());
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return list;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || ::fnmatch(mask.c_str(), name.c_str(), FNM_PERIOD) != 0) continue;
        if (attributeFilter != 0) {
            struct stat st;
            if (::stat((folder + name).c_str(), &st) != 0) continue;
            const unsigned attributes = file_attributes(st);
            if (attributes != 0 && (attributes & attributeFilter) == 0) continue;
        }
        list.push_back(folder + name);
    }
    ::closedir(dir);
    // The directory's own order differs between file systems; the callers
    // (first description read wins among equal versions) need a fixed one.
    std::sort(list.begin(), list.end());
    return list;
}

bool CFileList::FileExists(const std::string& fileName)
{
    struct stat st;
    return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0;
}

bool GetFileModTime(const std::string& fileName, std::time_t& time)
{
    struct stat st;
    if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0) return false;
    time = st.st_mtime;
    return true;
}

std::string GetDirectoryPart(const std::string& path, bool keepDrive)
{
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return {};
    std::string part = path.substr(0, slash + 1);
    if (!keepDrive) {
        const std::size_t colon = part.find(':');
        if (colon != std::string::npos) part.erase(0, colon + 1);
    }
    return part;
}

void SortStringList(std::vector<std::string>& list, bool exactCase)
{
    std::stable_sort(list.begin(), list.end(), [exactCase](const std::string& a, const std::string& b) {
        return exactCase ? a < b : strcasecmp(a.c_str(), b.c_str()) < 0;
    });
}

int RunProcess(const std::vector<std::string>& arguments, int /*showCommand*/)
{
    const pid_t pid = spawn_program(arguments);
    return pid < 0 ? 0 : wait_for(pid);
}

bool StartProcess(const std::vector<std::string>& arguments, int /*showCommand*/)
{
    const pid_t pid = spawn_program(arguments);
    if (pid < 0) return false;
    // The program runs on by itself; its exit status is collected so that
    // it leaves no zombie behind.
    std::thread([pid] { wait_for(pid); }).detach();
    return true;
}

std::string find_system_program(const std::string& name) { return ui::find_program(name); }

void OpenInViewer(const std::string& fileName)
{
    if (!is_readable(fileName)) {
        dlg_message_box("Fehler beim Öffnen der Datei " + fileName);
        return;
    }
    start_viewer(fileName);
}

bool start_viewer(const std::string& fileName)
{
    const std::string viewer = ui::find_viewer(CRegSettings::GetViewerPath(), fileName);
    return !viewer.empty() && StartProcess({viewer, fileName}, 1);
}

void PrintFile(const std::string& fileName)
{
    if (!is_readable(fileName)) {
        char text[1200];
        std::snprintf(text, sizeof text, "Datei '%s' nicht gefunden!", fileName.c_str());
        dlg_message_box(text);
        return;
    }
    // An absolute name cannot be taken for an option of the spooler.
    char resolved[4096];
    const std::string path = ::realpath(fileName.c_str(), resolved) ? std::string(resolved) : fileName;
    const std::string spooler = find_system_program("lp");
    if (spooler.empty()) {
        dlg_message_box(
            "Der Bericht kann nicht gedruckt werden: es ist kein Druckdienst eingerichtet (Programm "
            "'lp' nicht gefunden). Der Bericht liegt in " +
            path + ".");
        return;
    }
    StartProcess({spooler, path}, 0);
}

bool CFingerPrint::from_element(int32_t element)
{
    unsigned char bytes[KVDOM_FINGERPRINT_SIZE] = {};
    const bool ok = KVDOM_GetFingerPrint(element, bytes) == 1;
    if (ok)
        std::memcpy(m_words, bytes, sizeof m_words);
    else
        std::fill(std::begin(m_words), std::end(m_words), 0u);
    return ok;
}

bool CFingerPrint::from_file(const std::string& fileName)
{
    unsigned char bytes[KVDOM_FINGERPRINT_SIZE] = {};
    const bool ok = KVDOM_GetFingerPrintOfFile(fileName.c_str(), bytes) == 1;
    if (ok)
        std::memcpy(m_words, bytes, sizeof m_words);
    else
        std::fill(std::begin(m_words), std::end(m_words), 0u);
    return ok;
}

bool CFingerPrint::operator==(const CFingerPrint& other) const
{
    return std::equal(std::begin(m_words), std::end(m_words), std::begin(other.m_words));
}

namespace {

constexpr std::size_t kLargestReport = 64u << 20;

// The file's state: a file written or replaced since has another size,
// inode or time of change (the status change too, which no one sets back).
void stamp_file(const std::string& fileName, CRichText::ReadAhead& ahead)
{
    struct stat state {};
    if (::stat(fileName.c_str(), &state) != 0) return;
    ahead.size = state.st_size;
    ahead.inode = static_cast<std::int64_t>(state.st_ino);
    ahead.changedSeconds = state.st_mtim.tv_sec;
    ahead.changedNanoseconds = state.st_mtim.tv_nsec;
    ahead.statusSeconds = state.st_ctim.tv_sec;
    ahead.statusNanoseconds = state.st_ctim.tv_nsec;
}

bool same_state(const CRichText::ReadAhead& a, const CRichText::ReadAhead& b)
{
    return a.size >= 0 && a.size == b.size && a.inode == b.inode && a.changedSeconds == b.changedSeconds &&
           a.changedNanoseconds == b.changedNanoseconds && a.statusSeconds == b.statusSeconds &&
           a.statusNanoseconds == b.statusNanoseconds;
}

}  // namespace

CRichText::ReadAhead CRichText::read_file_ahead(const std::string& fileName)
{
    ReadAhead ahead;
    stamp_file(fileName, ahead);
    std::string why;
    if (ahead.size >= 0 && sys::read_plain_file(fileName, kLargestReport, ahead.bytes, why))
        ahead.fileName = fileName;
    else
        ahead = ReadAhead{};
    return ahead;
}

bool CRichText::ShowRtfFile(const std::string& fileName)
{
    ReadAhead ahead = std::exchange(m_readAhead, ReadAhead{});
    std::string bytes, why;
    bool ok = false;
    if (!ahead.fileName.empty() && ahead.fileName == fileName) {
        ReadAhead now;
        stamp_file(fileName, now);
        ok = same_state(ahead, now);
        if (ok) bytes = std::move(ahead.bytes);
    }
    if (!ok) ok = sys::read_plain_file(fileName, kLargestReport, bytes, why);
    // a report of megabytes: taken over, not copied
    m_text = ok ? std::move(bytes) : std::string();
    m_bIsRtf = ok;
    m_nSelStart = m_nSelLength = 0;
    ++m_nRepaints;
    return ok;
}

void CRichText::ShowText(const std::string& text)
{
    m_readAhead = ReadAhead{};
    m_text = text;
    m_bIsRtf = false;
    m_nSelStart = m_nSelLength = 0;
    ++m_nRepaints;
}

bool CopyFileBuffered(const std::string& destination, const std::string& source)
{
    namespace fs = std::filesystem;
    constexpr std::size_t kCopyBlock = 65536;
    std::error_code error;
    if (!fs::is_regular_file(source, error)) return false;
    std::ifstream in(source, std::ios::binary);
    if (!in) return false;
    std::ofstream out(destination, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    std::vector<char> block(kCopyBlock);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        out.write(block.data(), in.gcount());
    }
    out.close();
    if (!out) return false;
    fs::last_write_time(destination, fs::last_write_time(source, error), error);
    fs::permissions(destination, fs::status(source, error).permissions(), error);
    return true;
}
