// Input echo: the cross-section chapter (one section, or the regions grouped
// by shape with the stiffness course).
#include <cmath>
#include <vector>

#include "annotations.h"
#include "model.h"
#include "report.h"
#include "report_sections.h"
#include "report_templates.h"
#include "sections_common.h"

namespace {

float A(const SectionRecord& r, int k) { return r.pair[k - 1].value; }
int Kind(const SectionRecord& r) { return static_cast<int>(A(r, SEC_KIND)); }

// T-beam dimensions in the order of the report: b0, h0, bm, h, hs, ex. The
// eccentricity is the one the effective-width step computed (value 10).
struct TBeam {
    float b0, h0, bm, h, hs, ex;
    bool flangeBottom;
};
TBeam TBeamOf(const SectionRecord& r)
{
    TBeam t{};
    t.flangeBottom = static_cast<int>(A(r, SEC_FLANGEPOS)) >= 2;
    t.h0 = A(r, 6) + A(r, 8) + A(r, 9);
    t.hs = A(r, 9);
    t.ex = A(r, 10);
    if (!t.flangeBottom) {
        t.b0 = A(r, 7);
        t.bm = A(r, 5);
        t.h = A(r, 6);
    } else {
        t.b0 = A(r, 5);
        t.bm = A(r, 7);
        t.h = A(r, 8);
    }
    return t;
}

void OneRegion(const SectionRecord& r)
{
    RTF_NEWPARAGRAPH(1);
    ANNOTATE_WRITE("QUER", 0, 0);
    switch (Kind(r)) {
    case 1:
        SectionWriteLine(1);
        SectionWriteLine(2);
        SectionWriteLine(A(r, 7) < 2.0f ? 3 : 4, {A(r, 5), A(r, 6)});
        break;
    case 2:
    case 3: {
        const TBeam t = TBeamOf(r);
        SectionWriteLine(6);
        SectionWriteLine(7);
        SectionWriteLine(t.flangeBottom ? 8 : 9, {t.b0, t.h0, t.bm, t.h, t.hs, t.ex});
        break;
    }
    case 5:
        SectionWriteLine(11);
        SectionWriteLine(12);
        SectionWriteLine(13, {A(r, 5), A(r, 6), A(r, 7), A(r, 8), A(r, 9), A(r, 10), A(r, 11)});
        break;
    case 6:
        SectionWriteLine(15);
        SectionWriteLine(16);
        SectionWriteLine(17, {A(r, 5), A(r, 6), A(r, 7), A(r, 8), A(r, 9), A(r, 10), A(r, 11), A(r, 12)});
        break;
    case 7:
        SectionWriteLine(19);
        SectionWriteLine(20);
        SectionWriteLine(21, {A(r, 5), A(r, 6), A(r, 7), A(r, 8), A(r, 9)});
        break;
    default:
        break;
    }
    RTF_ENDTABLE();
}

struct Region {
    float x = 0, length = 0, area = 0, inertia = 0;
    int kind = 0, number = 0;
};

void SeveralRegions(int32_t count)
{
    const Steuerdaten& S = STEUERDATEN;
    LIESFORMAT(kRegionTemplate);
    std::vector<Region> regions(static_cast<std::size_t>(count));
    for (int32_t c = 1; c <= count; ++c) {
        SectionRecord r;
        read_section_record(S.QREC1 + c - 1, r);
        Region& g = regions[static_cast<std::size_t>(c - 1)];
        g.x = A(r, SEC_X);
        g.length = A(r, SEC_LENGTH);
        g.kind = Kind(r);
        float web = 0, h = 0, zb = 0, zt = 0;
        QWERTE(r, r, g.kind, 0.0f, web, h, g.area, g.inertia, zb, zt);
    }

    ANNOTATE_WRITE("QUER", 1, 0);
    SectionWriteLine(1);
    SectionWriteLine(3);

    int number = 0;
    for (int kind : {1, 2, 3, 5, 6, 7}) {
        bool first = true;
        for (int32_t c = 1; c <= count; ++c) {
            Region& g = regions[static_cast<std::size_t>(c - 1)];
            if (g.kind != kind) continue;
            g.number = ++number;
            SectionRecord r;
            read_section_record(S.QREC1 + c - 1, r);
            const float hz = A(r, SEC_HZ);
            switch (kind) {
            case 1:
                if (first) SectionWriteLine(5);
                SectionWriteLine(A(r, 7) < 2.0f ? 6 : 7, {number, hz, A(r, 5), A(r, 6)});
                break;
            case 2:
            case 3: {
                if (first) SectionWriteLine(kind == 2 ? 10 : 8);
                const TBeam t = TBeamOf(r);
                SectionWriteLine(t.flangeBottom ? 11 : 12, {number, hz, t.b0, t.h0, t.bm, t.h, t.hs});
                if (kind == 2 && std::fabs(t.ex) > 0.001f) SectionWriteLine(13, {t.ex});
                break;
            }
            case 5:
                if (first) {
                    SectionWriteLine(14);
                    SectionWriteLine(15);
                }
                SectionWriteLine(16, {number, hz, A(r, 5), A(r, 6), A(r, 7)});
                SectionWriteLine(17, {A(r, 8), A(r, 9), A(r, 10), A(r, 11)});
                break;
            case 6:
                if (first) {
                    SectionWriteLine(18);
                    SectionWriteLine(19);
                }
                SectionWriteLine(20, {number, hz, A(r, 5), A(r, 6), A(r, 7), A(r, 8), A(r, 9)});
                SectionWriteLine(21, {A(r, 10), A(r, 11), A(r, 12)});
                break;
            case 7:
                if (first) SectionWriteLine(22);
                SectionWriteLine(23, {number, hz, A(r, 5), A(r, 6), A(r, 7), A(r, 8), A(r, 9)});
                break;
            default:
                break;
            }
            first = false;
        }
    }
    RTF_ENDTABLE();
    RTF_NEWPARAGRAPH(1);

    SectionWriteLine(25);
    SectionWriteLine(26);
    SectionWriteLine(27);
    for (const Region& g : regions) SectionWriteLine(29, {g.x, g.length, g.number, g.area, g.inertia});
    RTF_ENDTABLE();
}

}  // namespace

void AUSGQUER()
{
    const Steuerdaten& S = STEUERDATEN;
    if (S.PROTQUER != 1) return;
    LIESFORMAT(kSectionTemplate);
    const int32_t count = std::max<int32_t>(S.NQUER, 0);
    if (count == 0) return;
    if (count == 1) {
        SectionRecord r;
        read_section_record(S.QREC1, r);
        OneRegion(r);
    } else {
        SeveralRegions(count);
    }
}
