// Glyph advances are read once per face in font units (no hinting, no
// kerning: GDI's TextOut does not kern) and scaled to the cell height, which
// GDI takes as the font's Windows ascent plus descent. The few tables that
// give them (the table directory, "maxp", "hhea", "hmtx", "OS/2" and the
// Unicode subtable of "cmap") are read straight from the font file: a text
// library and the four libraries it needs would cost every `calc` their
// loading (about a millisecond) for 512 numbers. The glyph of a character and
// its advance are taken as FreeType takes them for a TrueType face.
#include "text_metrics.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace gdi {
namespace {

// Code points of 0x80..0x9F in code page 1252 (0 where the code is unassigned).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct Faces {
    FaceMetrics regular, bold;
};

// Big-endian numbers of a font table, 0 beyond its end.
class TableBytes {
public:
    std::string bytes;

    std::uint32_t u16(std::size_t at) const { return at + 2 <= bytes.size() ? byte(at) << 8 | byte(at + 1) : 0; }
    std::int32_t s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) const { return at + 4 <= bytes.size() ? u16(at) << 16 | u16(at + 2) : 0; }
    bool holds(std::size_t at, std::size_t count) const { return at <= bytes.size() && count <= bytes.size() - at; }

private:
    std::uint32_t byte(std::size_t at) const { return static_cast<unsigned char>(bytes[at]); }
};

// The font file, read table by table.
class FontFile {
public:
    explicit FontFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~FontFile()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // The table directory of a TrueType or OpenType file (not a collection).
    bool read_directory()
    {
        constexpr std::uint32_t kTrueType = 0x00010000, kApple = 0x74727565 /* true */,
                                kOpenType = 0x4F54544F /* OTTO */;
        if (fd_ < 0 || !read_at(0, kHeader, directory_)) return false;
        const std::uint32_t version = directory_.u32(0);
        if (version != kTrueType && version != kApple && version != kOpenType) return false;
        const std::size_t tables = directory_.u16(4);
        return read_at(0, kHeader + tables * kRecord, directory_);
    }

    // The table of that tag; nothing where the file has none or cannot give it.
    std::optional<TableBytes> table(const char (&tag)[5]) const
    {
        const std::uint32_t wanted = std::uint32_t(std::uint8_t(tag[0])) << 24 |
                                     std::uint32_t(std::uint8_t(tag[1])) << 16 |
                                     std::uint32_t(std::uint8_t(tag[2])) << 8 | std::uint32_t(std::uint8_t(tag[3]));
        for (std::size_t at = kHeader; directory_.holds(at, kRecord); at += kRecord) {
            if (directory_.u32(at) != wanted) continue;
            TableBytes found;
            if (!read_at(directory_.u32(at + 8), directory_.u32(at + 12), found)) return std::nullopt;
            return found;
        }
        return std::nullopt;
    }

private:
    // The directory's header and each of its table records, bytes.
    static constexpr std::size_t kHeader = 12, kRecord = 16;

    bool read_at(std::uint32_t offset, std::size_t length, TableBytes& out) const
    {
        constexpr std::size_t kLargestTable = std::size_t{16} << 20;
        if (length > kLargestTable) return false;
        out.bytes.assign(length, '\0');
        std::size_t done = 0;
        while (done < length) {
            const ssize_t n = ::pread(fd_, out.bytes.data() + done, length - done, off_t(offset) + off_t(done));
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    int fd_;
    TableBytes directory_;
};

// The character map FreeType chooses: of the Unicode subtables (platform 0
// but its variation sequences, platform 2, platform 3 encodings 1 and 10), the
// last one for UCS-4 (3/10 or 0/4), else the last one. Its offset in "cmap";
// 0 where there is none.
std::uint32_t unicode_subtable(const TableBytes& cmap)
{
    constexpr std::size_t kHeader = 4, kRecord = 8;
    constexpr std::uint32_t kVariationSequences = 5;
    const std::size_t count = cmap.u16(2);
    std::uint32_t wide = 0, any = 0;
    for (std::size_t i = 0; i < count && cmap.holds(kHeader + i * kRecord, kRecord); ++i) {
        const std::size_t at = kHeader + i * kRecord;
        const std::uint32_t platform = cmap.u16(at), encoding = cmap.u16(at + 2), offset = cmap.u32(at + 4);
        const bool unicode = (platform == 0 && encoding != kVariationSequences) || platform == 2 ||
                             (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode || !cmap.holds(offset, 4)) continue;
        any = offset;
        if ((platform == 3 && encoding == 10) || (platform == 0 && encoding == 4)) wide = offset;
    }
    return wide != 0 ? wide : any;
}

// The glyph of a character in a subtable of format 4 (segments of 16-bit codes).
std::uint32_t glyph_of_format4(const TableBytes& cmap, std::size_t table, std::uint32_t code)
{
    const std::size_t segments = cmap.u16(table + 6) / 2;
    const std::size_t ends = table + 14, starts = ends + 2 * segments + 2;
    const std::size_t deltas = starts + 2 * segments, range_offsets = deltas + 2 * segments;
    for (std::size_t i = 0; i < segments; ++i) {
        if (code > cmap.u16(ends + 2 * i)) continue;
        if (code < cmap.u16(starts + 2 * i)) return 0;
        const std::uint32_t delta = cmap.u16(deltas + 2 * i), range_offset = cmap.u16(range_offsets + 2 * i);
        if (range_offset == 0) return (code + delta) & 0xFFFF;
        const std::size_t at = range_offsets + 2 * i + range_offset + 2 * (code - cmap.u16(starts + 2 * i));
        const std::uint32_t glyph = cmap.u16(at);
        return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
    }
    return 0;
}

// The glyph of a character in a subtable of format 12 (groups of 32-bit codes).
std::uint32_t glyph_of_format12(const TableBytes& cmap, std::size_t table, std::uint32_t code)
{
    constexpr std::size_t kGroups = 16, kGroup = 12;
    const std::uint32_t groups = cmap.u32(table + 12);
    for (std::uint32_t i = 0; i < groups && cmap.holds(table + kGroups + i * kGroup, kGroup); ++i) {
        const std::size_t at = table + kGroups + i * kGroup;
        if (code >= cmap.u32(at) && code <= cmap.u32(at + 4)) return cmap.u32(at + 8) + (code - cmap.u32(at));
    }
    return 0;
}

}  // namespace

bool read_face_metrics(const std::string& path, FaceMetrics& face)
{
    face = FaceMetrics{};
    FontFile file(path);
    if (!file.read_directory()) return false;
    const std::optional<TableBytes> maxp = file.table("maxp"), hhea = file.table("hhea"), hmtx = file.table("hmtx");
    if (!maxp || !hhea || !hmtx || !maxp->holds(0, 6) || !hhea->holds(0, 36)) return false;
    const std::uint32_t glyphs = maxp->u16(4);
    const std::uint32_t long_metrics = hhea->u16(34);
    // Windows ascent + descent; the horizontal header's where the file has no "OS/2".
    const std::optional<TableBytes> os2 = file.table("OS/2");
    face.cell_units = os2 && os2->holds(0, 78) ? double(os2->u16(74)) + double(os2->u16(76))
                                               : double(hhea->s16(4)) - double(hhea->s16(6));
    // Formats 4 and 12 are those of Unicode subtables; a face whose subtable
    // has another is not read (its texts take the average advance).
    const std::optional<TableBytes> cmap = file.table("cmap");
    const std::uint32_t subtable = cmap ? unicode_subtable(*cmap) : 0;
    constexpr std::uint32_t kSegments = 4, kGroups = 12;
    const std::uint32_t format = subtable != 0 ? cmap->u16(subtable) : 0;
    if (subtable != 0 && format != kSegments && format != kGroups) return false;
    for (int c = 0; c < 256; ++c) {
        const char16_t u = cp1252_to_unicode(static_cast<unsigned char>(c));
        const std::uint32_t code = u != 0 ? u : u'?';
        std::uint32_t glyph = 0;
        if (subtable != 0)
            glyph = format == kSegments ? glyph_of_format4(*cmap, subtable, code)
                                        : glyph_of_format12(*cmap, subtable, code);
        if (glyph >= glyphs) glyph = 0;  // a character mapped beyond the glyphs has none
        // A glyph past the long metrics takes the last advance; none at all: no advance.
        if (glyphs == 0 || long_metrics == 0) continue;
        const std::uint32_t metric = glyph < long_metrics ? glyph : long_metrics - 1;
        face.advance[static_cast<std::size_t>(c)] = double(hmtx->u16(4 * std::size_t{metric}));
    }
    face.loaded = face.cell_units > 0;
    return face.loaded;
}

namespace {

Faces read_faces()
{
    // Without the font files the texts take the average advance.
    Faces faces;
    std::vector<std::string> folders;
    if (const char* dir = std::getenv("LINTRA_FONT_DIR"); dir != nullptr && *dir != '\0') folders.push_back(dir);
    folders.push_back("/usr/share/fonts/truetype/liberation2");
    folders.push_back("/usr/share/fonts/truetype/liberation");
    for (const std::string& folder : folders)
        if (read_face_metrics(folder + "/LiberationSans-Regular.ttf", faces.regular)) {
            if (!read_face_metrics(folder + "/LiberationSans-Bold.ttf", faces.bold)) faces.bold = faces.regular;
            break;
        }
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
    const FaceMetrics& face = font.weight >= 600 ? faces.bold : faces.regular;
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
