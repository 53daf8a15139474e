// A context menu with submenus built from backslash-separated entry paths.
#pragma once

#include "grid_ctrl.h"

#include <memory>
#include <string>
#include <vector>

struct CPopupMenuItem {
    std::string text;
    unsigned flags = 0;
    unsigned commandId = 0;
    std::vector<std::unique_ptr<CPopupMenuItem>> children;
    CPopupMenuItem* parent = nullptr;
};

class CPopupMenuTree {
public:
    CPopupMenuTree() = default;
    ~CPopupMenuTree() { RemoveAll(); }
    CPopupMenuTree(const CPopupMenuTree&) = delete;
    CPopupMenuTree& operator=(const CPopupMenuTree&) = delete;

    // Adds one entry; parts of the path that exist at their level are
    // reused, so an existing path changes nothing.
    void AddItem(const std::string& path, unsigned id, int separator, int checked);
    static std::unique_ptr<PopupMenu> BuildMenu(const std::vector<std::unique_ptr<CPopupMenuItem>>& list);
    // Shows the menu at the screen point; the chosen command, 0 when cancelled.
    unsigned Track(int x, int y);
    void RemoveAll() { m_items.clear(); }
    const std::vector<std::unique_ptr<CPopupMenuItem>>& items() const { return m_items; }

private:
    std::vector<std::unique_ptr<CPopupMenuItem>> m_items;
};
