#include "import_dialogs.h"

#include "base_data.h"
#include "dlg_services.h"
#include "kvdom.h"
#include "vardef.h"

#include <cctype>
#include <cstdio>
#include <strings.h>

namespace {

std::string tr(const char* key, const char* text) { return TranslateInput("vektra_i_common", key, text); }

bool same_path(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

void collect(int32_t element, const std::string& prefix, ImportCandidates& out)
{
    for (int32_t v = KVDOM_FindFirstChild(element, "value"); v; v = KVDOM_FindNextChild(v, "value")) {
        ImportData d;
        d.desc = kvdom::GetString(v, "desc");
        d.varPath = prefix + "\\" + d.desc;
        d.varName = kvdom::GetString(v, "varName");
        d.unit = kvdom::GetString(v, "unit");
        d.value = KVDOM_GetDouble(v, "val");
        char value[64];
        std::snprintf(value, sizeof value, "%6.2lf", d.value);
        out.texts.push_back(prefix + "\\" + d.desc + " [" + d.unit + "] = " + value);
        out.values.push_back(d);
    }
    for (int32_t f = KVDOM_FindFirstChild(element, "folder"); f; f = KVDOM_FindNextChild(f, "folder"))
        collect(f, prefix + "\\" + kvdom::GetString(f, "desc"), out);
}

std::unique_ptr<CVarDefEntry> import_entry(const ImportData& record)
{
    auto entry = std::make_unique<CVarDefImport>();
    entry->record = record;
    return entry;
}

bool has_import(const CVarDef& varDef)
{
    for (const auto& e : varDef.entries)
        if (e->type == CVarDefEntry::Import) return true;
    return false;
}

// A title before the first import, when the definitions hold other entries
// and do not begin with a title.
bool append_title_if_needed(CVarDef& varDef, const char* key)
{
    if (has_import(varDef) || varDef.entries.empty() || varDef.entries.front()->type == CVarDefEntry::Title)
        return false;
    auto title = std::make_unique<CVarDefTitle>();
    title->title = tr(key, "Lastübernahmen");
    varDef.entries.push_back(std::move(title));
    return true;
}

}  // namespace

ImportCandidates read_import_candidates(const std::string& file)
{
    ImportCandidates out;
    const int32_t doc = KVDOM_OpenDoc(file.c_str());
    const int32_t root = doc ? KVDOM_GetRootElement(doc) : 0;
    if (root == 0) {
        if (doc) KVDOM_CloseDoc(doc);
        return out;
    }
    const std::string name = file.size() > 4 ? file.substr(0, file.size() - 4) : file;
    const std::string position = name.substr(name.find_last_of("/\\") + 1);
    if (const int32_t exports = KVDOM_FindFirstChild(root, "exports")) {
        collect(exports, position, out);
    } else {
        std::string text = tr("DlgImportVal", "Die Datei '%s' exportiert keine Ergebnisse!");
        const auto at = text.find("%s");
        if (at != std::string::npos) text.replace(at, 2, position + ".kvx");
        out.texts.push_back(text);
    }
    KVDOM_CloseDoc(doc);
    return out;
}

std::string generated_variable_name(const std::string& fileShown, const std::string& sourceVarName)
{
    std::string position = fileShown.substr(fileShown.find_last_of("/\\") + 1);
    for (const char* ext : {".kvx", ".KVX"})
        for (auto at = position.find(ext); at != std::string::npos; at = position.find(ext)) position.erase(at, 4);
    if (!position.empty() && position[0] >= '0' && position[0] <= '9') position = "P_" + position;
    std::string name = position + "_" + sourceVarName;
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 127 || !(std::isalnum(u) || c == '_')) c = '_';
    }
    return name;
}

void DlgImportVal::write_back(CVarDef& varDef, const std::vector<ImportData>& taken)
{
    auto taken_path = [&taken](const std::string& path) {
        for (const ImportData& t : taken)
            if (same_path(t.varPath, path)) return true;
        return false;
    };
    const bool hadImports = has_import(varDef);
    // Remove the imports no longer taken; remember where the last import stood.
    std::ptrdiff_t place = -1;
    auto& entries = varDef.entries;
    for (std::size_t i = 0; i < entries.size();) {
        if (entries[i]->type != CVarDefEntry::Import) {
            ++i;
            continue;
        }
        place = static_cast<std::ptrdiff_t>(i);
        if (taken_path(static_cast<CVarDefImport&>(*entries[i]).record.varPath)) {
            place = static_cast<std::ptrdiff_t>(i) + 1;
            ++i;
        } else {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Overwrite the kept ones; insert the new ones behind the last import.
    bool appendAll = !hadImports;
    bool titleChecked = false;
    for (const ImportData& t : taken) {
        bool matched = false;
        for (auto& e : entries)
            if (e->type == CVarDefEntry::Import &&
                same_path(static_cast<CVarDefImport&>(*e).record.varPath, t.varPath)) {
                static_cast<CVarDefImport&>(*e).record = t;
                matched = true;
            }
        if (matched) continue;
        if (!titleChecked) {
            titleChecked = true;
            if (!hadImports && append_title_if_needed(varDef, "DlgImportVal")) appendAll = true;
        }
        if (appendAll || place < 0 || place >= static_cast<std::ptrdiff_t>(entries.size())) {
            entries.push_back(import_entry(t));
        } else {
            entries.insert(entries.begin() + place, import_entry(t));
            ++place;
        }
    }
}

void DlgSimpleImportVal::ApplyImport(CBaseData& data, const ImportData& record)
{
    bool found = false;
    for (auto& e : data.m_varDef.entries)
        if (e->type == CVarDefEntry::Import &&
            same_path(static_cast<CVarDefImport&>(*e).record.varPath, record.varPath)) {
            static_cast<CVarDefImport&>(*e).record = record;
            found = true;
        }
    if (found) return;
    append_title_if_needed(data.m_varDef, "DlgSimpleImportVal");
    data.m_varDef.entries.push_back(import_entry(record));
}

CImportLostDlg::CImportLostDlg() : ui::CDialog(IDD)
{
    AddControl(kTree, ui::ControlKind::Tree);
    AddControl(kRemoveAll, ui::ControlKind::Button).SetWindowText("Alle entfernen");
    GetDlgItem(kRemoveAll)->onEvent = [this] { on_remove_all(); };
    AddControl(ui::IDOK, ui::ControlKind::Button).SetWindowText("OK");
    AddControl(ui::IDCANCEL, ui::ControlKind::Button).SetWindowText("Abbrechen");
}

bool CImportLostDlg::OnInitDialog()
{
    fill_tree();
    return true;
}

void CImportLostDlg::fill_tree()
{
    // The tree is rebuilt: a fresh control of the same id.
    AddControl(kTree, ui::ControlKind::Tree);
    ui::CControl& tree = *GetDlgItem(kTree);
    m_itemText.assign(1, -1);
    for (std::size_t t = 0; t < m_texts.size(); ++t) {
        if (m_texts[t].empty()) continue;
        int parent = 0;
        std::size_t start = 0;
        while (start <= m_texts[t].size()) {
            const std::size_t end = m_texts[t].find('\\', start);
            const std::string part =
                m_texts[t].substr(start, end == std::string::npos ? std::string::npos : end - start);
            int found = 0;
            for (const auto& item : tree.TreeItems())
                if (item.parent == parent && item.text == part) found = item.id;
            if (!found) {
                found = tree.InsertItem(part, parent);
                m_itemText.resize(static_cast<std::size_t>(found) + 1, -1);
            }
            parent = found;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        m_itemText[static_cast<std::size_t>(parent)] = static_cast<int>(t);
    }
}

void CImportLostDlg::on_remove_all()
{
    for (std::string& t : m_texts) t.clear();
    EndDialog(ui::IDOK);
}

void CImportLostDlg::on_remove_item(int item)
{
    const auto& items = GetDlgItem(kTree)->TreeItems();
    std::vector<int> below{item};
    for (std::size_t k = 0; k < below.size(); ++k)
        for (const auto& i : items)
            if (i.parent == below[k]) below.push_back(i.id);
    for (int id : below)
        if (static_cast<std::size_t>(id) < m_itemText.size() && m_itemText[static_cast<std::size_t>(id)] >= 0)
            m_texts[static_cast<std::size_t>(m_itemText[static_cast<std::size_t>(id)])].clear();
    fill_tree();
}
