// Infrastructure the module's dialogs share: the base of the main input
// dialog, the anchoring of controls to the client area, and the
// default-document templates of new positions.
#pragma once

#include "ui.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A tab control whose tabs carry page ids, so that a page is selected by its
// id whatever its tab (the page tab control of the dialogs).
class CPageIdTabs {
public:
    virtual ~CPageIdTabs() = default;
    // The page id of the selected tab, -1 when it has none.
    virtual int GetCurrentPage() const = 0;
    // Selects the tab of the page; the page id selected before.
    virtual int SelectPage(int page) = 0;
};

// The page tab control over a tab control, when one is attached to it (a
// page tab control attaches itself for its life; null detaches). The main
// dialog's SelectTab takes page ids on such a control.
void attach_page_tabs(const ui::CControl& tab, CPageIdTabs* pages);
CPageIdTabs* page_tabs_of(const ui::CControl& tab);

// Modeless main input dialog: Enter and Escape leave it open; one way to
// select a tab page, so derived dialogs react to every change in one place.
class CMainDlgBase : public ui::CDialog {
public:
    using ui::CDialog::CDialog;
    const char* class_name() const override { return "CMainDlgBase"; }
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    // Selects the tab at index page of a tab control and calls OnTabChanged;
    // nothing when page is already selected, except page 0, which always
    // selects and calls. On a tab control a page tab control is attached to,
    // page is a page id (the overload below).
    void SelectTab(int page, ui::CControl& tab);
    // The same for a page tab control: page is a page id.
    void SelectTab(int page, CPageIdTabs& pages);
    virtual void OnTabChanged() {}
    // The outer size when the dialog was initialised (0 before); the front
    // end reports it.
    void set_initial_size(int width, int height);
    int m_nInitialWidth = 0;
    int m_nInitialHeight = 0;
};

// Keeps each registered control's edges at percentages of the client area
// plus pixel offsets.
class CCtrlLayout {
public:
    struct Rect {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    };
    // Moves one control (the front end's or a test's); without one the
    // placements are only kept.
    using Mover = std::function<void(const void* window, const Rect& placement)>;

    // Finds a window's outer rectangle on the screen (the front end's); false
    // when the window does not exist.
    using Locator = std::function<bool(const void* window, Rect& screen)>;

    virtual ~CCtrlLayout() = default;
    void set_mover(Mover mover) { m_mover = std::move(mover); }
    void set_locator(Locator locator) { m_locator = std::move(locator); }
    // The child's outer rectangle relative to the top-left corner of the
    // parent's outer rectangle; false, and rect unchanged, when either
    // window does not exist (or no front end locates windows).
    bool GetChildRect(const void* parent, const void* child, Rect& rect) const;
    void Add(const void* window, int32_t px1, int32_t py1, int32_t px2, int32_t py2, int32_t dx1, int32_t dy1,
             int32_t dx2, int32_t dy2);
    // Places every control for a client area with origin (0, 0); an empty
    // area moves nothing.
    void Apply(const Rect& client);
    std::size_t count() const { return m_windows.size(); }
    // The last placement of the control registered at index.
    Rect placement(std::size_t index) const { return m_placements.at(index); }

private:
    std::vector<const void*> m_windows;
    std::vector<int32_t> m_dx1, m_dy1, m_dx2, m_dy2, m_px1, m_py1, m_px2, m_py2;
    std::vector<Rect> m_placements;
    Mover m_mover;
    Locator m_locator;
};

// The template of a module's new documents: the folder of the setting
// "VorlagenDir" (software\KVR\INI\start) or the user data folder +
// "/Vorlagen", then "KV-" + program code (+ "_" + module code) +
// " Vorbelegung.kvx".
std::string GetTemplatePath(const std::string& programCode, const std::string& moduleCode);
// The folder of the shared user data: GetCommonAppDataDir() + "/kvr" when it
// exists, else the installation folder.
std::string GetUserDataDir();
// Copies the template to destination with CopyFileBuffered (overwriting
// it, with the template's time), makes the destination writable and opens
// it. Without a template an existing destination is made writable and
// opened as it stands; with neither the result is 0.
int32_t CreateDocFromTemplate(const std::string& programCode, const std::string& moduleCode,
                              const std::string& destination);
