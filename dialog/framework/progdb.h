// The module database: the records of the module descriptions found as
// "pi/*.pi" under the installation folder, keyed by program code and module
// name joined without separator.
#pragma once

#include <map>
#include <string>

struct ProgDBRecord {
    std::string progCode, moduleName;
    std::string progName;  // untranslated program name
    double progVersion = 0.0;
    std::string calcDLLName, calcProcName, rtfDLLName, rtfProcName;
};

class ProgDB {
public:
    // The database of the installation folder, read on first use.
    static ProgDB& Instance();

    const ProgDBRecord* GetRecord(const char* programCode, const char* moduleName) const;
    // Reads the description files of a folder ("[code/module]" sections with
    // "key=value" lines); records of later files replace earlier ones.
    void ReadFolder(const std::string& folder);
    void AddRecord(const ProgDBRecord& record);
    void RemoveRecord(const std::string& programCode, const std::string& moduleName);
    // The record of a file from its extension and, for position documents,
    // from its header (see doc_identification.h). Reading never changes the
    // file: older documents are brought up to date only by an explicit
    // DocUpgradeTable::Upgrade.
    const ProgDBRecord* GetRecordForFile(const std::string& fileName) const;
    // A record of program type 6: a plug-in that claims files by their
    // extension (with the point, letter case ignored).
    void AddPlugIn(const std::string& programCode, const std::string& extension);

private:
    std::map<std::string, ProgDBRecord> m_records;
    std::map<std::string, std::string> m_plugIns;  // program code -> extension
};
