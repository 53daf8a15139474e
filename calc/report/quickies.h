// Quick mode: single texts written into RTF files of their own, as the host's
// option text asks.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

struct QuickiesState {
    int32_t quick = 0;
    int32_t jobCount = 0;
    std::array<std::array<char, 256>, 32> fileName{};
    std::array<std::array<char, 256>, 32> textName{};
    std::array<std::array<std::array<char, 256>, 32>, 32> parameter{};
    std::array<char, 2056> optionText{};
};
// Filled and read by the quick mode (calc/report).
extern QuickiesState QUICKIES;

int32_t IQ_INIT();
int32_t IQ_FINDINDEXOFTODO(std::string_view textName);
int32_t IQ_ISTODOOFI_EQUAL(int32_t i, std::string_view textName);
int32_t IQ_OPENTEXT(std::string_view textName);
int32_t IQ_OPENTEXTINDEX(int32_t i);
int32_t IQ_CLOSETEXT();
int32_t IQ_STRINGSAREEQUAL(std::string_view a, std::string_view b);
