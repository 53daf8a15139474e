#include "base_data.h"

#include "dlg_services.h"
#include "kvdom.h"
#include "file_services.h"
#include "progdb.h"
#include "reg_settings.h"
#include "system.h"
#include "ui.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>

CBaseData::CBaseData()
{
    m_varTable.m_pParent = &global_variable_table();
    m_eTex.m_pOwner = this;
    m_lkData.owner = this;
    m_luData = create_takeover_list();
    m_luData->set_owner(this);
    m_varDef.m_pETex = &m_eTex;
}

void CBaseData::SetDefaults()
{
    m_iCurResult = -1;
    m_sMessage.clear();
    m_varTable.RemoveAll();
    m_varTable.m_pParent = &global_variable_table();
    m_varDef.Clear();
    m_eTex.Reset();
    m_nPage = 1;
    m_sFreeText.clear();
}

void CBaseData::ReadData(int32_t hDoc)
{
    const int32_t root = KVDOM_GetRootElement(hDoc);
    if (root == 0) return;
    m_sProgName = kvdom::GetString(root, "progname");
    m_sModuleName = kvdom::GetString(root, "modulename");
    m_dVersion = KVDOM_GetDouble(root, "version");
    if (m_sProgName == "ORVE" && m_dVersion == 12.0) m_dVersion = 7.0;
    if (const ProgDBRecord* record = ProgDB::instance().GetRecord(m_sProgName.c_str(), m_sModuleName.c_str());
        record && record->progVersion < m_dVersion) {
        char text[1024];
        std::snprintf(text, sizeof text,
                      translate_input(
                          "vektra_i_common", "BaseData",
                          "Die einzulesende Datei ist mit der Version %.2lf\ndes Programms KV-%s erstellt worden.\n"
                          "Das Programm liegt jedoch in Version %.2lf vor.\n\nEs wird versucht, die Datei einzulesen, "
                          "Sie sollten jedoch alle\nanderen geöffneten Positionen sichern und die Eingaben dieser\n"
                          "Position überprüfen!")
                          .c_str(),
                      m_dVersion, m_sProgName.c_str(), record->progVersion);
        dlg_message_box(text);
    }
    const int32_t info = KVDOM_FindFirstChild(root, "info");
    if (info == 0) return;
    const int32_t input = KVDOM_FindFirstChild(root, "input");
    if (input) {
        m_nPage = KVDOM_GetInt(input, "nPage");
        m_sFreeText = kvdom::GetString(input, "freeText");
        m_sPosDesc = kvdom::GetString(input, "posDesc");
        m_bDickeLinie = KVDOM_GetInt(input, "dickeLinie") != 0;
    }
    m_info.m_sComment = kvdom::GetString(info, "comment");
    m_info.m_sOwner = kvdom::GetString(info, "owner");
    m_info.m_sCreationDate = kvdom::GetString(info, "creationdate");
    m_info.m_sLastUser = kvdom::GetString(info, "lastuser");
    m_info.m_nErrors = KVDOM_GetInt(info, "errors");
    m_info.m_nMaterialGroup = KVDOM_GetInt(info, "materialgroup");
    m_info.m_nNorm = KVDOM_GetInt(info, "norm");
    m_info.m_nLaenderCode = KVDOM_GetInt(info, "laendercode");
    m_info.m_nLkNorm = KVDOM_GetInt(info, "lknorm");
    m_info.m_bIsTemplate = KVDOM_GetInt(info, "bIsTemplate");
    m_info.m_bModelhof = KVDOM_GetInt(info, "Modelhof") != 0;
    if (input) {
        m_varDef.ReadData(input);
        if (const int32_t eTex = KVDOM_FindFirstChild(input, "eTEX")) m_eTex.ReadData(eTex);
    }
    int beTEX = 0;
    CRegSettings::GetInt("", "beTEX", &beTEX, 0);
    if (m_sProgName != "eTEX" && m_sProgName != kVariablesModule && beTEX && m_varDef.GetSize() > 0 &&
        m_eTex.m_bEmpty && m_eTex.m_pEditor)
        m_varDef.ConvertToETex(m_eTex, kvdom::get_complete_file_name(hDoc));
    if (input) {
        m_lkData.ReadFromDoc(input);
        m_lkData.SetNorm(m_info.m_nLkNorm);
        m_luData->ReadData(input);
        m_luData->set_owner(this);
        m_luData->Regenerate();
    }
    ReadResults(hDoc);
    if (input) ReadAnnotations(input);
}

void CBaseData::WriteInfoBlock(int32_t root)
{
    const int32_t info = kvdom::find_or_add_child(root, "info");
    KVDOM_SetString(info, "comment", m_info.m_sComment.c_str());
    KVDOM_SetString(info, "owner", m_info.m_sOwner.c_str());
    KVDOM_SetString(info, "creationdate", m_info.m_sCreationDate.c_str());
    KVDOM_SetString(info, "lastuser", m_info.m_sLastUser.c_str());
    KVDOM_SetInt(info, "errors", m_info.m_nErrors);
    KVDOM_SetInt(info, "materialgroup", m_info.m_nMaterialGroup);
    KVDOM_SetInt(info, "norm", m_info.m_nNorm);
    KVDOM_SetInt(info, "laendercode", m_info.m_nLaenderCode);
    KVDOM_SetInt(info, "lknorm", m_info.m_nLkNorm);
    KVDOM_SetInt(info, "bIsTemplate", 0);
    KVDOM_SetInt(info, "Modelhof", 0);
    m_info.m_bModelhof = false;
}

void CBaseData::WriteData(int32_t hDoc)
{
    const int32_t root = KVDOM_GetRootElement(hDoc);
    if (root == 0) return;
    KVDOM_SetString(root, "progname", m_sProgName.c_str());
    KVDOM_SetString(root, "modulename", m_sModuleName.c_str());
    const ProgDBRecord* record = ProgDB::instance().GetRecord(m_sProgName.c_str(), m_sModuleName.c_str());
    if (record) m_dVersion = record->progVersion;
    char version[64];
    std::snprintf(version, sizeof version, "%.2lf", m_dVersion);
    KVDOM_SetString(root, "version", version);
    WriteInfoBlock(root);
    // A position's own description (its report's title) is kept; one without
    // gets the program's.
    const int32_t info = KVDOM_FindFirstChild(root, "info");
    if (record && kvdom::GetString(info, "progDesc").empty())
        KVDOM_SetString(info, "progDesc", record->progDesc.c_str());
    const int32_t input = kvdom::find_or_add_child(root, "input");
    m_varDef.WriteData(input);
    write_exports_of(root, input);
    KVDOM_SetInt(input, "nPage", m_nPage);
    KVDOM_SetString(input, "freeText", m_sFreeText.c_str());
    KVDOM_SetString(input, "posDesc", m_sPosDesc.c_str());
    KVDOM_SetInt(input, "dickeLinie", m_bDickeLinie ? 1 : 0);
    // A model filled in code (a new position) has not chosen the norm of its
    // combinations yet: the position's own is taken, so its actions are written.
    if (!m_lkData.normSet) m_lkData.SetNorm(m_info.m_nLkNorm);
    m_lkData.WriteToDoc(input);
    m_luData->WriteData(input);
    WriteAnnotations(input);
}

void CBaseData::FillVarTable()
{
    m_varTable.RemoveAll();
    std::vector<std::string> names, descriptions, units;
    std::vector<double> values;
    m_varDef.GetVariableList(names, descriptions, units, values, false);
    for (std::size_t i = 0; i < names.size(); ++i)
        m_varTable.SetVariable(names[i].c_str(), descriptions[i].c_str(), units[i].c_str(), values[i]);
    int beTEX = 0;
    CRegSettings::GetInt("", "beTEX", &beTEX, 0);
    if (beTEX) m_eTex.UpdateVariables(0);
}

int CBaseData::ReadJustLoaded(int defaultTab)
{
    const int32_t root = KVDOM_GetRootElement(m_hDoc);
    const int justLoaded = KVDOM_GetInt(root, "bJustLoaded");
    int always = 0;
    CRegSettings::GetInt("", "bAlwaysETexTab", &always, 0);
    if (always) return 0;
    if (justLoaded) {
        KVDOM_DeleteAttr(root, "bJustLoaded");
        return defaultTab;
    }
    const auto it = m_tabMemory.find(m_hDoc);
    return it == m_tabMemory.end() ? defaultTab : it->second;
}

std::string CBaseData::GetETexTabTexts() const
{
    int beTEX = 0;
    CRegSettings::GetInt("", "beTEX", &beTEX, 0);
    return translate_input("vektra_i_common", "BaseData", beTEX ? "eTEX Vortext" : "Vortexttabelle");
}

int CBaseData::CopyVardefAndETex(int32_t source, int32_t target)
{
    for (const char* name : {"vardef", "eTEX"}) {
        for (int32_t old; (old = KVDOM_FindFirstChild(target, name)) != 0;)
            if (KVDOM_DeleteElement(old) != 1) break;
        if (const int32_t from = KVDOM_FindFirstChild(source, name))
            KVDOM_CloneElementTree(from, KVDOM_AddChildElement(target, name));
    }
    return 1;
}

bool CBaseData::ApplyDefaultNorm(int valueDIN, int valueEC, int valueSIA, int valueECNA)
{
    if (!m_info.m_bIsTemplate) return false;
    const int before = m_info.m_nNorm;
    const std::string norm = CRegSettings::default_norm();
    const std::pair<const char*, int> choices[] = {
        {"DIN", valueDIN}, {"EC", valueEC}, {"SIA", valueSIA}, {"ECNA", valueECNA}};
    for (const auto& [name, value] : choices)
        if (strcasecmp(norm.c_str(), name) == 0) m_info.m_nNorm = value;
    return m_info.m_nNorm != before;
}

void CBaseData::ReadAnnotations(int32_t input)
{
    const int32_t element = KVDOM_FindFirstChild(input, "annotations");
    if (element == 0) return;
    for (CAnnotation& a : m_annotations) a.text = kvdom::GetString(element, a.key.c_str());
}

void CBaseData::WriteAnnotations(int32_t input)
{
    if (m_annotations.empty()) return;
    const int32_t element = kvdom::find_or_add_child(input, "annotations");
    for (const CAnnotation& a : m_annotations) KVDOM_SetString(element, a.key.c_str(), a.text.c_str());
}

namespace {

constexpr const char* kHelpStartPage = "Inhalt.htm";

bool is_regular_file(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A help file's name without its folder and without ".chm".
std::string help_folder_name(const char* helpFile)
{
    std::string name = sys::safe_base_name(helpFile ? helpFile : "");
    if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".chm") == 0) name.resize(name.size() - 4);
    return name;
}

}  // namespace

std::string CBaseData::help_page(const char* helpFile, const char* topic)
{
    const std::string name = help_folder_name(helpFile);
    if (name.empty() || name == "." || name == "..") return {};
    const std::string folder = sys::executable_folder() + "/help/" + name + "/";
    // The topic is a page name inside the help, never a path out of it.
    const std::string page = sys::safe_base_name(topic ? topic : "");
    if (!page.empty() && page != "." && page != ".." && is_regular_file(folder + page)) return folder + page;
    if (is_regular_file(folder + kHelpStartPage)) return folder + kHelpStartPage;
    return {};
}

std::string CBaseData::ShowHelp(const char* helpFile, const char* topic)
{
    const std::string page = help_page(helpFile, topic);
    if (page.empty()) {
        dlg_message_box("Die Hilfe '" + std::string(helpFile ? helpFile : "") + "' ist nicht installiert.");
        return {};
    }
    return start_viewer(page) ? page : std::string();
}

bool CBaseData::OpenProgramFile(const char* relativePath)
{
    // The installation folder's parent holds the program files; the path is
    // taken below it, with "\" as a folder separator and no way out of it.
    std::string rel = relativePath ? relativePath : "";
    for (char& c : rel)
        if (c == '\\') c = '/';
    if (rel.empty() || rel[0] == '/' || rel.find("..") != std::string::npos) return false;
    std::string folder = sys::installation_folder();
    const auto slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0) folder = folder.substr(0, slash);
    std::string path = folder + "/" + rel;
    // A manual that is not installed is answered by the system's own help
    // page of the same name, when there is one.
    const std::string kManualFolder = "help/", kManualExtension = ".pdf";
    if (!is_regular_file(path) && rel.rfind(kManualFolder, 0) == 0 && rel.size() > kManualExtension.size() &&
        strcasecmp(rel.c_str() + rel.size() - kManualExtension.size(), kManualExtension.c_str()) == 0) {
        const std::string page =
            sys::executable_folder() + "/" + rel.substr(0, rel.size() - kManualExtension.size()) + ".htm";
        if (is_regular_file(page)) path = page;
    }
    if (!is_regular_file(path)) {
        dlg_message_box("Fehler beim Öffnen der Datei " + path);
        return false;
    }
    return start_viewer(path);
}
