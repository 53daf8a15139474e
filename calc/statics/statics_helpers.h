// Small helpers shared by the statics classes: relative comparisons,
// rounding and extremes of a few values, the developer switch, translation
// into a string, sorting and searching of small arrays, integer matrices and
// the enumeration of one choice per matrix row.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

// 1 when a and b agree within the relative tolerance tol (same sign; a zero
// b matches only an exactly zero a).
int32_t IsGleichRelTol(double a, double b, double tol);
int32_t IsGleichRel(double a, double b);  // tolerance 0.001
// Of n doubles: the value of largest magnitude (later values win ties; 0.0 for
// none), the largest value (-99999999.9 for none); of n ints the largest
// (start -99999999) and the smallest (start 99999999).
double MaxAbsN(int n, ...);
double MaxN(int n, ...);
int MaxIntN(int n, ...);
int MinIntN(int n, ...);
// Nearest integer; a fraction of exactly one half rounds toward zero.
int32_t Runde(double x);
// 1 when the magnitude of x's fraction is within tol of 0 or 1.
int32_t IsGanzzahl(double x, double tol);

// 1 when $KvrUser equals the configured developer name in capitals or in
// lower case.
int32_t IsEntwickler();
// Blocks the calling thread for the given time.
void WarteMs(int32_t milliseconds);
// Text through the translation: context "KVR Eingabe"/"KVR Ausgabe", section
// "Vektra_i_"/"Vektra_o_" + suffix, key "rtf".
std::string LOC_TranslateCStr(const char* suffix, const char* text, bool input);

int32_t VergleicheDouble(const double* a, const double* b);
void QsortDouble(double* values, int32_t n);
int32_t SucheInt(const int32_t* values, int32_t n, int32_t key);

// Rows of zeroed integers; freed with IntMatrixFrei (or by the vector itself).
using IntMatrix = std::vector<std::vector<int32_t>>;
IntMatrix IntMatrixNeu(int32_t rows, int32_t columns);
void IntMatrixFrei(int32_t rows, IntMatrix& matrix);
int32_t IntFeldNull(int32_t* values, int32_t n);
// The k-th element of the Cartesian product of the rows' non-zero entries
// (row 0 fastest); 0 and the output untouched when there is no k-th.
int32_t NaechsteAuswahl(int64_t k, int32_t rows, int32_t columns, const IntMatrix& matrix, int32_t* out);

// Runs f at the boundary of a flat interface: a failure of the classes becomes
// result 0; the exception naming the function ("Fehler in NAME") is built and
// dropped, nothing is shown.
int32_t drop_failure(const char* name);
template <typename F>
int32_t call_dropping_failures(const char* name, F&& f)
{
    try {
        return f();
    } catch (...) {
        return drop_failure(name);
    }
}
