// Glyph advances are read once per face in font units (no hinting, no
// kerning: GDI's TextOut does not kern) and scaled to the cell height, which
// GDI takes as the font's Windows ascent plus descent. FreeType is loaded
// for that one reading (dlopen) rather than at the start of every process:
// it and the libraries it needs are five of a process's thirteen shared
// objects and a seventh of its start, which a command that draws nothing
// never uses.
#include "text_metrics.h"

#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace gdi {
namespace {

// Code points of 0x80..0x9F in code page 1252 (0 where the code is unassigned).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct Face {
    bool loaded = false;
    double cell_units = 1.0;            // Windows ascent + descent, font units
    std::array<double, 256> advance{};  // font units per code page 1252 byte
};

struct Faces {
    Face regular, bold;
};

// The FreeType functions the reading calls, looked up in the library loaded for it.
struct FreeType {
    void* handle = nullptr;
    decltype(&FT_Init_FreeType) init = nullptr;
    decltype(&FT_Done_FreeType) done = nullptr;
    decltype(&FT_New_Face) new_face = nullptr;
    decltype(&FT_Done_Face) done_face = nullptr;
    decltype(&FT_Get_Sfnt_Table) sfnt_table = nullptr;
    decltype(&FT_Get_Char_Index) char_index = nullptr;
    decltype(&FT_Get_Advance) advance = nullptr;

    FreeType()
    {
        handle = dlopen(LINTRA_FREETYPE_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return;
        const auto find = [this](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            return function != nullptr;
        };
        const bool all = find(init, "FT_Init_FreeType") && find(done, "FT_Done_FreeType") &&
                         find(new_face, "FT_New_Face") && find(done_face, "FT_Done_Face") &&
                         find(sfnt_table, "FT_Get_Sfnt_Table") && find(char_index, "FT_Get_Char_Index") &&
                         find(advance, "FT_Get_Advance");
        if (!all) {
            dlclose(handle);
            handle = nullptr;
        }
    }
    ~FreeType()
    {
        if (handle != nullptr) dlclose(handle);
    }
    FreeType(const FreeType&) = delete;
    FreeType& operator=(const FreeType&) = delete;
};

bool load_face(const FreeType& ft, FT_Library library, const std::string& path, Face& face)
{
    FT_Face f = nullptr;
    if (ft.new_face(library, path.c_str(), 0, &f) != 0) return false;
    const auto* os2 = static_cast<const TT_OS2*>(ft.sfnt_table(f, FT_SFNT_OS2));
    face.cell_units =
        os2 != nullptr ? double(os2->usWinAscent) + double(os2->usWinDescent) : double(f->ascender - f->descender);
    // The unscaled advances come straight from the horizontal metrics; no
    // outline needs to be loaded for them.
    for (int c = 0; c < 256; ++c) {
        const char16_t u = cp1252_to_unicode(static_cast<unsigned char>(c));
        const FT_UInt glyph = ft.char_index(f, u != 0 ? u : u'?');
        FT_Fixed advance = 0;
        if (ft.advance(f, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance) == 0)
            face.advance[c] = double(advance);
    }
    ft.done_face(f);
    face.loaded = face.cell_units > 0;
    return face.loaded;
}

Faces read_faces()
{
    // Without the library the texts take the average advance, as without the font files.
    Faces faces;
    const FreeType ft;
    FT_Library library = nullptr;
    if (ft.handle == nullptr || ft.init(&library) != 0) return faces;
    std::vector<std::string> folders;
    if (const char* dir = std::getenv("LINTRA_FONT_DIR"); dir != nullptr && *dir != '\0') folders.push_back(dir);
    folders.push_back("/usr/share/fonts/truetype/liberation2");
    folders.push_back("/usr/share/fonts/truetype/liberation");
    for (const std::string& folder : folders)
        if (load_face(ft, library, folder + "/LiberationSans-Regular.ttf", faces.regular)) {
            if (!load_face(ft, library, folder + "/LiberationSans-Bold.ttf", faces.bold)) faces.bold = faces.regular;
            break;
        }
    ft.done(library);
    return faces;
}

// Read on the first use, by one thread; every later call only reads the
// static's guard (a call_once would enter the thread library on each text).
const Faces& the_faces()
{
    static const Faces faces = read_faces();
    return faces;
}

// std::lround of a running sum of advances (never negative) without the
// library call: the fraction of such a double is exact.
std::int32_t round_half_away(double sum)
{
    auto whole = static_cast<std::int64_t>(sum);
    if (sum - static_cast<double>(whole) >= 0.5) ++whole;
    return static_cast<std::int32_t>(whole);
}

}  // namespace

char16_t cp1252_to_unicode(unsigned char c)
{
    if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80];
    return c;
}

bool fonts_available() { return the_faces().regular.loaded; }

std::int32_t text_advances(const LogFont& font, std::string_view text, std::int32_t* advances)
{
    const Faces& faces = the_faces();
    const Face& face = font.weight >= 600 ? faces.bold : faces.regular;
    const double height = std::abs(double(font.height));
    double sum = 0.0;
    std::int32_t placed = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Without the font files: an average sans-serif advance of half the cell.
        sum += face.loaded ? face.advance[c] * height / face.cell_units : 0.5 * height;
        const std::int32_t upto = round_half_away(sum);
        if (advances != nullptr) advances[i] = upto - placed;
        placed = upto;
    }
    return placed;
}

std::vector<std::int32_t> text_advances(const LogFont& font, std::string_view text)
{
    std::vector<std::int32_t> result(text.size(), 0);
    text_advances(font, text, result.data());
    return result;
}

TextSize MeasureText(const LogFont& font, std::string_view text)
{
    // The advances add up to the rounded running sum after the last character.
    TextSize size;
    size.width = text_advances(font, text, nullptr);
    size.height = std::abs(font.height);
    return size;
}

}  // namespace gdi
