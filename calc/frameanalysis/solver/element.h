// Member mathematics of the frame solver: rotations, section flexibilities,
// second-order functions, the transfer matrix of an interval, load terms,
// end conditions and the member stiffness matrix with fixed-end forces.
//
// State vector in member axes: ux uy uz rx ry rz N Vy Vz Mx My Mz (N positive
// in tension). Units: m, rad, kN, kNm; sections in cm-based units, moduli in
// MN/m2. A transfer matrix T maps the state at an interval's start to the
// state at its end: z' = T z.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chapters.h"

using Matrix3 = std::array<double, 9>;     // row by row
using Matrix12 = std::array<double, 144>;  // row by row
using StateColumn = std::array<double, 12>;

constexpr int32_t RAVO_OK = 1;
constexpr int32_t RAVO_FEHLER = 5;

// Number of fixed columns of the state matrix before the load columns.
constexpr int32_t ravo_state_fixed_columns = 24;

// R = Rz Ry Rx from the rotations about x, y and z (rad); sines and cosines
// below 1e-5 in magnitude count as exact zeros.
Matrix3 ravo_drehmatrix(double ax, double ay, double az);
Matrix3 ravo_drehmatrix_t(double ax, double ay, double az);

// Every 3-block v of a vector becomes T v (richtung -1) or T^T v (+1).
void ravo_trans_vektor(double* v, int32_t n, const Matrix3& t, int32_t richtung);
// Every 3x3 block B of a square matrix of order n becomes T B T^T (-1) or T^T B T (+1).
void ravo_trans_matrix(double* m, int32_t n, const Matrix3& t, int32_t richtung);

struct Querwerte {
    std::array<double, 6> f{};  // 1/EA, 1/GAy, 1/GAz, 1/GIt, 1/EIy, 1/EIz
    Matrix3 hauptachsen{1, 0, 0, 0, 1, 0, 0, 0, 1};
    double b = 0, h = 0;
    double alphat = 0;
};
Querwerte ravo_querwerte(const RavoSteuersatz& s, const RavoQuer& q, const RavoMate& m, bool bemessung);

using Th2Funktionen = std::array<double, 7>;
int32_t ravo_th2_funktionen(double n, double d, double f, bool th2, Th2Funktionen& out);

Matrix12 ravo_feldmatrix(double k, double d, const Querwerte& q, const Th2Funktionen& fy, const Th2Funktionen& fz);
Matrix12 ravo_gelenkmatrix(const double nachg[6]);
void ravo_feld_anwenden(const Matrix12& t, std::vector<StateColumn>& columns);

// Load terms added to one state column; werte are the six normalised values.
struct LastIntervall {
    double x = 0;  // interval start along the member
    double d = 0;  // interval length
    double k = 1;  // axial factor
    const Querwerte* q = nullptr;
    const Th2Funktionen* fy = nullptr;
    const Th2Funktionen* fz = nullptr;
};
void ravo_last_sprung(StateColumn& z, const double werte[6], double faktor);
void ravo_last_einzel(StateColumn& z, const double werte[6], double faktor);
void ravo_last_strecke(StateColumn& z, const double werte[6], double faktor, const LastIntervall& iv);
void ravo_last_torsion(StateColumn& z, const double werte[6], double faktor, const LastIntervall& iv);

// Gaussian elimination with row pivoting on the first 12 columns; the
// solution replaces columns 12.. . Returns RAVO_OK or RAVO_FEHLER.
int32_t ravo_randwert_loese(std::vector<StateColumn>& columns);

// Stiffness matrix (end forces the nodes exert on the member, member axes)
// and the fixed-end forces per load column of a linear analysis.
struct StabMatrix {
    Matrix12 k{};
    std::vector<StateColumn> festeinspannung;
};
// lastfall_spalte maps a load-case number to its load column (1-based), 0
// when the load case has no record. normalkraft (kN, tension positive) gives
// the member's second-order stiffness; the linear analysis passes 0.
int32_t ravo_stab_matrix(const RavoStab& stab, const Matrix3& r, int32_t spalten,
                         const std::vector<int32_t>& lastfall_spalte, StabMatrix& out, double normalkraft = 0);
