#include "doc_identification.h"

#include "kvdom.h"
#include "progdb.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

namespace {

std::string lower_case(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The first bytes of a file (nothing when it cannot be opened).
bool read_start(const std::string& fileName, std::size_t count, std::string& bytes)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    bytes.assign(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

constexpr std::size_t kHeaderChars = 127;

}  // namespace

std::string GetExtension(const std::string& fileName)
{
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::size_t point = fileName.rfind('.');
    if (point == std::string::npos || point == 0 || (slash != std::string::npos && point < slash)) return {};
    return lower_case(fileName.substr(point + 1));
}

std::string GetHeaderAttr(const std::string& text, const std::string& name)
{
    const std::size_t at = text.find(name);
    if (at == std::string::npos) return {};
    const std::size_t start = at + name.size() + 2;
    if (start > text.size()) return {};
    const std::size_t end = text.find('"', start);
    return end == std::string::npos ? std::string() : text.substr(start, end - start);
}

bool ReadDocHeader(const std::string& fileName, std::string& programCode, std::string& moduleCode, std::string* version)
{
    std::string text;
    if (!read_start(fileName, kHeaderChars + 1, text) || text.empty()) return true;
    text = text.substr(0, std::min(text.find('\0'), kHeaderChars));
    programCode = GetHeaderAttr(text, "progname");
    moduleCode = GetHeaderAttr(text, "modulename");
    if (version) {
        const std::size_t root = text.find("root");
        *version = root == std::string::npos ? std::string() : GetHeaderAttr(text.substr(root), "version");
    }
    return true;
}

std::string ReadClassicProgramCode(const std::string& fileName)
{
    std::string text;
    if (!read_start(fileName, 88, text)) return {};
    text = text.substr(0, text.find('\n'));
    std::size_t at = text.find('\'');
    if (at != std::string::npos) return text.substr(at + 1, 7);
    at = text.find('-');
    if (at != std::string::npos) return at >= 2 ? text.substr(at - 2, 7) : std::string();
    if (text.find("RAVO") != std::string::npos) return "KV-RAVO";
    return {};
}

const ProgDBRecord* ProgDB::GetRecordForFile(const std::string& fileName) const
{
    const std::string ext = "." + GetExtension(fileName);
    std::string program, module;
    if (ext == ".kvx") {
        ReadDocHeader(fileName, program, module);
    } else if (ext == ".kv1") {
        program = ReadClassicProgramCode(fileName);
        if (program.rfind("KV-", 0) == 0) program.erase(0, 3);
        module = "classic";
    } else if (ext == ".rtf") {
        program = "RTFPOS";
    }
    for (const auto& [code, extension] : m_plugIns)
        if (lower_case(extension) == ext) program = code;
    return GetRecord(program.c_str(), module.c_str());
}

// ---- upgrades --------------------------------------------------------------------------------

bool SetModuleNameHandler::Upgrade(const std::string& fileName)
{
    const int32_t doc = KVDOM_OpenDoc(fileName.c_str());
    if (doc == 0) return false;
    const int32_t root = KVDOM_GetRootElement(doc);
    KVDOM_SetString(root, "modulename", m_module.c_str());
    if (m_modular) {
        const int32_t info = kvdom::find_or_add_child(root, "info");
        KVDOM_SetInt(info, "bModularisieren", 1);
    }
    const bool saved = KVDOM_SaveDoc(doc) == 1;
    KVDOM_CloseDoc(doc);
    return saved;
}

bool SplitDocumentHandler::Upgrade(const std::string& fileName)
{
    const std::size_t point = fileName.rfind('.');
    const std::string stem = point == std::string::npos ? fileName : fileName.substr(0, point);
    const std::string ext = point == std::string::npos ? std::string() : fileName.substr(point);
    std::string targets[2];
    for (int i = 0; i < 2; ++i) {
        const int32_t doc = KVDOM_OpenDoc(fileName.c_str());
        if (doc == 0) return false;
        KVDOM_SetString(KVDOM_GetRootElement(doc), "modulename", m_module[i].c_str());
        targets[i] = stem + m_suffix[i] + ext;
        const bool saved = KVDOM_SaveDocAs(doc, targets[i].c_str()) == 1;
        KVDOM_CloseDoc(doc);
        if (!saved) return false;
    }
    // The original goes only when both copies read back as written.
    for (int i = 0; i < 2; ++i) {
        const int32_t check = KVDOM_OpenDoc(targets[i].c_str());
        const bool ok = check != 0 && kvdom::GetString(KVDOM_GetRootElement(check), "modulename") == m_module[i];
        if (check) KVDOM_CloseDoc(check);
        if (!ok) return false;
    }
    return std::remove(fileName.c_str()) == 0;
}

DocUpgradeTable& DocUpgradeTable::instance()
{
    static DocUpgradeTable table;
    return table;
}

void DocUpgradeTable::Add(const std::string& key, std::unique_ptr<DocUpgradeHandler> handler)
{
    m_handlers[key] = std::move(handler);
}

bool DocUpgradeTable::has_handler(const std::string& programCode, const std::string& moduleCode) const
{
    return m_handlers.count(programCode + moduleCode) != 0;
}

bool DocUpgradeTable::Upgrade(const std::string& fileName, const std::string& programCode,
                              const std::string& moduleCode, const std::string& version)
{
    const auto it = m_handlers.find(programCode + moduleCode);
    if (it == m_handlers.end()) return false;
    it->second->version = version;
    it->second->Upgrade(fileName);
    return true;
}

void ProgDB::add_plug_in(const std::string& programCode, const std::string& extension)
{
    m_plugIns[programCode] = extension;
}
