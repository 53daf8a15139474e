// Settings of the current user (the settings file of platform/system that
// stands in for the registry) as the framework reads them.
#pragma once

#include <string>

// Registry key wrapper over the settings file.
class CRegistry {
public:
    enum PredefinedKey { HKEY_CURRENT_USER = 1 };

    CRegistry() = default;
    ~CRegistry() { Close(); }
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // Only the current user's hive of the local computer is known.
    bool Connect(PredefinedKey hive, const char* computer);
    // True when the key exists (the access mask is accepted as given).
    bool Open(const char* subkey, unsigned accessMask);
    // Reads a string value (a dword value as its decimal text), at most 2048
    // bytes; empties text and returns false on any failure.
    bool GetStringValue(const char* name, std::string& text);
    bool Close();

private:
    bool m_bConnected = false;
    bool m_bOpen = false;
    std::string m_sKey;
};

// The program's settings: software\KVR\Vektra2005 and the VidorUZU key.
class CRegSettings {
public:
    static constexpr const char* kProgramKey = "software\\KVR\\Vektra2005";
    static constexpr const char* kVidorKey = "software\\KVR\\VidorUZU";

    // *value = dflt, then the value named key under the program key (plus
    // "\" and section when section is not empty), read as a decimal integer.
    static void GetInt(const char* section, const char* key, int* value, int dflt);
    // *value = dflt, then the value read as a decimal number.
    static void GetDouble(const char* section, const char* key, double* value, double dflt);
    // The report template of the module ("Vorlage" under the program key,
    // "" when absent).
    static std::string GetTemplate();
    // "defaultNorm" under the VidorUZU key ("" when absent).
    static std::string DefaultNorm();
};
