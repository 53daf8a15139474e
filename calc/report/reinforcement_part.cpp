// Reinforcement part of the report: the reinforcement library proposes the
// bars for the position's "rfData", its report part is included into the
// calculation report, and the provided reinforcement replaces the required
// one in the transfer file's point records.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "check_verdicts.h"
#include "c1exception.h"
#include "run_switches.h"
#include "kvdom.h"
#include "kvrdom.h"
#include "model.h"
#include "report.h"
#include "report_sections.h"
#include "sections_common.h"
#include "session.h"
#include "textutil.h"
#include "units.h"

namespace {

struct ProvidedCurve {
    std::vector<float> x, area;
    bool ascending = false;  // x never falls (and holds no NaN): a point's pairs are found by bisection
};

// A provided-reinforcement curve: "dataLength" pairs (x, area) in the first
// binary attribute named "data..." among the element's first ten.
ProvidedCurve read_curve(int32_t element)
{
    ProvidedCurve curve;
    if (element <= 0) return curve;
    const int32_t n = ID_GETINT(element, "dataLength");
    int32_t attribute = ID_GETFIRSTATTRHANDLE(element);
    for (int i = 0; i < 10 && attribute > 0; ++i, attribute = ID_GETNEXTATTRHANDLE(attribute)) {
        char name[64] = {};
        ID_GETATTRNAMEBYHANDLE(attribute, std::span<char>(name, sizeof name - 1));
        const std::string text = trimmed_copy(std::string_view(name, std::strlen(name)));
        if (text.rfind("data", 0) != 0 || text == "dataLength") continue;
        const int32_t bytes = ID_GETBINDATALENGTHBYHANDLE(attribute);
        const int32_t pairs = std::min<int32_t>(n, bytes / 8);
        if (pairs <= 0) break;
        std::vector<float> data(static_cast<std::size_t>(2 * pairs));
        ID_GETBINDATABYHANDLE(attribute, 8 * pairs, data.data());
        for (int32_t k = 0; k < pairs; ++k) {
            curve.x.push_back(data[static_cast<std::size_t>(2 * k)]);
            curve.area.push_back(data[static_cast<std::size_t>(2 * k + 1)]);
        }
        break;
    }
    curve.ascending = std::is_sorted(curve.x.begin(), curve.x.end()) &&
                      std::none_of(curve.x.begin(), curve.x.end(), [](float v) { return std::isnan(v); });
    return curve;
}

// The area of the first pair within 0.01 m of x; false when none. Along an
// ascending curve the pairs before x - 0.02 m are passed over at once (none
// of them lies within 0.01 m), and the search ends past x + 0.02 m.
bool area_at(const ProvidedCurve& curve, float x, float& area)
{
    constexpr float kWithin = 0.01f, kBeyond = 0.02f;
    std::size_t k = 0;
    if (curve.ascending && std::isfinite(x))
        k = static_cast<std::size_t>(std::lower_bound(curve.x.begin(), curve.x.end(), x - kBeyond) - curve.x.begin());
    for (; k < curve.x.size(); ++k) {
        if (std::fabs(curve.x[k] - x) <= kWithin) {
            area = curve.area[k];
            return true;
        }
        if (curve.ascending && curve.x[k] > x + kBeyond) break;
    }
    return false;
}

void trace_line(const std::string& text) { ftn::write_line(EINHEITEN.listing, text); }

// What the proposal needs beyond the areas to detail its bars, per point of
// the design ("result\Bewehrung\Verankerungsdaten", kAnchorageColumns reals
// a point): x along the beam (m), the strut angle of the governing shear
// trial (degrees), the shift of the tensile force line top and bottom (cm),
// the lever arms the shift was taken with top and bottom (cm), the design
// shear of the governing trial and the envelope's largest and smallest shear
// (kN), the largest longitudinal spacing of the stirrups and the largest
// transverse spacing of their legs by the code's rules (cm, 0 where the shear
// design gave none).
constexpr int kAnchorageColumns = 11;

void write_anchorage_data(int32_t root)
{
    std::vector<float> data;
    int32_t points = 0;
    for (int32_t s = 1; s <= span_count(); ++s)
        for (int32_t j = 1; j <= transfer_point_count(s); ++j) {
            UEBERGABESATZ r;
            if (!read_transfer_record(transfer_first_record(s) + j - 1, r)) continue;
            const float h = DICKE_D(r.sectionKind, r.dims);
            // The lever arm the shear design took for the shift rule.
            const float zTop = 0.9f * (h - r.bwd2), zBottom = 0.9f * (h - r.bwd1);
            const float x = r.x + STEUERDATEN.XKNOT[STEUERDATEN.KNANF[s]];
            data.insert(data.end(), {x, r.theta, r.versatzOben, r.versatzUnten, zTop, zBottom, r.vEd, r.qmax, r.qmin,
                                     r.maxSpacing, static_cast<float>(r.legSpacing)});
            ++points;
        }
    const int32_t result = child_found_or_added(root, "result");
    const int32_t bewehrung = child_found_or_added(result, "Bewehrung");
    const int32_t old = ID_FINDFIRSTCHILD(bewehrung, "Verankerungsdaten");
    if (old > 0) ID_DELETEELEMENT(old);
    const int32_t element = ID_ADDCHILDELEMENT(bewehrung, "Verankerungsdaten");
    ID_SETINT(element, "dataLength", points);
    ID_SETINT(element, "columns", kAnchorageColumns);
    ID_SETBINDATA(element, "data", static_cast<int32_t>(data.size() * sizeof(float)), data.data(), 1);
}

// The bars of flange shear and construction joints the proposal could not lay
// in full, each named among the checks not met (the openings' check names its
// own, at its rows).
void note_short_added_bars(int32_t bewehrung)
{
    const int32_t list = bewehrung > 0 ? ID_FINDFIRSTCHILD(bewehrung, "Zulagen") : 0;
    for (int32_t item = list > 0 ? ID_FINDFIRSTCHILD(list, "zulage") : 0; item > 0;
         item = ID_FINDNEXTCHILD(item, "zulage")) {
        const std::string kind = trimmed_copy(SD_GETSTRING(item, "art"));
        if (kind == "aussparung" || ID_GETINT(item, "erfuellt") == 1) continue;
        note_failed_check(std::string(kind == "fuge" ? "Schubfuge" : "Flanschschub") + ", " +
                          ftn::cp1252_to_utf8(trimmed_copy(SD_GETSTRING(item, "teil"))) + ": erf. " +
                          verdict_number(DD_GETDOUBLE(item, "erf"), 2) + " cm²/m, gewählt " +
                          verdict_number(DD_GETDOUBLE(item, "vorh"), 2) + " cm²/m (" +
                          ftn::cp1252_to_utf8(trimmed_copy(SD_GETSTRING(item, "text"))) + ")");
    }
}

}  // namespace

void BEWEHRUNG(int32_t outputFlag)
{
    if (STEUERDATEN.CALCBEWEHRUNG == 0) return;
    const int32_t root = SITZUNG.rootElement;
    const int32_t rfData = ID_FINDFIRSTCHILD(SITZUNG.inputElement, "rfData");
    const int32_t settings = rfData > 0 ? ID_FINDFIRSTCHILD(rfData, "settings") : 0;
    const bool separate = settings > 0 && ID_GETINT(settings, "bSeparateFile") != 0;
    // The library writes its report part whenever the run writes a report: into
    // its own file when the settings ask for it, else for inclusion here.
    const int32_t libraryFlag = outputFlag == 1 ? 1 : 0;
    const bool include = libraryFlag == 1 && !separate;

    float largest = 0.0f;
    for (int32_t s = 1; s <= span_count(); ++s)
        for (int32_t j = 1; j <= transfer_point_count(s); ++j) {
            UEBERGABESATZ r;
            if (!read_transfer_record(transfer_first_record(s) + j - 1, r)) continue;
            largest = std::max({largest, r.asOben, r.asUnten});
        }
    if (!(largest > 0.001f)) return;

    const std::string reportFile(ftn::trimmed(MKVR_GETPOSITIONNAMEWITHNEWEXTENSION("rtf")));
    if (rfData > 0) {
        write_anchorage_data(root);
        if (libraryFlag == 1) suspend_report();
        try {
            Dll_CallRF_CreateRTF("dlgLintrB", rfData, libraryFlag);
        } catch (...) {
            if (libraryFlag == 1) reopen_report(reportFile, 0, run_switches.reportPage);
            throw;
        }
        if (libraryFlag == 1) reopen_report(reportFile, 0, run_switches.reportPage);
    }

    if (include) {
        const int32_t rtfFiles = ID_FINDFIRSTCHILD(root, "rtfFiles");
        // Included from where the document holds it, without a copy or an intermediate file.
        const std::string_view part = rtfFiles > 0 ? kvdom::bin_data_view(rtfFiles, "RFData") : std::string_view();
        if (!part.empty()) include_report_text(part, "RFDataXX.tmp.rtf");
    }

    const int32_t result = ID_FINDFIRSTCHILD(root, "result");
    const int32_t bewehrung = result > 0 ? ID_FINDFIRSTCHILD(result, "Bewehrung") : 0;
    if (bewehrung > 0 && ID_GETINT(bewehrung, "nichtAbgedeckt") == 1)
        note_failed_check(
            "Bewehrungsvorschlag: die vorhandene Bewehrung deckt nicht an allen Stellen die "
            "erforderliche ab");
    if (bewehrung > 0 && ID_GETINT(bewehrung, "nichtVerankert") == 1)
        note_failed_check("Bewehrungsvorschlag: Verankerung, Stöße oder Staffelung nicht erfüllt");
    note_short_added_bars(bewehrung);
    const ProvidedCurve top =
        read_curve(bewehrung > 0 ? ID_FINDFIRSTCHILD(bewehrung, "Biegebewehrung_oben_vorhanden") : 0);
    const ProvidedCurve bottom =
        read_curve(bewehrung > 0 ? ID_FINDFIRSTCHILD(bewehrung, "Biegebewehrung_unten_vorhanden") : 0);
    trace_line("Bewehrungsvorschlag mit rfData");

    for (int32_t s = 1; s <= span_count(); ++s)
        for (int32_t j = 1; j <= transfer_point_count(s); ++j) {
            const int32_t record = transfer_first_record(s) + j - 1;
            UEBERGABESATZ r;
            if (!read_transfer_record(record, r)) continue;
            const float x = r.x + STEUERDATEN.XKNOT[STEUERDATEN.KNANF[s]];
            area_at(top, x, r.asOben);
            area_at(bottom, x, r.asUnten);
            write_transfer_record(record, r);
            trace_line("i=" + ftn::edit_integer(s, 2) + "   x=" + ftn::edit_fixed(r.x, 6, 2) +
                       "   Asu=" + ftn::edit_fixed(r.asUnten, 6, 2) + "   Aso=" + ftn::edit_fixed(r.asOben, 6, 2));
        }
}
