#include "tree_paths.h"

#include <strings.h>

namespace {

bool same_text(const std::string& a, const std::string& b, bool ignoreCase)
{
    return ignoreCase ? strcasecmp(a.c_str(), b.c_str()) == 0 : a == b;
}

const ui::CControl::TreeItem* find_item(const ui::CControl& tree, int id)
{
    for (const ui::CControl::TreeItem& item : tree.tree_items())
        if (item.id == id) return &item;
    return nullptr;
}

}  // namespace

bool GetTreeItemPath(int item, const ui::CControl* tree, std::string& path)
{
    path.clear();
    if (!tree || item == 0) return false;
    // Items are found by id; a walk longer than the tree ends, whatever the
    // parents say.
    const std::size_t items = tree->tree_items().size();
    std::size_t steps = 0;
    for (const ui::CControl::TreeItem* at = find_item(*tree, item); at && steps < items;
         at = find_item(*tree, at->parent), ++steps)
        path = path.empty() ? at->text : at->text + "\\" + path;
    return !path.empty();
}

bool FindTreeItemByPath(int parent, const std::string& path, const ui::CControl* tree, bool ignoreCase, int& item)
{
    item = 0;
    if (!tree) return false;
    const std::size_t cut = path.find('\\');
    const std::string first = path.substr(0, cut);
    for (const ui::CControl::TreeItem& child : tree->tree_items()) {
        if (child.parent != parent || !same_text(child.text, first, ignoreCase)) continue;
        if (cut == std::string::npos) {
            item = child.id;
            return true;
        }
        return FindTreeItemByPath(child.id, path.substr(cut + 1), tree, ignoreCase, item);
    }
    return false;
}

bool InsertTreeItemByPath(const std::string& path, ui::CControl* tree, bool ignoreCase, int& item, TreeInsert where)
{
    item = 0;
    if (!tree || path.empty()) return false;
    if (FindTreeItemByPath(0, path, tree, ignoreCase, item)) return true;
    const std::size_t cut = path.rfind('\\');
    int parent = 0;
    if (cut != std::string::npos && !InsertTreeItemByPath(path.substr(0, cut), tree, ignoreCase, parent, where))
        return false;
    item =
        tree->insert_item(cut == std::string::npos ? path : path.substr(cut + 1), parent, where == TreeInsert::kSorted);
    return true;
}

bool SelectTreeItemByPath(const std::string& path, ui::CControl* tree, bool ignoreCase, int& item)
{
    if (!tree) return false;
    const bool found = FindTreeItemByPath(0, path, tree, ignoreCase, item);
    tree->select_item(found ? item : (tree->tree_items().empty() ? 0 : tree->tree_items().front().id));
    return found;
}

void CollectTreeItems(int item, const ui::CControl* tree, std::vector<int>& list, bool depthFirst)
{
    if (!tree) return;
    std::vector<int> children;
    for (const ui::CControl::TreeItem& child : tree->tree_items())
        if (child.parent == item) children.push_back(child.id);
    if (depthFirst) {
        if (item != 0) list.push_back(item);
        for (int child : children) CollectTreeItems(child, tree, list, true);
        return;
    }
    list.insert(list.end(), children.begin(), children.end());
    for (int child : children) CollectTreeItems(child, tree, list, false);
}
