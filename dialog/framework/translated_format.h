// Formatting with a translated template: a translation is used as a printf
// format only when its conversions are the same, in the same order, as those of
// the German source text; otherwise the source text is used, so that a faulty
// dictionary entry can never read arguments that were not passed.
#pragma once

#include <cstdio>
#include <string>

// The conversions of a printf format ("%s", "%.2lf", ...),
// reduced to their length modifier and conversion letter, in order ("%%" is
// none). A format that holds "%n", "*" widths or a "%" without a conversion
// gives "?" so that it never matches.
std::string format_conversions(const std::string& format);

// The translation when its conversions match the source's, else the source.
std::string checked_template(const std::string& translated, const char* source);

// snprintf into a std::string with a template checked as above.
template <typename... Args>
std::string format_translated(const std::string& translated, const char* source, Args... args)
{
    const std::string format = checked_template(translated, source);
    const int n = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (n < 0) return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), args...);
    out.resize(static_cast<std::size_t>(n));
    return out;
}
