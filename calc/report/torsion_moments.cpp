// Characteristic torsion moments taken by the supports, per action.
#include <string>

#include "model.h"
#include "report.h"
#include "report_sections.h"
#include "report_templates.h"
#include "sections_common.h"

namespace {

void TorsionRows(const int32_t list[31], int32_t b, int32_t nc, int cells)
{
    const Steuerdaten& S = STEUERDATEN;
    const int32_t i0 = S.PROTAUFLEINW != 0 ? 1 : 18;
    const int32_t i1 = S.PROTAUFLEXTR != 0 ? 20 : 17;
    for (int32_t i = i0; i <= i1; ++i) {
        if (!ActionSlotInUse(i)) continue;
        std::string texts[7];
        for (int m = 0; m < 7; ++m) {
            texts[m] = std::string(8, ' ');
            if (b + m <= nc) texts[m] = ReportNumber(LASTDATEN.MTAUF[list[b + m]][i], 8, 2);
        }
        write_table_cells(5, cells,
                          {Padded(std::string(7, ' ') + ActionRowLabel(i, 10), 17), texts[0], texts[1], texts[2],
                           texts[3], texts[4], texts[5], texts[6]});
    }
}

}  // namespace

void AUFLAUSGTORSION()
{
    const Steuerdaten& S = STEUERDATEN;
    if (!((S.PROTAUFLEXTR != 0 || S.PROTAUFLEINW != 0) && LASTDATEN.TORSLAST != 0)) return;
    int32_t list[31];
    BuildSupportColumnList(list);
    const int32_t nc = SupportReactionColumns();
    LIESFORMAT(kTorsionMomentTemplate);
    SupportReactionTables(list, nc, 22, [&](int32_t b, int cells) { TorsionRows(list, b, nc, cells); });
}
