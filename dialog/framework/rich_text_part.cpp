#include "rich_text_part.h"

void CRichTextPart::Reset()
{
    m_pages.RemoveAll();
    m_bEmpty = true;
    m_nCurrentPage = 1;
}

CRichTextPart::Factory& CRichTextPart::registered_factory()
{
    static Factory factory = nullptr;
    return factory;
}

std::unique_ptr<CRichTextPart> CRichTextPart::Create()
{
    if (registered_factory()) return registered_factory()();
    return std::make_unique<CRichTextPart>();
}
