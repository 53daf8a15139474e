// Conversion between code page 1252 (the calculation code's texts) and UTF-8,
// by the code page's own table. Bytes without a character (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) and characters without a code become a replacement instead of
// failing.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "system.h"

namespace sys {
namespace {

constexpr char32_t kNoCharacter = 0xFFFF'FFFF;

// The characters of the bytes 0x80 to 0x9F; the other bytes stand for the
// code point of their own value (0x00-0x7F ASCII, 0xA0-0xFF Latin-1).
constexpr std::array<char32_t, 32> kCharactersOf80To9F = {
    0x20AC,       kNoCharacter, 0x201A, 0x0192, 0x201E, 0x2026,       0x2020, 0x2021,        // 0x80-0x87
    0x02C6,       0x2030,       0x0160, 0x2039, 0x0152, kNoCharacter, 0x017D, kNoCharacter,  // 0x88-0x8F
    kNoCharacter, 0x2018,       0x2019, 0x201C, 0x201D, 0x2022,       0x2013, 0x2014,        // 0x90-0x97
    0x02DC,       0x2122,       0x0161, 0x203A, 0x0153, kNoCharacter, 0x017E, 0x0178,        // 0x98-0x9F
};

constexpr char32_t character_of(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kCharactersOf80To9F[byte - 0x80] : char32_t{byte};
}

// The code of a character, or -1 when code page 1252 has none.
int code_of(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kCharactersOf80To9F.size(); ++i)
        if (kCharactersOf80To9F[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

// The tag characters U+E0000-U+E007F mark the language of a text and have
// no form of their own: a code page text leaves them out.
constexpr bool is_language_tag(char32_t c) { return c >= 0xE0000 && c <= 0xE007F; }

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Every character of the code page lies below U+10000.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// How many bytes at the start of a text are ASCII (below 0x80): they are the
// same in code page 1252 and in UTF-8 and go over as a stretch. Eight bytes a
// step: most texts are ASCII throughout.
std::size_t ascii_length(std::string_view text)
{
    constexpr std::uint64_t kHighBits = 0x8080'8080'8080'8080ULL;
    std::size_t n = 0;
    for (std::uint64_t word; n + sizeof word <= text.size(); n += sizeof word) {
        std::memcpy(&word, text.data() + n, sizeof word);
        if ((word & kHighBits) != 0) break;
    }
    while (n < text.size() && static_cast<unsigned char>(text[n]) < 0x80) ++n;
    return n;
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// How many bytes a UTF-8 lead byte announces, the old five- and six-byte
// forms included; 0 for a byte that leads nothing.
constexpr std::size_t announced_length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xF8 && lead <= 0xFB) return 5;
    if (lead >= 0xFC && lead <= 0xFD) return 6;
    return 0;
}

constexpr unsigned char kLastLead = 0xF4;  // the lead byte of U+10FFFF

// The UTF-8 sequence at the start of a text.
struct Utf8Sequence {
    // A lead byte (up to 0xF4) with all the continuation bytes it announces:
    // their count, else 0.
    std::size_t length = 0;
    // True when the sequence is a character: not an overlong form, not a
    // surrogate, not past U+10FFFF.
    bool valid = false;
    char32_t character = 0;
};

Utf8Sequence read_utf8(std::string_view s)
{
    Utf8Sequence seq;
    if (s.empty()) return seq;
    const auto lead = static_cast<unsigned char>(s[0]);
    const std::size_t n = announced_length(lead);
    if (n == 0 || lead > kLastLead || s.size() < n) return seq;
    // The lead byte's bits of the character: 7 of an ASCII byte, 5, 4 or 3 of a lead.
    char32_t c = n == 1 ? lead : lead & (0x7Fu >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (!is_continuation(b)) return seq;
        c = (c << 6) | (b & 0x3Fu);
    }
    seq.length = n;
    seq.character = c;
    seq.valid = !((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF));
    return seq;
}

// True when the text is the beginning of a sequence that the end of the text
// cuts off: a lead byte followed only by continuation bytes, fewer than it
// announces.
bool is_cut_sequence(std::string_view s)
{
    if (s.size() >= announced_length(static_cast<unsigned char>(s[0]))) return false;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (!is_continuation(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

}  // namespace

bool is_valid_utf8(std::string_view text)
{
    while (!text.empty()) {
        const Utf8Sequence seq = read_utf8(text);
        if (!seq.valid) return false;
        text.remove_prefix(seq.length);
    }
    return true;
}

Utf8Character read_utf8_character(std::string_view text)
{
    if (text.empty() || static_cast<unsigned char>(text[0]) < 0x80) return {};
    const Utf8Sequence seq = read_utf8(text);
    return seq.valid ? Utf8Character{seq.character, seq.length} : Utf8Character{};
}

int cp1252_code_of(char32_t c) { return code_of(c); }

std::string cp1252_to_utf8(std::string_view text, std::string_view undefined)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    while (!text.empty()) {
        const std::size_t ascii = ascii_length(text);
        out.append(text.data(), ascii);
        text.remove_prefix(ascii);
        if (text.empty()) break;
        const char32_t c = character_of(static_cast<unsigned char>(text[0]));
        if (c == kNoCharacter)
            out += undefined;
        else
            append_utf8(out, c);
        text.remove_prefix(1);
    }
    return out;
}

std::string utf8_to_cp1252(std::string_view text, char replacement, Utf8Refusal refusal)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t ascii = ascii_length(text);
        out.append(text.data(), ascii);
        text.remove_prefix(ascii);
        if (text.empty()) break;
        const Utf8Sequence seq = read_utf8(text);
        if (seq.valid && is_language_tag(seq.character)) {
            text.remove_prefix(seq.length);
            continue;
        }
        const int code = seq.valid ? code_of(seq.character) : -1;
        if (code >= 0) {
            out += static_cast<char>(code);
            text.remove_prefix(seq.length);
            continue;
        }
        out += replacement;
        if (refusal == Utf8Refusal::BySequence && is_cut_sequence(text)) break;
        const std::size_t n = refusal == Utf8Refusal::ByCharacter ? (seq.valid ? seq.length : 0) : seq.length;
        text.remove_prefix(n == 0 ? 1 : n);
    }
    return out;
}

std::string quote_text(std::string_view text)
{
    std::string out = "\"";
    for (const unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + '"';
}

}  // namespace sys
