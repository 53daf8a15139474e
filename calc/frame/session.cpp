// Session set-up of a run (MODULEKVR) and the host services of the report library.
#include "session.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kvdom.h"
#include "kvrdom.h"
#include "kvrrtfx.h"
#include "kvrrtfx_report.h"
#include "messages.h"
#include "system.h"
#include "textutil.h"

SessionState SITZUNG;

namespace {

constexpr std::string_view kSettingsKey = "software\\KVR\\Vektra2005";
constexpr std::string_view kDeveloperValue = "DeveloperUser";

std::string zero_terminated(std::string_view text) { return std::string(text); }

// The host's whole answer to a key: true and the answer, false when the host has none.
bool host_answer(std::string_view key, std::string& answer)
{
    std::string k(ftn::trimmed(key));
    std::vector<char> buffer(4096);
    for (;;) {
        int n = kvr_info(k.c_str(), buffer.data(), static_cast<int>(buffer.size()));
        if (n < 0) return false;
        if (static_cast<std::size_t>(n) < buffer.size()) {
            answer.assign(buffer.data(), static_cast<std::size_t>(n));
            return true;
        }
        buffer.resize(buffer.size() * 2);  // the answer may have been cut: ask again
    }
}

// Removes a trailing zero and what follows (host answers are zero-terminated).
std::string_view before_zero(std::string_view text)
{
    std::size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

// Puts the path into the command text between double quotes: a double quote
// or a backslash inside it is escaped with a backslash, so that no path can
// end the quoted name early or add options.
std::string quoted_path(std::string_view path)
{
    std::string out = "\"";
    for (char c : path) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

bool has_control_character(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// Marks the run as not ended normally: a fresh "result" with "abbruch" 1.
// A session that only writes a report leaves the document's "result" as it is.
bool g_result_untouched = false;

void mark_result_aborted(int32_t root)
{
    if (root <= 0 || g_result_untouched) return;
    for (int32_t r = ID_FINDFIRSTCHILD(root, "result"); r > 0; r = ID_FINDFIRSTCHILD(root, "result"))
        ID_DELETEELEMENT(r);
    int32_t result = ID_ADDCHILDELEMENT(root, "result");
    ID_SETINT(result, "abbruch", 1);
}

int32_t init_failed(std::string_view message, int32_t root)
{
    mark_result_aborted(root);
    MKVR_MESSAGEBOX(message);
    return 0;
}

}  // namespace

std::string developer_user_name()
{
    std::string name = sys::get_setting_string(kSettingsKey, kDeveloperValue).value_or("");
    for (char& c : name) c = static_cast<char>(IGROSS(c));
    return name;
}

bool developer_switch_on()
{
    std::string user = developer_user_name();
    if (user.size() < 5) return false;
    char name[8] = {'K', 'v', 'r', 'U', 's', 'e', 'r', '\0'};
    char value[256];
    F_GETENV(std::span<char>(name), std::span<char>(value));
    std::string_view v(value, sizeof value);
    return MKVR_LEN(v) >= 5 && v.substr(0, 5) == std::string_view(user).substr(0, 5);
}

int32_t MKVR_LEN(std::string_view text) { return ICHAR_LEN(text); }

void MKVR_MESSAGEBOX(std::string_view text)
{
    std::string t(ftn::trimmed(message_as_cp1252(text)));
    sys::show_message1252(t.c_str(), "", sys::kMbOk);
}

std::string MKVR_GETPOSITIONNAMEWITHNEWEXTENSION(std::string_view extension)
{
    std::string name(SITZUNG.documentName.trimmed());
    name += '.';
    name += ftn::trimmed(extension);
    std::string out(256, ' ');
    out.replace(0, std::min(name.size(), out.size()), name.substr(0, out.size()));
    return out;
}

void leave_result_untouched(bool leave) { g_result_untouched = leave; }

int32_t MKVR_INIT(int32_t document, int32_t flag, const void* instance)
{
    // 0. The texts of an earlier run's position are not this run's.
    forget_position_texts();

    // 1. Run mode.
    SITZUNG.hostFlag = 1;
    SITZUNG.noOutput = flag == 1 ? 0 : 1;

    // 2. Document.
    if (document == 0) return init_failed("mKVRInit: ihDoc = 0", 0);
    const int32_t root = ID_GETROOTELEMENT(document);
    if (root <= 0) return init_failed("mKVRInit: ihDoc = 0", 0);

    // 3. Document file name (file-system bytes, whole).
    char nameBuffer[256];
    int32_t length = ID_GETCOMPLETEFILENAME(document, std::span<char>(nameBuffer));
    if (length < 0) return init_failed("mKVRInit: PositionsName ist zu lang", root);
    std::string_view fileName = ftn::trimmed(std::string_view(nameBuffer, static_cast<std::size_t>(length)));
    if (fileName.empty()) return init_failed("mKVRInit: PostionsName ist leer", root);
    if (has_control_character(fileName)) return init_failed("mKVRInit: PositionsName ist ungültig", root);
    SITZUNG.documentName = fileName;

    // 4. Developer switch.
    SITZUNG.optionText = developer_switch_on() ? " /noform" : "";

    // 5. Command text: program, ".dll ", the quoted document name, the option text.
    std::string command(SITZUNG.programName.trimmed());
    command += ".dll ";
    command += quoted_path(fileName);
    command += SITZUNG.optionText.trimmed();
    if (command.size() > FixedText<256>::size()) return init_failed("mKVRInit: PositionsName ist zu lang", root);
    SITZUNG.commandText = command;

    // 6. Host services.
    if (IKV_INITEX(SITZUNG.commandText.trimmed()) == 0) return init_failed("mKVRInitEx ist fehlgeschlagen", root);

    // 7. Handles.
    SITZUNG.document = document;
    SITZUNG.instance = instance;
    SITZUNG.rootElement = root;

    // 8. Module name.
    SITZUNG.moduleName = ftn::trimmed(SD_GETSTRING(root, "modulename"));

    // 9. Input element.
    SITZUNG.inputElement = ID_FINDFIRSTCHILD(root, "input");
    if (SITZUNG.inputElement <= 0) return init_failed("mKVRInit: ihInput = 0", root);

    // 10. A fresh "result". It says "abbruch" 1 until the run ends normally.
    mark_result_aborted(root);

    // 11. Paths from the host. The names of the report and of the transfer
    // file are built from "file/f" and "file/dpf": those must be answered
    // whole; a cut answer would name another file.
    struct PathKey {
        std::string_view key;
        FixedText<256>* field;
        bool required;
    };
    const PathKey keys[] = {{"file/dpfe", &SITZUNG.fullPath, false},
                            {"file/dpf", &SITZUNG.pathWithFileName, true},
                            {"file/dp", &SITZUNG.folder, false},
                            {"file/f", &SITZUNG.documentName, true},
                            {"projekt", &SITZUNG.project, false}};
    for (const PathKey& k : keys) {
        std::string answer;
        bool answered = host_answer(k.key, answer);
        std::string_view value = ftn::trimmed(before_zero(answer));
        if (value.size() > FixedText<256>::size())
            return init_failed("mKVRInit: Pfad \"" + std::string(k.key) + "\" ist zu lang", root);
        if (k.required && (!answered || value.empty()))
            return init_failed("mKVRInit: Pfad \"" + std::string(k.key) + "\" ist leer", root);
        *k.field = answered ? value : std::string_view();
    }

    // 12. Variable-definition part for the report.
    SITZUNG.vardefFile = "";
    int32_t rtfFiles = ID_FINDFIRSTCHILD(root, "rtfFiles");
    if (rtfFiles > 0 && ID_GETBINDATALENGTH(rtfFiles, "vardef") > 0) {
        std::string file = TEMP_("vardef.rtf");
        if (!ftn::trimmed(file).empty()) {
            SITZUNG.vardefFile = ftn::trimmed(file);
            ID_LOADFILEFROMATTR(rtfFiles, "vardef", file);
        }
    }
    return 1;
}

// ---- Host services -------------------------------------------------------------

int32_t IKV_INITEX(std::string_view commandText)
{
    std::string text = zero_terminated(commandText);
    return kvr_init_ex(text.c_str());
}

int32_t IKV_INFO(std::string_view key, std::span<char> answer)
{
    std::string k(ftn::trimmed(key));
    int capacity = static_cast<int>(std::min<std::size_t>(answer.size(), 1 << 30));
    return kvr_info(k.c_str(), answer.data(), capacity);
}

int32_t IKV_LAUF(int32_t a, int32_t b, std::string_view text)
{
    std::string t = zero_terminated(text);
    return kvr_progress(a, b, t.c_str());
}

// Ordinals 22, 26 and 27 have no counterpart in the host services here; the
// calculation never calls them.
int32_t IKV_INIT() { return 0; }
int32_t IKV_SETFILE(std::string_view) { return 0; }
int32_t IKV_LOAD(std::string_view, std::string_view, std::string_view, std::span<char>) { return 0; }

void IKV_MESG(std::string_view text) { MELDSTOP(text); }
void IC_ERR(std::string_view text) { IKV_MESG(text); }
