// The position's climate-load block ("klimalast" under "input", where the
// calculation reads it; one under "input" > "steu" is read too): norm,
// snow and wind parameters of the site, and the house geometry from which the
// calculation derives snow and wind loads.
#pragma once

#include "formula_value.h"

#include <cstdint>
#include <string>
#include <vector>

// Until the beam model and the climate dialogs share one block (the beam model
// holds its own copy of these records), the dialogs' copy lives in a namespace
// of its own.
namespace loads {

struct HausData {
    int32_t activate = 0;
    CFormulaValue l, b, al, lkl, lkr, lku, lko, xa, ya, e;
    int32_t SattelDach = 0;
    int32_t Art = 0;  // flat-roof form 0..3 ("flachdach")
    CFormulaValue AttikaHoehe, Ausrundungsradius, Abschraegungswinkel;
    CFormulaValue extra;  // the further value without a document key
};

struct KlimaLastData {
    KlimaLastData() { SetDefaults(); }
    void SetDefaults();
    // Reads and writes the element "klimalast" under "input" (created when missing).
    void ReadData(int32_t input);
    void WriteData(int32_t input);
    // Messages of the plausibility check: a snow load or velocity pressure that
    // could not be computed stands invalid and stops the calculation.
    void CheckPlausibility(std::vector<std::string>& messages) const;

    int32_t NormEC = 1, NormNAD = 1, schneeKlima = 5;
    CFormulaValue schneeCe, schneeCt, schneeCest, windCo;
    int32_t schneeZone = 0;
    CFormulaValue schneeGelaendeH, sk;
    int32_t schneeZusatzBetrachtung = 0;
    CFormulaValue schneeGitterL, schneeGitterR, schneeAnsammHL, schneeAnsammHR;
    int32_t schneeAnsammSL = 0, schneeAnsammSR = 0;
    CFormulaValue schneeAbminTraufe;
    int32_t iWindZone = 0, windGelKat = 3;
    CFormulaValue windBauH, q;
    int32_t windLNicht = 0, windRNicht = 0, windGNicht = 0, windRandNicht = 0, windMitteNicht = 0;
    std::string txtbundesland, txtlandkreis, txtgemeinde;
    HausData haus;
    // sk or q could not be computed for the current inputs: the value shown is
    // the last valid one and may not be used ("skUngueltig", "qUngueltig").
    int32_t skInvalid = 0, qInvalid = 0;
};

}  // namespace loads

using loads::HausData;
using loads::KlimaLastData;
