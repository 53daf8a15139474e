// Items of a tree control addressed by a path of their texts, from a
// top-level item down, joined with "\" (a path without "\" names a
// top-level item): the plausibility dialogs, the results tree, the position
// lists of the takeovers and value imports and the sheet editor's
// database import use them.
#pragma once

#include "ui.h"

#include <string>
#include <vector>

// Where a new item goes among its siblings: behind them, or in sorted order.
enum class TreeInsert { kLast, kSorted };

bool GetTreeItemPath(int item, const ui::CControl* tree, std::string& path);
// Below parent (0: the top level); the first item of a text wins at each level.
bool FindTreeItemByPath(int parent, const std::string& path, const ui::CControl* tree, bool ignoreCase, int& item);
// Finds or inserts the item of a path (missing parents are inserted too, each
// at the place given); false for an empty path.
bool InsertTreeItemByPath(const std::string& path, ui::CControl* tree, bool ignoreCase, int& item,
                          TreeInsert where = TreeInsert::kLast);
// Selects the item of the path, or the first item when the path names none;
// true when it was found.
bool SelectTreeItemByPath(const std::string& path, ui::CControl* tree, bool ignoreCase, int& item);
// Appends the items below item (0: the whole tree) to list. depthFirst: the
// item itself first (unless 0), then each child with its whole subtree in
// turn; otherwise all children first, then the same below each child.
void CollectTreeItems(int item, const ui::CControl* tree, std::vector<int>& list, bool depthFirst);
