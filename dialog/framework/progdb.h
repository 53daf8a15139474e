// The module database: one record per installed module, read from the
// module descriptions "pi/*.pi" of the installation folder (documents of the
// document library) plus the built-in records, keyed by program code and
// module code joined without separator (exact case).
#pragma once

#include "paint.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ProgDBRecord {
    // The module's command entry: one document handle in, a 32-bit result out.
    using ModuleEntry = int32_t (*)(int32_t parameterDocument);

    std::string progCode;    // "shortProgName"
    std::string moduleName;  // "shortModuleName" (the module code)
    std::string progName;    // "progName", translated
    double progVersion = 0.01;
    std::string calcDLLName, calcProcName;  // "interface" > "calcDLLName", "calcProcName"
    std::string rtfDLLName, rtfProcName;    // optional separate report library
    std::string progDesc;                   // "progName" as written, stored in documents as "progDesc"
    std::string moduleLongName;             // "moduleName", translated
    std::string progGroup, progGroupNew;    // translated, carried for the host
    std::string materialGroup, defaultTemplate, versionDoc;
    std::string plugInExt, plugInExe, plugInTemplate, projectPath;  // program type 6 only
    std::vector<std::string> fileMasks{"%s.rtf"};                   // "%s" = the position's base name
    std::vector<std::string> contextMenuTexts, contextMenuCommands;
    std::string dllName, procName;  // "interface" > "DLLName", "ProcName": the command entry
    int32_t icon = -1;              // icon resource number, -1 none (a plug-in: image-list index)
    int32_t progType = 0;           // 0 module, 1 free-text position, 2 older program, 4 free pre-text, 6 plug-in
    int32_t bNeverDeleteWnds = 0, bInvisiblePos = 0, bModularisieren = 0, bUserPlugIn = 0;
    int32_t bNoQuotation = 0, bIncSubDir = 0, bOnlyForUpdate = 0;
    std::time_t descriptionTime = 0;  // last change of the ".pi" file
    // Set by the first module call through this record; the library stays
    // loaded for the life of the process.
    void* libraryHandle = nullptr;
    ModuleEntry boundEntry = nullptr;

    // Whether the module's files are there (see the .cpp for the rules per
    // program type); folder is the installation folder.
    bool IsInstalled() const;
    bool IsInstalled(const std::string& folder) const;

    // Calls the module's command entry with the parameter document and closes
    // the document in every case; 0 when the entry cannot be bound (after a
    // message). The entry is found by name only: in a library of the
    // installation folder, or among the entries the host registered when the
    // library is the host program.
    int32_t CallModule(int32_t parameterDocument);
    // "GetData" with ("CWnd*", window token) and ("int", document handle).
    int32_t CallGetData(int32_t windowToken, int32_t documentHandle);

    // Entries of the host program by name (null removes one).
    static void register_host_module_entry(const std::string& name, ModuleEntry entry);
};

// The image list of the module icons: what was appended, in order. A
// resource icon is named by its number ("icon:N") and holds its picture; a
// plug-in's icon is named by its file (a PNG the front end reads itself).
struct ProgDBImageList {
    std::vector<std::string> images;
    std::vector<std::shared_ptr<const ui::Bitmap>> pictures;
    int32_t add(const std::string& image, std::shared_ptr<const ui::Bitmap> picture = nullptr)
    {
        images.push_back(image);
        pictures.push_back(std::move(picture));
        return static_cast<int32_t>(images.size()) - 1;
    }
    // The picture of an index, null for none (or an index outside the list).
    std::shared_ptr<const ui::Bitmap> picture(int32_t index) const
    {
        return index >= 0 && index < static_cast<int32_t>(pictures.size()) ? pictures[static_cast<std::size_t>(index)]
                                                                           : nullptr;
    }
};

class ProgDB {
public:
    // An empty database (tests and callers that add records themselves).
    ProgDB() = default;
    // The descriptions of installFolder + "/pi", then the built-in records.
    explicit ProgDB(const std::string& installFolder);

    // The database of the installation folder, read on first use.
    static ProgDB& instance();

    const ProgDBRecord* GetRecord(const char* programCode, const char* moduleCode) const;
    ProgDBRecord* GetRecord(const char* programCode, const char* moduleCode);
    // Stores a copy under its program code + module code, replacing the
    // record that held the key.
    void AddRecord(const ProgDBRecord& record);
    void AddRecord(const std::string& programCode, const std::string& moduleCode, const ProgDBRecord& record);
    void remove_record(const std::string& programCode, const std::string& moduleCode);
    // A host program that has the module's library linked into itself
    // serves the module's command entry: the record's interface library
    // becomes the host program, its entry the one registered under
    // entryName. False when the database holds no record of the module.
    bool serve_in_host(const std::string& programCode, const std::string& moduleCode, const std::string& entryName,
                       ProgDBRecord::ModuleEntry entry);

    // Reads every "*.pi" of installFolder + "/pi" (file-name order); a record
    // of a key already held replaces it only with a strictly higher program
    // version. Damaged, not installed or not modular descriptions are dropped.
    void ReadModuleDescriptions(const std::string& installFolder);
    // The free-text records and the older programs found installed.
    void AddBuiltInRecords(const std::string& installFolder);

    // The record of a file from its extension and, for position documents,
    // from its header (see doc_identification.h). Reading never changes the
    // file: older documents are brought up to date only by an explicit
    // DocUpgradeTable::Upgrade.
    const ProgDBRecord* GetRecordForFile(const std::string& fileName) const;
    // A record of program type 6: a plug-in that claims files by their
    // extension (with the point, letter case ignored).
    void add_plug_in(const std::string& programCode, const std::string& extension);

    // The icon resource number of an icon name ("IDI_" + module family), 101
    // for a name not in the table (exact case).
    static int32_t GetIconFromName(const std::string& iconName);
    // Built on the first call; plug-in records get their program's icon.
    const ProgDBImageList& GetImageList();
    // The image-list index of an icon resource number; a number not in the
    // icon map comes back unchanged.
    int32_t GetIconIndex(int32_t iconNumber);

private:
    std::map<std::string, ProgDBRecord> m_records;
    std::map<std::string, std::string> m_plugIns;  // program code -> extension
    std::string m_installFolder;
    bool m_imageListBuilt = false;
    ProgDBImageList m_imageList;
    std::map<int32_t, int32_t> m_iconMap;  // icon resource number -> image-list index
};

// The parameter document of a module call: "action", "numOfParams" and one
// "param" child ("num", "type", "value") per parameter. Objects travel as
// 32-bit tokens or handles, never as addresses.
int32_t ModuleCall_Create(const char* action, int32_t warn);
void ModuleCall_AddParam(int32_t document, const char* typeName, int32_t value);
std::string ModuleCall_GetAction(int32_t document);
int32_t ModuleCall_GetNumOfParams(int32_t document);
// Leaves both outputs as they were when the document has no such parameter.
void ModuleCall_GetParam(int32_t document, int32_t index, std::string& typeName, int32_t& value);
