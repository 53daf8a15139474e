// Flat interface of the continuous beam (one current beam for the process)
// and the bindings of the calculation code. Functions that catch turn every
// failure of the classes into result 0 (and 0.0 for a query).
#include <cmath>
#include <memory>

#include "c1exception.h"
#include "c1traeger.h"
#include "statics.h"
#include "statics_helpers.h"

namespace {

std::unique_ptr<C1Traeger> g_beam;

constexpr double kNegligibleLoad = 0.0001;

bool valid_span(int32_t i) { return g_beam && i >= 1 && i <= g_beam->GetnFeld(); }

template <typename Query>
int32_t query(const char* name, float& out, Query&& q)
{
    out = 0.0f;
    if (!g_beam) return 0;
    return call_dropping_failures(name, [&] {
        out = static_cast<float>(q(*g_beam));
        return 1;
    });
}

}  // namespace

int32_t Traeger_Init()
{
    return call_dropping_failures("Traeger_Init", [] {
        g_beam = std::make_unique<C1Traeger>();
        return 1;
    });
}

int32_t Traeger_Close()
{
    return call_dropping_failures("Traeger_Close", [] {
        g_beam.reset();
        return 1;
    });
}

int32_t Traeger_SetnFeld(int32_t n)
{
    return call_dropping_failures("Traeger_SetnFeld", [n] {
        if (g_beam) g_beam->SetnFeld(n);
        return 1;
    });
}

int32_t Traeger_SetEModul(float e)
{
    if (g_beam) g_beam->E = e;
    return 1;
}

int32_t Traeger_SetFeldL(int32_t i, float length)
{
    return call_dropping_failures("Traeger_SetFeldL", [=] {
        if (valid_span(i)) g_beam->span_at(i).SetL(length);
        return 1;
    });
}

int32_t Traeger_SetIy(int32_t i, float iy)
{
    return call_dropping_failures("Traeger_SetIy", [=] {
        if (valid_span(i)) g_beam->span_at(i).SetIy(iy);
        return 1;
    });
}

int32_t Traeger_SetAufl_l(int32_t i, int32_t code)
{
    return call_dropping_failures("Traeger_SetAufl_l", [=] {
        if (valid_span(i)) g_beam->span_at(i).SetAufl_l(code, 0.0);
        return 1;
    });
}

int32_t Traeger_SetAufl_r(int32_t i, int32_t code)
{
    return call_dropping_failures("Traeger_SetAufl_r", [=] {
        if (valid_span(i)) g_beam->span_at(i).SetAufl_r(code, 0.0);
        return 1;
    });
}

int32_t Traeger_SetEinspannung1_CM(float cm)
{
    if (g_beam) g_beam->springFirst = cm;
    return 1;
}

int32_t Traeger_SetEinspannungN_CM(float cm)
{
    if (g_beam) g_beam->springLast = cm;
    return 1;
}

int32_t Traeger_SetAlleLagerEingespannt(int32_t flag)
{
    if (g_beam) g_beam->allFixed = flag != 0;
    return 1;
}

int32_t Traeger_SetLast(int32_t kind, int32_t ref, float p1, float p2, float q1, float q2, int32_t lf)
{
    if (!g_beam) return 0;
    return call_dropping_failures("Traeger_SetLast", [=] {
        if (std::fabs(q1) <= kNegligibleLoad && std::fabs(q2) <= kNegligibleLoad) return 0;
        C1LastListen& loads = g_beam->load_lists();
        switch (kind) {
        case 0:
            loads.AddLast0(lf, ref, p1, p2, q1, q2, "");
            break;
        case 1:
            loads.AddLast1(lf, ref, p1, p2, q1, q2, "", 1);
            break;
        case 2:
            loads.AddLast2(lf, ref, p1, q1, "", 1);
            break;
        case 3:
            loads.AddLast3(lf, ref, p1, q1, "");
            break;
        case 4:
            loads.AddLast4(lf, ref, p1, p2, q1, "");
            break;
        case 5:
            loads.AddLast5(lf, ref, q1, "");
            break;
        default:
            break;
        }
        return 1;
    });
}

// 1 when every load case was computed; 0 when the beam failed or a load
// case's three-moment iteration did not converge (its moments are then the
// ones it had before and must not be taken as results).
int32_t Traeger_Calc()
{
    if (!g_beam) return 1;
    return call_dropping_failures("Traeger_Calc", [] {
        if (g_beam->Calc() != 1) return 0;
        return g_beam->unconverged_cases().empty() ? 1 : 0;
    });
}

int32_t Traeger_CalcMx(int32_t lf, float x, float& m)
{
    return query("Traeger_CalcMx", m, [=](const C1Traeger& b) { return b.CalcMx(lf, x); });
}
int32_t Traeger_CalcQx(int32_t lf, float x, float& q)
{
    return query("Traeger_CalcQx", q, [=](const C1Traeger& b) { return b.CalcQx(lf, x); });
}
int32_t Traeger_CalcNx(int32_t lf, float x, float& n)
{
    return query("Traeger_CalcNx", n, [=](const C1Traeger& b) { return b.CalcNx(lf, x); });
}
int32_t Traeger_CalcA(int32_t lf, int32_t i, float& a)
{
    return query("Traeger_CalcA", a, [=](const C1Traeger& b) { return b.CalcA(lf, i); });
}
int32_t Traeger_CalcMA(int32_t lf, int32_t i, float& m)
{
    return query("Traeger_CalcMA", m, [=](const C1Traeger& b) { return b.CalcMA(lf, i); });
}

// ---- bindings of the calculation code ----------------------------------------------------
namespace {
struct ResultCell {
    float value = 0.0f;
    int32_t status = 0;
};
ResultCell g_mx, g_qx, g_nx, g_a, g_ma;

template <typename Flat, typename... Args>
float cell(ResultCell& c, Flat flat, Args... args)
{
    c.status = flat(args..., c.value);
    return c.value;
}
}  // namespace

int32_t ITR_INIT() { return Traeger_Init(); }
int32_t ITR_CLOSE() { return Traeger_Close(); }
int32_t ITR_SETNFELD(int32_t n) { return Traeger_SetnFeld(n); }
int32_t ITR_SETEMODUL(float e) { return Traeger_SetEModul(e); }
int32_t ITR_SETFELDL(int32_t i, float length) { return Traeger_SetFeldL(i, length); }
int32_t ITR_SETIY(int32_t i, float iy) { return Traeger_SetIy(i, iy); }
int32_t ITR_SETAUFL_L(int32_t i, int32_t condition) { return Traeger_SetAufl_l(i, condition); }
int32_t ITR_SETAUFL_R(int32_t i, int32_t condition) { return Traeger_SetAufl_r(i, condition); }
int32_t ITR_SETEINSPANNUNG1_CM(float cm) { return Traeger_SetEinspannung1_CM(cm); }
int32_t ITR_SETEINSPANNUNGN_CM(float cm) { return Traeger_SetEinspannungN_CM(cm); }
int32_t ITR_SETALLELAGEREINGESPANNT(int32_t flag) { return Traeger_SetAlleLagerEingespannt(flag); }
int32_t ITR_SETLAST(int32_t kind, int32_t i, float x, float length, float q1, float q2, int32_t loadCase)
{
    return Traeger_SetLast(kind, i, x, length, q1, q2, loadCase);
}
int32_t ITR_CALC() { return Traeger_Calc(); }
float DTR_CALCMX(int32_t loadCase, float x) { return cell(g_mx, Traeger_CalcMx, loadCase, x); }
float DTR_CALCQX(int32_t loadCase, float x) { return cell(g_qx, Traeger_CalcQx, loadCase, x); }
float DTR_CALCNX(int32_t loadCase, float x) { return cell(g_nx, Traeger_CalcNx, loadCase, x); }
float DTR_CALCA(int32_t loadCase, int32_t k) { return cell(g_a, Traeger_CalcA, loadCase, k); }
float DTR_CALCMA(int32_t loadCase, int32_t k) { return cell(g_ma, Traeger_CalcMA, loadCase, k); }
