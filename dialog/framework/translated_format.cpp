#include "translated_format.h"

#include <cctype>
#include <cstring>

std::string format_conversions(const std::string& format)
{
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        ++i;
        if (i < format.size() && format[i] == '%') continue;
        // flags, width, precision
        while (i < format.size() && std::strchr("-+ #0123456789.", format[i])) ++i;
        std::string length;
        while (i < format.size() && std::strchr("hlLqjzt", format[i])) length += format[i++];
        if (i >= format.size() || format[i] == '*' || format[i] == 'n' || !std::strchr("diouxXeEfFgGaAcsp", format[i]))
            return "?";
        out += length;
        out += format[i];
        out += ',';
    }
    return out;
}

std::string checked_template(const std::string& translated, const char* source)
{
    const std::string conversions = format_conversions(source);
    if (conversions != "?" && format_conversions(translated) == conversions) return translated;
    return source;
}
