#include "reg_settings.h"

#include "dlg_services.h"
#include "kvrrtfx.h"
#include "system.h"

#include <algorithm>
#include <cstdio>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// A value read as text: strings as stored, dwords as their decimal text.
bool read_text_value(const std::string& key, const char* name, std::string& text)
{
    const auto value = sys::get_setting(key, name ? name : "");
    if (!value) return false;
    if (value->type == sys::SettingType::String) {
        text = value->text;
        return true;
    }
    if (value->type == sys::SettingType::Dword) {
        text = std::to_string(value->dword);
        return true;
    }
    return false;
}

bool key_exists(const std::string& key) { return !sys::setting_names(key).empty(); }

std::string gethostname_text(char* buffer, std::size_t size)
{
    return gethostname(buffer, size) == 0 ? std::string(buffer) : std::string();
}

std::string key_path(const char* baseKey, const char* subKey)
{
    std::string path = baseKey ? baseKey : CRegSettings::kProgramKey;
    if (subKey && *subKey) path += std::string("\\") + subKey;
    return path;
}

bool store_setting(const char* baseKey, const char* subKey, const char* name, const std::string& text)
{
    const std::string path = key_path(baseKey, subKey);
    CRegistry registry;
    if (name && registry.Connect(CRegistry::kHkeyCurrentUser, nullptr) &&
        (registry.Open(path.c_str(), 0) || registry.Create(path.c_str())) && registry.SetStringValue(name, text))
        return true;
    const std::string format =
        translate_input("vektra_i_common", "RegSettings", "Fehler beim Anlegen des Registry-Schlüssels '%s' in '%s'");
    std::string message(format.size() + path.size() + (name ? std::strlen(name) : 0) + 8, '\0');
    const int n = std::snprintf(message.data(), message.size(), format.c_str(), name ? name : "", path.c_str());
    message.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    // The key is the suite's name of the setting; the user looks for the file.
    message += "\n" + translate_input("vektra_i_common", "RegSettings", "Die Einstellungen liegen in der Datei ") +
               sys::settings_path() + ".";
    dlg_message_box(message);
    return false;
}

}  // namespace

bool CRegistry::Connect(PredefinedKey hive, const char* computer)
{
    static const char* const kNames[] = {
        "",           "HKEY_CURRENT_USER",     "HKEY_LOCAL_MACHINE",  "HKEY_CLASSES_ROOT",
        "HKEY_USERS", "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};
    const bool remote = computer != nullptr && *computer != '\0';
    if ((hive == kHkeyCurrentUser || hive == kHkeyClassesRoot) && remote) {
        m_nError = kInvalidHandle;
        return false;
    }
    if (remote) {  // no remote registries here
        m_nError = kFileNotFound;
        return false;
    }
    m_bConnected = true;
    m_bCurrentUser = hive == kHkeyCurrentUser;
    m_sRegistryName = hive >= kHkeyCurrentUser && hive <= kHkeyDynData ? kNames[hive] : "Unknown";
    char host[256] = {};
    m_sComputerName = gethostname_text(host, sizeof host);
    m_nError = kSuccess;
    return true;
}

bool CRegistry::Open(const char* subkey, unsigned /*accessMask*/)
{
    m_bOpen = false;
    m_sKey.clear();
    if (subkey == nullptr) {
        m_nError = kInvalidParameter;
        return false;
    }
    if (!m_bConnected || !m_bCurrentUser || !key_exists(subkey)) {
        m_nError = kFileNotFound;
        return false;
    }
    m_sKey = subkey;
    m_bOpen = true;
    m_nError = kSuccess;
    return true;
}

bool CRegistry::Create(const char* subkey)
{
    if (subkey == nullptr) {
        m_nError = kInvalidParameter;
        return false;
    }
    if (!m_bConnected || !m_bCurrentUser) {
        m_nError = kFileNotFound;
        return false;
    }
    // A key exists in the settings file once it holds a value: it is opened
    // here and takes form with the first value written.
    m_sKey = subkey;
    m_bOpen = true;
    m_nError = kSuccess;
    return true;
}

bool CRegistry::named(const char* name)
{
    if (name == nullptr) m_nError = kInvalidParameter;
    return name != nullptr;
}

bool CRegistry::written(bool ok)
{
    m_nError = ok ? kSuccess : kFileNotFound;
    return ok;
}

std::optional<sys::SettingValue> CRegistry::read_value(const char* name)
{
    if (!named(name)) return std::nullopt;
    auto value = m_bOpen ? sys::get_setting(m_sKey, name) : std::nullopt;
    if (!value) m_nError = kFileNotFound;
    return value;
}

bool CRegistry::GetStringValue(const char* name, std::string& text)
{
    text.clear();
    if (name == nullptr) {
        m_nError = kInvalidParameter;
        return false;
    }
    if (!m_bOpen || !read_text_value(m_sKey, name, text)) {
        text.clear();
        m_nError = kFileNotFound;
        return false;
    }
    if (text.size() > 2047) {  // beyond the read buffer
        text.clear();
        m_nError = kMoreData;
        return false;
    }
    m_nError = kSuccess;
    return true;
}

std::string CRegistry::GetStringValueOrDefault(const char* name, const std::string& dflt)
{
    std::string text;
    return GetStringValue(name, text) ? text : dflt;
}

bool CRegistry::GetDWordValue(const char* name, unsigned long& value)
{
    if (!named(name)) return false;
    const auto read = m_bOpen ? sys::get_setting_dword(m_sKey, name) : std::nullopt;
    if (!read) {
        m_nError = kFileNotFound;
        return false;
    }
    value = *read;
    m_nError = kSuccess;
    return true;
}

bool CRegistry::SetStringValue(const char* name, const std::string& text)
{
    return named(name) && written(m_bOpen && sys::set_setting_string(m_sKey, name, text));
}

bool CRegistry::SetDWordValue(const char* name, unsigned long value)
{
    return named(name) && written(m_bOpen && sys::set_setting_dword(m_sKey, name, static_cast<std::uint32_t>(value)));
}

bool CRegistry::DeleteValue(const char* name)
{
    return named(name) && written(m_bOpen && sys::delete_setting(m_sKey, name));
}

namespace {

// The bytes of a stored value, as the wrapper hands them out: a text with its
// terminating zero, a dword as four little-endian bytes.
std::vector<std::uint8_t> value_bytes(const sys::SettingValue& value)
{
    switch (value.type) {
    case sys::SettingType::String: {
        std::vector<std::uint8_t> bytes(value.text.begin(), value.text.end());
        bytes.push_back(0);
        return bytes;
    }
    case sys::SettingType::Dword:
        return {static_cast<std::uint8_t>(value.dword), static_cast<std::uint8_t>(value.dword >> 8),
                static_cast<std::uint8_t>(value.dword >> 16), static_cast<std::uint8_t>(value.dword >> 24)};
    case sys::SettingType::Binary:
        return value.bytes;
    }
    return {};
}

}  // namespace

bool CRegistry::QueryInfo()
{
    if (!m_bOpen) {
        m_nError = kInvalidHandle;
        return false;
    }
    m_nValues = m_nLongestName = m_nLongestData = 0;
    for (const std::string& name : sys::setting_names(m_sKey)) {
        ++m_nValues;
        m_nLongestName = std::max<unsigned long>(m_nLongestName, name.size());
        if (const auto value = sys::get_setting(m_sKey, name))
            m_nLongestData = std::max<unsigned long>(m_nLongestData, value_bytes(*value).size());
    }
    m_nError = kSuccess;
    return true;
}

bool CRegistry::QueryValue(const char* name, unsigned long& type, unsigned long& size)
{
    const auto value = read_value(name);
    if (!value) return false;
    type = value->type == sys::SettingType::String  ? kRegSz
           : value->type == sys::SettingType::Dword ? kRegDword
                                                    : kRegBinary;
    size = static_cast<unsigned long>(value_bytes(*value).size());
    m_nError = kSuccess;
    return true;
}

bool CRegistry::GetBinaryValue(const char* name, std::vector<std::uint8_t>& bytes)
{
    const auto value = read_value(name);
    if (!value) return false;
    std::vector<std::uint8_t> read = value_bytes(*value);
    if (read.size() > m_nLongestData) {  // beyond the buffer the last QueryInfo sized
        m_nError = kMoreData;
        return false;
    }
    bytes = std::move(read);
    m_nError = kSuccess;
    return true;
}

bool CRegistry::GetStringArrayValue(const char* name, std::vector<std::string>& strings)
{
    std::vector<std::uint8_t> bytes;
    if (!GetBinaryValue(name, bytes)) return false;
    strings.clear();
    std::string current;
    for (std::uint8_t b : bytes) {
        if (b != 0) {
            current.push_back(static_cast<char>(b));
            continue;
        }
        if (current.empty()) break;  // the empty string ends the list
        strings.push_back(current);
        current.clear();
    }
    if (!current.empty()) strings.push_back(current);  // a last string without its zero
    return true;
}

bool CRegistry::SetValue(const char* name, unsigned long type, const void* data, unsigned long size)
{
    if (name == nullptr || (data == nullptr && size != 0)) {
        m_nError = kInvalidParameter;
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    bool ok = m_bOpen;
    if (ok && type == kRegSz) {
        std::string text(reinterpret_cast<const char*>(bytes), size);
        if (const auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
        ok = sys::set_setting_string(m_sKey, name, text);
    } else if (ok && type == kRegDword) {
        ok =
            size == 4 && sys::set_setting_dword(m_sKey, name,
                                                static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                                                           static_cast<std::uint32_t>(bytes[3]) << 24));
        if (size != 4) {
            m_nError = kInvalidParameter;
            return false;
        }
    } else if (ok) {
        ok = sys::set_setting_binary(m_sKey, name, std::vector<std::uint8_t>(bytes, bytes + size));
    }
    return written(ok);
}

bool CRegistry::SetBinaryValue(const char* name, const std::vector<std::uint8_t>& bytes)
{
    return SetValue(name, kRegBinary, bytes.data(), static_cast<unsigned long>(bytes.size()));
}

bool CRegistry::SetStringArrayValue(const char* name, const std::vector<std::string>& strings)
{
    std::vector<std::uint8_t> bytes;
    for (const std::string& s : strings) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
    }
    bytes.push_back(0);
    return SetValue(name, kRegMultiSz, bytes.data(), static_cast<unsigned long>(bytes.size()));
}

bool CRegistry::Close()
{
    m_bOpen = false;
    m_bConnected = false;
    m_bCurrentUser = false;
    m_sKey.clear();
    m_sRegistryName.clear();
    m_sComputerName.clear();
    m_nError = kSuccess;
    return true;
}

void CRegSettings::GetInt(const char* section, const char* key, int* value, int dflt)
{
    *value = dflt;
    std::string path = kProgramKey;
    if (section && *section) path += std::string("\\") + section;
    std::string text;
    if (!read_text_value(path, key, text)) return;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str()) *value = static_cast<int>(parsed);
}

void CRegSettings::GetDouble(const char* section, const char* key, double* value, double dflt)
{
    *value = dflt;
    std::string path = kProgramKey;
    if (section && *section) path += std::string("\\") + section;
    std::string text;
    if (!read_text_value(path, key, text)) return;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end != text.c_str()) *value = parsed;
}

std::string CRegSettings::GetTemplate()
{
    std::string text;
    read_text_value(kProgramKey, "Vorlage", text);
    return text;
}

std::string CRegSettings::default_norm()
{
    std::string text;
    read_text_value(kVidorKey, "defaultNorm", text);
    return text;
}

void CRegSettings::GetString(const char* subKey, const char* name, std::string& value, const std::string& dflt,
                             const char* baseKey)
{
    value = dflt;
    std::string text;
    if (name && read_text_value(key_path(baseKey, subKey), name, text)) value = text;
}

bool CRegSettings::SetString(const char* subKey, const char* name, const std::string& value, const char* baseKey)
{
    return store_setting(baseKey, subKey, name, value);
}

bool CRegSettings::SetInt(const char* subKey, const char* name, long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    return store_setting(nullptr, subKey, name, text);
}

bool CRegSettings::SetDouble(const char* subKey, const char* name, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lg", value);
    return store_setting(nullptr, subKey, name, text);
}

void CRegSettings::ResolvePath(std::string& path)
{
    const std::size_t open = path.find("[$");
    if (open == std::string::npos) return;
    const std::size_t close = path.find(']', open + 2);
    if (close == std::string::npos) return;
    std::string reference = path.substr(open + 2, close - open - 2);
    if (!reference.empty())
        for (std::size_t at = path.find(reference); at != std::string::npos; at = path.find(reference, at))
            path.erase(at, reference.size());
    const bool machine = reference.find("HLM\\") != std::string::npos;
    for (const char* mark : {"HLM\\", "HCU\\"})
        for (std::size_t at = reference.find(mark); at != std::string::npos; at = reference.find(mark))
            reference.erase(at, 4);
    const std::size_t slash = reference.rfind('\\');
    std::string text;
    if (slash != std::string::npos) {
        CRegistry registry;
        if (registry.Connect(machine ? CRegistry::kHkeyLocalMachine : CRegistry::kHkeyCurrentUser, nullptr) &&
            registry.Open(reference.substr(0, slash).c_str(), 0))
            registry.GetStringValue(reference.substr(slash + 1).c_str(), text);
    }
    for (std::size_t at = path.find("[$]"); at != std::string::npos; at = path.find("[$]", at + text.size()))
        path.replace(at, 3, text);
}

std::string CRegSettings::GetDefaultNorm()
{
    const std::string norm = default_norm();
    return norm.empty() ? "DIN" : norm;
}

std::string CRegSettings::GetViewerPath()
{
    char buffer[256] = {};
    if (kvr_info("gets/Lister", buffer, 255) > 0) return buffer;
    std::string viewer;
    GetString("", "Viewer", viewer, "xdg-open");
    return viewer.empty() ? "xdg-open" : viewer;
}

std::string GetExeDir() { return sys::executable_folder(); }

std::string GetProgramDir()
{
    const std::string exe = GetExeDir();
    const auto slash = exe.rfind('/');
    return slash == std::string::npos || slash == 0 ? exe : exe.substr(0, slash);
}

std::string GetCommonAppDataDir()
{
    const char* shared = std::getenv("LINTRA_SHARED_DATA");
    if (shared) return shared;
    return "/var/lib";
}

std::string GetCurrentDirString()
{
    char folder[4096];
    if (::getcwd(folder, sizeof folder) == nullptr) return "/";
    std::string text = folder;
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string GetCurrentDir() { return GetCurrentDirString(); }

bool SetCurrentDir(const std::string& folder) { return !folder.empty() && ::chdir(folder.c_str()) == 0; }
