// Characteristic torsion moments taken by the supports, per action.
#include <string>

#include "model.h"
#include "report.h"
#include "report_sections.h"
#include "sections_common.h"

namespace {

void TorsionRows(const int32_t list[31], int32_t b, int32_t nc) {
  const Steuerdaten& S = STEUERDATEN;
  const int32_t i0 = S.PROTAUFLEINW != 0 ? 1 : 18;
  const int32_t i1 = S.PROTAUFLEXTR != 0 ? 20 : 17;
  for (int32_t i = i0; i <= i1; ++i) {
    if (!ActionSlotInUse(i)) continue;
    std::string texts[7];
    for (int m = 0; m < 7; ++m) {
      texts[m] = std::string(8, ' ');
      if (b + m <= nc) texts[m] = ftn::edit_fixed(LASTDATEN.MTAUF[list[b + m]][i], 8, 2);
    }
    SectionWriteLine(5, {Padded(std::string(7, ' ') + ActionRowLabel(i, 10), 17), texts[0], texts[1], texts[2],
                         texts[3], texts[4], texts[5], texts[6]});
  }
}

}  // namespace

void AUFLAUSGTORSION() {
  const Steuerdaten& S = STEUERDATEN;
  if (!((S.PROTAUFLEXTR != 0 || S.PROTAUFLEINW != 0) && LASTDATEN.TORSLAST != 0)) return;
  int32_t list[31];
  BuildSupportColumnList(list);
  const int32_t nc = SupportReactionColumns();
  LIESFORMAT(221, 22);
  for (int32_t b = 1; b <= 15; b += 7) {
    if (b == 8 && nc <= 6) break;
    if (b == 15 && nc <= 13) break;
    if (b > 1) RTF_NEWPARAGRAPH(1);
    SectionBlankCall();
    if (b == 1) {
      SectionWriteLine(22);
      SectionWriteLine(2);
    }
    std::string letters[7];
    for (int m = 0; m < 7; ++m) letters[m] = SupportLetterAt(list, b + m, nc);
    SectionWriteLine(3, {letters[0], letters[1], letters[2], letters[3], letters[4], letters[5], letters[6]});
    TorsionRows(list, b, nc);
    RTF_ENDTABLE();
  }
}
