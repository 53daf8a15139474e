#include "statics_helpers.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "c1exception.h"
#include "session.h"
#include "textlator.h"

namespace {
}

int32_t IsGleichRelTol(double a, double b, double tol)
{
    if (a >= 0) return (1 - tol) * b <= a && a <= (1 + tol) * b ? 1 : 0;
    return (1 + tol) * b <= a && a <= (1 - tol) * b ? 1 : 0;
}

int32_t IsGleichRel(double a, double b) { return IsGleichRelTol(a, b, 0.001); }

double MaxAbsN(int n, ...)
{
    va_list args;
    va_start(args, n);
    double result = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = va_arg(args, double);
        if (std::fabs(v) >= std::fabs(result)) result = v;
    }
    va_end(args);
    return result;
}

double MaxN(int n, ...)
{
    va_list args;
    va_start(args, n);
    double result = -99999999.9;
    for (int i = 0; i < n; ++i) {
        const double v = va_arg(args, double);
        if (v >= result) result = v;
    }
    va_end(args);
    return result;
}

int MaxIntN(int n, ...)
{
    va_list args;
    va_start(args, n);
    int result = -99999999;
    for (int i = 0; i < n; ++i) result = std::max(result, va_arg(args, int));
    va_end(args);
    return result;
}

int MinIntN(int n, ...)
{
    va_list args;
    va_start(args, n);
    int result = 99999999;
    for (int i = 0; i < n; ++i) result = std::min(result, va_arg(args, int));
    va_end(args);
    return result;
}

int32_t Runde(double x)
{
    if (!std::isfinite(x)) return 0;
    const double whole = std::trunc(x);
    const double fraction = x - whole;
    double r = whole;
    if (std::fabs(fraction) > 0.5) r += x > 0 ? 1 : -1;
    return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

int32_t IsGanzzahl(double x, double tol)
{
    const double f = std::fabs(x - std::trunc(x));
    return f <= tol || f >= 1 - tol ? 1 : 0;
}

int32_t IsEntwickler()
{
    const char* user = std::getenv("KvrUser");
    if (!user) user = std::getenv("KVRUSER");
    if (!user) return 0;
    std::string upper = developer_user_name(), lower = upper;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (upper.empty()) return 0;
    return user == upper || user == lower ? 1 : 0;
}

void WarteMs(int32_t milliseconds)
{
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string LOC_TranslateCStr(const char* suffix, const char* text, bool input)
{
    const std::string section = std::string(input ? "Vektra_i_" : "Vektra_o_") + (suffix ? suffix : "");
    const char* answer = LOC_Translate(input ? "KVR Eingabe" : "KVR Ausgabe", section.c_str(), "rtf", text);
    return answer ? std::string(answer) : std::string();
}

int32_t VergleicheDouble(const double* a, const double* b) { return *a < *b ? -1 : *a > *b ? 1 : 0; }

void QsortDouble(double* values, int32_t n)
{
    if (!values || n < 2) return;
    std::qsort(values, static_cast<size_t>(n), sizeof(double), [](const void* a, const void* b) {
        return static_cast<int>(VergleicheDouble(static_cast<const double*>(a), static_cast<const double*>(b)));
    });
}

int32_t SucheInt(const int32_t* values, int32_t n, int32_t key)
{
    for (int32_t i = 0; values && i < n; ++i)
        if (values[i] == key) return i;
    return -1;
}

IntMatrix IntMatrixNeu(int32_t rows, int32_t columns)
{
    IntMatrix m(static_cast<size_t>(std::max(rows, 0)));
    for (auto& row : m) row.assign(static_cast<size_t>(std::max(columns, 0)), 0);
    return m;
}

void IntMatrixFrei(int32_t, IntMatrix& matrix) { IntMatrix().swap(matrix); }

int32_t IntFeldNull(int32_t* values, int32_t n)
{
    for (int32_t i = 0; values && i < n; ++i) values[i] = 0;
    return 0;
}

int32_t NaechsteAuswahl(int64_t k, int32_t rows, int32_t columns, const IntMatrix& matrix, int32_t* out)
{
    rows = std::min<int32_t>(rows, static_cast<int32_t>(matrix.size()));
    std::vector<int64_t> counts(static_cast<size_t>(std::max(rows, 0)), 0);
    int64_t product = 1;
    for (int32_t i = 0; i < rows; ++i) {
        const auto& row = matrix[static_cast<size_t>(i)];
        for (int32_t j = 0; j < columns && j < static_cast<int32_t>(row.size()); ++j)
            if (row[static_cast<size_t>(j)] != 0) ++counts[static_cast<size_t>(i)];
        if (counts[static_cast<size_t>(i)] > 0) {
            // Counts beyond what 64 bits hold cannot be enumerated anyway.
            if (product > INT64_MAX / counts[static_cast<size_t>(i)]) return 0;
            product *= counts[static_cast<size_t>(i)];
        }
    }
    const bool beyond = k > product - 1;
    if (beyond) return 0;
    int64_t d = k < 0 ? product - 1 : k;  // a negative k shows the last choice
    for (int32_t i = 0; i < rows; ++i) {
        const int64_t n = counts[static_cast<size_t>(i)];
        if (n == 0) continue;
        out[i] = matrix[static_cast<size_t>(i)][static_cast<size_t>(d % n)];
        d /= n;
    }
    return k < 0 ? 0 : 1;
}

int32_t drop_failure(const char* name)
{
    const C1Exception dropped(std::string("Fehler in ") + name);
    (void)dropped;
    return 0;
}
