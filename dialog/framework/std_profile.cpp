#include "std_profile.h"

#include "kvdom.h"
#include "log_writer.h"
#include "reg_settings.h"
#include "system.h"
#include "vsxreg.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

constexpr std::size_t kPathChars = 260;
constexpr const char* kUserFileName = "userProfil.vxw";

std::string trim_blanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool same_no_case(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

template <class T>
bool read_block(int32_t element, const char* name, std::vector<T>& out)
{
    const int32_t length = KVDOM_GetBinDataLength(element, name);
    if (length < 0) return false;
    out.assign(static_cast<std::size_t>(length) / sizeof(T), T{});
    if (!out.empty()) KVDOM_GetBinData(element, name, out.data(), static_cast<int32_t>(out.size() * sizeof(T)));
    return true;
}

template <class T>
bool read_record(int32_t element, const char* name, T& out)
{
    if (KVDOM_GetBinDataLength(element, name) != static_cast<int32_t>(sizeof(T))) return false;
    return KVDOM_GetBinData(element, name, &out, sizeof(T)) == static_cast<int32_t>(sizeof(T));
}

// The first child named key whose "profName" equals name ignoring case.
int32_t cached_profile(int32_t folder, const std::string& key, const std::string& name)
{
    for (int32_t e = KVDOM_FindFirstChild(folder, key.c_str()); e != 0; e = KVDOM_FindNextChild(e, key.c_str()))
        if (same_no_case(kvdom::GetString(e, "profName"), name)) return e;
    return 0;
}

}  // namespace

// ---- pool ------------------------------------------------------------------------------------

CProfileDbPool& CProfileDbPool::instance()
{
    static CProfileDbPool pool;
    return pool;
}

CProfileDbPool::~CProfileDbPool()
{
    for (const auto& [handle, path] : m_paths) VSX_DB_Close(handle);
}

int32_t CProfileDbPool::Open(const std::string& path, int32_t mode)
{
    const auto open = m_handles.find(path);
    if (open != m_handles.end()) {
        ++m_counts[open->second];
        return open->second;
    }
    const int32_t handle = VSX_DB_Open(path.c_str(), mode);
    if (handle == -1) return -1;
    m_handles[path] = handle;
    m_paths[handle] = path;
    m_counts[handle] = 1;
    return handle;
}

int32_t CProfileDbPool::Close(int32_t handle)
{
    const auto count = m_counts.find(handle);
    if (count != m_counts.end() && count->second > 1) return --count->second;
    VSX_DB_Close(handle);
    if (const auto path = m_paths.find(handle); path != m_paths.end()) {
        m_handles.erase(path->second);
        m_paths.erase(path);
    }
    if (count != m_counts.end()) m_counts.erase(count);
    return 0;
}

// ---- entries ---------------------------------------------------------------------------------

CProfileEntry::CProfileEntry(std::string entryName, std::string entryFolder, int32_t database)
    : name(std::move(entryName)), folder(std::move(entryFolder)), db(database)
{
}

bool CProfileEntry::ReadCachedValues(CProfileCache& cache, VsxProfileRecords& records)
{
    WriteLog(startup_log_path(), "CStdProfile():1042");
    if (cache.document == 0) {
        char path[kPathChars] = {};
        if (VSX_DB_GetFilePath(db, path) < 4) return false;
        cache.path = vsx_cache_path(path);
        cache.database = db;
        cache.document = KVDOM_OpenDoc(cache.path.c_str());
        if (cache.document == 0) return false;
        cache.root = KVDOM_GetRootElement(cache.document);
        cache.info = KVDOM_FindFirstChild(cache.root, "info");
    }
    const int32_t folderElement = KVDOM_FindFirstChild(cache.root, vsx_cache_folder_key(folder).c_str());
    if (folderElement == 0) return false;
    std::string key = vsx_cache_profile_key(name);
    int32_t e = cached_profile(folderElement, key, name);
    if (e == 0) {
        key.erase(std::remove(key.begin(), key.end(), '_'), key.end());
        e = cached_profile(folderElement, key, name);
    }
    if (e == 0) return false;
    if (!read_block(e, "drawingPoints", records.points) || !read_record(e, "Gqs", records.gqs) ||
        !read_record(e, "Sqs", records.sqs) || !read_block(e, "blechradien", records.radii))
        return false;
    WriteLog(startup_log_path(), "CStdProfile():1238");
    return true;
}

bool CProfileEntry::GetValues(CProfileCache& cache, std::vector<double>* outY, std::vector<double>* outZ,
                              std::vector<int32_t>* outCodes, int32_t* outType, VsxGqs* outGqs, VsxSqs* outSqs)
{
    if (outlineY.empty()) {
        const int32_t project = VSX_PRO_Create();
        VSX_DB_GetProject(db, (folder + "\\" + name).c_str(), project);
        VsxProfileRecords records;
        const bool found = ReadCachedValues(cache, records) || vsx_read_profile_records(project, records);
        VSX_PRO_Delete(project);
        if (!found || records.points.empty()) return false;
        // Everything moves to the centroid.
        const double y0 = records.gqs.y0, z0 = records.gqs.z0;
        records.gqs.y0 = records.gqs.z0 = 0.0;
        records.gqs.ym -= y0;
        records.gqs.zm -= z0;
        VsxSqs& s = records.sqs;
        for (double* y : {&s.y1, &s.y2, &s.y3, &s.y4, &s.y5}) *y -= y0;
        for (double* z : {&s.z1, &s.z2, &s.z3, &s.z4, &s.z5}) *z -= z0;
        for (const VsxDrawingPoint& p : records.points) {
            outlineY.push_back(p.y - y0);
            outlineZ.push_back(p.z - z0);
            outlineCodes.push_back(p.code);
        }
        profileType = s.Ptyp;
        gqs = std::make_unique<VsxGqs>(records.gqs);
        sqs = std::make_unique<VsxSqs>(records.sqs);
        radii = records.radii;
    }
    if (outY) *outY = outlineY;
    if (outZ) *outZ = outlineZ;
    if (outCodes) *outCodes = outlineCodes;
    if (outType) *outType = profileType;
    if (outGqs) *outGqs = *gqs;
    if (outSqs) std::memcpy(static_cast<void*>(outSqs), sqs.get(), kSqsBytesHandedOut);
    return true;
}

// ---- catalogue -------------------------------------------------------------------------------

std::string CStdProfile::user_profile_path(const std::string& setting, const std::string& fallbackFolder)
{
    std::string folder = setting;
    for (const char* file : {"\\userProfil.vxw", "/userProfil.vxw"})
        for (std::size_t at; (at = folder.find(file)) != std::string::npos;) folder.erase(at, std::strlen(file));
    if (folder.empty()) folder = fallbackFolder;
    return folder + "/" + kUserFileName;
}

CStdProfile& CStdProfile::instance()
{
    static CStdProfile catalogue = [] {
        // The pool the catalogue closes its databases in must outlive it: it
        // is made first, so it is destroyed after the catalogue at exit.
        CProfileDbPool::instance();
        std::string setting;
        CRegSettings::GetString("", "userProfil", setting, "", CRegSettings::kVidorKey);
        return CStdProfile(vsx_default_database(), user_profile_path(setting, sys::installation_folder()),
                           startup_log_path());
    }();
    return catalogue;
}

CStdProfile::CStdProfile(std::string standardPath, std::string userPath, std::string logFile)
    : m_logFile(std::move(logFile)), m_standardPath(std::move(standardPath)), m_userPath(std::move(userPath))
{
    WriteLog(m_logFile, "CStdProfile():34");
    WriteLog(m_logFile, "CStdProfile():41");
}

CStdProfile::~CStdProfile()
{
    unload();
    if (m_cache.document) KVDOM_CloseDoc(m_cache.document);
}

void CStdProfile::unload()
{
    m_folders.clear();
    m_folderNames.clear();
    for (int32_t* db : {&m_standardDb, &m_userDb}) {
        if (*db != -1) CProfileDbPool::instance().Close(*db);
        *db = -1;
    }
    m_loaded = false;
}

void CStdProfile::CheckLoaded()
{
    unsigned char fingerprint[16] = {};
    KVDOM_GetFingerPrintOfFile(m_userPath.c_str(), fingerprint);
    if (m_loaded && std::memcmp(fingerprint, m_userFingerprint, sizeof fingerprint) == 0) return;
    if (m_loaded) unload();
    Load();
    m_loaded = true;
}

void CStdProfile::Load()
{
    WriteLog(m_logFile, "CStdProfile():132 start reading profil.vxw");
    if (m_standardDb == -1) m_standardDb = CProfileDbPool::instance().Open(m_standardPath, 0);
    WriteLog(m_logFile, "CStdProfile():134 start reading userProfil.vxw");
    KVDOM_GetFingerPrintOfFile(m_userPath.c_str(), m_userFingerprint);
    if (m_userDb == -1) m_userDb = CProfileDbPool::instance().Open(m_userPath, 0);
    for (const char* line : {"CStdProfile():136 finish reading vxw", "CStdProfile():144", "CStdProfile():150"})
        WriteLog(m_logFile, line);
    for (int32_t db : {m_standardDb, m_userDb})
        if (db != -1) walk(db);
    WriteLog(m_logFile, "CStdProfile():215");
}

// Breadth first: each folder holding profiles becomes a folder of the catalogue.
void CStdProfile::walk(int32_t database)
{
    std::vector<std::string> queue{""};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::string path = queue[head];
        CProfileFolder folder;
        for (const auto& [member, kind] : vsx_folder_members(database, path)) {
            if (kind == 0)
                folder.push_back(std::make_unique<CProfileEntry>(trim_blanks(member), trim_blanks(path), database));
            else
                queue.push_back(path + "\\" + member);
        }
        if (folder.empty()) continue;
        std::string name = path.empty() ? std::string() : path.substr(1);
        if (path.empty()) {
            char file[kPathChars] = {};
            VSX_DB_GetFilePath(database, file);
            name = file;
            if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".vxw") == 0) name.erase(name.size() - 4);
        }
        m_folders.push_back(std::move(folder));
        m_folderNames.push_back(name);
    }
}

CProfileEntry* CStdProfile::entry_at(int folderIndex, int profileIndex)
{
    if (folderIndex < 0 || folderIndex >= static_cast<int>(m_folders.size())) return nullptr;
    const CProfileFolder& folder = m_folders[static_cast<std::size_t>(folderIndex)];
    if (profileIndex < 0 || profileIndex >= static_cast<int>(folder.size())) return nullptr;
    return folder[static_cast<std::size_t>(profileIndex)].get();
}

void CStdProfile::FindProfile(const std::string& folderName, const std::string& profileName, int& folderIndex,
                              int& profileIndex)
{
    CheckLoaded();
    folderIndex = profileIndex = -1;
    for (std::size_t f = 0; f < m_folderNames.size() && folderIndex == -1; ++f)
        if (same_no_case(m_folderNames[f], folderName)) folderIndex = static_cast<int>(f);
    if (folderIndex == -1) return;
    const CProfileFolder& folder = m_folders[static_cast<std::size_t>(folderIndex)];
    for (std::size_t p = 0; p < folder.size(); ++p)
        if (same_no_case(folder[p]->name, profileName)) profileIndex = static_cast<int>(p);
}

int CStdProfile::FindFolder(const std::string& folderName)
{
    int folderIndex = -1, profileIndex = -1;
    FindProfile(folderName, "", folderIndex, profileIndex);
    return folderIndex;
}

void CStdProfile::GetFolderProfiles(int folderIndex, std::vector<std::string>& list, int typeFilter)
{
    CheckLoaded();
    if (folderIndex < 0 || folderIndex >= static_cast<int>(m_folders.size())) return;
    list.clear();
    const CProfileFolder& folder = m_folders[static_cast<std::size_t>(folderIndex)];
    // The first profile of a standard-database folder stands for all of them.
    const int32_t standardType = typeFilter == -1 || folder.empty() ? -1 : GetProfileType(folderIndex, 0);
    for (std::size_t p = 0; p < folder.size(); ++p) {
        const CProfileEntry& entry = *folder[p];
        if (typeFilter != -1) {
            const int32_t type =
                entry.db == m_standardDb ? standardType : GetProfileType(folderIndex, static_cast<int>(p));
            if (type != typeFilter) continue;
        }
        list.push_back(entry.name);
    }
}

void CStdProfile::GetProfilesOfFolder(const std::string& folderName, std::vector<std::string>& list, int typeFilter)
{
    GetFolderProfiles(FindFolder(folderName), list, typeFilter);
}

int32_t CStdProfile::GetProfileType(int folderIndex, int profileIndex, std::string* dbPath)
{
    CheckLoaded();
    CProfileEntry* entry = entry_at(folderIndex, profileIndex);
    if (entry == nullptr) return -1;
    int32_t type = -1;
    entry->GetValues(m_cache, nullptr, nullptr, nullptr, &type, nullptr, nullptr);
    if (dbPath) {
        char path[kPathChars] = {};
        VSX_DB_GetFilePath(entry->db, path);
        *dbPath = path;
        while (!dbPath->empty() && dbPath->back() == ' ') dbPath->pop_back();
    }
    return type;
}

bool CStdProfile::GetProfileData(int folderIndex, int profileIndex, VsxGqs* gqs, VsxSqs* sqs,
                                 std::vector<VsxRadii>* radii)
{
    CheckLoaded();
    CProfileEntry* entry = entry_at(folderIndex, profileIndex);
    if (entry == nullptr || !entry->GetValues(m_cache, nullptr, nullptr, nullptr, nullptr, gqs, sqs)) return false;
    if (radii) radii->insert(radii->end(), entry->radii.begin(), entry->radii.end());
    return true;
}

void CStdProfile::WriteProfileData(int folderIndex, int profileIndex, int32_t element)
{
    CheckLoaded();
    CProfileEntry* entry = entry_at(folderIndex, profileIndex);
    VsxGqs g;
    VsxSqs s;
    if (entry == nullptr || !entry->GetValues(m_cache, nullptr, nullptr, nullptr, nullptr, &g, &s)) return;
    KVDOM_SetString(element, "profName", entry->name.c_str());
    KVDOM_SetString(element, "DBPath", (entry->db == m_userDb ? m_userPath : m_standardPath).c_str());
    KVDOM_SetString(element, "folder", entry->folder.c_str());
    const std::pair<const char*, double> values[] = {
        {"A", g.A},     {"Ito", g.Ito}, {"Itg", g.Itg}, {"y0", g.y0},   {"z0", g.z0},   {"Ayy", g.Ayy},
        {"Ayz", g.Ayz}, {"Azz", g.Azz}, {"Ayw", g.Ayw}, {"Azw", g.Azw}, {"Aww", g.Aww}, {"phi", g.phi},
        {"ym", g.ym},   {"zm", g.zm},   {"Byy", g.Byy}, {"Bzz", g.Bzz}, {"Bww", g.Bww}, {"Ptyp", double(s.Ptyp)},
        {"hs", s.hs},   {"ts", s.ts},   {"bo", s.bo},   {"to", s.to},   {"bu", s.bu},   {"tu", s.tu}};
    for (const auto& [name, value] : values) KVDOM_SetDouble(element, name, value);
    for (const VsxRadii& r : entry->radii) {
        const int32_t plate = KVDOM_AddChildElement(element, "blech");
        KVDOM_SetDouble(plate, "r0", r.r0);
        KVDOM_SetDouble(plate, "r1", r.r1);
        KVDOM_SetDouble(plate, "r2", r.r2);
        KVDOM_SetDouble(plate, "r3", r.r3);
    }
}

void CStdProfile::WriteValueTable(int folderIndex, int profileIndex, std::vector<std::string>& names,
                                  std::vector<std::string>& symbols, std::vector<double>& values,
                                  std::vector<std::string>& units)
{
    CheckLoaded();
    if (entry_at(folderIndex, profileIndex) == nullptr) return;
    const int32_t doc = KVDOM_CreateDoc("profData.kvx");
    if (doc == 0) return;
    const int32_t root = KVDOM_GetRootElement(doc);
    const int32_t data =
        KVDOM_AddChildElement(KVDOM_AddChildElement(KVDOM_AddChildElement(root, "input"), "profile"), "profData");
    WriteProfileData(folderIndex, profileIndex, data);
    RunProfdat(doc);
    if (const int32_t result = KVDOM_FindFirstChild(root, "result")) {
        struct Row {
            const char *label, *symbol, *key, *unit;
        };
        static const Row kRows[] = {
            {"Querschnittsfläche", "A", "A", "cm\\super 2\\nosupersub "},
            {"Trägheitsmoment y", "I\\sub y\\nosupersub ", "Iy", "cm\\super 4\\nosupersub "},
            {"Trägheitsmoment z", "I\\sub z\\nosupersub ", "Iz", "cm\\super 4\\nosupersub "},
            {"Widerstandsmoment y", "W\\sub y\\nosupersub ", "Wy", "cm\\super 3\\nosupersub "},
            {"Widerstandsmoment z", "W\\sub z\\nosupersub ", "Wz", "cm\\super 3\\nosupersub "},
            {"Breite oben", "b\\sub o\\nosupersub ", "bo", "mm"},
            {"Breite unten", "b\\sub u\\nosupersub ", "bu", "mm"},
            {"Höhe", "h", "h", "mm"},
            {"Flanschdicke oben", "t\\sub o\\nosupersub ", "to", "mm"},
            {"Flanschdicke unten", "t\\sub u\\nosupersub ", "tu", "mm"},
            {"Stegdicke", "s", "s", "mm"},
            {"Torsionswiderstand", "I\\sub t\\nosupersub ", "It", "cm\\super 4\\nosupersub "},
            {"Plastisches Moment y", "M\\sub ply\\nosupersub ", "Mply", "kNm"},
            {"Plastisches Moment z", "M\\sub plz\\nosupersub ", "Mplz", "kNm"},
            {"Plastische Normalkraft", "N\\sub pl\\nosupersub ", "Npl", "kN"},
            {"Plastische Querkraft y", "Q\\sub ply\\nosupersub ", "Qply", "kN"},
            {"Plastische Querkraft z", "Q\\sub plz\\nosupersub ", "Qplz", "kN"},
        };
        for (const Row& row : kRows) {
            names.push_back(row.label);
            symbols.push_back(row.symbol);
            values.push_back(KVDOM_GetDouble(result, row.key));
            units.push_back(row.unit);
        }
    }
    KVDOM_CloseDoc(doc);
}

int32_t RunProfdat(int32_t document)
{
    using ProfdatEntry = int32_t (*)(int32_t document, int32_t flag);
    // Loaded once from the installation folder (never through a search path)
    // and kept.
    static void* library = sys::load_library_by_name("Profdat");
    const auto entry = reinterpret_cast<ProfdatEntry>(sys::find_symbol(library, "Profdat"));
    if (entry == nullptr) return 0;
    entry(document, 0);
    return 1;
}
