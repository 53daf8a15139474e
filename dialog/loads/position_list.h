// What the picking dialogs share: the positions of the project (the ".kvx"
// documents of the project folder the host names, each with its module's
// program text and icon), and trees filled from backslash paths.
#pragma once

#include "ui.h"

#include <functional>
#include <string>
#include <vector>

struct ProjectPosition {
    std::string name;     // the file name without ".kvx"
    std::string program;  // "KV-" + program code ("KV-VEKTRA" for "PRAM"), "/" + module name
    int icon = -1;        // index in the module database's image list
};

// The folder whose documents are the project's positions: the one the host
// names, else the current folder ("." ).
std::string project_folder();
// The ".kvx" documents of the project folder, sorted by name without regard
// to case, each known to the module database; `accept` (file name with
// ".kvx", no folder) may leave further ones out.
std::vector<ProjectPosition> list_project_positions(
    const std::function<bool(const std::string& fileName)>& accept = nullptr);
// Fills a list control with the positions' names.
void fill_position_list(ui::CControl& list, const std::vector<ProjectPosition>& positions);
// The row of a name (-1 none), with or without regard to case.
int find_position_row(const std::vector<ProjectPosition>& positions, const std::string& name, bool exactCase);

// Inserts a backslash path below `parent`, reusing items of the same text at
// each level; returns the item of the last component (`parent` for an empty
// path).
int insert_tree_path(ui::CControl& tree, const std::string& path, int parent = 0);
// The texts of the item and its parents, from the root down, joined by "\".
std::string tree_item_path(const ui::CControl& tree, int item);
// Selects the item with that path (without regard to case when asked), else
// the first item; true when the path was found.
bool select_tree_path(ui::CControl& tree, const std::string& path, bool ignoreCase);
// The item and every item below it, depth first.
std::vector<int> tree_items_below(const ui::CControl& tree, int item);
