// Raw byte buffers of rich text, the pages of a document. A document in use
// holds one page: the RTF text of the whole sheet, ended by a NUL byte that
// the size counts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CRtfPages {
public:
    // A new page of `size` bytes (zero-filled), appended last.
    std::vector<char>& Add(std::size_t size);
    void AddCopy(const char* data, std::size_t size);
    // A page holding the text and its terminating NUL.
    void add_text(const std::string& text);
    void RemoveAll() { m_pages.clear(); }
    int GetCount() const { return static_cast<int>(m_pages.size()); }
    int GetSize() const { return GetCount(); }  // the number of pages, as older callers ask
    char* GetBuffer(int i) { return m_pages.at(static_cast<std::size_t>(i)).data(); }
    int GetSize(int i) const { return static_cast<int>(m_pages.at(static_cast<std::size_t>(i)).size()); }
    // Page i as text: its bytes up to the first NUL.
    std::string Text(int i) const;
    // Page 0 := text with its NUL (a page is added when there is none).
    void SetText(const std::string& text);
    void Join();
    void Copy(const CRtfPages& other);
    void ResetReadPos(int i);
    // The bytes at the read position of page i (at most n), advancing the position.
    const char* Take(int i, int n, int* taken = nullptr);

    std::vector<std::vector<char>> m_pages;
    std::vector<std::size_t> m_readPos;
};
