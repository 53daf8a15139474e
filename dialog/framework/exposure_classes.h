// The exposure classes of a position's concrete and what follows from them:
// nominal cover, weakest allowed grade, combination of the stress check and
// class of the crack-width check.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CExpositionsKlassen {
public:
    void Init() { Clear(); }
    void Clear();
    void WriteData(int normCode, int32_t parent) const;
    bool ReadData(int normCode, int32_t parent);
    static void GetClassTexts(int normCode, const std::string& group, std::vector<std::string>& texts);
    static std::string GetGroupTexts(int normCode, const std::string& group);
    double GetMinCover(int normCode, double cMin) const;
    static std::string GetMinGrade(const CExpositionsKlassen& block, int normCode, const std::string& category,
                                   int annex);
    int GetStressCombination() const;
    int GetCrackWidthClass() const;

    int m_nX0 = 0, m_nXC = 0, m_nXD = 0, m_nXS = 0, m_nXF = 0, m_nXA = 0, m_nXM = 0, m_nW = 0;
    std::array<int, 5> m_nFurther{};
};
static_assert(sizeof(CExpositionsKlassen) == 13 * sizeof(int), "a block of 13 ints");
