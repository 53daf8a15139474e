// Blank-padded fixed-length texts and the code page 1252 <-> UTF-8
// conversion of the document binding.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ftnrt.h"

namespace ftn {

void text_assign(std::span<char> dst, std::string_view src)
{
    const std::size_t n = std::min(dst.size(), src.size());
    // memmove: the source may be a part of the target.
    if (n > 0) std::memmove(dst.data(), src.data(), n);
    std::fill(dst.begin() + static_cast<std::ptrdiff_t>(n), dst.end(), ' ');
}

int text_compare(std::string_view a, std::string_view b)
{
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
        const auto cb = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

std::size_t len_trim(std::string_view text)
{
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return n;
}

std::size_t text_index(std::string_view text, std::string_view sub, bool back)
{
    const std::size_t at = back ? text.rfind(sub) : text.find(sub);
    return at == std::string_view::npos ? 0 : at + 1;
}

void text_concat(std::span<char> dst, std::initializer_list<std::string_view> parts)
{
    // Built apart first: a part may overlap the target.
    std::string joined;
    joined.reserve(dst.size());
    for (std::string_view part : parts) {
        if (joined.size() >= dst.size()) break;
        joined.append(part.substr(0, dst.size() - joined.size()));
    }
    text_assign(dst, joined);
}

void text_adjustl(std::span<char> text)
{
    std::size_t first = 0;
    while (first < text.size() && text[first] == ' ') ++first;
    if (first == 0 || first == text.size()) return;
    std::memmove(text.data(), text.data() + first, text.size() - first);
    std::fill(text.end() - static_cast<std::ptrdiff_t>(first), text.end(), ' ');
}

void text_adjustr(std::span<char> text)
{
    const std::size_t n = len_trim(std::string_view(text.data(), text.size()));
    if (n == text.size() || n == 0) return;
    const std::size_t shift = text.size() - n;
    std::memmove(text.data() + shift, text.data(), n);
    std::fill(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(shift), ' ');
}

// ---------------------------------------------------------------------------
// Code page conversion through iconv.

namespace {

// One converter per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// The length of the UTF-8 sequence that begins at text[0], or 0 when it is
// malformed.
std::size_t utf8_sequence_length(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t n = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        n = 4;
    else
        return 0;
    if (text.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
    }
    return n;
}

constexpr std::size_t kConversionWindow = 256;

// Converts, putting '?' for every input sequence the converter refuses; on a
// refusal `skip` tells how many input bytes the '?' stands for.
template <class Skip>
std::string convert(const Converter& converter, std::string_view text, Skip skip)
{
    std::string out;
    if (text.empty()) return out;
    // Plain ASCII is the same in both codings: most texts of a report need no converter.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text);
    if (!converter.valid()) {
        // Without a converter only plain ASCII passes.
        for (char c : text) out.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
        return out;
    }
    iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    out.resize(text.size() * 3 + 8);
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* dst = out.data();
    std::size_t out_left = out.size();
    while (in_left > 0) {
        // iconv is handed a window of the input at a time: the cost of one call
        // grows with the input it is given, and a text full of characters it
        // refuses would otherwise cost a call per character over the whole rest.
        const std::size_t window = std::min(in_left, kConversionWindow);
        std::size_t window_left = window;
        const std::size_t r = iconv(converter.get(), &in, &window_left, &dst, &out_left);
        in_left -= window - window_left;
        if (r != static_cast<std::size_t>(-1)) continue;
        if (errno == EINVAL && in_left > window_left) continue;  // a sequence cut by the window's end
        if (errno == E2BIG) {
            const std::size_t used = out.size() - out_left;
            out.resize(out.size() * 2);
            dst = out.data() + used;
            out_left = out.size() - used;
            continue;
        }
        // EILSEQ: a sequence that cannot be converted; EINVAL: the text ends
        // inside a sequence, which the one '?' then stands for.
        const bool truncated = errno == EINVAL;
        if (out_left == 0) {
            const std::size_t used = out.size();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            out_left = out.size() - used;
        }
        *dst++ = '?';
        --out_left;
        const std::size_t n = truncated ? in_left : std::min(in_left, skip(std::string_view(in, in_left)));
        in += n;
        in_left -= n;
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(out.size() - out_left);
    return out;
}

}  // namespace

std::string cp1252_to_utf8(std::string_view text)
{
    thread_local Converter converter("UTF-8", "CP1252");
    return convert(converter, text, [](std::string_view) { return std::size_t{1}; });
}

std::string utf8_to_cp1252(std::string_view text)
{
    thread_local Converter converter("CP1252", "UTF-8");
    return convert(converter, text, [](std::string_view rest) {
        const std::size_t n = utf8_sequence_length(rest);
        return n == 0 ? std::size_t{1} : n;
    });
}

}  // namespace ftn
