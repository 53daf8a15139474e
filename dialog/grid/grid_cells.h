// The dialog library's own grid cells: a cell that shows its text as rich
// text written in a short markup, and a radio-button cell.
#pragma once

#include "grid_ctrl.h"

#include <string>

class CKVRGridCellRich : public CGridCell {
public:
    const char* class_name() const override { return "CKVRGridCellRich"; }
    void OnDraw(CGridCtrl& grid, int row, int col, const GridRect& rect) override;
    // The markup words turned into RTF control words.
    static std::string TranslateMarkup(const std::string& text);
    // The whole RTF document of the cell's text with its colours and alignment.
    std::string RenderRtf(const std::string& text) const;
    // The document last rendered by a drawing (what a front end shows).
    const std::string& rendered_rtf() const { return m_rendered; }
    bool windowCreated = false;

private:
    std::string m_rendered;
};

class CKVRGridCellRadio : public CGridCell {
public:
    const char* class_name() const override { return "CKVRGridCellRadio"; }
    bool is_editable() const override { return m_inactive == 0; }
    bool on_click(CGridCtrl& grid, int row, int col, int x, int y) override;
    bool on_space(CGridCtrl& grid, int row, int col) override;
    void OnDraw(CGridCtrl& grid, int row, int col, const GridRect& rect) override;

    int SetCheck(int checked);
    int GetCheck() const { return m_checked; }
    int SetInactive(int inactive);
    int GetInactive() const { return m_inactive; }
    GridRect GetButtonRect() const;
    // The rectangle the cell last had, empty until it is drawn.
    GridRect m_rect;

private:
    CGridCtrl* m_grid = nullptr;
    int m_checked = 0;
    int m_inactive = 0;
};
