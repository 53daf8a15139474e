// Texts of a run kept apart in code page 1252 by marks in the places of the
// characters the code page lacks (marked_texts.h).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "marked_texts.h"
#include "system.h"

namespace sys {
namespace {

// The mark bytes (marked_texts.h).
constexpr const auto& kMarks = kLostCharacterMarks;
// How many choices of marks a text tries before it keeps "?", and how many
// texts a run keeps apart (a position has far fewer; a hostile document's
// further texts keep "?" at once instead of being compared with all others).
constexpr std::size_t kMostChoices = 4 * kMarks.size();
constexpr std::size_t kMostTexts = 1024;

// A well-mixed number for a choice and a place (the finaliser of SplitMix64):
// the marks of one choice share no pattern with those of the next.
std::uint64_t mixed(std::uint64_t choice, std::uint64_t place)
{
    std::uint64_t z = choice * 0x9E3779B97F4A7C15ULL + place + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The form's characters up to and with its first mark, at least
// kMarkedTextKeyLength of them.
std::string_view key_of(std::string_view form)
{
    const auto mark = std::find_if(form.begin(), form.end(), is_lost_character_mark);
    return form.substr(0, std::max(static_cast<std::size_t>(mark - form.begin()) + 1, kMarkedTextKeyLength));
}

// The code page's form of a valid UTF-8 text with "?" for each character it
// lacks (and for each control character that is a mark); `lost` gets their places.
std::string placeholder_form(std::string_view utf8, std::vector<std::size_t>& lost)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        int code = static_cast<unsigned char>(utf8[0]);
        std::size_t length = 1;
        if (code >= 0x80) {
            const Utf8Character ch = read_utf8_character(utf8);
            code = cp1252_code_of(ch.character);
            length = ch.length;
        }
        if (code < 0 || is_lost_character_mark(static_cast<char>(code))) {
            lost.push_back(out.size());
            code = '?';
        }
        out += static_cast<char>(code);
        utf8.remove_prefix(length);
    }
    return out;
}

}  // namespace

MarkedTexts::Form MarkedTexts::form_of(std::string_view utf8)
{
    if (!is_valid_utf8(utf8)) return {utf8_to_cp1252(utf8, '?', Utf8Refusal::BySequence), false};
    std::vector<std::size_t> lost;
    std::string form = placeholder_form(utf8, lost);
    if (lost.empty()) return {form, false};
    if (const auto kept = forms_.find(std::string(utf8)); kept != forms_.end()) return {kept->second, true};
    if (forms_.size() >= kMostTexts) return {form, false};
    // A mark that is a text of its own may stand in no other form. Choice c
    // gives the first lost character the c-th of the other marks (so a text of
    // one character tries each), the further ones marks mixed from c.
    std::vector<char> free;
    for (const char mark : kMarks)
        if (std::none_of(forms_.begin(), forms_.end(),
                         [&](const auto& kept) { return kept.second == std::string(1, mark); }))
            free.push_back(mark);
    const std::string question_marks = form;
    for (std::size_t choice = 0; choice < kMostChoices && !free.empty(); ++choice) {
        if (lost.size() == 1 && choice >= free.size()) break;  // every choice tried
        for (std::size_t k = 0; k < lost.size(); ++k)
            form[lost[k]] = free[(k == 0 ? choice : mixed(choice, k)) % free.size()];
        if (keeps_apart(form)) {
            forms_.emplace(std::string(utf8), form);
            return {form, true};
        }
    }
    return {question_marks, false};
}

bool MarkedTexts::keeps_apart(const std::string& form) const
{
    const std::string_view key = key_of(form);
    return std::none_of(forms_.begin(), forms_.end(), [&](const auto& kept) {
        return kept.second.find(key) != std::string::npos || form.find(key_of(kept.second)) != std::string::npos;
    });
}

void MarkedTexts::clear() { forms_.clear(); }

}  // namespace sys
