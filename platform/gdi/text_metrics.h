// Advance widths of the face "Arial" for code page 1252 texts, read from the
// font files of Liberation Sans (regular and bold), which is metric-compatible.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gdi.h"

namespace gdi {

// Unicode code point of a code page 1252 byte.
char16_t cp1252_to_unicode(unsigned char c);

// What the texts of one face are measured by.
struct FaceMetrics {
    bool loaded = false;
    double cell_units = 1.0;            // Windows ascent + descent, font units
    std::array<double, 256> advance{};  // font units per code page 1252 byte
};

// The cell height and the advances of the 256 code page bytes, read from the
// font file's own tables; false (and nothing loaded) where the file is no
// TrueType or OpenType font whose metrics can be read.
bool read_face_metrics(const std::string& path, FaceMetrics& face);

// The advance of each character of the text in logical units (rounded so
// that their running sum is the rounded running sum of the exact widths).
std::vector<std::int32_t> text_advances(const LogFont& font, std::string_view text_cp1252);
// The same advances written to advances (text.size() of them; null: not
// written); returns their sum, the text's width.
std::int32_t text_advances(const LogFont& font, std::string_view text_cp1252, std::int32_t* advances);

}  // namespace gdi
