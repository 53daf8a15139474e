// Input reader, its actions, their partial and combination factors and the loads
// (LIESXML, model_reader.cpp).
#include <algorithm>
#include <array>
#include <climits>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "design_code.h"
#include "ftnrt.h"
#include "input_checks.h"
#include "kvdom.h"
#include "kvrdom.h"
#include "messages.h"
#include "model.h"
#include "model_internal.h"
#include "model_reader_steps.h"
#include "numeric_helpers.h"
#include "session.h"
#include "klimalasten.h"
#include "statics.h"
#include "text_translation.h"

namespace model_reader {

// ---- actions -----------------------------------------------------------------------------
// Action numbers that the loads of the position name.
std::vector<int32_t> actions_named_by_loads(int32_t input)
{
    std::vector<int32_t> out;
    for (int32_t l : children(child(input, "lasten"), "last")) out.push_back(get_int(l, "einwirkung"));
    return out;
}

std::vector<int32_t> g_named_by_loads;

void read_actions(int32_t lu, int32_t& version)
{
    Lastdaten& L = LASTDATEN;
    const int32_t ew = child(lu, "einwirkungen");
    version = get_int(ew, "version");
    int32_t count = 0;
    for (int32_t a : children(ew, "einwirkung")) {
        if (++count > kMaxInputActions) MELDSTOP("zuviele Einwirkungen");
        const int32_t n = get_int(a, "einw");
        const StoredAction action{get_int(a, "indexKategorie"), get_int(a, "indexGruppeHHHH"),
                                  get_int(a, "einwNichtAufteilen"), get_int(a, "alternativgruppe")};
        const std::string fault = stored_action_fault(version, n, action);
        if (!fault.empty()) MELDSTOP(cp1252(fault));
        const int32_t c = action_class(version, action);
        const int32_t k = action_category(version, action);
        const int32_t alt = action.alternative;
        L.EWKAT[n] = c == 1 ? 'G' : (c == 4 ? 'A' : 'Q');
        L.EWTEIL[n] = c >= 3 ? 1 : 0;
        L.EWGRP[n] = std::max(k, 1);
        L.EWFLAG[n] = 0;
        set_text(L.EWTEXT[n], get_text(a, "desc"));
        L.EWALT[n] = alt;
    }
    L.neinw = count;
}

int32_t generated_action(std::string_view what)
{
    const int32_t n = free_action_number();
    if (n == 0) MELDSTOP(cp1252("Keine freie Einwirkungs-Nr. für ") + std::string(what));
    LASTDATEN.neinw += 1;
    return n;
}

// A temperature load needs the concrete's coefficient of thermal expansion; without
// one it would silently act as nothing. The value of the code for normal concrete
// (1.0e-5 per kelvin) is taken, and the report says so.
void default_expansion_coefficient()
{
    ControlData& S = STEUERDATEN;
    const Lastdaten& L = LASTDATEN;
    if (std::fabs(S.ALPHAT) > 0.0f) return;
    for (int32_t l = 1; l <= L.NLAST && l <= kMaxLoadRecords; ++l)
        if (L.LTYP[l] == 6) {
            S.ALPHAT = 1.0e-5f;
            S.alphaTDefault = 1;
            return;
        }
}

void climate_actions()
{
    Lastdaten& L = LASTDATEN;
    L.WINDMAX = L.WINDMIN = L.SCHNEEMAX = L.SCHNEEMIN = 0;
    int32_t counter = 0;
    int32_t windGroup = 0, snowGroup = 0;
    if (IKL_KLIMALASTVORHANDEN(1) == 1 && IKL_KLIMALASTVORHANDEN(2) == 1) windGroup = ++counter;
    if (IKL_KLIMALASTVORHANDEN(3) == 1 && IKL_KLIMALASTVORHANDEN(4) == 1) snowGroup = ++counter;
    static const char* const names[4] = {" max. Windlasten", " min. Windlasten", " max. Schneelasten",
                                         " min. Schneelasten"};
    int32_t* targets[4] = {&L.WINDMAX, &L.WINDMIN, &L.SCHNEEMAX, &L.SCHNEEMIN};
    for (int32_t k = 1; k <= 4; ++k) {
        if (IKL_KLIMALASTVORHANDEN(k) != 1) continue;
        const int32_t n = generated_action(trim_text(names[k - 1]));
        L.EWKAT[n] = 'Q';
        L.EWTEIL[n] = 1;
        L.EWGRP[n] = k <= 2 ? 7 : 8;
        L.EWALT[n] = k <= 2 ? windGroup : snowGroup;
        L.EWFLAG[n] = 0;
        set_text(L.EWTEXT[n], names[k - 1]);
        *targets[k - 1] = n;
    }
}

// Categories whose combination factors the position gives (index 1 up), and
// the names the position gives them.
std::array<bool, kMaxCategories + 1> g_factors_given{};
std::array<std::string, kMaxCategories + 1> g_category_names{};

constexpr int32_t kWindCategory = 7;
constexpr int32_t kSnowCategory = 8;
// Snow at sites above this altitude (m above sea level) has the factors of
// its own row in the codes' tables.
constexpr double kHighSiteAltitude = 1000.0;

struct CodeFactors {
    float psi0, psi1, psi2;
};

// The code's combination factors of wind and snow: DIN 1055-100:2001-03, table
// A.2 for DIN 1045-1 (wind 0.6 / 0.5 / 0; snow up to NN + 1000 m 0.5 / 0.2 / 0,
// above 0.7 / 0.5 / 0.2); EN 1990:2002, table A1.1 (and its German annex, table
// NA.A.1.1) for Eurocode 2 (wind 0.6 / 0.2 / 0; snow as DIN 1055-100); SIA
// 260:2003, table 2 for SIA 262 (wind 0.6 / 0.5 / 0; snow up to 1000 m
// 0.6 / 0.5 / 0, above 0.6 / 0.5 / 0.2).
CodeFactors climate_code_factors(int32_t category, bool highSite)
{
    const int32_t norm = STEUERDATEN.NORM;
    const bool eurocode = norm == 2 || norm == 5;
    const bool sia = norm == 3;
    if (category == kWindCategory) return eurocode ? CodeFactors{0.6f, 0.2f, 0.0f} : CodeFactors{0.6f, 0.5f, 0.0f};
    if (sia) return highSite ? CodeFactors{0.6f, 0.5f, 0.2f} : CodeFactors{0.6f, 0.5f, 0.0f};
    return highSite ? CodeFactors{0.7f, 0.5f, 0.2f} : CodeFactors{0.5f, 0.2f, 0.0f};
}

// The name holds the word, whatever the case of its letters.
bool names_word(std::string_view name, std::string_view word)
{
    return std::search(name.begin(), name.end(), word.begin(), word.end(), same_letter_ignoring_case) != name.end();
}

// The position's row of combination factors named for the generated wind or
// snow (of the site's altitude: "... bis ... 1000 m" or "... über ... 1000 m"),
// 0 where none is. The dialog writes every category of the code's table, in
// which rows 7 and 8 are imposed loads (DIN 1055-100 and SIA 260: categories G
// and H, roofs with 0 / 0 / 0), never wind and snow.
int32_t named_climate_row(int32_t category, bool highSite)
{
    for (int32_t k = 1; k <= kMaxCategories; ++k) {
        if (!g_factors_given[std::size_t(k)]) continue;
        const std::string& name = g_category_names[std::size_t(k)];
        if (category == kWindCategory && names_word(name, "wind")) return k;
        if (category == kSnowCategory && names_word(name, "schnee") && names_word(name, "1000") &&
            names_word(name, "bis") != highSite)
            return k;
    }
    return 0;
}

// A row of its own for the code's factors of a generated action: its usual
// row where the position gives none there, else the first row after those the
// position gives.
int32_t free_climate_row(int32_t category)
{
    if (!g_factors_given[std::size_t(category)]) return category;
    for (int32_t k = kSnowCategory + 1; k <= kMaxCategories; ++k)
        if (!g_factors_given[std::size_t(k)]) return k;
    MELDSTOP(cp1252("Keine freie Kategorie von Kombinationsbeiwerten für die Schnee- und Windlasten (höchstens ") +
             std::to_string(kMaxCategories) + ")");
}

// The generated wind and snow actions take the position's row named for them,
// else the code's factors in a row of their own: never the row that happens to
// stand at their number in the position's table.
void climate_categories(bool highSite)
{
    Beiwerte& B = BEIWERTE;
    Lastdaten& L = LASTDATEN;
    for (const int32_t category : {kWindCategory, kSnowCategory}) {
        const bool wind = category == kWindCategory;
        const int32_t actions[2] = {wind ? L.WINDMAX : L.SCHNEEMAX, wind ? L.WINDMIN : L.SCHNEEMIN};
        if (actions[0] == 0 && actions[1] == 0) continue;
        int32_t row = named_climate_row(category, highSite);
        if (row == 0) {
            row = free_climate_row(category);
            const CodeFactors f = climate_code_factors(category, highSite);
            B.PSI0[row] = f.psi0;
            B.PSI1[row] = f.psi1;
            B.PSI2[row] = f.psi2;
            g_factors_given[std::size_t(row)] = true;
        }
        for (const int32_t e : actions)
            if (e != 0) L.EWGRP[e] = row;
    }
}

// Every variable action needs the factors of its category. The generated
// wind and snow actions take those of climate_categories; any other action
// without them stops with its name (it would have accompanied nothing and been
// missing from the frequent combination).
void check_action_factors(int32_t input)
{
    const int32_t climate = child(input, "klimalast");
    climate_categories(climate > 0 && get_double(climate, "schneeGelaendeH") > kHighSiteAltitude);
    const Lastdaten& L = LASTDATEN;
    for (int32_t e = 1; e <= kMaxActions; ++e) {
        if (L.EWKAT[e] != 'Q') continue;
        const int32_t k = std::clamp<int32_t>(L.EWGRP[e], 1, kMaxCategories);
        if (has_own_combination_factors(k) || g_factors_given[std::size_t(k)]) continue;
        MELDSTOP(cp1252(missing_combination_factors(k, e, ftn::cp1252_to_utf8(trim_text(text_of(L.EWTEXT[e]))))));
    }
}

// Partial factors of the actions and the combination factors: their ranges
// are those of the table of input limits (input_checks.h). A partial factor
// the block does not give (or a block without "sicherheitsbeiwerte") takes the
// value of the position's code: a favourable permanent load of a SIA 262
// position acts with 0.8, not with the 1.0 of the other codes.
void read_factors(int32_t lu, int32_t version)
{
    Beiwerte& B = BEIWERTE;
    g_factors_given.fill(false);
    g_category_names.fill({});
    const int32_t sb = child(lu, "sicherheitsbeiwerte");
    ActionFactors factors = position_design_code().actionFactors;
    if (sb > 0)
        for (const ActionFactorKey& k : kActionFactorKeys) get(sb, k.key, factors.*k.factor, kLoadFactor);
    take_action_factors(B, factors);
    if (sb <= 0) return;
    int32_t i = 0;
    for (int32_t kb : children(sb, "kombinationsbeiwerte")) {
        ++i;
        const int32_t cat = factor_row_category(version, i);
        if (cat < 1) continue;
        if (i > most_factor_rows(version)) MELDSTOP(cp1252(too_many_factor_categories()));
        g_category_names[std::size_t(cat)] = get_text(kb, "name");
        set_text(B.KATNAME[cat], g_category_names[std::size_t(cat)]);
        g_factors_given[std::size_t(cat)] = true;
        get(kb, "psi0", B.PSI0[cat], kCombinationFactor);
        get(kb, "psi1", B.PSI1[cat], kCombinationFactor);
        get(kb, "psi2", B.PSI2[cat], kCombinationFactor);
        char translated[64];
        SD_LOCTRANLATECOMMON(translated, 64, trim_text(text_of(B.KATNAME[cat])));
        std::memcpy(B.KATNAME[cat], translated, 64);
    }
}

// ---- loads -------------------------------------------------------------------------------
int32_t next_load(std::string_view label)
{
    Lastdaten& L = LASTDATEN;
    if (L.NLAST + 1 > kMaxLoads)
        MELDSTOP(cp1252("zuviele Lasten (höchstens ") + std::to_string(kMaxLoads) + "): " + std::string(label));
    return ++L.NLAST;
}

void read_loads(int32_t input)
{
    Lastdaten& L = LASTDATEN;
    const ControlData& S = STEUERDATEN;
    int32_t index = 0;
    for (int32_t el : children(child(input, "lasten"), "last")) {
        ++index;
        const int32_t art = get_int(el, "art");
        const std::string text = get_text(el, "Text");
        const std::string label = load_label(index, text);
        const int32_t n = get_int(el, "einwirkung");
        if (art == kSelfWeightLoad) {  // self-weight from the sections, no load of its own
            L.EIGENGEW = 1;
            continue;
        }
        static const int16_t types[11] = {1, 2, 3, 4, 6, 7, 1, 2, 0, 5, 5};
        if (!known_load_kind(art)) MELDSTOP("Unbekannte Lastart " + std::to_string(art) + ": " + label);
        if (n < 0 || n > kMaxInputActions)
            MELDSTOP(cp1252("Unzulässige Einwirkungs-Nr. ") + std::to_string(n) + ": " + label);
        // A load belongs to an action of the position: one that names no
        // defined action has no category and no combination factors (0 is
        // the load of a position without actions).
        if (n >= 1 && LASTDATEN.EWKAT[n] == ' ') MELDSTOP(undefined_load_action(label, n));
        const int32_t l = next_load(label);
        L.LTYP[l] = types[art];
        L.LKOMP[l] = art == 6 || art == 7 || art == 9 ? 1 : 0;
        if (L.LKOMP[l] == 1) L.TORSLAST = 1;
        const int32_t place = get_int(el, "feld");  // kept in 16 bits once it names a span or support
        L.LFELD[l] = int16_t(place);
        L.LA[l] = float(get_double(el, "la"));
        L.LL[l] = float(get_double(el, "ll"));
        L.LAA[l] = float(get_double(el, "a"));
        L.LBB[l] = float(get_double(el, "b"));
        L.LCC[l] = float(get_double(el, "c"));
        set_text(L.LTEXT[l], text);
        const float q1 = float(checked_value(el, "q1", get_double(el, "q1"), kLoadValue));
        const float q2 = float(checked_value(el, "q2", get_double(el, "q2"), kLoadValue));

        // An imposed deformation's "feld" names the support.
        if (std::string fault = load_place_fault(label, L.LTYP[l] == 7, place, S.NSPAN, S.NAUFL); !fault.empty())
            MELDSTOP(fault);
        if (L.LTYP[l] != 7) {
            if (L.LA[l] < 0.0f) {
                L.LA[l] = S.XKNOT[L.LFELD[l]] + L.LA[l];
                L.LFELD[l] = 1;
            }
        }

        const bool permanent = L.EWKAT[n] == 'G';
        if (permanent) {
            L.LEINWG[l] = int16_t(n);
            L.LEINWQ[l] = 0;
        } else {
            L.LEINWQ[l] = int16_t(n);
            L.LEINWG[l] = 0;
        }
        float& first = permanent ? L.LQ1G[l] : L.LQ1Q[l];
        float& second = permanent ? L.LQ2G[l] : L.LQ2Q[l];
        float& moment = permanent ? L.LQ2BG[l] : L.LQ2BQ[l];
        if (art == 5) {
            L.LQ1G[l] = q1;
            L.LQ1Q[l] = 0.0f;
        } else if (art == 10) {
            first = q1;
            moment = q2;
        } else {
            first = q1;
            second = q2;
        }
    }
    L.NLASTEIN = L.NLAST;
}

void taken_over_loads(int32_t document)
{
    ILU_INIT(document);
    ILU_SETPZFUNZT();
    ILU_SETMYFUNZT();
    ILU_SETPZLFUNZT();
    ILU_SETMXFUNZT();
    ILU_SETMXLFUNZT();
    const int32_t m = ILU_GETANZLASTEN();
    for (int32_t i = 1; i <= m; ++i) {
        int32_t kind = 0, second = 0, action = 0;
        float x = 0.0f, len = 0.0f, v1 = 0.0f, v2 = 0.0f, a = 0.0f, b = 0.0f, c = 0.0f, v6 = 0.0f;
        if (ILU_GETLAST(i - 1, kind, second, action, x, len, v1, v2, a, b, c, v6) == 0) continue;
        const int32_t type = kind == 13 ? 1 : 5;
        if (std::fabs(a) > 0.001f) SETNEWLAST(1, type, action, 0, x, len, a, 0.0f);
        if (std::fabs(b) > 0.001f) SETNEWLAST(1, type, action, 1, x, len, 0.0f, b);
        if (type == 5 && std::fabs(c) > 0.001f) SETNEWLAST(1, type, action, 1, x, len, 0.0f, c);
    }
}

void note_actions_named_by_loads(int32_t input) { g_named_by_loads = actions_named_by_loads(input); }

void reset_action_reading()
{
    g_named_by_loads.clear();
    g_factors_given.fill(false);
    g_category_names.fill({});
}

}  // namespace model_reader

using model_reader::g_named_by_loads;

int32_t free_action_number()
{
    const Lastdaten& L = LASTDATEN;
    for (int32_t n = 2; n < 15; ++n) {
        if (L.EWKAT[n] != ' ') continue;
        if (std::find(g_named_by_loads.begin(), g_named_by_loads.end(), n) != g_named_by_loads.end()) continue;
        bool used = false;
        for (int32_t l = 1; l <= L.NLAST && !used; ++l) used = L.LEINWG[l] == n || L.LEINWQ[l] == n;
        if (!used) return n;
    }
    return 0;
}
