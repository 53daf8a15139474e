// The section-profile catalogue of the dialogs: the folders and profiles of
// the standard and the user profile database (cross-section library), the
// section records of a profile (from the precomputed cache document, else
// computed), its document form and its table of section values.
#pragma once

#include "profile_records.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Open profile databases shared by path, counted.
class CProfileDbPool {
public:
    static CProfileDbPool& instance();
    ~CProfileDbPool();
    // The handle of the open database (its count raised), -1 when it cannot be opened.
    int32_t Open(const std::string& path, int32_t mode);
    // The remaining count; at 0 (or for an unknown handle) the database is closed.
    int32_t Close(int32_t handle);

private:
    std::map<std::string, int32_t> m_handles;
    std::map<int32_t, std::string> m_paths;
    std::map<int32_t, int32_t> m_counts;
};

// The cache document, opened once and kept for every later entry.
struct CProfileCache {
    int32_t database = 0, document = 0, root = 0, info = 0;
    std::string path;
};

class CProfileEntry {
public:
    CProfileEntry(std::string name, std::string folder, int32_t db);

    // Computes once (the cache document first) and copies out; false (the
    // outputs untouched) when the profile has no outline.
    bool GetValues(CProfileCache& cache, std::vector<double>* outlineY, std::vector<double>* outlineZ,
                   std::vector<int32_t>* outlineCodes, int32_t* profileType, VsxGqs* gqs, VsxSqs* sqs);
    bool ReadCachedValues(CProfileCache& cache, VsxProfileRecords& records);

    std::string name, folder;
    int32_t db = -1;
    std::vector<double> outlineY, outlineZ;
    std::vector<int32_t> outlineCodes;
    int32_t profileType = -1;
    std::unique_ptr<VsxGqs> gqs;
    std::unique_ptr<VsxSqs> sqs;
    std::vector<VsxRadii> radii;
};

using CProfileFolder = std::vector<std::unique_ptr<CProfileEntry>>;

class CStdProfile {
public:
    // The catalogue of the process: the shipped database of the installation
    // folder and the user's "userProfil.vxw" (setting "userProfil").
    static CStdProfile& instance();
    CStdProfile(std::string standardPath, std::string userPath, std::string logFile);
    ~CStdProfile();
    CStdProfile(const CStdProfile&) = delete;
    CStdProfile& operator=(const CStdProfile&) = delete;

    // The user database of a setting that names its folder or the file itself
    // ("" for the fallback folder).
    static std::string user_profile_path(const std::string& setting, const std::string& fallbackFolder);

    // Loads on first use and again when the user's file changed.
    void CheckLoaded();
    int FindFolder(const std::string& folderName);
    void FindProfile(const std::string& folderName, const std::string& profileName, int& folderIndex,
                     int& profileIndex);
    void GetFolderProfiles(int folderIndex, std::vector<std::string>& list, int typeFilter = -1);
    void GetProfilesOfFolder(const std::string& folderName, std::vector<std::string>& list, int typeFilter = -1);
    int32_t GetProfileType(int folderIndex, int profileIndex, std::string* dbPath = nullptr);
    // Radius records are appended to radii; invalid indices leave everything untouched.
    bool GetProfileData(int folderIndex, int profileIndex, VsxGqs* gqs, VsxSqs* sqs, std::vector<VsxRadii>* radii);
    void WriteProfileData(int folderIndex, int profileIndex, int32_t element);
    // Appends the rows of the section-value table the profile program gives.
    void WriteValueTable(int folderIndex, int profileIndex, std::vector<std::string>& names,
                         std::vector<std::string>& symbols, std::vector<double>& values,
                         std::vector<std::string>& units);

    // The folder names of the catalogue (loaded first when needed).
    const std::vector<std::string>& folder_names()
    {
        CheckLoaded();
        return m_folderNames;
    }

private:
    void Load();
    void unload();
    void walk(int32_t database);
    CProfileEntry* entry_at(int folderIndex, int profileIndex);

    std::string m_logFile;
    bool m_loaded = false;
    std::vector<CProfileFolder> m_folders;
    std::vector<std::string> m_folderNames;
    std::string m_standardPath, m_userPath;
    int32_t m_standardDb = -1, m_userDb = -1;
    unsigned char m_userFingerprint[16] = {};
    CProfileCache m_cache;
};

// Runs the profile program's "Profdat" on a document with "input" >
// "profile" > "profData"; 1 when it ran (it adds "result").
int32_t RunProfdat(int32_t document);
