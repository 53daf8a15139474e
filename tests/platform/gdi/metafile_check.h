// Reading a written enhanced metafile back: its header and record types by
// our own walk, and its picture through an independent reader (libemf2svg),
// which turns it into SVG.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <emf2svg.h>

namespace metafile_check {

struct Header {
    int32_t bounds[4] = {}, frame[4] = {};
    uint32_t signature = 0, bytes = 0, records = 0;
};

struct Contents {
    bool valid = false;  // records chain to the end-of-file record and the header's sizes hold
    Header header;
    std::map<uint32_t, int> counts;  // record type -> count
    std::vector<std::u16string> texts;
    std::vector<std::pair<int32_t, int32_t>> text_points;  // reference point of each text, in logical units
};

inline uint32_t U32(const std::vector<unsigned char>& b, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

inline Contents Read(const std::vector<unsigned char>& b)
{
    Contents c;
    if (b.size() < 108 || U32(b, 0) != 1) return c;
    std::memcpy(c.header.bounds, b.data() + 8, 16);
    std::memcpy(c.header.frame, b.data() + 24, 16);
    c.header.signature = U32(b, 40);
    c.header.bytes = U32(b, 48);
    c.header.records = U32(b, 52);
    size_t at = 0;
    uint32_t n = 0, last = 0;
    while (at + 8 <= b.size()) {
        const uint32_t type = U32(b, at), size = U32(b, at + 4);
        if (size < 8 || size % 4 != 0 || at + size > b.size()) return c;
        ++c.counts[type];
        ++n;
        last = type;
        if (type == 84) {  // EXTTEXTOUTW: the characters of the text
            const uint32_t chars = U32(b, at + 44), offset = U32(b, at + 48);
            std::u16string t(chars, u'\0');
            std::memcpy(t.data(), b.data() + at + offset, 2 * chars);
            c.texts.push_back(t);
            int32_t x = 0, y = 0;
            std::memcpy(&x, b.data() + at + 36, 4);
            std::memcpy(&y, b.data() + at + 40, 4);
            c.text_points.emplace_back(x, y);
        }
        at += size;
    }
    c.valid = at == b.size() && last == 14 && n == c.header.records && c.header.bytes == b.size() &&
              c.header.signature == 0x464D4520;
    return c;
}

inline bool HasText(const Contents& c, const std::string& ascii)
{
    const std::u16string wanted(ascii.begin(), ascii.end());
    for (const auto& t : c.texts)
        if (t.find(wanted) != std::u16string::npos) return true;
    return false;
}

// The SVG the independent reader makes of the metafile ("" when it refuses it).
inline std::string ToSvg(const std::vector<unsigned char>& bytes)
{
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("svg");
    options.svgDelimiter = true;
    options.imgWidth = 0;
    options.imgHeight = 0;
    std::vector<char> copy(bytes.begin(), bytes.end());
    char* out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(copy.data(), copy.size(), &out, &length, &options);
    std::string svg = ok && out != nullptr ? std::string(out, length) : std::string();
    free(out);
    return svg;
}

inline int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace metafile_check
