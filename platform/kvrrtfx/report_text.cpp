// The texts handed to the report document as they go into the file: control
// words and groups as they stand, bytes from 128 up as \'hh, the letters of
// the symbol font and the characters of UTF-8 texts beyond code page 1252 as
// Unicode characters.
#include <vector>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "marked_texts.h"
#include "report_document.h"
#include "report_document_parts.h"
#include "symbol_font.h"
#include "system.h"

namespace kvrrtf {

namespace {

// The symbol font of the report's font table: its letters are Greek letters.
constexpr std::string_view kSymbolFontWord = "\\f2";

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int hex_value(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// A control word after which the symbol font no longer stands: another font,
// the plain character format, a new paragraph or the end of a cell.
bool ends_symbol_font(std::string_view word)
{
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    if (word.size() > 2 && word[1] == 'f' && word[2] >= '0' && word[2] <= '9') return true;
    return word == "\\plain" || word == "\\pard" || word == "\\par" || word == "\\cell" || word == "\\row";
}

// Characters of a handed text that go into the file as they stand: printable
// ASCII other than the backslash and the braces.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c) plain[static_cast<size_t>(c)] = c != '\\' && c != '{' && c != '}';
    return plain;
}();

bool is_plain(char c) { return kPlain[static_cast<unsigned char>(c)]; }

// The character the symbol font shows for a byte (0: the byte itself), written
// as \uN so that any Unicode font shows it, whether or not the reader's machine
// has the symbol font. In reports 'j' gives the round phi, as 'f' does.
constexpr auto kSymbolCharacters = [] {
    std::array<uint16_t, 256> to{};
    for (size_t code = 0; code < to.size(); ++code)
        to[code] = static_cast<uint16_t>(sys::symbol_font_character(static_cast<unsigned char>(code)));
    to['j'] = to['f'];
    return to;
}();

// A character of the symbol font as "\uN" with its stand-in for readers
// without Unicode: the same character of code page 1252 where it has one (the
// micro sign for mu, the degree sign, ...), else a question mark.
char* write_symbol_character(char* out, uint16_t code)
{
    if (code < 0x100) {  // Latin-1, the same in code page 1252
        *out++ = '\\';
        *out++ = '\'';
        return std::copy_n(kHexPairs[code].data(), 2, out);
    }
    char number[16];
    const int n = std::snprintf(number, sizeof number, "\\u%u", static_cast<unsigned>(code));
    out = std::copy_n(number, n, out);
    if (code == 956) return std::copy_n("\\'b5", 4, out);
    *out++ = '?';
    return out;
}

// A character beyond code page 1252 as "\uN" (N signed 16 bits, as RTF reads
// it; a character beyond 16 bits as its two surrogates), each followed by the
// stand-in for readers without Unicode, as write_symbol_character writes them
// (the micro sign for mu, else a question mark). The control characters
// U+0080 to U+009F become blanks, as the other control characters do.
char* write_unicode_character(char* out, uint32_t code)
{
    if (code < 0xA0) {
        *out++ = ' ';
        return out;
    }
    const auto unit = [&out](uint32_t u) {
        if (u == 956) {
            out = write_symbol_character(out, 956);
            return;
        }
        char number[16];
        const int n = std::snprintf(number, sizeof number, "\\u%d",
                                    u < 0x8000 ? static_cast<int>(u) : static_cast<int>(u) - 0x10000);
        out = std::copy_n(number, n, out);
        *out++ = '?';
    };
    if (code <= 0xFFFF) {
        unit(code);
    } else {
        unit(0xD800 + ((code - 0x10000) >> 10));
        unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
    return out;
}

char blank_for(char control)
{
    // A text's character beyond the code page whose original is not noted
    // shows as the code page's "?".
    return sys::is_lost_character_mark(control) ? '?' : ' ';
}

}  // namespace

void append_hex_byte(std::string& out, unsigned char c)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[c >> 4];
    out += digits[c & 15];
}

std::string escape_text(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        // Printable ASCII goes over a stretch at a time.
        const char* const stretch = p;
        while (p != end && is_plain(*p)) ++p;
        out.append(stretch, p);
        if (p == end) break;
        const char ch = *p++;
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '\\' || ch == '{' || ch == '}') {
            out += '\\';
            out += ch;
        } else if (c >= 0x80) {
            append_hex_byte(out, c);
        } else {
            out += blank_for(ch);  // the control characters and DEL
        }
    }
    return out;
}

char* Document::process_into(char* out, std::string_view handed, int floor)
{
    const char* const text = handed.data();
    const size_t n = handed.size();
    for (size_t i = 0; i < n;) {
        // Characters that stand for themselves go over as they come, a stretch
        // at a time where no symbol font stands.
        if (is_plain(text[i])) {
            if (!symbol_font_) {
                do *out++ = text[i++];
                while (i < n && is_plain(text[i]));
                continue;
            }
            if (symbol_font_ && kSymbolCharacters[static_cast<unsigned char>(text[i])] != 0) {
                out = write_symbol_character(out, kSymbolCharacters[static_cast<unsigned char>(text[i++])]);
                continue;
            }
            *out++ = text[i++];
            continue;
        }
        char c = text[i];
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\') {
            char next = i + 1 < n ? text[i + 1] : '\0';
            if (next == '\\' || next == '{' || next == '}') {
                *out++ = c;
                *out++ = next;
                i += 2;
            } else if (next == '\'' && i + 3 < n && is_hex(text[i + 2]) && is_hex(text[i + 3])) {
                const uint16_t symbol =
                    symbol_font_ ? kSymbolCharacters[hex_value(text[i + 2]) * 16 + hex_value(text[i + 3])] : 0;
                if (symbol != 0)
                    out = write_symbol_character(out, symbol);
                else
                    out = std::copy_n(text + i, 4, out);
                i += 4;
            } else if (next == 'r' && i + 3 < n && text[i + 2] == '\\' && text[i + 3] == 'n' &&
                       !(i + 4 < n && is_letter(text[i + 4]))) {
                // The writer's line break "\r\n" (written as four characters): a
                // new line of the RTF source, which readers ignore.
                *out++ = '\n';
                i += 4;
            } else if (is_letter(next)) {
                size_t j = i + 1;
                while (j < n && is_letter(text[j])) ++j;
                if (j < n && text[j] == '-') ++j;
                while (j < n && text[j] >= '0' && text[j] <= '9') ++j;
                if (j < n && text[j] == ' ') ++j;
                const std::string_view word(text + i, j - i);
                if (word.substr(0, kSymbolFontWord.size()) == kSymbolFontWord &&
                    (word.size() == kSymbolFontWord.size() || word[kSymbolFontWord.size()] == ' ')) {
                    // The symbol font is not switched to: its letters follow as
                    // Unicode Greek letters in the font that stands.
                    symbol_font_ = true;
                    symbol_depth_ = depth_;
                } else if (j - i >= 4 && std::strncmp(text + i + 1, "bin", 3) == 0 &&
                           (i + 4 == n || !is_letter(text[i + 4]))) {
                    // raw binary data has no place in a handed text: the word stays text
                    *out++ = '\\';
                    *out++ = '\\';
                    out = std::copy(text + i + 1, text + j, out);
                } else {
                    if (symbol_font_ && ends_symbol_font(word)) symbol_font_ = false;
                    out = std::copy(text + i, text + j, out);
                }
                i = j;
            } else if (next != '\0' && static_cast<unsigned char>(next) < 0x80 && next >= 0x20) {
                *out++ = c;  // control symbol such as \~ \- \* \|
                *out++ = next;
                i += 2;
            } else {
                *out++ = '\\';  // a lone backslash stands for itself
                *out++ = '\\';
                ++i;
            }
        } else if (c == '{') {
            ++depth_;
            *out++ = c;
            ++i;
        } else if (c == '}') {
            if (depth_ > floor) {
                --depth_;
                if (depth_ < symbol_depth_) symbol_font_ = false;
                *out++ = c;
            } else {
                *out++ = '\\';  // would close a group this text did not open
                *out++ = '}';
            }
            ++i;
        } else if (const sys::Utf8Character ch =
                       utf8_ ? sys::read_utf8_character(std::string_view(text + i, n - i)) : sys::Utf8Character{};
                   ch.length > 0) {
            // A character of a UTF-8 text: its byte of code page 1252 where it
            // has one, else the Unicode character (a stray byte goes on below
            // as a byte of code page 1252).
            if (const int b = sys::cp1252_code_of(ch.character); b >= 0) {
                *out++ = '\\';
                *out++ = '\'';
                out = std::copy_n(kHexPairs[static_cast<unsigned char>(b)].data(), 2, out);
            } else {
                out = write_unicode_character(out, ch.character);
            }
            i += ch.length;
        } else if (u >= 0x80 && symbol_font_ && kSymbolCharacters[u] != 0) {
            out = write_symbol_character(out, kSymbolCharacters[u]);
            ++i;
        } else if (u >= 0x80) {
            *out++ = '\\';
            *out++ = '\'';
            out = std::copy_n(kHexPairs[u].data(), 2, out);
            ++i;
        } else if (c == '\t') {
            out = std::copy_n("\\tab ", 5, out);
            ++i;
        } else if (c == '\n' || c == '\r') {
            *out++ = c;
            ++i;
        } else {
            *out++ = blank_for(c);  // the other control characters
            ++i;
        }
    }
    return out;
}

void Document::process(std::string& out, std::string_view handed, int floor)
{
    const size_t at = out.size();
    out.resize(at + kMostPerCharacter * handed.size());
    char* const end = process_into(out.data() + at, handed, floor);
    out.resize(static_cast<size_t>(end - out.data()));
}

std::string escape_utf8_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
            ++i;
        } else if (u < 0x20 || u == 0x7F) {
            out += blank_for(c);
            ++i;
        } else if (u < 0x80) {
            out += c;
            ++i;
        } else if (const sys::Utf8Character ch = sys::read_utf8_character(text.substr(i)); ch.length > 0) {
            if (const int b = sys::cp1252_code_of(ch.character); b >= 0) {
                append_hex_byte(out, static_cast<unsigned char>(b));
            } else {
                char room[2 * kMostPerCharacter];
                out.append(room, static_cast<std::size_t>(write_unicode_character(room, ch.character) - room));
            }
            i += ch.length;
        } else {
            append_hex_byte(out, u);  // a stray byte: code page 1252
            ++i;
        }
    }
    return out;
}

namespace {

std::string trimmed_blanks(std::string_view text)
{
    const std::size_t a = text.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return std::string(text.substr(a, text.find_last_not_of(' ') - a + 1));
}

bool holds_mark(std::string_view text) { return std::any_of(text.begin(), text.end(), sys::is_lost_character_mark); }

}  // namespace

void Document::note_original_text(std::string_view cp1252, std::string_view utf8)
{
    OriginalText text{trimmed_blanks(sys::cp1252_to_utf8(cp1252)), trimmed_blanks(utf8)};
    // Only a form that marks its lost characters names its original alone.
    if (!holds_mark(text.lossy) || text.lossy == text.original) return;
    for (const OriginalText& o : originals_)
        if (o.lossy == text.lossy) return;  // the first original of a form holds
    // Longer forms first: a text holding a shorter noted one is restored whole.
    const auto at = std::find_if(originals_.begin(), originals_.end(),
                                 [&](const OriginalText& o) { return o.lossy.size() < text.lossy.size(); });
    originals_.insert(at, std::move(text));
}

bool Document::restore_originals(std::string_view cp1252, std::string& utf8) const
{
    if (originals_.empty() || !holds_mark(cp1252)) return false;
    std::string text = sys::cp1252_to_utf8(cp1252);
    bool restored = false;
    for (const OriginalText& o : originals_)
        for (std::size_t at = text.find(o.lossy); at != std::string::npos; at = text.find(o.lossy, at)) {
            text.replace(at, o.lossy.size(), o.original);
            at += o.original.size();
            restored = true;
        }
    // A noted text cut short by the field it went through: its first characters
    // at the end of the text (before trailing blanks) stand for as many of the
    // original's (one character of the code page form for each of the original).
    const std::size_t end = text.find_last_not_of(' ') + 1;
    for (const OriginalText& o : originals_) {
        if (restored_prefix(o, text, end)) {
            restored = true;
            break;
        }
    }
    if (restored) utf8 = std::move(text);
    return restored;
}

bool Document::restored_prefix(const OriginalText& o, std::string& text, std::size_t end)
{
    // The character starts of the code page form, longest prefix first; a
    // prefix names its text when it holds a mark and the form's first
    // sys::kMarkedTextKeyLength characters (MarkedTexts keeps the forms apart
    // up to there). Both hold for every prefix from a least length on, so the
    // longest prefix that ends the text and starts a character is the one,
    // when it is that long. Each length is looked at once: the prefixes and
    // the text's ends are compared by their hashes (and a match by its bytes),
    // so a long text costs as much as its length.
    const std::string_view lossy = o.lossy;
    const auto starts_character = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
    const std::size_t mark =
        static_cast<std::size_t>(std::find_if(lossy.begin(), lossy.end(), sys::is_lost_character_mark) - lossy.begin());
    std::size_t keyEnd = std::string_view::npos;  // the prefix length holding the key's characters
    for (std::size_t i = 0, seen = 0; i < lossy.size() && keyEnd == std::string_view::npos; ++i)
        if (starts_character(lossy[i]) && ++seen == sys::kMarkedTextKeyLength) keyEnd = i + 1;
    if (keyEnd == std::string_view::npos) return false;
    const std::size_t least = std::max(mark + 1, keyEnd);
    const std::size_t longest = std::min(lossy.size() - (lossy.empty() ? 0 : 1), end);
    if (lossy.empty() || longest < least) return false;
    // Polynomial hashes (modulo 2^64) of the prefixes and of the text's ends.
    constexpr std::uint64_t kBase = 1099511628211ull;
    std::vector<std::uint64_t> prefix(longest + 1, 0), suffix(longest + 1, 0);
    std::uint64_t power = 1;
    for (std::size_t k = 1; k <= longest; ++k) {
        prefix[k] = prefix[k - 1] * kBase + static_cast<unsigned char>(lossy[k - 1]);
        suffix[k] = suffix[k - 1] + power * static_cast<unsigned char>(text[end - k]);
        power *= kBase;
    }
    for (std::size_t k = longest; k >= least; --k) {
        if (!starts_character(lossy[k])) continue;  // inside a character
        if (prefix[k] != suffix[k] || std::string_view(text).substr(end - k, k) != lossy.substr(0, k)) continue;
        std::size_t cut = 0;
        for (auto n = std::count_if(lossy.begin(), lossy.begin() + static_cast<std::ptrdiff_t>(k), starts_character);
             cut < o.original.size(); ++cut)
            if (starts_character(o.original[cut]) && n-- == 0) break;
        text.replace(end - k, k, o.original.substr(0, cut));
        return true;
    }
    return false;
}

void Document::process_text(std::string_view text, int floor, bool utf8)
{
    std::string restored;
    if (!utf8 && restore_originals(text, restored)) {
        text = restored;
        utf8 = true;
    }
    utf8_ = utf8;
    process(body_, text, floor);
    utf8_ = false;
}

}  // namespace kvrrtf
