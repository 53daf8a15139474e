#include "progdb.h"

#include "dlg_services.h"
#include "file_services.h"
#include "kvdom.h"
#include "reg_settings.h"
#include "resource_bitmaps.h"
#include "system.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

constexpr int32_t kUnknownIcon = 101;
constexpr std::uintmax_t kMinimumMaskBytes = 8;  // mask_0="" in the stored form
constexpr int32_t kFreeTextIcon = 106;
constexpr int32_t kFirstLibraryIcons[] = {104, 105, 106, 107, 163, 165, 169, 174};
constexpr int32_t kLastLibraryIcons[] = {521, 519, 520, 530};

// Icon resources of this library by module family ("IDI_" + the family's code).
struct IconName {
    const char* name;
    int32_t icon;
};
constexpr IconName kIconNames[] = {
    {"IDI_LINTR", 104},  {"IDI_LINTS", 104},  {"IDI_PLATTE", 105}, {"IDI_RTFPOS", 106}, {"IDI_STUETZE", 107},
    {"IDI_RAHMEN", 163}, {"IDI_FUNDAM", 165}, {"IDI_WAND", 169},   {"IDI_STAHL", 174},  {"IDI_HOLZ", 174},
    {"IDI_MAUER", 169},  {"IDI_DACH", 163},   {"IDI_LASTEN", 105}, {"IDI_TREPPE", 107},
};

// Older stand-alone programs: the program code, its display name, its icon
// and its program file in the installation folder.
struct OlderProgram {
    const char* code;
    const char* name;
    int32_t icon;
    const char* executable;
};
constexpr OlderProgram kOlderPrograms[] = {
    {"RAVO", "Rahmen (ältere Fassung)", 163, "ravo"},
    {"DUTRA", "Durchlaufträger (ältere Fassung)", 104, "dutra"},
};

const OlderProgram* find_older_program(const std::string& code)
{
    for (const OlderProgram& p : kOlderPrograms)
        if (code == p.code) return &p;
    return nullptr;
}

std::string translate_progdb(const std::string& text)
{
    return translate_input("vektra_i_common", "ProgDB", text.c_str());
}

std::string plug_in_program_path(const ProgDBRecord& record, const std::string& folder)
{
    if (record.plugInExe.empty()) return {};
    return record.plugInExe[0] == '/' ? record.plugInExe : folder + "/" + record.plugInExe;
}

// One description file into a record; false when the file is damaged (no
// root, or a required child missing).
bool read_description(const std::string& file, ProgDBRecord& record)
{
    // Only a regular file is a description (a FIFO or device named "*.pi"
    // is passed over); its size bounds every count it may state.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error || !std::filesystem::is_regular_file(status)) return false;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return false;
    const int32_t doc = KVDOM_OpenDoc(file.c_str());
    if (doc == 0) return false;
    const int32_t root = KVDOM_GetRootElement(doc);
    const int32_t iface = KVDOM_FindFirstChild(root, "interface");
    const int32_t files = KVDOM_FindFirstChild(root, "additionalFiles");
    if (root == 0 || iface == 0 || KVDOM_FindFirstChild(root, "icon") == 0 || files == 0) {
        KVDOM_CloseDoc(doc);
        return false;
    }
    record.progCode = kvdom::GetString(root, "shortProgName");
    record.progDesc = kvdom::GetString(root, "progName");
    record.progName = translate_progdb(record.progDesc);
    record.moduleName = kvdom::GetString(root, "shortModuleName");
    record.moduleLongName = translate_progdb(kvdom::GetString(root, "moduleName"));
    record.progGroup = translate_progdb(kvdom::GetString(root, "progGroup"));
    record.progGroupNew = translate_progdb(kvdom::GetString(root, "progGroupNew"));
    record.materialGroup = kvdom::GetString(root, "materialGroup");
    record.defaultTemplate = kvdom::GetString(root, "defaultTemplate");
    record.versionDoc = kvdom::GetString(root, "versionDoc");
    record.progType = KVDOM_GetInt(root, "progType");
    record.bNeverDeleteWnds = KVDOM_GetInt(root, "bNeverDeleteWnds");
    record.bOnlyForUpdate = KVDOM_GetInt(root, "bOnlyForUpdate");
    record.bInvisiblePos = KVDOM_GetInt(root, "bInvisiblePos");
    record.bModularisieren = KVDOM_GetInt(root, "bModularisieren");
    record.bUserPlugIn = KVDOM_GetInt(root, "bUserPlugIn");
    record.progVersion = KVDOM_GetDouble(root, "progVersion");
    // A version that is no finite number would win or lose every comparison
    // by accident: such a description is damaged.
    if (!std::isfinite(record.progVersion)) {
        KVDOM_CloseDoc(doc);
        return false;
    }
    const std::string iconName = kvdom::GetString(root, "iconName");
    record.icon = iconName == "-1" ? -1 : ProgDB::GetIconFromName(iconName);

    record.dllName = kvdom::GetString(iface, "DLLName");
    record.procName = kvdom::GetString(iface, "ProcName");
    record.calcDLLName = kvdom::GetString(iface, "calcDLLName");
    record.calcProcName = kvdom::GetString(iface, "calcProcName");
    record.rtfDLLName = kvdom::GetString(iface, "rtfDLLName");
    record.rtfProcName = kvdom::GetString(iface, "rtfProcName");
    if (record.progType == 6) {
        record.plugInExe = kvdom::GetString(iface, "plugInExe");
        record.plugInExt = kvdom::GetString(iface, "plugInExt");
        record.plugInTemplate = kvdom::GetString(iface, "plugInTemplate");
        record.projectPath = kvdom::GetString(iface, "projectPath");
        record.bNoQuotation = KVDOM_GetInt(iface, "bNoQuotation");
        record.bIncSubDir = KVDOM_GetInt(iface, "bIncSubDir");
        CRegSettings::ResolvePath(record.plugInExe);
        CRegSettings::ResolvePath(record.plugInTemplate);
    }
    for (int32_t menu = KVDOM_FindFirstChild(root, "contextmenue"); menu != 0;
         menu = KVDOM_FindNextChild(menu, "contextmenue")) {
        record.contextMenuTexts.push_back(kvdom::GetString(menu, "desc"));
        record.contextMenuCommands.push_back(kvdom::GetString(menu, "command"));
    }
    // Each mask is an attribute of the file ("mask_0" alone takes more
    // bytes than kMinimumMaskBytes): a count the file cannot hold is damage.
    const int32_t masks = KVDOM_GetInt(files, "num");
    if (masks < 0 || static_cast<std::uintmax_t>(masks) > size / kMinimumMaskBytes) {
        KVDOM_CloseDoc(doc);
        return false;
    }
    record.fileMasks.clear();
    for (int32_t i = 0; i < masks; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "mask_%ld", static_cast<long>(i));
        record.fileMasks.push_back(kvdom::GetString(files, name));
    }
    KVDOM_CloseDoc(doc);
    return true;
}

}  // namespace

// ---- records ---------------------------------------------------------------------------------

bool ProgDBRecord::IsInstalled() const { return IsInstalled(sys::installation_folder()); }

bool ProgDBRecord::IsInstalled(const std::string& folder) const
{
    switch (progType) {
    case 0:
        // Libraries are named as on the system the descriptions come from
        // ("DlgLintra", "x.dll"): the file is the one the loader would take.
        return dllName.empty() || !sys::find_library_file(folder, dllName.c_str()).empty();
    case 2: {
        const OlderProgram* program = find_older_program(progCode);
        return program != nullptr && CFileList::FileExists(folder + "/" + program->executable);
    }
    case 6:
        return CFileList::FileExists(plug_in_program_path(*this, folder));
    default:
        return true;
    }
}

// ---- database --------------------------------------------------------------------------------

ProgDB::ProgDB(const std::string& installFolder) : m_installFolder(installFolder)
{
    ReadModuleDescriptions(installFolder);
    AddBuiltInRecords(installFolder);
}

ProgDB& ProgDB::instance()
{
    static ProgDB db(sys::installation_folder());
    return db;
}

const ProgDBRecord* ProgDB::GetRecord(const char* programCode, const char* moduleCode) const
{
    const auto it = m_records.find(std::string(programCode ? programCode : "") + (moduleCode ? moduleCode : ""));
    return it == m_records.end() ? nullptr : &it->second;
}

ProgDBRecord* ProgDB::GetRecord(const char* programCode, const char* moduleCode)
{
    const auto it = m_records.find(std::string(programCode ? programCode : "") + (moduleCode ? moduleCode : ""));
    return it == m_records.end() ? nullptr : &it->second;
}

void ProgDB::AddRecord(const ProgDBRecord& record) { AddRecord(record.progCode, record.moduleName, record); }

void ProgDB::AddRecord(const std::string& programCode, const std::string& moduleCode, const ProgDBRecord& record)
{
    m_records[programCode + moduleCode] = record;
}

void ProgDB::remove_record(const std::string& programCode, const std::string& moduleCode)
{
    m_records.erase(programCode + moduleCode);
}

void ProgDB::ReadModuleDescriptions(const std::string& installFolder)
{
    for (const std::string& file : CFileList::ListFiles(installFolder + "/pi/*.pi", 0)) {
        std::time_t changed = 0;
        GetFileModTime(file, changed);
        ProgDBRecord record;
        if (!read_description(file, record)) continue;
        record.descriptionTime = changed;
        if (!record.IsInstalled(installFolder) || record.bModularisieren == 0) continue;
        const std::string key = record.progCode + record.moduleName;
        const auto held = m_records.find(key);
        // Among descriptions of one module the highest program version wins;
        // with equal versions the file read first stays.
        if (held != m_records.end() && !(record.progVersion > held->second.progVersion)) continue;
        m_records[key] = std::move(record);
    }
}

void ProgDB::AddBuiltInRecords(const std::string& installFolder)
{
    auto freeText = [this](const char* code, const char* name, int32_t type) {
        ProgDBRecord record;
        record.progCode = code;
        record.progName = name;
        record.progType = type;
        record.icon = kFreeTextIcon;
        record.progVersion = 1.0;
        record.fileMasks.clear();
        AddRecord(code, "", record);
    };
    freeText("RTFPOS", "Freie Textposition", 1);
    freeText("VORRTF", "Freier Text", 4);
    for (const OlderProgram& program : kOlderPrograms) {
        ProgDBRecord record;
        record.progCode = program.code;
        record.moduleName = "classic";
        record.progName = program.name;
        record.progType = 2;
        record.icon = program.icon;
        record.progVersion = 1.0;
        record.fileMasks = {"%s.rtf", "%s.vxw", "%s.sdb"};
        if (record.IsInstalled(installFolder)) AddRecord(program.code, "classic", record);
    }
}

int32_t ProgDB::GetIconFromName(const std::string& iconName)
{
    for (const IconName& row : kIconNames)
        if (iconName == row.name) return row.icon;
    return kUnknownIcon;
}

const ProgDBImageList& ProgDB::GetImageList()
{
    if (m_imageListBuilt) return m_imageList;
    m_imageListBuilt = true;
    auto add_resource = [this](int32_t icon) {
        return m_imageList.add("icon:" + std::to_string(icon), load_resource_bitmap(icon));
    };
    for (int32_t icon : kFirstLibraryIcons) m_iconMap[icon] = add_resource(icon);
    const std::string folder = m_installFolder.empty() ? sys::installation_folder() : m_installFolder;
    for (auto& [key, record] : m_records) {
        if (record.icon == -1) {
            // A plug-in's icon is the picture beside its program file.
            const std::string program = plug_in_program_path(record, folder);
            if (!program.empty() && CFileList::FileExists(program + ".png"))
                record.icon = m_imageList.add(program + ".png");
        } else if (m_iconMap.count(record.icon) == 0) {
            m_iconMap[record.icon] = add_resource(record.icon);
        }
    }
    for (int32_t icon : kLastLibraryIcons) m_iconMap[icon] = add_resource(icon);
    return m_imageList;
}

int32_t ProgDB::GetIconIndex(int32_t iconNumber)
{
    GetImageList();
    const auto it = m_iconMap.find(iconNumber);
    return it == m_iconMap.end() ? iconNumber : it->second;
}
