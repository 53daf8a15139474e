// Result records under the document's "result": the curve records of the
// drawings, the support reactions per action ("Auflager") and the support
// positions ("signifikante_x").
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "analysis.h"
#include "kvrdom.h"
#include "model.h"
#include "report_sections.h"
#include "sections_common.h"
#include "session.h"

namespace {

// a and b count as equal when a lies within 0.1 % of b (so 0 equals only 0).
bool NearlyEqual(float a, float b)
{
    const float lo = std::min(0.999f * b, 1.001f * b);
    const float hi = std::max(0.999f * b, 1.001f * b);
    return a >= lo && a <= hi;
}

// Value of a tidied line at x (below its first x its first value, above its
// last x its last value, else the first enclosing segment).
float ValueAt(const CurveLine& line, float x)
{
    const std::size_t n = line.x.size();
    if (n == 0) return 0.0f;
    if (x < line.x.front()) return line.value.front();
    if (x > line.x.back()) return line.value.back();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float x1 = line.x[i], x2 = line.x[i + 1];
        if (x < x1 || x > x2) continue;
        if (x1 == x2) return line.value[i];
        return line.value[i] + (line.value[i + 1] - line.value[i]) * (x - x1) / (x2 - x1);
    }
    return line.value.back();
}

float BeamLength()
{
    const int32_t n = SpanCount();
    return n >= 1 ? STEUERDATEN.XKNOT[STEUERDATEN.KNEND[n]] : 0.0f;
}

// Support points that carry a support, in ascending order.
std::vector<int32_t> RealSupports()
{
    std::vector<int32_t> out;
    for (int32_t k = 1; k <= SpanCount() + 1; ++k)
        if (SupportType(k) != 0) out.push_back(k);
    return out;
}

void SetFloats(int32_t element, const std::vector<float>& data)
{
    ID_SETBINDATA(element, "data", static_cast<int32_t>(data.size() * sizeof(float)), data.data(), 1);
}

// Deletes child `name` of result when present and adds it anew.
int32_t FreshChild(int32_t result, std::string_view name)
{
    const int32_t old = ID_FINDFIRSTCHILD(result, name);
    if (old > 0) ID_DELETEELEMENT(old);
    return ID_ADDCHILDELEMENT(result, name);
}

}  // namespace

bool CurveLineCarriesValues(const CurveLine& line)
{
    if (line.x.empty()) return false;
    const auto [lo, hi] = std::minmax_element(line.value.begin(), line.value.end());
    return std::max(std::fabs(*lo), std::fabs(*hi)) >= 0.01f;
}

void TidyCurveLine(CurveLine& line)
{
    const std::size_t n = std::min(line.x.size(), line.value.size());
    std::vector<std::pair<float, float>> points(n);
    for (std::size_t i = 0; i < n; ++i) points[i] = {line.x[i], line.value[i]};
    std::sort(points.begin(), points.end());

    std::vector<std::pair<float, float>> kept;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0 && NearlyEqual(points[i - 1].first, points[i].first) &&
            NearlyEqual(points[i - 1].second, points[i].second))
            continue;
        kept.push_back(points[i]);
    }
    if (kept.size() >= 2) {
        if (NearlyEqual(kept[0].first, kept[1].first) && std::fabs(kept[0].second) < 0.001f) kept.erase(kept.begin());
        const std::size_t m = kept.size();
        if (m >= 2 && NearlyEqual(kept[m - 1].first, kept[m - 2].first) && std::fabs(kept[m - 1].second) < 0.001f)
            kept.pop_back();
    }
    line.x.clear();
    line.value.clear();
    for (const auto& p : kept) {
        line.x.push_back(p.first);
        line.value.push_back(p.second);
    }
}

void WriteCurveRecord(int32_t element, CurveLine line1, CurveLine line2, bool line2On, const std::string& title,
                      const std::string& unit, bool absolute)
{
    if (element <= 0 || !(BeamLength() > 0.0001f)) return;
    const bool has1 = CurveLineCarriesValues(line1);
    const bool has2 = line2On && CurveLineCarriesValues(line2);
    if (!has1 && !has2) return;
    if (has1) TidyCurveLine(line1);
    if (has2) TidyCurveLine(line2);

    std::vector<float> data;
    int32_t type = 0, count = 0;
    if (has1 && has2) {
        type = 2;
        count = static_cast<int32_t>(line1.x.size());
        for (std::size_t i = 0; i < line1.x.size(); ++i) {
            data.push_back(line1.x[i]);
            data.push_back(ValueAt(line2, line1.x[i]));
            data.push_back(line1.value[i]);
        }
    } else {
        const CurveLine& only = has1 ? line1 : line2;
        count = static_cast<int32_t>(only.x.size());
        for (std::size_t i = 0; i < only.x.size(); ++i) {
            data.push_back(only.x[i]);
            data.push_back(only.value[i]);
        }
    }
    if (absolute) ID_SETINT(element, "bAbsolut", 1);
    ID_SETINT(element, "type", type);
    ID_SETINT(element, "dataLength", count);
    ID_SETSTRING(element, "unit", unit);
    ID_SETSTRING(element, "title", Trimmed(Padded(title, 64)));
    SetFloats(element, data);
}

void PLOTAUFLAGER()
{
    const Lastdaten& L = LASTDATEN;
    const int32_t result = FindOrAddChild(SITZUNG.rootElement, "result");
    const int32_t auflager = FreshChild(result, "Auflager");
    ID_SETSTRING(auflager, "title", InputCaption("Auflagerreaktionen", 48));
    const std::vector<int32_t> supports = RealSupports();
    for (int32_t d = 1; d <= 18; ++d) {
        if (d <= 17 && !ActionSlotInUse(d)) continue;
        const int32_t einw = ID_ADDCHILDELEMENT(auflager, "Einw");
        if (d <= 17)
            ID_SETSTRING(einw, "title", Trimmed(std::string_view(L.EWTEXT[d], 48)));
        else
            ID_SETSTRING(einw, "title", InputCaption("extremal ", 48));
        const int32_t first = d <= 17 ? d : 19;
        const int32_t second = d <= 17 ? d : 18;
        std::vector<float> az, my;
        for (int32_t k : supports) {
            az.insert(az.end(), {SupportX(k), L.EINW_AUFZ[first][k], L.EINW_AUFZ[second][k]});
            my.insert(my.end(), {SupportX(k), L.EINW_AUFM[first][k], L.EINW_AUFM[second][k]});
        }
        const struct {
            const char* name;
            const char* unit;
            const std::vector<float>& data;
        } records[2] = {{"Az", "kN", az}, {"My", "kNm", my}};
        for (const auto& r : records) {
            const int32_t e = ID_ADDCHILDELEMENT(einw, r.name);
            ID_SETSTRING(e, "title", r.name);
            ID_SETSTRING(e, "unit", r.unit);
            ID_SETINT(e, "type", 3);
            ID_SETINT(e, "dataLength", static_cast<int32_t>(supports.size()));
            SetFloats(e, r.data);
        }
    }
}

void PLOTXSTELLEN()
{
    const int32_t result = FindOrAddChild(SITZUNG.rootElement, "result");
    const int32_t element = FreshChild(result, "signifikante_x");
    const std::string title = InputCaption("signifikante x-Stellen", 48);
    ID_SETSTRING(element, "title", title);
    std::vector<float> xs;
    for (int32_t k : RealSupports()) xs.push_back(SupportX(k));
    ID_SETSTRING(element, "title", title);
    ID_SETSTRING(element, "unit", "");
    ID_SETINT(element, "type", -1);
    ID_SETINT(element, "dataLength", static_cast<int32_t>(xs.size()));
    SetFloats(element, xs);
}
