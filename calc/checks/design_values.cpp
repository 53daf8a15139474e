#include "design_values.h"

#include <algorithm>
#include <cstring>

#include "run_switches.h"
#include "model_tables.h"
#include "report.h"

int32_t CheckNormSelector() { return STEUERDATEN.NORM == 3 ? kNormSia262 : kNormDin1045_1; }

int32_t CheckLightweightSwitch() { return STEUERDATEN.BETONART[0] == 'L' ? 1 : 0; }

float CheckFcd(int32_t selector, float fck, float gammaC, int32_t lightweight, float* gammaUsed)
{
    float gammaCopy = gammaC;
    float fcd = 0.0f;
    const float used = BEME_FCD(&selector, &fck, &gammaCopy, &lightweight, &fcd);
    if (gammaUsed != nullptr) *gammaUsed = used;
    return fcd;
}

float MinimumShearRatio(float fck)
{
    struct Step {
        float upTo, ratio;
    };
    static constexpr Step kTable[] = {{12, 0.51f}, {16, 0.61f}, {20, 0.71f}, {25, 0.83f}, {30, 0.93f},
                                      {35, 1.02f}, {40, 1.12f}, {45, 1.21f}, {50, 1.31f}, {55, 1.34f},
                                      {60, 1.41f}, {70, 1.47f}, {80, 1.54f}};
    for (const Step& s : kTable)
        if (fck <= s.upTo) return s.ratio * 0.001f;
    return 1.66f * 0.001f;
}

void SetCheckNote(int note, std::string_view text)
{
    if (note < 1 || note > static_cast<int>(KURZINFO_NOTIZEN.size())) return;
    auto& line = KURZINFO_NOTIZEN[static_cast<std::size_t>(note - 1)];
    line.fill(' ');
    std::memcpy(line.data(), text.data(), std::min(text.size(), line.size()));
}

bool CheckNoteIsBlank(int note)
{
    if (note < 1 || note > static_cast<int>(KURZINFO_NOTIZEN.size())) return true;
    const auto& line = KURZINFO_NOTIZEN[static_cast<std::size_t>(note - 1)];
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\0'; });
}

void SetRowFootnote(int field, std::string_view text)
{
    if (field < 1 || field > kMaxFields) return;
    char* note = RTFZUSTAND.footnotes[field - 1];
    std::memset(note, ' ', kFootnoteLen);
    std::memcpy(note, text.data(), std::min<std::size_t>(text.size(), kFootnoteLen));
}
