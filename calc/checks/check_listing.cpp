// The developer's listing of the design checks.
#include "check_listing.h"

#include "units.h"

// During a run the unit is always open, on a file or on the null device; one
// look at the unit table tells (a unit that is not open takes no line either).
bool listing_on() { return !ftn::unit_discards(EINHEITEN.listing); }

void listing_line(std::string_view line)
{
    if (listing_on()) (void)ftn::write_line(EINHEITEN.listing, line);
}

std::string listing_number(double value, int width, int decimals)
{
    // Fewer decimals first, as long as one is left, then the exponent form.
    for (int d = decimals; d >= 1 || d == decimals; --d) {
        std::string text = ftn::edit_fixed(value, width, d);
        if (text.find('*') == std::string::npos) return text;
    }
    // w >= d + 7 holds the sign, the leading digit, the point and "E+nn".
    const int exponentDecimals = width >= 8 ? width - 7 : 1;
    return ftn::edit_exponent(value, width, exponentDecimals);
}

std::string listing_numbers(std::initializer_list<double> values, int width, int decimals)
{
    std::string line;
    for (double v : values) line += listing_number(v, width, decimals);
    return line;
}

void list_shear_trial(int32_t span, float x, int32_t combination, float vEd, float asw)
{
    if (!listing_on()) return;
    listing_line(ftn::format("(A,I3,F8.3,I5)", "Schub: I,X,KOMB,VED,ASW", span, x, combination) +
                 listing_numbers({vEd, asw}, 10, 3));
}
