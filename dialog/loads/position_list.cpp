#include "position_list.h"

#include "file_services.h"
#include "lu_data.h"
#include "progdb.h"

#include <algorithm>
#include <strings.h>

namespace {

constexpr const char* kExtension = ".kvx";

std::string program_text(const ProgDBRecord& record)
{
    std::string text = "KV-" + (record.progCode == "PRAM" ? std::string("VEKTRA") : record.progCode);
    if (!record.moduleName.empty()) text += "/" + record.moduleName;
    return text;
}

}  // namespace

std::string project_folder()
{
    // The folder of a plain name resolved as the takeovers resolve it.
    const std::string probe = resolve_position_file("x");
    const auto slash = probe.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : probe.substr(0, slash);
}

std::vector<ProjectPosition> list_project_positions(const std::function<bool(const std::string&)>& accept)
{
    std::vector<std::string> files = CFileList::ListFiles(project_folder() + "/*" + kExtension);
    for (std::string& f : files) f = f.substr(f.find_last_of('/') + 1);
    SortStringList(files, false);
    std::vector<ProjectPosition> out;
    ProgDB& db = ProgDB::Instance();
    for (const std::string& file : files) {
        const ProgDBRecord* record = db.GetRecordForFile(project_folder() + "/" + file);
        if (record == nullptr || (accept && !accept(file))) continue;
        ProjectPosition p;
        p.name = file.substr(0, file.size() - 4);
        p.program = program_text(*record);
        p.icon = db.GetIconIndex(record->icon);
        out.push_back(p);
    }
    return out;
}

void fill_position_list(ui::CControl& list, const std::vector<ProjectPosition>& positions)
{
    list.reset_content();
    for (const ProjectPosition& p : positions) list.add_string(p.name);
}

int find_position_row(const std::vector<ProjectPosition>& positions, const std::string& name, bool exactCase)
{
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (exactCase ? positions[i].name == name : strcasecmp(positions[i].name.c_str(), name.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

int insert_tree_path(ui::CControl& tree, const std::string& path, int parent)
{
    if (path.empty()) return parent;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('\\', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int found = 0;
        for (const auto& item : tree.tree_items())
            if (item.parent == parent && item.text == part) {
                found = item.id;
                break;
            }
        parent = found ? found : tree.insert_item(part, parent);
        if (end == std::string::npos) return parent;
        start = end + 1;
    }
}

std::string tree_item_path(const ui::CControl& tree, int item)
{
    // Items are found by id (sorted inserts do not keep ids in order); a walk
    // longer than the tree ends, whatever the parents say.
    std::string path;
    const auto& items = tree.tree_items();
    for (std::size_t steps = 0; item > 0 && steps < items.size(); ++steps) {
        const auto node = std::find_if(items.begin(), items.end(), [item](const auto& i) { return i.id == item; });
        if (node == items.end()) break;
        path = path.empty() ? node->text : node->text + "\\" + path;
        item = node->parent;
    }
    return path;
}

bool select_tree_path(ui::CControl& tree, const std::string& path, bool ignoreCase)
{
    for (const auto& item : tree.tree_items()) {
        const std::string p = tree_item_path(tree, item.id);
        if (ignoreCase ? strcasecmp(p.c_str(), path.c_str()) == 0 : p == path) {
            tree.select_item(item.id);
            return true;
        }
    }
    if (!tree.tree_items().empty()) tree.select_item(tree.tree_items().front().id);
    return false;
}

std::vector<int> tree_items_below(const ui::CControl& tree, int item)
{
    std::vector<int> out{item};
    for (std::size_t k = 0; k < out.size(); ++k)
        for (const auto& i : tree.tree_items())
            if (i.parent == out[k]) out.push_back(i.id);
    return out;
}
