// The position's rich-text sheet as the data model sees it. The sheet itself
// (`SubData`, dialog/textdoc) derives from this part and registers itself as
// the part every data model creates; without it a data model holds this
// plain part, which keeps its pages and does nothing else.
#pragma once

#include "rtf_pages.h"

#include <cstdint>
#include <memory>

class CBaseData;

class CRichTextPart {
public:
    virtual ~CRichTextPart() = default;

    virtual void Reset();
    virtual void ReadData(int32_t /*eTexElement*/) {}
    virtual void WriteData(int32_t /*eTexElement*/, int32_t /*exportsElement*/) {}
    virtual void UpdateVariables(int /*noRecalc*/) {}
    // Calculates the sheet and writes it as an RTF report part into fileName;
    // false when nothing was written.
    virtual bool calculate_and_export(const char* /*fileName*/) { return false; }
    int page_count() const { return m_pages.GetCount(); }

    // The part each data model creates (the sheet, once its library registered it).
    using Factory = std::unique_ptr<CRichTextPart> (*)();
    static Factory& registered_factory();
    static std::unique_ptr<CRichTextPart> Create();

    CRtfPages m_pages;
    bool m_bEmpty = true;
    bool m_bChangedFromOutside = false;  // the owner has just turned its variable definitions into the text
    void* m_pEditor = nullptr;           // the editor page showing the part, none when closed
    CBaseData* m_pOwner = nullptr;
    int m_nCurrentPage = 1;  // number of the first page of the report part ("iPage")
};
