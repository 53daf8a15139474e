// Flat bindings of the statics class library as the beam model uses them: the load-takeover
// records (ILU_) and the continuous-beam object of the torsion model (ITR_/DTR_). The climate
// loads have their own bindings (calc/climate/klimalasten.h). Every argument by value
// or reference as the calculation code passes it; integer results are status values.
#pragma once

#include <cstdint>
#include <vector>

// ---- loads taken over from other positions ("lastUebernahme" of the document) -----------
int32_t ILU_INIT(int32_t document);
int32_t ILU_SETPXFUNZT();
int32_t ILU_SETPYFUNZT();
int32_t ILU_SETPZFUNZT();
int32_t ILU_SETMXFUNZT();
int32_t ILU_SETMYFUNZT();
int32_t ILU_SETMZFUNZT();
int32_t ILU_SETPXLFUNZT();
int32_t ILU_SETPYLFUNZT();
int32_t ILU_SETPZLFUNZT();
int32_t ILU_SETMXLFUNZT();
int32_t ILU_SETMYLFUNZT();
int32_t ILU_SETMZLFUNZT();
int32_t ILU_GETANZLASTEN();
// Load i (0-based): kind (10 point load, 13 line load), direction, action, x, length,
// then the six components Px, Py, Pz, Mx, My, Mz (components the calculation did not
// declare as processed read as 0).
int32_t ILU_GETLAST(int32_t i, int32_t& sourceKind, int32_t& second, int32_t& action, float& x, float& length,
                    float& v1, float& v2, float& v3, float& v4, float& v5, float& v6);
// The report table "Lastübernahmen" (nothing when the position takes no loads over).
int32_t ILU_WRITERTF();
int32_t ILU_CLOSE();

// ---- continuous beam of the torsion model ---------------------------------------------
int32_t ITR_INIT();
int32_t ITR_CLOSE();
int32_t ITR_SETNFELD(int32_t n);
int32_t ITR_SETEMODUL(float e);
int32_t ITR_SETFELDL(int32_t i, float length);
int32_t ITR_SETIY(int32_t i, float iy);
int32_t ITR_SETAUFL_L(int32_t i, int32_t condition);
int32_t ITR_SETAUFL_R(int32_t i, int32_t condition);
int32_t ITR_SETALLELAGEREINGESPANNT(int32_t flag);
// Kind 1: linear line load from x (span coordinate) over length with q1, q2 at its ends;
// kind 2: point load q1 at x. 1 when added, 0 when ignored.
int32_t ITR_SETLAST(int32_t kind, int32_t i, float x, float length, float q1, float q2, int32_t loadCase);
int32_t ITR_SETEINSPANNUNG1_CM(float cm);
int32_t ITR_SETEINSPANNUNGN_CM(float cm);
// 1 when every load case was computed; 0 when the beam could not be calculated or an
// iteration did not converge.
int32_t ITR_CALC();
// Shear at global x for a load case; 0 for an unused load case or an x on no span.
float DTR_CALCQX(int32_t loadCase, float x);
float DTR_CALCMX(int32_t loadCase, float x);
float DTR_CALCNX(int32_t loadCase, float x);
// Support reaction of support k (1..n+1) for a load case.
float DTR_CALCA(int32_t loadCase, int32_t k);
// Moment taken by support k (1..n+1) for a load case.
float DTR_CALCMA(int32_t loadCase, int32_t k);
