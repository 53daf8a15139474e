// Host services: the key/value query of the host's paths, options and
// letterhead lines, answered from the values the host sets for the run and
// otherwise from the settings file.
#include "kvrrtfx.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "system.h"

namespace {

// Settings key whose values answer the keys the host has not set.
const char* const kInfoKey = "software\\KVR\\Vektra2005\\HostInfo";

struct Host {
    std::mutex mutex;
    std::map<std::string, std::string> values;  // by key in lower case
    std::string command;
    bool noForm = false;
};

Host& host_state()
{
    static Host host;
    return host;
}

std::string lower_case(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void set_position(Host& h, const std::string& documentPath, const char* project)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path full = fs::absolute(fs::path(documentPath), ec);
    if (ec) full = documentPath;
    full = full.lexically_normal();
    fs::path withoutExtension = full;
    withoutExtension.replace_extension();
    const std::string folder = full.parent_path().string();
    h.values["file/dpfe"] = full.string();
    h.values["file/dpf"] = withoutExtension.string();
    h.values["file/dp"] = folder == "/" ? folder : folder + "/";
    h.values["file/f"] = withoutExtension.string();
    h.values["file/fe"] = full.filename().string();
    h.values["projekt"] = project && *project ? std::string(project) : folder;
}

// The document named in double quotes in a start text, or nothing. Inside
// the quotes a backslash in front of a double quote or a backslash stands for
// that character; any other backslash is kept as it is.
bool quoted_document(std::string_view command, std::string& document, std::string_view& rest)
{
    const std::size_t open = command.find('"');
    if (open == std::string_view::npos) return false;
    document.clear();
    for (std::size_t i = open + 1; i < command.size(); ++i) {
        const char c = command[i];
        if (c == '\\' && i + 1 < command.size() && (command[i + 1] == '"' || command[i + 1] == '\\')) {
            document += command[++i];
        } else if (c == '"') {
            rest = command.substr(i + 1);
            return !document.empty();
        } else {
            document += c;
        }
    }
    return false;  // no closing quote
}

}  // namespace

extern "C" {

int kvr_init_ex(const char* command)
{
    if (!command || !*command) return 0;
    std::string document;
    std::string_view rest;
    if (!quoted_document(command, document, rest)) return 0;
    Host& h = host_state();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.command = command;
    h.noForm = lower_case(rest).find("/noform") != std::string::npos;
    if (h.values.find("file/dpfe") == h.values.end()) set_position(h, document, nullptr);
    return 1;
}

int kvr_info(const char* key, char* buffer, int capacity)
{
    if (!key || !*key || !buffer || capacity < 0) return -1;
    std::string answer;
    {
        Host& h = host_state();
        std::lock_guard<std::mutex> lock(h.mutex);
        const auto it = h.values.find(lower_case(key));
        if (it != h.values.end()) {
            answer = it->second;
        } else if (auto v = sys::get_setting(kInfoKey, key)) {
            if (v->type == sys::SettingType::String)
                answer = v->text;
            else if (v->type == sys::SettingType::Dword)
                answer = std::to_string(v->dword);
            else
                return -1;
        } else {
            return -1;
        }
    }
    const std::size_t n = std::min(answer.size(), static_cast<std::size_t>(capacity));
    std::memcpy(buffer, answer.data(), n);
    if (n < static_cast<std::size_t>(capacity)) buffer[n] = '\0';
    return static_cast<int>(n);
}

int kvr_set_info(const char* key, const char* value)
{
    if (!key || !*key) return 0;
    Host& h = host_state();
    std::lock_guard<std::mutex> lock(h.mutex);
    if (value)
        h.values[lower_case(key)] = value;
    else
        h.values.erase(lower_case(key));
    return 1;
}

int kvr_progress(int step, int count, const char* text)
{
    (void)step;
    (void)count;
    (void)text;
    return 1;
}

void kvr_host_set_position(const char* documentPath, const char* project)
{
    if (!documentPath || !*documentPath) return;
    Host& h = host_state();
    std::lock_guard<std::mutex> lock(h.mutex);
    set_position(h, documentPath, project);
}

void kvr_host_reset(void)
{
    Host& h = host_state();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.values.clear();
    h.command.clear();
    h.noForm = false;
}

const char* kvr_session_command(void)
{
    Host& h = host_state();
    std::lock_guard<std::mutex> lock(h.mutex);
    return h.command.c_str();
}

int kvr_session_no_form(void)
{
    Host& h = host_state();
    std::lock_guard<std::mutex> lock(h.mutex);
    return h.noForm ? 1 : 0;
}

}  // extern "C"
