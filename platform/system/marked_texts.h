// Texts of a run kept apart in code page 1252 by marks in the places of the
// characters the code page lacks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sys {

// Texts of a run kept apart in code page 1252. A text with characters the code
// page lacks gets a form in which each such character is one mark byte (a
// control character, never one a typed text keeps: those are marked too), so
// that its form is as long as the code page's and a field cuts it where it
// would cut that. The marks are chosen so that no two texts share a form and
// a form's beginning up to its first mark (its key) occurs in no other form: a
// text, whole or cut short behind its key, names its original alone.
// That beginning is at least kMarkedTextKeyLength characters long (the whole
// form when shorter): a text of one or two characters takes its marks for
// itself, a longer one leaves them to others. When no choice is left (two dozen
// texts of one character beyond the code page) the text keeps the code page's
// form with "?", as does every text beyond the first 1024 of a run.
inline constexpr std::size_t kMarkedTextKeyLength = 3;
// The mark bytes: control characters that no text of a position needs, apart
// from tab, line feed, vertical tab, form feed, carriage return, SUB and ESC.
inline constexpr std::array<char, 24> kLostCharacterMarks = {
    '\x01', '\x02', '\x03', '\x04', '\x05', '\x06', '\x07', '\x08', '\x0e', '\x0f', '\x10', '\x11',
    '\x12', '\x13', '\x14', '\x15', '\x16', '\x17', '\x18', '\x19', '\x1c', '\x1d', '\x1e', '\x1f'};
// The marks as bits of the bytes below 32: a test of a character is a shift,
// not a search of the list (the report's texts and fields ask it of every byte).
inline constexpr std::uint32_t kLostCharacterMarkBits = [] {
    std::uint32_t bits = 0;
    for (const char mark : kLostCharacterMarks) bits |= std::uint32_t{1} << static_cast<unsigned char>(mark);
    return bits;
}();
constexpr bool is_lost_character_mark(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 32 && ((kLostCharacterMarkBits >> u) & 1u) != 0;
}
class MarkedTexts {
public:
    struct Form {
        std::string cp1252;
        bool marked = false;  // the form holds marks (and is kept with its original)
    };
    // The form of a UTF-8 text; the same text gets the same form until clear().
    Form form_of(std::string_view utf8);
    void clear();

private:
    bool keeps_apart(const std::string& form) const;
    std::unordered_map<std::string, std::string> forms_;  // original -> form
};

}  // namespace sys
