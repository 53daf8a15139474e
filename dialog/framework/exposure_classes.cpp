#include "exposure_classes.h"

#include "kvdom.h"
#include "mate_handler.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

std::string lower_case(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const std::vector<std::string>& group_texts(const std::string& group)
{
    static const std::vector<std::string> none;
    static const std::vector<std::string> x0 = {"X0 - irrelevant", "X0 - Kein Korrosions- oder Angriffsrisiko"};
    static const std::vector<std::string> xc = {"XC  - irrelevant", "XC1 - Trocken oder ständig nass",
                                                "XC2 - Nass, selten trocken", "XC3 - Mäßige Feuchte",
                                                "XC4 - Wechselnd nass und trocken"};
    static const std::vector<std::string> xd = {"XD  - irrelevant", "XD1 - Mäßige Feuchte",
                                                "XD2 - Nass, selten trocken", "XD3 - Wechselnd nass und trocken"};
    static const std::vector<std::string> xs = {"XS  - irrelevant", "XS1 - Salzhaltige Luft", "XS2 - Unter Wasser",
                                                "XS3 - Tidebereiche etc."};
    static const std::vector<std::string> xf = {"XF  - irrelevant", "XF1 - Mäßige Wassersättigung ohne Taumittel",
                                                "XF2 - Mäßige Wassersättigung mit Taumittel oder Meerwasser",
                                                "XF3 - Hohe Wassersättigung ohne Taumittel",
                                                "XF4 - Hohe Wassersättigung mit Taumittel oder Meerwasser"};
    static const std::vector<std::string> xa = {"XA  - irrelevant", "XA1 - Chemisch schwach angreifende Umgebung",
                                                "XA2 - Chemisch mäßig angreifende Umgebung und Meeresbauwerke",
                                                "XA3 - Chemisch stark angreifende Umgebung"};
    static const std::vector<std::string> xm = {"XM  - irrelevant", "XM1 - Mäßige Verschleißbeanspruchung",
                                                "XM2 - Schwere Verschleißbeanspruchung",
                                                "XM3 - Extreme Verschleißbeanspruchung"};
    static const std::vector<std::string> w = {
        "W  - irrelevant",
        "W0 - Beton, der nach normaler Nachbehandlung nicht längere Zeit feucht und nach dem Austrocknen während der "
        "Nutzung weitgehend trocken bleibt.",
        "WF - Beton, der während der Nutzung häufig oder längere Zeit feucht ist.",
        "WA - Beton, der zusätzlich zu der Beanspruchung nach Klasse WF häufiger oder langzeitiger Alkalizufuhr von "
        "außen ausgesetzt ist.",
        "WS - Beton, der hoher dynamischer Beanspruchung und direktem Alkalieintrag ausgesetzt ist."};
    const std::string g = lower_case(group);
    if (g == "x0") return x0;
    if (g == "xc") return xc;
    if (g == "xd") return xd;
    if (g == "xs") return xs;
    if (g == "xf") return xf;
    if (g == "xa") return xa;
    if (g == "xm") return xm;
    if (g == "w") return w;
    return none;
}

std::string text_at(int normCode, const char* group, int index)
{
    std::vector<std::string> texts;
    CExpositionsKlassen::GetClassTexts(normCode, group, texts);
    return index >= 0 && index < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(index)]
                                                                : std::string();
}

}  // namespace

void CExpositionsKlassen::Clear() { *this = CExpositionsKlassen{}; }

void CExpositionsKlassen::GetClassTexts(int normCode, const std::string& group, std::vector<std::string>& texts)
{
    texts.clear();
    if (lower_case(group) == "xm" && normCode != 1) return;
    texts = group_texts(group);
}

std::string CExpositionsKlassen::GetGroupTexts(int normCode, const std::string& group)
{
    const std::string g = lower_case(group);
    if (g == "x0") return "1 Kein Korrosions- oder Angriffsrisiko";
    if (g == "xc") return "2 Korrosion durch Karbonatisierung";
    if (g == "xd") return "3 Bewehrungskorrosion ausgelöst durch Chloride, ausgenommen Meerwasser";
    if (g == "xs") return "4 Bewehrungskorrosion durch Chloride aus Meerwasser";
    if (g == "xf") return "5 Betonangriff durch Frost ohne Taumittel";
    if (g == "xa") return "6 Betonangriff durch chemischen Angriff der Umgebung";
    if (g == "xm") return normCode == 1 ? "7 Betonangriff durch Verschleißbeanspruchung" : "";
    if (g == "w") {
        if (normCode == 1) return "8 Betonkorrosion infolge Alkali-Kieselsäurereaktion";
        if (normCode == 0 || normCode == 30) return "7 Betonkorrosion infolge Alkali-Kieselsäurereaktion";
    }
    return {};
}

void CExpositionsKlassen::WriteData(int normCode, int32_t parent) const
{
    const int32_t e = kvdom::find_or_add_child(parent, "expositionsKlassen");
    const struct {
        const char* key;
        const char* group;
        int value;
    } fields[] = {
        {"X0", "x0", m_nX0}, {"XC", "xc", m_nXC}, {"XD", "xd", m_nXD}, {"XS", "xs", m_nXS},
        {"XF", "xf", m_nXF}, {"XA", "xa", m_nXA}, {"W", "w", m_nW},    {"XM", "xm", m_nXM},
    };
    for (const auto& f : fields)
        if (std::string(f.key) != "XM" || normCode == 1) KVDOM_SetInt(e, f.key, f.value);
    for (const auto& f : fields)
        if (std::string(f.key) != "XM" || normCode == 1)
            KVDOM_SetString(e, (std::string(f.key) + "_String").c_str(), text_at(normCode, f.group, f.value).c_str());
}

bool CExpositionsKlassen::ReadData(int, int32_t parent)
{
    const int32_t e = KVDOM_FindFirstChild(parent, "expositionsKlassen");
    if (e == 0) return false;
    m_nX0 = KVDOM_GetInt(e, "X0");
    m_nXC = KVDOM_GetInt(e, "XC");
    m_nXD = KVDOM_GetInt(e, "XD");
    m_nXS = KVDOM_GetInt(e, "XS");
    m_nXF = KVDOM_GetInt(e, "XF");
    m_nXA = KVDOM_GetInt(e, "XA");
    m_nXM = KVDOM_GetInt(e, "XM");
    m_nW = KVDOM_GetInt(e, "W");
    return true;
}

double CExpositionsKlassen::GetMinCover(int, double cMin) const
{
    double c = cMin, delta = 15.0;
    if (m_nXC == 1) {
        delta = 10.0;
        c = std::max(c, 10.0);
    }
    if (m_nXC == 2 || m_nXC == 3) c = std::max(c, 20.0);
    if (m_nXC == 4) c = std::max(c, 25.0);
    if (m_nXD >= 1 && m_nXD <= 3) c = std::max(c, 40.0);
    if (m_nXS >= 1 && m_nXS <= 3) c = std::max(c, 40.0);
    if ((m_nXC >= 2 && m_nXC <= 4) || (m_nXD >= 1 && m_nXD <= 3) || (m_nXS >= 1 && m_nXS <= 3))
        delta = std::max(delta, 15.0);
    return c + delta;
}

std::string CExpositionsKlassen::GetMinGrade(const CExpositionsKlassen& b, int normCode, const std::string& category,
                                             int annex)
{
    const std::string norm = normCode == 0 ? "EC2" : "DIN 1045-I";
    const bool tableA = normCode == 1 || (normCode == 30 && annex == 0);
    // Minimum strength classes: DIN 1045-1 Table 3 (table A) and
    // EN 1992-1-1 Table E.1N (table B).
    static const double kXcA[] = {16, 16, 20, 25}, kXcB[] = {20, 25, 30, 30};
    static const double kXdA[] = {30, 35, 35}, kXdB[] = {30, 30, 35};
    static const double kXs[] = {30, 35, 35};
    static const double kXfA[] = {25, 25, 25, 30}, kXfB[] = {30, 25, 30, 30};
    static const double kXaA[] = {25, 35, 35}, kXaB[] = {20, 30, 35};
    static const double kXm[] = {30, 30, 35};
    double fck = 0.0;
    auto raise = [&](int index, int count, const double* table) {
        if (index >= 1 && index <= count) fck = std::max(fck, table[index - 1]);
    };
    if (b.m_nX0 == 1) fck = std::max(fck, 12.0);
    raise(b.m_nXC, 4, tableA ? kXcA : kXcB);
    raise(b.m_nXD, 3, tableA ? kXdA : kXdB);
    raise(b.m_nXS, 3, kXs);
    raise(b.m_nXF, 4, tableA ? kXfA : kXfB);
    raise(b.m_nXA, 3, tableA ? kXaA : kXaB);
    raise(b.m_nXM, 3, kXm);
    std::vector<std::string> grades;
    CMateHandler::instance().GetObjects("Beton", category, norm, grades);
    for (const std::string& grade : grades) {
        const CMaterial m = CMateHandler::instance().GetMaterial("Beton", category, norm, grade);
        if (std::atof(m.GetValue("fck").c_str()) >= fck) return grade;
    }
    return {};
}

int CExpositionsKlassen::GetStressCombination() const
{
    return (m_nXD >= 1 && m_nXD <= 3) || (m_nXF >= 1 && m_nXF <= 4) || (m_nXS >= 1 && m_nXS <= 3) ? 2 : 1;
}

int CExpositionsKlassen::GetCrackWidthClass() const
{
    if (m_nXC == 2 || m_nXC == 3 || (m_nXD >= 1 && m_nXD <= 3) || (m_nXS >= 1 && m_nXS <= 3)) return 1;
    return m_nXC == 1 ? 2 : 1;
}
