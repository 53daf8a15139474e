// Input echo: the combination rules, one table row per action of every
// design situation with its partial and combination factors.
#include <algorithm>
#include <string>

#include "annotations.h"
#include "model.h"
#include "report.h"
#include "report_sections.h"
#include "report_templates.h"
#include "sections_common.h"
#include "units.h"

namespace {

// Row labels of the actions ("  4: name", the name translated), made once per action:
// the table repeats each action in every combination it belongs to.
class ActionLabels {
public:
    const std::string& of(int32_t action)
    {
        std::string& label = labels_[std::size_t(action)];
        if (label.empty()) label = make(action);
        return label;
    }

private:
    static std::string make(int32_t action)
    {
        const Lastdaten& L = LASTDATEN;
        char name[25];
        // The translation takes the name behind "number: ", the form of an action text; a
        // generated action's text may carry its number already ("NN: infolge ...").
        const std::string own(L.EWTEXT[action], sizeof L.EWTEXT[action]);
        const bool numbered = own.starts_with(ftn::edit_integer(action, 2) + ": ");
        const std::string text = numbered ? own : ftn::edit_integer(action, 3) + ": " + own;
        SD_LOCTRANLATEEINW(name, 25, text);
        return ftn::edit_integer(action, 3) + ": " + std::string(name, 25);
    }
    std::string labels_[MAX_ACTIONS + 1];
};

}  // namespace

void AUSGKOMB()
{
    const Lastdaten& L = LASTDATEN;
    if (STEUERDATEN.PROTKOMB <= 0) return;
    ANNOTATE_WRITE("KOMB", 1, 0);
    LIESFORMAT(kCombinationTemplate);
    for (int line = 1; line <= 4; ++line) SectionWriteLine(line);

    ActionLabels labels;
    const bool listing = !ftn::unit_discards(EINHEITEN.listing);
    const int32_t situations = std::clamp<int32_t>(L.NKOMB, 0, MAX_COMBINATIONS);
    for (int32_t s = 1; s <= situations; ++s) {
        std::string lk = ftn::edit_integer(s, 3);
        int32_t lastAction = 0;
        std::string psi = "     ";
        const int32_t rows = std::clamp<int32_t>(L.NKOMBLF[s], 0, MAX_TERMS);
        const int32_t kind = std::clamp<int32_t>(L.KOMBART[s], 1, 5);
        const std::string relevant = SectionBlockText(5 + kind, 30);
        for (int32_t t = 1; t <= rows; ++t) {
            const int32_t lc = L.KOMBLF[t][s];
            const bool known = lc >= 1 && lc <= MAX_LOAD_CASES;
            const int32_t action = known ? L.LFEINW[lc] : 0;
            const char type = known ? L.LFKENN[lc] : ' ';
            if (type == 'G' || type == 'g')
                psi = "  -  ";
            else if (type == 'Q' || type == 'A')
                psi = ReportNumber(L.KOMBPSI[t][s], 5, 2);
            if (listing)
                ftn::write_line(EINHEITEN.listing, "AUSG_LASTKOMB-I,J,L,IEINW,ART:" + ftn::edit_integer(s, 3) +
                                                       ftn::edit_integer(t, 3) + ftn::edit_integer(lc, 3) +
                                                       ftn::edit_integer(action, 3) + " " + std::string(1, type) + " ");
            if (action > 0 && action <= MAX_ACTIONS && action != lastAction) {
                const std::string& label = labels.of(action);
                SectionWriteLine(5, {lk, label, L.KOMBGSUP[t][s], L.KOMBGINF[t][s], psi, relevant});
                lk = "   ";
                lastAction = action;
            }
        }
    }
    RTF_ENDTABLE();
}
