// Date and time of the computer, and elementary functions in the Fortran manner.
#include <climits>
#include <cmath>
#include <ctime>

#include "ftnrt.h"

namespace ftn {

// Turns milliseconds since 1970 into calendar fields, for a given moment or the current clock, and
// supplies rounding, sign and remainder functions. The integer ones clamp or special-case operands
// that would overflow int. No state is shared.
DateTime date_time_at(long long unix_milliseconds, bool local)
{
    long long seconds = unix_milliseconds / 1000;
    long long millis = unix_milliseconds % 1000;
    // Division truncates toward zero, so times before 1970 borrow a second: -1 becomes second -1,
    // millisecond 999.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    const auto t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    const bool ok = local ? localtime_r(&t, &parts) != nullptr : gmtime_r(&t, &parts) != nullptr;
    DateTime out;
    if (!ok) return out;
    out.year = parts.tm_year + 1900;
    out.month = parts.tm_mon + 1;
    out.day = parts.tm_mday;
    out.hour = parts.tm_hour;
    out.minute = parts.tm_min;
    out.second = parts.tm_sec;
    out.millisecond = static_cast<int>(millis);
    return out;
}

namespace {
long long now_milliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
}  // namespace

DateTime now_local() { return date_time_at(now_milliseconds(), true); }
DateTime now_utc() { return date_time_at(now_milliseconds(), false); }

int nint(double x)
{
    // NaN would fail both range tests below and reach the cast, which is undefined for it.
    if (std::isnan(x)) return 0;
    const double r = std::round(x);
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

double anint(double x) { return std::round(x); }

// A negative zero b counts as positive: sign(3, -0.0) is 3.
double sign(double a, double b) { return std::signbit(b) && b != 0.0 ? -std::fabs(a) : std::fabs(a); }

int isign(int a, int b)
{
    // Widened before negating, since -INT_MIN does not fit an int; isign(INT_MIN, 1) yields
    // INT_MAX.
    const long long magnitude = a < 0 ? -static_cast<long long>(a) : a;
    const long long result = b < 0 ? -magnitude : magnitude;
    return result > INT_MAX ? INT_MAX : static_cast<int>(result);
}

int mod(int a, int p)
{
    // INT_MIN % -1 overflows, though the remainder by -1 is mathematically 0.
    if (p == 0 || p == -1) return 0;
    return a % p;
}

double amod(double a, double p) { return std::fmod(a, p); }

}  // namespace ftn
