// Blank-padded fixed-length texts and the code page 1252 <-> UTF-8
// conversion of the document binding.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ftnrt.h"
#include "marked_texts.h"
#include "system.h"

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
    constexpr std::uint64_t kBlankWord = 0x2020202020202020ULL;
    while (n >= 8) {  // eight blanks at a time through the padding
        std::uint64_t word;
        std::memcpy(&word, text.data() + n - 8, sizeof word);
        if (word != kBlankWord) break;
        n -= 8;
    }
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
// Code page conversion: the system's table, with '?' for whatever cannot be
// converted. A '?' for malformed UTF-8 stands for a lead byte with its
// continuation bytes, and for the whole of a sequence the text's end cuts off.

// A mark of a text's character beyond the code page (sys::MarkedTexts) becomes
// '?' too: only the report library writes such a text's original.
std::string cp1252_to_utf8(std::string_view text)
{
    std::string out = sys::cp1252_to_utf8(text, "?");
    for (char& c : out) {
        if (sys::is_lost_character_mark(c)) c = '?';
    }
    return out;
}

std::string utf8_to_cp1252(std::string_view text)
{
    return sys::utf8_to_cp1252(text, '?', sys::Utf8Refusal::BySequence);
}

}  // namespace ftn
