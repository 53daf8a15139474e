#include "page_tabs.h"

int CKVRTabCtrl::add_page(int page, const std::string& text)
{
    const int tab = m_tabs.add_string(text);
    m_records.push_back({tab, page, text, 0});
    return tab;
}

int CKVRTabCtrl::FindPageById(int page) const
{
    for (std::size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i].page == page) return static_cast<int>(i);
    return -1;
}

int CKVRTabCtrl::FindPageByTab(int tab) const
{
    for (std::size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i].tab == tab) return static_cast<int>(i);
    return -1;
}

int CKVRTabCtrl::GetCurrentPage() const
{
    const int index = FindPageByTab(m_tabs.get_cur_sel());
    return index < 0 ? -1 : record_at(index).page;
}

int CKVRTabCtrl::SelectPage(int page)
{
    const int index = FindPageById(page);
    if (index < 0) return -1;
    const int previous = GetCurrentPage();
    m_tabs.set_cur_sel(record_at(index).tab);
    return previous;
}
