// The input dialog of a beam position: six tab pages over one data model.
// Switching tabs moves the values between the pages and the model, shows
// the tab's tip through the host, redraws the beam graphic and, on the last
// tab, calculates the position.
#pragma once

#include "delineo.h"
#include "last_dlg.h"
#include "lintra_data.h"
#include "lintra_page.h"
#include "plau_dialogs.h"
#include "quer_dlg.h"
#include "results_page.h"
#include "steu_dlg.h"
#include "syst_dlg.h"
#include "vardef_page.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

// Keys of the page keys (released).
constexpr unsigned kWmKeyUp = 0x0101;
constexpr unsigned kVkPrior = 0x21;
constexpr unsigned kVkNext = 0x22;

class GraphicDragSession;

class CLintraDlg : public CMainDlgBase {
public:
    static constexpr int kTemplate = 8000;
    static constexpr int kTabControl = 25009;
    static constexpr int kPageFrame = 25027;
    static constexpr int kTabCount = 6;
    static constexpr int kVariablesTab = 0, kControlTab = 1, kSystemTab = 2, kLoadTab = 3, kSectionTab = 4,
                         kResultsTab = 5;
    static constexpr const char* kHelpFile = "lintrb.chm";

    CLintraDlg();
    ~CLintraDlg() override;
    const char* class_name() const override { return "CLintraDlg"; }

    bool OnInitDialog() override;
    void OnTabChanged() override;
    // Places the tab control and the page frame in a client area of this
    // size and moves the pages onto the frame; nothing before the pages exist.
    void Layout(int width, int height);
    // Page Up and Page Down (on release) select the previous and the next
    // tab, round the ends. The key is never consumed: 0.
    int PreTranslateMessage(unsigned message, unsigned key);
    // The tab Page Up (previous) or Page Down (next) selects, round the ends;
    // -1 when there is no tab.
    int neighbour_tab(bool previous) const;
    // The help topic of the current tab ("Inhalt.htm" without one); shows it.
    std::string OnHelp();
    // F1 shows the current tab's help topic.
    bool OnHelpInfo() override
    {
        OnHelp();
        return true;
    }
    void SetTabAnnotation(const std::string& text);
    void GetTabAnnotation(std::string& text) const;

    // Selects a tab as a click on it does.
    void choose_tab(int tab);
    int current_tab() const { return m_tab.get_cur_sel(); }
    CLintraPage& page(int tab) { return *m_pages.at(static_cast<std::size_t>(tab)); }
    // Every page stores its controls into the data model (the host's
    // "GetData" and a calculation start from there).
    void store_all_pages();
    // Every page takes its values from the data model (after "SetData").
    void load_all_pages();
    // Redraws the beam graphic of the data model into the dialog's drawing
    // and shows what the grids' current rows highlight.
    void redraw_graphic(int mode);

    // The modal dialogs of the pages' buttons, each on this dialog's data
    // model; the pages and the graphic follow what an OK changed. Each
    // answers the dialog's result (kIdCancel when the button has none).
    int open_control_dialog(int button);
    int open_section_dialog(int button);
    int open_load_dialog(int button);
    // The material editor (a program of its own) on the concrete shown.
    void run_material_editor(const std::string& subCategory, const std::string& norm, const std::string& name);

    // The messages of the beam's check with the page and the cell each one
    // concerns, for the plausibility dialog's jump.
    CPlauMessages plausibility_messages(const std::vector<std::string>& texts);
    // Goes to the field of a message.
    void JumpToField(const PlauMessage& message);

    static const char* tip_file(int tab);
    static const char* help_topic(int tab);

    LintraData m_data;
    // The selected tab as the host's commands remember it (-1 before).
    int m_nCurrentTab = -1;
    DlgVarDef m_varPage;
    SteuDlg m_steuPage;
    QuerDlg m_sectionPage;
    SystDlg m_systPage;
    LastDlg m_lastPage;
    ResultsDlg m_resultsPage;
    CCtrlLayout m_layout;
    ui::CControl& m_tab;
    ui::CControl& m_pageFrame;
    delineo::CDelineo2D m_graphic;
    // Called after every redraw of the graphic (a front end repaints).
    std::function<void()> onGraphicChanged;
    // The page area as the last layout placed it.
    CCtrlLayout::Rect m_pageRect;

private:
    void wire_graphic();
    void wire_sub_dialogs();
    // Every page but the results page takes its values from the data model
    // again, then the graphic is redrawn (after a sub-dialog changed the model).
    void reload_input_pages();
    // The variable definitions of the model changed outside their page (a
    // value taken over): the page shows them again, so that every page shows
    // and stores the same values, and the pages that use them follow.
    void variables_changed();

    std::array<CLintraPage*, kTabCount> m_pages;
    // Picks and drags in the dialog's drawing go to the model's graphic.
    std::unique_ptr<GraphicDragSession> m_dragSession;
    int m_nTabMargin = 7;
    int m_nFrameTop = 24;
};
