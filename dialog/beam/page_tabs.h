// A tab control whose tabs carry page ids, so that a page is selected by id
// whatever its tab position.
#pragma once

#include "dialog_base.h"
#include "ui.h"

#include <cstdint>
#include <string>
#include <vector>

class CKVRTabCtrl : public CPageIdTabs {
public:
    struct PageRecord {
        int tab = 0;
        int page = 0;
        std::string text;
        int32_t extra = 0;
    };
    // Attaches itself to the tab control for its life, so that the main
    // dialog's SelectTab on that control (the plausibility window's jump)
    // selects by page id.
    explicit CKVRTabCtrl(ui::CControl& tabs) : m_tabs(tabs) { attach_page_tabs(tabs, this); }
    ~CKVRTabCtrl() override
    {
        if (page_tabs_of(m_tabs) == this) attach_page_tabs(m_tabs, nullptr);
    }
    CKVRTabCtrl(const CKVRTabCtrl&) = delete;
    CKVRTabCtrl& operator=(const CKVRTabCtrl&) = delete;
    // Adds a tab with its caption and page id; returns its index.
    int add_page(int page, const std::string& text);
    int FindPageById(int page) const;
    int FindPageByTab(int tab) const;
    int GetCurrentPage() const override;
    // Selects the tab of the page (no change notification); the page id of
    // the tab selected before, -1 for an unknown page or a tab without a record.
    int SelectPage(int page) override;
    const PageRecord& record_at(int index) const { return m_records.at(static_cast<std::size_t>(index)); }

private:
    ui::CControl& m_tabs;
    std::vector<PageRecord> m_records;
};
