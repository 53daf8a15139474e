// The developer's listing of the design checks: their intermediate values on the
// run's diagnostic unit (EINHEITEN.listing), which is the null device unless the
// developer switch is on. Nothing of it reaches the report, and a check formats
// its lines only while the listing is written.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "ftnrt.h"

// False while the listing unit is on the null device (the developer switch is off).
bool listing_on();
// One line of the listing (nothing when it is off).
void listing_line(std::string_view line);

// A number in a field of `width` with `decimals`; with fewer decimals (at least one)
// when it does not fit, else in exponent form, so that no value of the listing is
// lost to asterisks.
std::string listing_number(double value, int width, int decimals);
// The numbers in fields of `width` with `decimals`, one after the other.
std::string listing_numbers(std::initializer_list<double> values, int width, int decimals);

// One designed trial of the shear design at a point: span, x (m), the trial's
// combination, its design shear VEd (kN) and stirrups asw (cm2/m).
void list_shear_trial(int32_t span, float x, int32_t combination, float vEd, float asw);

// A line written with a format text (edit descriptors of ftnrt.h), formed only
// while the listing is on.
template <class... A>
void listing_format(std::string_view format, const A&... a)
{
    if (listing_on()) listing_line(ftn::format(format, a...));
}
