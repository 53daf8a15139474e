#include "rtf_pages.h"

#include <algorithm>
#include <cstring>

std::vector<char>& CRtfPages::Add(std::size_t size)
{
    m_pages.emplace_back(size, '\0');
    return m_pages.back();
}

void CRtfPages::AddCopy(const char* data, std::size_t size) { m_pages.emplace_back(data, data + size); }

void CRtfPages::add_text(const std::string& text)
{
    std::vector<char>& page = Add(text.size() + 1);
    std::memcpy(page.data(), text.data(), text.size());
}

std::string CRtfPages::Text(int i) const
{
    if (i < 0 || i >= GetCount()) return {};
    const std::vector<char>& page = m_pages[static_cast<std::size_t>(i)];
    return std::string(page.data(), strnlen(page.data(), page.size()));
}

void CRtfPages::SetText(const std::string& text)
{
    if (m_pages.empty()) {
        add_text(text);
        return;
    }
    std::vector<char>& page = m_pages.front();
    page.assign(text.begin(), text.end());
    page.push_back('\0');
}

void CRtfPages::Join()
{
    std::vector<char> all;
    for (const std::vector<char>& page : m_pages) all.insert(all.end(), page.begin(), page.end());
    m_pages.clear();
    m_pages.push_back(std::move(all));
}

void CRtfPages::Copy(const CRtfPages& other)
{
    if (&other == this) return;
    m_pages = other.m_pages;
}

void CRtfPages::ResetReadPos(int i)
{
    if (i < 0) return;
    if (m_readPos.size() <= static_cast<std::size_t>(i)) m_readPos.resize(static_cast<std::size_t>(i) + 1, 0);
    m_readPos[static_cast<std::size_t>(i)] = 0;
}

const char* CRtfPages::Take(int i, int n, int* taken)
{
    if (taken) *taken = 0;
    if (i < 0 || i >= GetCount() || n < 0) return nullptr;
    if (m_readPos.size() <= static_cast<std::size_t>(i)) m_readPos.resize(static_cast<std::size_t>(i) + 1, 0);
    std::vector<char>& page = m_pages[static_cast<std::size_t>(i)];
    std::size_t& pos = m_readPos[static_cast<std::size_t>(i)];
    pos = std::min(pos, page.size());
    const std::size_t k = std::min(page.size() - pos, static_cast<std::size_t>(n));
    const char* at = page.data() + pos;
    pos += k;
    if (taken) *taken = static_cast<int>(k);
    return at;
}
