// Stand-ins of the statics class library bindings: climate loads, load takeover and the
// continuous beam of the torsion model.
#include "statics.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace {

// ---- climate loads and takeover ---------------------------------------------------------
std::vector<int32_t> g_climate_kinds;
std::vector<TakenOverLoad> g_injected_loads;
std::vector<TakenOverLoad> g_taken_over;
bool g_takeover_open = false;

// ---- continuous beam ----------------------------------------------------------------------
struct BeamLoad {
  int32_t kind;   // 1 linear line load, 2 point load
  float x, length, q1, q2;
};

struct SpanEnds {
  double mLeft = 0.0, mRight = 0.0;  // sagging-positive end moments
};

struct Beam {
  bool exists = false;
  int32_t n = 0;
  float e = 0.0f;
  bool allFixed = false;
  std::vector<float> length, iy;
  std::vector<int32_t> condLeft, condRight;
  std::map<int32_t, std::vector<std::vector<BeamLoad>>> loads;  // load case -> span -> loads
  std::map<int32_t, std::vector<SpanEnds>> ends;                // results per load case
};
Beam g_beam;

bool valid_span(int32_t i) { return g_beam.exists && i >= 1 && i <= g_beam.n; }

// Load intensity integrals of one linear load over [from, to] within the span:
// resultant and first moment about 0.
void linear_part(const BeamLoad& ld, double from, double to, double& w, double& wx) {
  w = wx = 0.0;
  double a = ld.x, b = ld.x + ld.length;
  double lo = std::max(a, from), hi = std::min(b, to);
  if (hi <= lo || ld.length <= 0.0f) return;
  // q(s) = q1 + (q2 - q1) (s - a) / length, integrated with 2-point Gauss (exact for
  // degree 3; the integrands are at most quadratic).
  static const double g[2] = {-0.5773502691896258, 0.5773502691896258};
  for (double gp : g) {
    double s = 0.5 * (lo + hi) + 0.5 * (hi - lo) * gp;
    double q = ld.q1 + (ld.q2 - ld.q1) * (s - a) / ld.length;
    w += 0.5 * (hi - lo) * q;
    wx += 0.5 * (hi - lo) * q * s;
  }
}

// Resultant of all loads of a span left of x (point loads at x excluded) and its moment
// about 0.
void loads_left_of(const std::vector<BeamLoad>& lds, double x, double& w, double& wx) {
  w = wx = 0.0;
  for (const BeamLoad& ld : lds) {
    if (ld.kind == 2) {
      if (ld.x < x) {
        w += ld.q1;
        wx += ld.q1 * ld.x;
      }
    } else if (ld.kind == 1) {
      double pw, pwx;
      linear_part(ld, -1e30, x, pw, pwx);
      w += pw;
      wx += pwx;
    }
  }
}

// Fixed-end moments (sagging positive) of a span clamped at both ends.
void fixed_end_moments(const std::vector<BeamLoad>& lds, double L, double& mL, double& mR) {
  mL = mR = 0.0;
  auto point = [&](double p, double a) {
    double b = L - a;
    mL -= p * a * b * b / (L * L);
    mR -= p * a * a * b / (L * L);
  };
  static const double g[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
  static const double wg[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
  for (const BeamLoad& ld : lds) {
    if (ld.kind == 2) {
      point(ld.q1, ld.x);
    } else if (ld.kind == 1 && ld.length > 0.0f) {
      double lo = std::max(0.0, double(ld.x)), hi = std::min(L, double(ld.x) + ld.length);
      if (hi <= lo) continue;
      for (int k = 0; k < 3; ++k) {
        double s = 0.5 * (lo + hi) + 0.5 * (hi - lo) * g[k];
        double q = ld.q1 + (ld.q2 - ld.q1) * (s - ld.x) / ld.length;
        point(q * wg[k] * 0.5 * (hi - lo), s);
      }
    }
  }
}

// Shear of span i at local x for the given end moments.
double span_shear(const std::vector<BeamLoad>& lds, double L, bool freeLeft, bool freeRight,
                  const SpanEnds& se, double x) {
  double wl, wxl, wt, wxt;
  loads_left_of(lds, x, wl, wxl);
  loads_left_of(lds, 1e30, wt, wxt);
  if (freeLeft && freeRight) return 0.0;
  if (freeLeft) return -wl;
  if (freeRight) return wt - wl;
  double ra = (wt * L - wxt) / L;  // simple-beam reaction at the left end
  return ra - wl + (se.mRight - se.mLeft) / L;
}

void solve_load_case(int32_t lc) {
  const int32_t n = g_beam.n;
  std::vector<SpanEnds> res(n + 1);
  const auto& lds = g_beam.loads[lc];
  std::vector<bool> freeL(n + 1), freeR(n + 1);
  for (int32_t i = 1; i <= n; ++i) {
    freeL[i] = g_beam.condLeft[i] == 0;
    freeR[i] = g_beam.condRight[i] == 0;
  }
  // Fixed-end moments of the supported spans; cantilevers are statically determinate and
  // hand their support moment to the joint.
  std::vector<double> fL(n + 1), fR(n + 1), k(n + 1);
  std::vector<double> jointMoment(n + 2, 0.0);  // external moment (sagging sense) at joints
  for (int32_t i = 1; i <= n; ++i) {
    double L = g_beam.length[i];
    if (L <= 0.0) continue;
    if (freeL[i] || freeR[i]) {
      double w, wx;
      loads_left_of(lds[i], 1e30, w, wx);
      if (freeR[i] && !freeL[i]) res[i].mLeft = -(wx);          // moment of the loads about 0
      if (freeL[i] && !freeR[i]) res[i].mRight = -(w * L - wx);  // about L
      continue;
    }
    fixed_end_moments(lds[i], L, fL[i], fR[i]);
    k[i] = double(g_beam.iy[i] > 0 ? g_beam.iy[i] : 1.0f) / L;
  }
  // Joint rotations: joints between supported spans are free unless every support is
  // fixed; the two beam ends are hinged unless every support is fixed.
  // Slope deflection in sagging terms: mLeft = fL - k (4 tA + 2 tB), mRight = fR + k (2 tA + 4 tB)
  // with t the clockwise rotation scaled by 1/E; joint equilibrium: mRight(i-1) = mLeft(i)
  // (+ the moment a cantilever hands over).
  std::vector<int32_t> unknown(n + 2, 0);
  int32_t nu = 0;
  if (!g_beam.allFixed) {
    for (int32_t j = 1; j <= n + 1; ++j) {
      bool leftSpan = j >= 2 && k[j - 1] > 0.0;
      bool rightSpan = j <= n && k[j] > 0.0;
      if (leftSpan || rightSpan) unknown[j] = ++nu;
    }
  }
  std::vector<double> theta(n + 2, 0.0);
  if (nu > 0) {
    std::vector<std::vector<double>> a(nu + 1, std::vector<double>(nu + 2, 0.0));
    for (int32_t j = 1; j <= n + 1; ++j) {
      int32_t r = unknown[j];
      if (r == 0) continue;
      // sum over the member ends at j of the end moment acting on the joint = 0:
      // mRight(j-1) - mLeft(j) - handed-over cantilever moments = 0
      double rhs = 0.0;
      if (j >= 2 && k[j - 1] > 0.0) {  // span j-1 ends at j: mRight = fR + k(2tA + 4tB)
        a[r][r] += 4 * k[j - 1];
        if (unknown[j - 1]) a[r][unknown[j - 1]] += 2 * k[j - 1];
        rhs -= fR[j - 1];
      } else if (j >= 2) {
        rhs -= res[j - 1].mRight;  // cantilever to the left of joint j
      }
      if (j <= n && k[j] > 0.0) {  // span j starts at j: -mLeft = -fL + k(4tA + 2tB)
        a[r][r] += 4 * k[j];
        if (unknown[j + 1]) a[r][unknown[j + 1]] += 2 * k[j];
        rhs += fL[j];
      } else if (j <= n) {
        rhs += res[j].mLeft;  // cantilever to the right of joint j
      }
      a[r][nu + 1] = rhs;
    }
    // Gaussian elimination (the system is small and diagonally dominant).
    for (int32_t c = 1; c <= nu; ++c) {
      double piv = a[c][c];
      if (std::fabs(piv) < 1e-30) continue;
      for (int32_t r2 = c + 1; r2 <= nu; ++r2) {
        double f = a[r2][c] / piv;
        if (f == 0.0) continue;
        for (int32_t c2 = c; c2 <= nu + 1; ++c2) a[r2][c2] -= f * a[c][c2];
      }
    }
    std::vector<double> t(nu + 1, 0.0);
    for (int32_t r2 = nu; r2 >= 1; --r2) {
      double s = a[r2][nu + 1];
      for (int32_t c2 = r2 + 1; c2 <= nu; ++c2) s -= a[r2][c2] * t[c2];
      t[r2] = std::fabs(a[r2][r2]) < 1e-30 ? 0.0 : s / a[r2][r2];
    }
    for (int32_t j = 1; j <= n + 1; ++j)
      if (unknown[j]) theta[j] = t[unknown[j]];
  }
  for (int32_t i = 1; i <= n; ++i) {
    if (k[i] <= 0.0) continue;
    res[i].mLeft = fL[i] - k[i] * (4 * theta[i] + 2 * theta[i + 1]);
    res[i].mRight = fR[i] + k[i] * (2 * theta[i] + 4 * theta[i + 1]);
  }
  g_beam.ends[lc] = res;
}

// Span of a global x and its local position; 0 when on no span.
int32_t span_of(float x, double& local) {
  double start = 0.0;
  for (int32_t i = 1; i <= g_beam.n; ++i) {
    double end = start + g_beam.length[i];
    if (x >= start - 1e-6 && (x < end || (i == g_beam.n && x <= end + 1e-6))) {
      local = x - start;
      return i;
    }
    start = end;
  }
  return 0;
}

}  // namespace

// ---- climate loads ---------------------------------------------------------------------------
int32_t IKL_INIT(int32_t) { return 1; }
int32_t IKL_READHAUSGEOM(int32_t) { return 1; }
int32_t IKL_READHAUSLAST(int32_t) { return 1; }
int32_t IKL_READSYST(int32_t) { return 1; }
int32_t IKL_READQUER(int32_t) { return 1; }
int32_t IKL_SETEMODUL(float) { return 1; }
int32_t IKL_CALC() { return 1; }
int32_t IKL_KLIMALASTVORHANDEN(int32_t k) {
  for (int32_t kind : g_climate_kinds)
    if (kind == k) return 1;
  return 0;
}
int32_t IKL_GETNLASTEN() { return 0; }
int32_t IKL_GETLAST(int32_t, int32_t&, int32_t&, int32_t&, float&, float&, float&, float&) {
  return 0;
}
float DKL_GETZ(int32_t, int32_t, float) { return 0.0f; }

// ---- load takeover ---------------------------------------------------------------------------
int32_t ILU_INIT(int32_t) {
  g_taken_over = g_injected_loads;
  g_takeover_open = true;
  return 1;
}
int32_t ILU_SETPZFUNZT() { return 1; }
int32_t ILU_SETMYFUNZT() { return 1; }
int32_t ILU_SETPZLFUNZT() { return 1; }
int32_t ILU_SETMXFUNZT() { return 1; }
int32_t ILU_SETMXLFUNZT() { return 1; }
int32_t ILU_GETANZLASTEN() { return g_takeover_open ? int32_t(g_taken_over.size()) : 0; }
int32_t ILU_GETLAST(int32_t i, int32_t& sourceKind, int32_t& second, int32_t& action, float& x,
                    float& length, float& v1, float& v2, float& v3, float& v4, float& v5,
                    float& v6) {
  if (!g_takeover_open || i < 0 || i >= int32_t(g_taken_over.size())) return 0;
  const TakenOverLoad& t = g_taken_over[size_t(i)];
  sourceKind = t.sourceKind;
  second = 0;
  action = t.action;
  x = t.x;
  length = t.length;
  v1 = v2 = v6 = 0.0f;
  v3 = t.vertical;
  v4 = t.moment1;
  v5 = t.moment2;
  return 1;
}
int32_t ILU_CLOSE() {
  g_taken_over.clear();
  g_takeover_open = false;
  return 1;
}

void statics_inject_taken_over_loads(const std::vector<TakenOverLoad>& loads) {
  g_injected_loads = loads;
}
void statics_inject_climate_kinds(const std::vector<int32_t>& kinds) { g_climate_kinds = kinds; }
void statics_clear_injections() {
  g_injected_loads.clear();
  g_climate_kinds.clear();
}

// ---- continuous beam -------------------------------------------------------------------------
int32_t ITR_INIT() {
  g_beam = Beam{};
  g_beam.exists = true;
  return 1;
}
int32_t ITR_CLOSE() {
  g_beam = Beam{};
  return 1;
}
int32_t ITR_SETNFELD(int32_t n) {
  if (!g_beam.exists || n < 1) return 0;
  g_beam.n = n;
  g_beam.length.assign(size_t(n) + 1, 0.0f);
  g_beam.iy.assign(size_t(n) + 1, 1.0f);
  g_beam.condLeft.assign(size_t(n) + 1, 1);
  g_beam.condRight.assign(size_t(n) + 1, 1);
  return 1;
}
int32_t ITR_SETEMODUL(float e) {
  if (!g_beam.exists) return 0;
  g_beam.e = e;
  return 1;
}
int32_t ITR_SETFELDL(int32_t i, float length) {
  if (!valid_span(i)) return 0;
  g_beam.length[size_t(i)] = length;
  return 1;
}
int32_t ITR_SETIY(int32_t i, float iy) {
  if (!valid_span(i)) return 0;
  g_beam.iy[size_t(i)] = iy;
  return 1;
}
int32_t ITR_SETAUFL_L(int32_t i, int32_t condition) {
  if (!valid_span(i)) return 0;
  g_beam.condLeft[size_t(i)] = condition;
  return 1;
}
int32_t ITR_SETAUFL_R(int32_t i, int32_t condition) {
  if (!valid_span(i)) return 0;
  g_beam.condRight[size_t(i)] = condition;
  return 1;
}
int32_t ITR_SETALLELAGEREINGESPANNT(int32_t flag) {
  if (!g_beam.exists) return 0;
  g_beam.allFixed = flag != 0;
  return 1;
}
int32_t ITR_SETLAST(int32_t kind, int32_t i, float x, float length, float q1, float q2,
                    int32_t loadCase) {
  if (!valid_span(i) || kind < 0 || kind > 5) return 0;
  if (std::fabs(q1) <= 0.0001f && std::fabs(q2) <= 0.0001f) return 0;
  auto& perSpan = g_beam.loads[loadCase];
  if (perSpan.empty()) perSpan.resize(size_t(g_beam.n) + 1);
  perSpan[size_t(i)].push_back(BeamLoad{kind, x, length, q1, q2});
  return 1;
}
int32_t ITR_CALC() {
  if (!g_beam.exists || g_beam.n < 1) return 0;
  g_beam.ends.clear();
  for (auto& entry : g_beam.loads) solve_load_case(entry.first);
  return 1;
}

float DTR_CALCQX(int32_t loadCase, float x) {
  auto it = g_beam.ends.find(loadCase);
  if (it == g_beam.ends.end()) return 0.0f;
  double local = 0.0;
  int32_t i = span_of(x, local);
  if (i == 0) return 0.0f;
  const auto& lds = g_beam.loads[loadCase][size_t(i)];
  return float(span_shear(lds, g_beam.length[size_t(i)], g_beam.condLeft[size_t(i)] == 0,
                          g_beam.condRight[size_t(i)] == 0, it->second[size_t(i)], local));
}

float DTR_CALCA(int32_t loadCase, int32_t k) {
  auto it = g_beam.ends.find(loadCase);
  if (it == g_beam.ends.end() || k < 1 || k > g_beam.n + 1) return 0.0f;
  const auto& lds = g_beam.loads[loadCase];
  double r = 0.0;
  if (k <= g_beam.n) {
    size_t i = size_t(k);
    r += span_shear(lds[i], g_beam.length[i], g_beam.condLeft[i] == 0,
                    g_beam.condRight[i] == 0, it->second[i], 0.0);
  }
  if (k >= 2) {
    size_t i = size_t(k - 1);
    // shear just left of the span's end: every load of the span counts
    double L = g_beam.length[i];
    r -= span_shear(lds[i], L, g_beam.condLeft[i] == 0, g_beam.condRight[i] == 0,
                    it->second[i], L + 1e-9);
  }
  return float(r);
}
