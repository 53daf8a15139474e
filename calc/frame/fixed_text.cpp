// Fixed-length, blank-padded texts of the calculation tables.
#include <cstdint>
#include <cstring>
#include <string>

#include "textutil.h"

int trimmed_length(const char* text, int length)
{
    // The tables are mostly padding: skip whole words of blanks or of zero bytes first.
    constexpr std::uint64_t kBlankWord = 0x2020202020202020ULL;
    while (length >= 8) {
        std::uint64_t word;
        std::memcpy(&word, text + length - 8, sizeof word);
        if (word != kBlankWord && word != 0) break;
        length -= 8;
    }
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\0')) --length;
    return length;
}

std::string trimmed_string(const char* text, int length)
{
    return std::string(text, static_cast<size_t>(trimmed_length(text, length)));
}

void fill_blank_padded(char* result, int result_len, const char* text, int n)
{
    if (result_len <= 0) return;
    std::memset(result, ' ', static_cast<size_t>(result_len));
    if (n > result_len) n = result_len;
    if (n > 0) std::memcpy(result, text, static_cast<size_t>(n));
}
