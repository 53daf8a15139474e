// Load-case and action lookups and the small load tools of the beam model; the
// reading of a slab-result file and the table of chapter codes.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>

#include "ftnrt.h"
#include "input_checks.h"
#include "messages.h"
#include "model.h"
#include "model_internal.h"
#include "numeric_helpers.h"
#include "session.h"
#include "string_table.h"
#include "units.h"

std::string two_digits(int32_t n) { return ftn::format("(I2)", n); }

namespace {

// The stops of the load cases' and actions' numbering.
enum class NumberingStop { kNoFreeLoadCase, kNoFreeAction, kActionNumberTooHigh, kActionOneOnlyPermanent };
constexpr NumberingStop kNumberingStops[] = {NumberingStop::kNoFreeLoadCase, NumberingStop::kNoFreeAction,
                                             NumberingStop::kActionNumberTooHigh,
                                             NumberingStop::kActionOneOnlyPermanent};

// A numbering stop's code of the message table and its caller's words (code page 1252).
std::pair<int32_t, std::string> numbering_stop_text(NumberingStop stop)
{
    switch (stop) {
    case NumberingStop::kNoFreeLoadCase:
        return {23, "kein freier Lastfall"};
    case NumberingStop::kNoFreeAction:
        return {24, "kein freie Einwirkung"};
    case NumberingStop::kActionNumberTooHigh:
        return {25, "Einwirkungs-Nr. zu hoch"};
    case NumberingStop::kActionOneOnlyPermanent:
        break;
    }
    return {15, cp1252(action_one_not_permanent())};
}

[[noreturn]] void stop_numbering(NumberingStop stop)
{
    const auto [code, text] = numbering_stop_text(stop);
    MELDSTOP_RES(code, text);
}
[[noreturn]] void no_free_load_case() { stop_numbering(NumberingStop::kNoFreeLoadCase); }
[[noreturn]] void no_free_action() { stop_numbering(NumberingStop::kNoFreeAction); }

// The load cases the loads are prepared in, at most kMaxRealLoadCases: a load of an
// action not split in the one load case of its action, any other variable load in the
// load case of its action and its place (the span it lies on, a settlement its number
// among the loads). The tag that tells the variable load cases of one action apart.
int32_t load_case_tag(int32_t place, bool notSplit) { return notSplit ? 1 : place + 1; }

bool any_number_given() { return LASTDATEN.permanentActionNamed != 0 || LASTDATEN.variableActionNamed != 0; }

}  // namespace

void action_number_too_high() { stop_numbering(NumberingStop::kActionNumberTooHigh); }

void action_one_only_permanent() { stop_numbering(NumberingStop::kActionOneOnlyPermanent); }

bool load_numbering_stop(const CalcStop& stop)
{
    return std::any_of(std::begin(kNumberingStops), std::end(kNumberingStops), [&stop](NumberingStop numbering) {
        const auto [code, text] = numbering_stop_text(numbering);
        return stop.leadText == message_for_code(code, text);
    });
}

int32_t SUCHE_EINW(char kind, int32_t p)
{
    Lastdaten& L = LASTDATEN;
    if (kind == 'G') {
        if (!any_number_given()) {
            L.EINWTAG[1] = 1;
            return 1;
        }
        for (int32_t e = 1; e <= kMaxInputActions; ++e)
            if (L.EINWTAG[e] == 1) return e;
        for (int32_t e = 1; e <= kMaxInputActions; ++e)
            if (L.EINWVORG[e] == 0 && L.EINWTAG[e] == 0) {
                L.EINWTAG[e] = 1;
                return e;
            }
        no_free_action();
    }
    if (!any_number_given()) {
        if (p + 1 > kMaxInputActions || p < 0) no_free_action();
        L.EINWTAG[p + 1] = p + 1;
        return p + 1;
    }
    for (int32_t e = 1; e <= kMaxInputActions; ++e)
        if (L.EINWTAG[e] == p + 1) return e;
    for (int32_t e = 1; e <= kMaxInputActions; ++e)
        if (L.EINWVORG[e] == 0 && L.EINWTAG[e] == 0) {
            L.EINWTAG[e] = p + 1;
            return e;
        }
    no_free_action();
}

int32_t SUCHE_LF(char kind, int32_t p, int32_t& e)
{
    Lastdaten& L = LASTDATEN;
    if (e == 0) e = SUCHE_EINW(kind, p);
    if (e < 1 || e > kMaxInputActions) action_number_too_high();
    int32_t lc = 0;
    if (kind == 'G') {
        if (!any_number_given()) {
            lc = 1;
            L.LFTAG[1] = 1;
        } else {
            for (int32_t l = 1; l <= kMaxRealLoadCases && lc == 0; ++l)
                if (L.LFTAG[l] == 1 && L.LFEINW[l] == e) lc = l;
            for (int32_t l = 1; l <= kMaxRealLoadCases && lc == 0; ++l)
                if (L.LFTAG[l] == 0) {
                    lc = l;
                    L.LFTAG[l] = 1;
                }
            if (lc == 0) no_free_load_case();
        }
    } else {
        if (!any_number_given()) {
            lc = p + 1;
            if (lc > kMaxRealLoadCases || lc < 1) no_free_load_case();
            L.LFTAG[lc] = 1;
        } else {
            const bool notSplit = L.EWTEIL[e] == 1;
            const int32_t tag = load_case_tag(p, notSplit);
            for (int32_t l = 1; l <= kMaxRealLoadCases && lc == 0; ++l)
                if (L.LFTAG[l] == tag && L.LFEINW[l] == e) lc = l;
            for (int32_t l = 1; l <= kMaxRealLoadCases && lc == 0; ++l)
                if (L.LFTAG[l] == 0) {
                    lc = l;
                    L.LFTAG[l] = tag;
                }
            if (lc == 0) no_free_load_case();
        }
    }
    L.LFKENN[lc] = kind;
    L.LFEINW[lc] = e;
    L.LFFELD[lc] = p;
    if (lc > L.NLF) L.NLF = lc;
    if (e > L.highestActionNumber) L.highestActionNumber = e;
    if (L.EWGRP[e] == 0) L.EWGRP[e] = 1;
    bool listed = false;
    for (int32_t n = 1; n <= L.EINWNLF[e]; ++n)
        if (L.EINWLF[e][n] == lc) listed = true;
    if (!listed && L.EINWNLF[e] < kMaxLoadCases) L.EINWLF[e][++L.EINWNLF[e]] = lc;
    // An action that no input entry defines takes the kind of its first load case, so that
    // its loads enter the combinations.
    if (L.EWKAT[e] == ' ') L.EWKAT[e] = kind;
    if (e >= 15) {
        L.EWKAT[e] = 'A';
        L.LFKENN[lc] = 'A';
    }
    return lc;
}

int32_t TESTLAST(int32_t lc, int32_t kind, int32_t, float x, float length, float first, float second, float spanLength)
{
    if (lc <= 0 || lc >= 63) return 0;
    if (kind == 1 || kind == 4) {
        if ((std::fabs(first) >= 0.001f || std::fabs(second) >= 0.001f) && length > 0.001f) return 1;
        return 0;
    }
    if (kind == 2) {
        if (std::fabs(first) < 0.001f && std::fabs(second) < 0.001f) return 0;
        if (x <= 0.0001f) return -1;
        if (x >= spanLength - 0.00001f) return -2;
        return 1;
    }
    return 0;
}

void ANZLAST(int32_t span, int32_t type, int32_t j)
{
    if (type == 5) {
        if (j > kMaxPointForces) MELDSTOP_RES(12, "zuviele Einzellasten   auf Stab " + two_digits(span));
        return;
    }
    if (j > kMaxLineSlots) MELDSTOP_RES(12, "zuviele Streckenlasten auf Stab " + two_digits(span));
}

void ENTHAELT(int32_t s, float& xa, float& xe, float& a, float& e, int32_t& code)
{
    const ControlData& S = STEUERDATEN;
    code = 0;
    float xl = S.XKNOT[S.KNANF[s]];
    float xr = S.XKNOT[S.KNEND[s]];
    if (xr < xl) std::swap(xl, xr);
    if (xe < xa) std::swap(xa, xe);
    const float L = xr - xl;
    const int32_t n = S.NSPAN;
    const float total = S.XKNOT[S.KNEND[n]] - S.XKNOT[S.KNANF[1]];
    if (s == 1 && xa == 0.0f && xe == xa) {
        code = 2;
        a = e = 0.0f;
    } else if (xe == xa && CIRCA(xa, total) && s == n) {
        code = 2;
        a = e = L;
    } else if (xe <= xl || xr <= xa) {
        code = 0;
        a = e = 0.0f;
    } else {
        code = 1;
        e = xe - xl;
        a = xl < xa ? xa - xl : 0.0f;
    }
    e = std::min(e, L);
    a = std::max(a, 0.0f);
}

void TRAPEZ1(int32_t s, float& xa, float& xe, float qa, float qe, float& qaSpan, float& qeSpan, int32_t& code)
{
    code = 0;
    if (!(xe - xa >= 0.0001f)) return;
    float a = 0.0f, e = 0.0f;
    ENTHAELT(s, xa, xe, a, e, code);
    if (code != 1) return;
    const ControlData& S = STEUERDATEN;
    const float slope = (qe - qa) / (xe - xa);
    const float xl = S.XKNOT[S.KNANF[s]];
    const float xr = S.XKNOT[S.KNEND[s]];
    qaSpan = xl <= xa ? qa : (xl - xa) * slope + qa;
    qeSpan = xe <= xr ? qe : (xr - xa) * slope + qa;
}

bool line_load_on_span(int32_t s, float xa, float xe, float qa, float qe, float& a, float& e, float& qaSpan,
                       float& qeSpan)
{
    int32_t code = 0;
    qaSpan = qeSpan = 0.0f;
    TRAPEZ1(s, xa, xe, qa, qe, qaSpan, qeSpan, code);
    if (code != 1) return false;
    a = e = 0.0f;
    ENTHAELT(s, xa, xe, a, e, code);
    return true;
}

void SUCHE_FELD(float x1, float x2, int32_t& first, int32_t& last)
{
    const ControlData& S = STEUERDATEN;
    first = last = 0;
    for (int32_t i = 1; i <= S.NSPAN; ++i) {
        const float si = S.FELDX[i];
        const float ei = si + S.FELDL[i];
        const bool hit = (si <= x1 && x1 <= ei) || (si <= x2 && x2 <= ei) || (x1 <= si && ei <= x2);
        if (!hit) continue;
        if (first == 0) first = i;
        last = i;
    }
}

void SORTREAL(const float* values, int32_t* perm, int32_t n, int32_t nmax, int32_t order)
{
    for (int32_t i = 1; i <= n; ++i) perm[i] = i;
    for (int32_t i = n + 1; i <= nmax; ++i) perm[i] = 0;
    int32_t h = 1;
    while (h <= n) h *= 2;
    for (;;) {
        h = (h - 1) / 2;
        if (h == 0) break;
        for (int32_t i = 1; i <= n - h; ++i) {
            for (int32_t j = i; j >= 1; j -= h) {
                const float a = values[perm[j]];
                const float b = values[perm[j + h]];
                if (order == 1 ? a <= b : b <= a) break;
                std::swap(perm[j], perm[j + h]);
            }
        }
    }
}

void CLOSEDAT()
{
    const Units& U = EINHEITEN;
    ftn::close_unit(U.ng1, developer_switch_on() ? ftn::CloseStatus::Keep : ftn::CloseStatus::Delete);
    for (int32_t unit : {U.ng5, U.ng7, U.ng8, U.unit13, U.last, U.unit4, U.zelmlast, U.iund, U.unit15, U.unit11})
        ftn::close_unit(unit, ftn::CloseStatus::Delete);
    ftn::close_unit(U.listing, ftn::CloseStatus::Keep);
}

// ---- slab-result file ----------------------------------------------------------------

namespace {

constexpr float kSlabPositionTolerance = 0.0005f;
constexpr float kSmallestEdgeB = 0.001f;
constexpr int32_t kSlabEdges = 4;  // edges 1 to 4; edges 5 to 8 hold the second elements

[[noreturn]] void slab_stop(const std::string& text) { MELDSTOP_RES(17, cp1252(text)); }

std::string slab_position_text(float position)
{
    const std::string text = trim_text(ftn::edit_fixed(position, 12, 3));
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// Whether the file on unit ends in part of a record (bytes behind its last whole record).
bool ends_in_part_of_a_record(int32_t unit)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(ftn::unit_file_name(unit), ec);
    return !ec && size % static_cast<std::uintmax_t>(kSlabRecordLength) != 0;
}

}  // namespace

int32_t open_slab_result_file(int32_t unit, std::string_view path)
{
    ftn::OpenOptions o;
    o.access = ftn::Access::Direct;
    o.recl = kSlabRecordLength;
    o.status = ftn::Status::Old;
    o.action = ftn::Action::Read;
    return ftn::open_unit(unit, path, o);
}

void SUCHPL(int32_t unit, float position, int32_t edge, float (&g)[2], float (&q)[2], float (&a)[2], float (&b)[2],
            float (&c)[2])
{
    if (edge < 1 || edge > kSlabEdges)
        slab_stop("Unterplatte " + slab_position_text(position) + ": Rand " + std::to_string(edge) +
                  " unzulässig (1 bis 4)");
    if (!ftn::unit_is_open(unit) || ftn::unit_record_length(unit) != kSlabRecordLength)
        slab_stop("Einheit " + std::to_string(unit) + " ist keine geöffnete Plattenergebnisdatei");

    ftn::Record rec(kSlabRecordLength);
    for (int32_t n = 1;; ++n) {
        const int st = rec.read(unit, n);
        if (st == ftn::kBadRecord) {
            if (ends_in_part_of_a_record(unit))
                slab_stop("Plattenergebnisdatei unvollständig: Satz " + std::to_string(n) + " abgeschnitten");
            slab_stop("Unterplatte !" + slab_position_text(position) + " nicht gefunden !!! ");
        }
        if (st != ftn::kOk)
            slab_stop("Fehler beim Lesen der Plattenergebnisdatei, Satz " + std::to_string(n) + ": " +
                      ftn::iostat_text(st));
        float v[kSlabRecordValues + 1];
        for (int32_t k = 1; k <= kSlabRecordValues; ++k) {
            v[k] = rec.get_f32(static_cast<std::size_t>(k - 1) * 4);
            if (!std::isfinite(v[k]))
                slab_stop("Plattenergebnisdatei fehlerhaft: Satz " + std::to_string(n) + ", Wert " + std::to_string(k) +
                          " ist keine Zahl");
        }
        if (std::fabs(v[1] - position) > kSlabPositionTolerance) continue;

        for (int32_t half = 0; half < 2; ++half) {
            const int32_t k = edge + half * kSlabEdges;
            const int32_t base = 5 * k - 3;  // a, b, c, g, q of edge k
            a[half] = v[base];
            b[half] = std::max(v[base + 1], kSmallestEdgeB);
            c[half] = v[base + 2];
            g[half] = v[base + 3];
            q[half] = v[base + 4];
        }
        listing_line(ftn::format("(' Unterplatte',F10.3,' Rand',I2,10F10.3)", position, edge, a[0], b[0], c[0], g[0],
                                 q[0], a[1], b[1], c[1], g[1], q[1]));
        return;
    }
}

// ---- chapter codes -------------------------------------------------------------------

ChapterCodes chapter_codes;

void cut_chapter_codes(std::string_view text, ChapterCodes& codes)
{
    constexpr std::size_t kUsed = kChapterCodeCount * kChapterCodeLen;  // 72 characters
    text = text.substr(0, std::min(text.size(), kUsed));
    for (int k = 1; k <= kChapterCodeCount; ++k) {
        const std::size_t from = static_cast<std::size_t>(k - 1) * kChapterCodeLen;
        const std::string_view part = from < text.size() ? text.substr(from, kChapterCodeLen) : std::string_view{};
        set_text(codes.code[k], part);
    }
}

void LIESKAP()
{
    char buf[kChapterCodeCount * kChapterCodeLen + 1];
    const int n = load_report_string(5, buf, static_cast<int>(sizeof buf));
    cut_chapter_codes(std::string_view(buf, n > 0 ? static_cast<std::size_t>(n) : 0), chapter_codes);
}
