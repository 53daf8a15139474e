#include "lu_data.h"

#include "dlg_services.h"
#include "kvdom.h"
#include "kvrrtfx.h"
#include "translated_format.h"

namespace {

// The list kept as read: the framework's stand-in while no takeover engine is
// installed.
class KeptTakeoverList : public CTakeoverList {
public:
    ~KeptTakeoverList() override
    {
        if (m_holder) KVDOM_CloseDoc(m_holder);
    }
    void ReadData(int32_t input) override
    {
        if (m_holder) KVDOM_CloseDoc(m_holder);
        m_holder = 0;
        m_count = 0;
        const int32_t block = KVDOM_FindFirstChild(input, "lastUebernahme");
        if (block == 0) return;
        m_holder = KVDOM_CreateDoc("lastUebernahme");
        KVDOM_CloneElementTree(block, KVDOM_GetRootElement(m_holder));
        for (int32_t lu = KVDOM_FindFirstChild(block, "lu"); lu; lu = KVDOM_FindNextChild(lu, "lu")) ++m_count;
    }
    void WriteData(int32_t input) override
    {
        if (m_count == 0 || m_holder == 0 || input == 0) return;
        while (int32_t old = KVDOM_FindFirstChild(input, "lastUebernahme")) KVDOM_DeleteElement(old);
        KVDOM_CloneElementTree(KVDOM_GetRootElement(m_holder), KVDOM_AddChildElement(input, "lastUebernahme"));
    }
    void Regenerate() override {}
    void set_owner(CBaseData*) override {}
    int GetSize() const override { return m_count; }
    bool GetInfo(int, std::string& position, std::string& support, double& xa, double& xl, bool& x, bool& y,
                 bool& z) const override
    {
        position.clear();
        support.clear();
        xa = xl = 0.0;
        x = y = z = false;
        return false;
    }
    const std::vector<std::string>& messages() const override { return m_messages; }

private:
    int32_t m_holder = 0;
    int m_count = 0;
    std::vector<std::string> m_messages;
};

std::unique_ptr<CTakeoverList> create_kept_list() { return std::make_unique<KeptTakeoverList>(); }

TakeoverListFactory g_factory = nullptr;

}  // namespace

void set_takeover_list_factory(TakeoverListFactory factory) { g_factory = factory; }

std::unique_ptr<CTakeoverList> create_takeover_list() { return g_factory ? g_factory() : create_kept_list(); }

std::string resolve_position_file(const std::string& fileName)
{
    if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find_first_of("/\\") != std::string::npos ||
        fileName.find('\0') != std::string::npos)
        return {};
    char project[4096];
    const int n = kvr_info("projekt", project, sizeof project - 1);
    if (n <= 0) return fileName;
    project[n] = '\0';
    std::string folder = project;
    if (folder.back() != '/') folder += '/';
    return folder + fileName;
}

ImportData& ImportData::operator=(const ImportData& other)
{
    if (this == &other) return *this;
    varPath = other.varPath;
    desc = other.desc;
    varName = other.varName;
    value = other.value;
    unit = other.unit;
    return *this;
}

void ImportData::ReadData(int32_t element)
{
    varPath = kvdom::GetString(element, "varPath");
    desc = kvdom::GetString(element, "desc");
    varName = kvdom::GetString(element, "varName");
    value = KVDOM_GetDouble(element, "value");
    unit = kvdom::GetString(element, "unit");
}

void ImportData::WriteData(int32_t element) const
{
    KVDOM_SetString(element, "varPath", varPath.c_str());
    KVDOM_SetString(element, "desc", desc.c_str());
    KVDOM_SetString(element, "varName", varName.c_str());
    KVDOM_SetDouble(element, "value", value);
    KVDOM_SetString(element, "unit", unit.c_str());
}

void ImportData::SplitPath(const std::string& path, std::string& file, std::vector<std::string>& components)
{
    file.clear();
    components.clear();
    std::string rest = path;
    bool first = true;
    while (!rest.empty()) {
        const auto slash = rest.find('\\');
        const std::string piece = rest.substr(0, slash);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
        if (first)
            file = piece + ".kvx";
        else
            components.push_back(piece);
        first = false;
    }
}

int ImportData::Refresh()
{
    static constexpr const char* kNoFileText = "Datei '%s' nicht gefunden (alter Wert %s=%.2lf %s).";
    static constexpr const char* kNoValueText = "Datei '%s': Variable '%s' nicht gefunden (alter Wert:%.2lf %s).";
    std::string file;
    std::vector<std::string> components;
    SplitPath(varPath, file, components);
    statusText.clear();
    if (file.empty()) return kRead;
    const std::string path = resolve_position_file(file);
    const int32_t doc = path.empty() ? 0 : KVDOM_OpenDoc(path.c_str());
    if (doc == 0) {
        statusText = format_translated(translate_input("vektra_i_common", "ImportData", kNoFileText), kNoFileText,
                                       file.c_str(), varName.c_str(), value, unit.c_str());
        return kNoDocument;
    }
    int32_t element = KVDOM_FindFirstChild(KVDOM_GetRootElement(doc), "exports");
    for (std::size_t i = 0; element && i < components.size(); ++i)
        element = KVDOM_FindFirstChildWithAttr(element, "desc", components[i].c_str());
    int status = kRead;
    if (element) {
        value = KVDOM_GetDouble(element, "val");
        unit = kvdom::GetString(element, "unit");
    } else {
        const std::string last = components.empty() ? std::string() : components.back();
        statusText = format_translated(translate_input("vektra_i_common", "ImportData", kNoValueText), kNoValueText,
                                       file.c_str(), last.c_str(), value, unit.c_str());
        status = kNoValue;
    }
    KVDOM_CloseDoc(doc);
    return status;
}
