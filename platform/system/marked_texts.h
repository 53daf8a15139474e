// Texts of a run kept apart in code page 1252 by marks in the places of the
// characters the code page lacks.
#pragma once

#include <cstddef>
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
bool is_lost_character_mark(char c);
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
