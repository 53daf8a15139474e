#include "design_values.h"

#include <algorithm>
#include <cstring>

#include "run_switches.h"
#include "model_tables.h"
#include "report.h"
#include "sections_common.h"

int32_t CheckNormSelector() { return PositionDesignCode().kernelSelector; }

int32_t CheckLightweightSwitch() { return STEUERDATEN.BETONART[0] == 'L' ? 1 : 0; }

float CheckFcd(int32_t selector, float fck, float gammaC, int32_t lightweight, float* gammaUsed)
{
    const DesignCode code = PositionDesignCode();
    if (selector == code.kernelSelector) return CodeDesignStrength(code, fck, gammaC, lightweight == 1, gammaUsed);
    float gammaCopy = gammaC;
    float fcd = 0.0f;
    const float used = BEME_FCD(&selector, &fck, &gammaCopy, &lightweight, &fcd);
    if (gammaUsed != nullptr) *gammaUsed = used;
    return fcd;
}

float MinimumShearRatio(float fck) { return CodeMinimumShearRatio(PositionDesignCode(), fck, STEUERDATEN.FYKS); }

bool WriteCheckCode(DesignCheck check)
{
    const DesignCode code = PositionDesignCode();
    if (!CheckHasProcedure(code, check)) {
        ReportNote(MissingProcedureText(code, check));
        NoteMissingProcedure(check);
        return false;
    }
    ReportNote("nach " + CodeReference(code, check));
    return true;
}

void SetCheckNote(int note, std::string_view text)
{
    if (note < 1 || note > static_cast<int>(short_info_notes.size())) return;
    auto& line = short_info_notes[static_cast<std::size_t>(note - 1)];
    line.fill(' ');
    std::memcpy(line.data(), text.data(), std::min(text.size(), line.size()));
}

bool CheckNoteIsBlank(int note)
{
    if (note < 1 || note > static_cast<int>(short_info_notes.size())) return true;
    const auto& line = short_info_notes[static_cast<std::size_t>(note - 1)];
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\0'; });
}

void SetRowFootnote(int field, std::string_view text)
{
    if (field < 1 || field > kMaxFields) return;
    char* note = RTFZUSTAND.footnotes[field - 1];
    std::memset(note, ' ', kFootnoteLen);
    std::memcpy(note, text.data(), std::min<std::size_t>(text.size(), kFootnoteLen));
}
