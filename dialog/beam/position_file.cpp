#include "position_file.h"

#include "kvdom.h"

PositionFile::Print PositionFile::input_print(int32_t document)
{
    Print print{};
    const int32_t input = KVDOM_FindFirstChild(KVDOM_GetRootElement(document), "input");
    if (input) KVDOM_GetFingerPrint(input, print.data());
    return print;
}

void PositionFile::mark_saved(const Print& input)
{
    m_saved = input;
    m_resultsUnsaved = false;
}

bool PositionFile::store_results(int32_t document, const Print& input)
{
    // A document never saved has no file to hold its results.
    const bool named = !kvdom::get_complete_file_name(document).empty();
    if (named && input == m_saved && KVDOM_SaveDoc(document) == 1) {
        m_resultsUnsaved = false;
        return true;
    }
    m_resultsUnsaved = true;
    return false;
}

void PositionFile::view_switched(bool modifiedBefore, const Print& input)
{
    if (!modifiedBefore) m_saved = input;
}
