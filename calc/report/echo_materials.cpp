// Input echo: exposure classes, materials and web openings.
#include <cmath>
#include <algorithm>
#include <string>

#include "annotations.h"
#include "design_code.h"
#include "model.h"
#include "report.h"
#include "report_sections.h"
#include "report_templates.h"
#include "sections_common.h"

void AUSGEXPO_DIN()
{
    const Steuerdaten& S = STEUERDATEN;
    int32_t sum = 0;
    for (int k = EXPO_X0; k <= EXPO_W; ++k) sum += S.EXPOWERT[k];
    if (!(sum > 0 && S.NORM != 3)) return;
    LIESFORMAT(kExposureTemplate);
    SectionWriteLine(1);
    for (int k = EXPO_X0; k <= EXPO_W; ++k)
        if (S.EXPOWERT[k] > 0) SectionWriteLine(2, {std::string_view(S.EXPOTEXT[k], sizeof S.EXPOTEXT[k])});
}

void AUSGMATE()
{
    const Steuerdaten& S = STEUERDATEN;
    LIESFORMAT(kMaterialTemplate);
    if (S.PROTMATE != 1) return;
    ANNOTATE_WRITE("MATE", 1, 0);
    SectionWriteLine(1);
    // The code, annex and edition the position is designed to.
    ReportNote("Bemessung nach " + CodeName(PositionDesignCode()));
    if (S.FERTIG == 1) SectionWriteLine(2);

    SectionWriteLine(3);
    // The ultimate strain is a shortening: shown negative whichever sign the
    // material record carries (the design uses its magnitude).
    SectionWriteLine(4, {TableText(S.BETON), S.FCK, S.FCTM, S.ECM, -std::fabs(S.EPSC1U), S.GAMMAC, S.GAMMACA});
    RTF_ENDTABLE();
    RTF_NEWPARAGRAPH(1);

    SectionWriteLine(11);
    SectionWriteLine(12, {TableText(S.STAHLB), S.FYKB, S.FTKB, S.ESB, S.EPSYDB, S.GAMMASB, S.GAMMASAB});
    RTF_ENDTABLE();
    RTF_NEWPARAGRAPH(1);

    SectionWriteLine(15);
    SectionWriteLine(16, {TableText(S.STAHLS), S.FYKS, S.FTKS, S.ESS, S.EPSYDS, S.GAMMASS, S.GAMMASAS});
    RTF_ENDTABLE();
}

void AUSGLOCH()
{
    const Lastdaten& L = LASTDATEN;
    if (STEUERDATEN.PROTSYST == 1) return;
    LIESFORMAT(kWebOpeningTemplate);
    bool first = true;
    const int32_t count = std::clamp<int32_t>(L.NLOCH, 0, MAX_OPENINGS);
    for (int32_t k = 1; k <= count; ++k) {
        const int32_t kind = L.LOART[k];
        if (kind != 1 && kind != 2) continue;
        if (first) {
            for (int line = 1; line <= 4; ++line) SectionWriteLine(line);
            first = false;
        }
        // Position from the span's start in metres; z, b and h in centimetres.
        SectionWriteLine(kind == 1 ? 5 : 6, {static_cast<int>(L.LOAUF[k]), L.LOXA[k], L.LOZ[k], L.LOB[k], L.LOH[k]});
    }
    RTF_ENDTABLE();
}
