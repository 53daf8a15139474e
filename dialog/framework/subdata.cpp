#include "subdata.h"

#include "kvdom.h"

#include <cstdio>
#include <cstring>
#include <fstream>

std::vector<char>& CRtfPages::Add(std::size_t size)
{
    m_pages.emplace_back(size, '\0');
    return m_pages.back();
}

void SubData::Reset()
{
    m_pages.RemoveAll();
    m_bEmpty = true;
    m_bChangedFromOutside = false;
    m_nCurrentPage = 0;
}

void SubData::ReadData(int32_t e)
{
    Reset();
    m_bEmpty = KVDOM_GetInt(e, "isEmpty") != 0;
    for (int i = 0;; ++i) {
        const std::string name = "page" + std::to_string(i);
        const int32_t length = KVDOM_GetBinDataLength(e, name.c_str());
        if (KVDOM_GetType(e, name.c_str()) != KVDOM_TYPE_BINARY) break;
        std::vector<char>& page = m_pages.Add(static_cast<std::size_t>(length) + 1);
        KVDOM_GetBinData(e, name.c_str(), page.data(), length);
    }
    if (m_pages.GetSize() == 0) m_bEmpty = true;
}

void SubData::WriteData(int32_t e, int32_t /*exportsElement*/)
{
    KVDOM_SetInt(e, "isEmpty", m_bEmpty ? 1 : 0);
    for (int i = 0; i < m_pages.GetSize(); ++i) {
        const std::vector<char>& page = m_pages.m_pages[static_cast<std::size_t>(i)];
        const std::size_t length = strnlen(page.data(), page.size());
        KVDOM_SetBinData(e, ("page" + std::to_string(i)).c_str(), static_cast<int32_t>(length), page.data(), 0);
    }
}

bool SubData::ExportRtf(const char* fileName, int, int, int, CRtfPages* pages) const
{
    const CRtfPages& p = pages ? *pages : m_pages;
    if (p.GetSize() == 0 || !fileName) return false;
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    const std::vector<char>& page = p.m_pages.front();
    out.write(page.data(), static_cast<std::streamsize>(strnlen(page.data(), page.size())));
    return static_cast<bool>(out);
}
