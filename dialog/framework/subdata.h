// The position's rich-text part ("eTEX"), as far as the framework uses it.
// The rich-text editor is not built yet: the part keeps its pages as RTF
// texts, reads and writes them, and exports them as a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBaseData;

class CRtfPages {
public:
    void RemoveAll() { m_pages.clear(); }
    // A new page buffer of `size` bytes (zero-filled), appended last.
    std::vector<char>& Add(std::size_t size);
    int GetSize() const { return static_cast<int>(m_pages.size()); }
    std::vector<std::vector<char>> m_pages;
};

class SubData {
public:
    void Reset();
    void ReadData(int32_t eTexElement);
    void WriteData(int32_t eTexElement, int32_t exportsElement);
    void UpdateVariables(int) {}
    int Calculate(CRtfPages*, int*, SubData*, int firstPage) { return firstPage == -1 ? 1 : firstPage; }
    // Writes the first page's RTF text into the file; false when it cannot.
    bool ExportRtf(const char* fileName, int, int, int, CRtfPages* pages) const;
    int PageCount() const { return m_pages.GetSize(); }

    CRtfPages m_pages;
    bool m_bEmpty = true;
    bool m_bChangedFromOutside = false;
    void* m_pEditor = nullptr;  // the editor showing the part, none when closed
    CBaseData* m_pOwner = nullptr;
    int m_nCurrentPage = 0;
};
