#include "reg_settings.h"

#include "system.h"

#include <cstdlib>

namespace {

// A value read as text: strings as stored, dwords as their decimal text.
bool ReadText(const std::string& key, const char* name, std::string& text)
{
    const auto value = sys::GetSetting(key, name ? name : "");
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

bool KeyExists(const std::string& key) { return !sys::SettingNames(key).empty(); }

}  // namespace

bool CRegistry::Connect(PredefinedKey hive, const char* computer)
{
    m_bConnected = hive == HKEY_CURRENT_USER && (computer == nullptr || *computer == '\0');
    return m_bConnected;
}

bool CRegistry::Open(const char* subkey, unsigned /*accessMask*/)
{
    m_bOpen = false;
    m_sKey.clear();
    if (!m_bConnected || subkey == nullptr || !KeyExists(subkey)) return false;
    m_sKey = subkey;
    m_bOpen = true;
    return true;
}

bool CRegistry::GetStringValue(const char* name, std::string& text)
{
    text.clear();
    if (!m_bOpen || !ReadText(m_sKey, name, text)) {
        text.clear();
        return false;
    }
    if (text.size() > 2047) text.resize(2047);
    return true;
}

bool CRegistry::Close()
{
    m_bOpen = false;
    m_bConnected = false;
    m_sKey.clear();
    return true;
}

void CRegSettings::GetInt(const char* section, const char* key, int* value, int dflt)
{
    *value = dflt;
    std::string path = kProgramKey;
    if (section && *section) path += std::string("\\") + section;
    std::string text;
    if (!ReadText(path, key, text)) return;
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
    if (!ReadText(path, key, text)) return;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end != text.c_str()) *value = parsed;
}

std::string CRegSettings::GetTemplate()
{
    std::string text;
    ReadText(kProgramKey, "Vorlage", text);
    return text;
}

std::string CRegSettings::DefaultNorm()
{
    std::string text;
    ReadText(kVidorKey, "defaultNorm", text);
    return text;
}
