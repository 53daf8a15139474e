#include "page_tabs.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCopyBlock = 65536;

}  // namespace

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
    return index < 0 ? -1 : Record(index).page;
}

int CKVRTabCtrl::SelectPage(int page)
{
    const int index = FindPageById(page);
    if (index < 0) return -1;
    const int previous = GetCurrentPage();
    m_tabs.set_cur_sel(Record(index).tab);
    return previous;
}

bool CopyFileBuffered(const std::string& destination, const std::string& source)
{
    std::error_code error;
    if (!fs::is_regular_file(source, error)) return false;
    std::ifstream in(source, std::ios::binary);
    if (!in) return false;
    std::ofstream out(destination, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    std::vector<char> block(kCopyBlock);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        out.write(block.data(), in.gcount());
    }
    out.close();
    if (!out) return false;
    fs::last_write_time(destination, fs::last_write_time(source, error), error);
    fs::permissions(destination, fs::status(source, error).permissions(), error);
    return true;
}
