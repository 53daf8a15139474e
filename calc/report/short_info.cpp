// Short information of the run: the extreme design values, the governing
// reinforcement, the deflections and the remarks of the checks, stored as
// "message" of the document's "result"; and the same values as a text of
// their own in quick mode.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "design_results.h"
#include "run_switches.h"
#include "kvrdom.h"
#include "model.h"
#include "quickies.h"
#include "report.h"
#include "report_sections.h"
#include "report_templates.h"
#include "sections_common.h"
#include "session.h"
#include "units.h"

namespace {

float field_at(const UEBERGABESATZ& r, std::size_t offset)
{
    float v = 0.0f;
    std::memcpy(&v, reinterpret_cast<const char*>(&r) + offset, sizeof v);
    return v;
}

std::string short_caption(std::string_view text) { return padded_to(input_caption(text, 48), 32); }

std::string remark_text(int k)
{
    const auto& note = short_info_notes[static_cast<std::size_t>(k - 1)];
    return std::string(note.data(), note.size());
}

}  // namespace

std::string kurzinfo_message()
{
    float mMax = -9999990.0f, qMax = -9999990.0f, asBottom = -9999990.0f, asTop = -9999990.0f, asShear = -9999990.0f;
    float mMin = 9999990.0f, qMin = 9999990.0f;
    // Every point record of every span: the records the message describes.
    for (int32_t j = 1; j <= span_count(); ++j)
        for (int32_t k = 1; k <= transfer_point_count(j); ++k) {
            UEBERGABESATZ r;
            if (!read_transfer_record(transfer_first_record(j) + k - 1, r)) continue;
            mMax = std::max(mMax, field_at(r, 20));
            mMin = std::min(mMin, field_at(r, 24));
            qMax = std::max(qMax, field_at(r, 28));
            qMin = std::min(qMin, field_at(r, 32));
            asBottom = std::max({asBottom, field_at(r, 160), field_at(r, 52)});
            asTop = std::max({asTop, field_at(r, 156), field_at(r, 48)});
            asShear = std::max(asShear, field_at(r, 64));
        }

    const bool chosen = STEUERDATEN.CALCBEWEHRUNG == 1;
    std::string lines[7];
    lines[0] = short_caption("max Bemessungsmoment") + ftn::edit_fixed(mMax, 10, 2) + " kNm";
    lines[1] = short_caption("min Bemessungsmoment") + ftn::edit_fixed(mMin, 10, 2) + " kNm";
    lines[2] = short_caption("max Bemessungsquerkraft") +
               ftn::edit_fixed(std::max(std::fabs(qMax), std::fabs(qMin)), 10, 2) + " kN";
    lines[3] = short_caption(chosen ? "gew. max Biegebewehrung unten" : "erf. max Biegebewehrung unten") +
               ftn::edit_fixed(asBottom, 10, 2) + " cm\xb2, " + padded_to(remark_text(1), 48);
    lines[4] = short_caption(chosen ? "gew. max Biegebewehrung oben" : "erf. max Biegebewehrung oben") +
               ftn::edit_fixed(asTop, 10, 2) + " cm\xb2, " + padded_to(remark_text(2), 48);
    lines[5] = short_caption("erf. Schubbewehrung") + ftn::edit_fixed(asShear, 10, 2) + " cm\xb2/m, " +
               padded_to(remark_text(3), 48);
    lines[6] = short_caption("Verformungen im Zustand I, II") + ftn::edit_fixed(largest_deflections.zustandI, 7, 2) +
               " mm, " + ftn::edit_fixed(largest_deflections.zustandII, 7, 2) + " mm";

    std::string message;
    for (int i = 0; i < 7; ++i) {
        if (i > 0) message += '\n';
        message += trimmed_copy(lines[i]);
    }
    for (int k = 4; k <= 10; ++k) {
        const std::string remark = trimmed_copy(remark_text(k));
        if (!remark.empty()) message = trimmed_copy(message) + "\n" + remark;
    }
    if (message.size() > 2048) message.resize(2048);
    return trimmed_copy(message);
}

void KURZINFO()
{
    const int32_t result = child_found_or_added(SITZUNG.rootElement, "result");
    ID_SETSTRING(result, "message", kurzinfo_message());
}

namespace {

// Extremes of the point records that the quick-mode text reports, in the order
// of its lines.
struct ShortTextValues {
    float mMax = 0.0f, mMin = 0.0f, vMax = 0.0f, asBottom = 0.0f, asTop = 0.0f, asShear = 0.0f;
};

// Reads every point record of every span; false when one cannot be read. A beam
// without point records reports zeros, never the start values of the search.
bool collect_short_text_values(ShortTextValues& v)
{
    bool any = false;
    for (int32_t j = 1; j <= span_count(); ++j)
        for (int32_t k = 1; k <= transfer_point_count(j); ++k) {
            UEBERGABESATZ r;
            if (!read_transfer_record(transfer_first_record(j) + k - 1, r)) return false;
            const float shear = std::max(std::fabs(r.qmax), std::fabs(r.qmin));
            const float bottom = std::max(r.asUnten, r.asEndUnten);
            const float top = std::max(r.asOben, r.asEndOben);
            if (!any) {
                v = {r.mEd, r.mEdMin, shear, bottom, top, r.asw};
                any = true;
                continue;
            }
            v.mMax = std::max(v.mMax, r.mEd);
            v.mMin = std::min(v.mMin, r.mEdMin);
            v.vMax = std::max(v.vMax, shear);
            v.asBottom = std::max(v.asBottom, bottom);
            v.asTop = std::max(v.asTop, top);
            v.asShear = std::max(v.asShear, r.asw);
        }
    return true;
}

constexpr std::string_view kShortTextJob = "TEXT: KURZINFO";

}  // namespace

int32_t SHORTTXT()
{
    if (IQ_FINDINDEXOFTODO(kShortTextJob) <= 0) return 0;
    // The records are read before the job's file is opened, so that a record
    // that cannot be read leaves no half-written text behind.
    ShortTextValues v;
    if (!collect_short_text_values(v)) return -1;
    if (IQ_OPENTEXT(kShortTextJob) <= 0) return 0;
    LIESFORMAT(kShortTextTemplate);
    section_write_line(1);
    section_write_line(2, {v.mMax});
    section_write_line(3, {v.mMin});
    section_write_line(4, {v.vMax});
    section_write_line(5, {v.asBottom});
    section_write_line(6, {v.asTop});
    section_write_line(7, {v.asShear});
    RTF_ENDTABLE();
    IQ_CLOSETEXT();
    return 1;
}
