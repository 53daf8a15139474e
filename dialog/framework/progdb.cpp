#include "progdb.h"

#include "system.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <vector>

ProgDB& ProgDB::Instance()
{
    static ProgDB db = [] {
        ProgDB d;
        d.ReadFolder(sys::InstallationFolder() + "/pi");
        return d;
    }();
    return db;
}

const ProgDBRecord* ProgDB::GetRecord(const char* programCode, const char* moduleName) const
{
    const auto it = m_records.find(std::string(programCode ? programCode : "") + (moduleName ? moduleName : ""));
    return it == m_records.end() ? nullptr : &it->second;
}

void ProgDB::AddRecord(const ProgDBRecord& record) { m_records[record.progCode + record.moduleName] = record; }

void ProgDB::RemoveRecord(const std::string& programCode, const std::string& moduleName)
{
    m_records.erase(programCode + moduleName);
}

namespace {

std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

void ProgDB::ReadFolder(const std::string& folder)
{
    std::vector<std::string> files;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 3 && name.compare(name.size() - 3, 3, ".pi") == 0) files.push_back(folder + "/" + name);
        }
        ::closedir(dir);
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::ifstream in(file);
        std::string line;
        ProgDBRecord record;
        bool open = false;
        auto flush = [&] {
            if (open && !record.progCode.empty()) AddRecord(record);
        };
        while (std::getline(in, line)) {
            line = Trim(line);
            if (line.empty() || line[0] == '#') continue;
            if (line.front() == '[' && line.back() == ']') {
                flush();
                record = ProgDBRecord{};
                const std::string key = line.substr(1, line.size() - 2);
                const auto slash = key.find('/');
                record.progCode = key.substr(0, slash);
                record.moduleName = slash == std::string::npos ? "" : key.substr(slash + 1);
                open = true;
                continue;
            }
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
            if (key == "progName")
                record.progName = value;
            else if (key == "progVersion")
                record.progVersion = std::strtod(value.c_str(), nullptr);
            else if (key == "calcDLLName")
                record.calcDLLName = value;
            else if (key == "calcProcName")
                record.calcProcName = value;
            else if (key == "rtfDLLName")
                record.rtfDLLName = value;
            else if (key == "rtfProcName")
                record.rtfProcName = value;
        }
        flush();
    }
}
