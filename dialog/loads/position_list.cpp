#include "position_list.h"

#include "file_services.h"
#include "lu_data.h"
#include "progdb.h"
#include "tree_paths.h"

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
    ProgDB& db = ProgDB::instance();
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
    std::string above;
    if (parent != 0 && !GetTreeItemPath(parent, &tree, above)) return parent;
    int item = 0;
    InsertTreeItemByPath(above.empty() ? path : above + "\\" + path, &tree, false, item);
    return item;
}

std::string tree_item_path(const ui::CControl& tree, int item)
{
    std::string path;
    GetTreeItemPath(item, &tree, path);
    return path;
}

bool select_tree_path(ui::CControl& tree, const std::string& path, bool ignoreCase)
{
    int item = 0;
    return SelectTreeItemByPath(path, &tree, ignoreCase, item);
}

std::vector<int> tree_items_below(const ui::CControl& tree, int item)
{
    std::vector<int> out;
    CollectTreeItems(item, &tree, out, true);
    return out;
}
