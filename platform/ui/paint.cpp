#include "paint.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace ui {

Colour GetSysColor(SysColour which)
{
    switch (which) {
    case SysColour::BtnFace:
        return RGB(240, 240, 240);
    case SysColour::BtnText:
        return RGB(0, 0, 0);
    case SysColour::BtnShadow:
        return RGB(160, 160, 160);
    case SysColour::BtnHilight:
        return RGB(255, 255, 255);
    case SysColour::Light3d:
        return RGB(227, 227, 227);
    case SysColour::DkShadow3d:
        return RGB(105, 105, 105);
    case SysColour::Window:
        return RGB(255, 255, 255);
    }
    return 0;
}

namespace {

// The quoted strings of an XPM file, in order.
std::vector<std::string> quoted_strings(const std::string& text)
{
    std::vector<std::string> strings;
    std::size_t pos = 0;
    while ((pos = text.find('"', pos)) != std::string::npos) {
        const std::size_t end = text.find('"', pos + 1);
        if (end == std::string::npos) break;
        strings.push_back(text.substr(pos + 1, end - pos - 1));
        pos = end + 1;
    }
    return strings;
}

std::optional<Colour> xpm_colour(const std::string& spec, Colour transparentAs)
{
    if (spec == "None" || spec == "none") return transparentAs;
    if (spec.size() != 7 || spec[0] != '#') return std::nullopt;
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(spec.c_str() + 1, &end, 16);
    if (*end != '\0') return std::nullopt;
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

std::optional<Bitmap> parse_xpm(const std::string& text, Colour transparentAs)
{
    constexpr int kLargest = 4096;
    const std::vector<std::string> strings = quoted_strings(text);
    if (strings.empty()) return std::nullopt;
    std::istringstream head(strings[0]);
    int width = 0, height = 0, colours = 0, perPixel = 0;
    if (!(head >> width >> height >> colours >> perPixel)) return std::nullopt;
    if (width <= 0 || height <= 0 || width > kLargest || height > kLargest || colours <= 0 || perPixel <= 0 ||
        perPixel > 2 || strings.size() < static_cast<std::size_t>(1 + colours + height))
        return std::nullopt;
    std::map<std::string, Colour> table;
    for (int i = 1; i <= colours; ++i) {
        const std::string& line = strings[static_cast<std::size_t>(i)];
        if (line.size() < static_cast<std::size_t>(perPixel)) return std::nullopt;
        std::istringstream rest(line.substr(static_cast<std::size_t>(perPixel)));
        std::string key, spec;
        if (!(rest >> key >> spec) || key != "c") return std::nullopt;
        const auto colour = xpm_colour(spec, transparentAs);
        if (!colour) return std::nullopt;
        table[line.substr(0, static_cast<std::size_t>(perPixel))] = *colour;
    }
    Bitmap bitmap{width, height, {}};
    bitmap.pixels.reserve(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        const std::string& row = strings[static_cast<std::size_t>(1 + colours + y)];
        if (row.size() != static_cast<std::size_t>(width * perPixel)) return std::nullopt;
        for (int x = 0; x < width; ++x) {
            const auto it =
                table.find(row.substr(static_cast<std::size_t>(x * perPixel), static_cast<std::size_t>(perPixel)));
            if (it == table.end()) return std::nullopt;
            bitmap.pixels.push_back(it->second);
        }
    }
    return bitmap;
}

int TextMetrics::wrapped_height(const std::string& text, int width) const
{
    if (text.empty()) return 0;
    const int perLine = width > averageWidth ? width / averageWidth : 1;
    int lines = 0, column = 0;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const int length = static_cast<int>(word.size());
        if (column == 0) {
            column = length;
            lines += 1 + (length - 1) / perLine;
        } else if (column + 1 + length <= perLine) {
            column += 1 + length;
        } else {
            column = length;
            lines += 1 + (length - 1) / perLine;
        }
    }
    return std::max(lines, 1) * lineHeight;
}

}  // namespace ui
