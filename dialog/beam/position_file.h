// What a host window holds of one position against its file on disk: the
// fingerprint of the input as it was opened or last saved, and whether a
// calculation wrote results that the file does not hold yet. A window asks it
// whether closing would lose anything.
#pragma once

#include <array>
#include <cstdint>

class PositionFile {
public:
    using Print = std::array<unsigned char, 16>;

    // The fingerprint of the document's "input" element (zeros without one).
    static Print input_print(int32_t document);

    // The input as it stands now is the one in the file (opened or saved);
    // the file holds whatever results the document holds.
    void mark_saved(const Print& input);
    // True when the input differs from the file's or results are not saved.
    bool is_modified(const Print& input) const { return m_resultsUnsaved || input != m_saved; }
    // After a calculation of the document, whose input is given: when the
    // file held that input, the document is saved, so that the file holds
    // its results and exports; otherwise (or when the save fails) the results
    // count as a change, so that the close asks. True when the file holds
    // the results now.
    bool store_results(int32_t document, const Print& input);
    // A change of what the window shows (no change of the position): the
    // input written since counts as saved when nothing was changed before.
    void view_switched(bool modifiedBefore, const Print& input);

private:
    Print m_saved{};
    bool m_resultsUnsaved = false;
};
