#include "design_code.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "design_kernels.h"
#include "model_tables.h"

namespace {

constexpr int32_t kNormDin = 1;
constexpr int32_t kNormEurocode = 2;
constexpr int32_t kNormSia = 3;
constexpr int32_t kNormInputCode29 = 4;
constexpr int32_t kNormEurocodeAnnex = 5;

// Annex of an internal norm index 5 from STEUERDATEN.LAND (annex index + 1).
NationalAnnex annex_of_land(int32_t land)
{
    switch (land) {
    case 1:
        return NationalAnnex::Germany;
    case 2:
        return NationalAnnex::France;
    case 3:
        return NationalAnnex::UnitedKingdom;
    default:
        return NationalAnnex::None;
    }
}

// Clause of each check per code family; an empty clause names the code only.
struct Clause {
    DesignCheck check;
    const char* din;
    const char* eurocode;
};
constexpr Clause kClauses[] = {
    {DesignCheck::Bending, "10.2", "6.1"},
    {DesignCheck::MinimumReinforcement, "13.1.1", "9.2.1.1"},
    {DesignCheck::MaximumReinforcement, "13.1.1 (4)", "9.2.1.1 (3)"},
    {DesignCheck::Shear, "10.3", "6.2"},
    {DesignCheck::JointShear, "10.3.6", "6.2.5"},
    {DesignCheck::FlangeShear, "10.3.5", "6.2.4"},
    {DesignCheck::WebOpenings, "10.2, 10.3", "6.1, 6.2"},
    {DesignCheck::CrackControl, "11.2", "7.3"},
    {DesignCheck::StressLimits, "11.1", "7.2"},
    {DesignCheck::Deflections, "11.3", "7.4"},
    {DesignCheck::Fire, "", ""},
    {DesignCheck::Fatigue, "10.8", "6.8"},
    {DesignCheck::LateralBuckling, "8.6.8", "5.9"},
};

const char* check_name(DesignCheck check)
{
    switch (check) {
    case DesignCheck::Bending:
        return "Biegebemessung";
    case DesignCheck::MinimumReinforcement:
        return "Mindestbewehrung";
    case DesignCheck::MaximumReinforcement:
        return "Höchstbewehrung";
    case DesignCheck::Shear:
        return "Schubbemessung";
    case DesignCheck::JointShear:
        return "Schubfugen-Nachweis";
    case DesignCheck::FlangeShear:
        return "Flanschbemessung";
    case DesignCheck::WebOpenings:
        return "Bemessung der Aussparungen";
    case DesignCheck::CrackControl:
        return "Beschränkung der Rissbreite";
    case DesignCheck::StressLimits:
        return "Nachweis der Spannungen";
    case DesignCheck::Deflections:
        return "Durchbiegungen";
    case DesignCheck::Fire:
        return "Brandschutz";
    case DesignCheck::Fatigue:
        return "Ermüdungsnachweis";
    case DesignCheck::LateralBuckling:
        return "Kippnachweis";
    }
    return "";
}

std::string g_missing;  // the run's checks without a procedure of the position's code

// The shear kernel's "anhang" word of a national annex (the index of
// eurocode_strength_coefficients).
int32_t shear_annex_word(NationalAnnex annex)
{
    switch (annex) {
    case NationalAnnex::Germany:
        return 1;
    case NationalAnnex::France:
        return 2;
    case NationalAnnex::UnitedKingdom:
        return 3;
    case NationalAnnex::None:
        break;
    }
    return 0;
}

}  // namespace

DesignCode design_code_of(int32_t norm, int32_t land)
{
    DesignCode c;
    switch (norm) {
    case kNormSia:
        c.family = CodeFamily::Sia262;
        c.kernelSelector = kNormSia262;
        // SIA 260:2003, Table 1, type 2: gamma_G,inf = 0.80.
        c.actionFactors.permanentFavourable = 0.8f;
        break;
    case kNormEurocode:
    case kNormEurocodeAnnex:
        c.family = CodeFamily::Eurocode2;
        c.annex = norm == kNormEurocodeAnnex ? annex_of_land(land) : NationalAnnex::None;
        c.kernelSelector = kNormEurocode2;
        c.shearAnnex = shear_annex_word(c.annex);
        {
            // alpha_cc, alpha_lcc and alpha_ct from the one table of the annexes.
            const EurocodeStrengthCoefficients alpha = eurocode_strength_coefficients(c.shearAnnex);
            c.alphaCC = alpha.alphaCC;
            c.alphaLCC = alpha.alphaLCC;
            c.alphaCT = alpha.alphaCT;
        }
        // Recommended values: cot theta <= 2.5, beta1 = 0.15, As,min = 0.26 fctm / fyk
        // bt d, As,max = 0.04 Ac (9.2.1.1 (3)). The German annex: cot theta <= 3.0,
        // beta1 = 0.25, As,min from the cracking moment, As,max = 0.08 Ac. The British
        // annex: beta1 = 0.25. The French and British annexes keep As,max = 0.04 Ac.
        c.maximumReinforcementShare = 0.04f;
        c.maximumReinforcementAtLaps = false;
        // 5.5 (4) recommended: k1 = 0.44, k2 = 1.25 (0.6 + 0.0014 / eps_cu2), k3 = 0.54,
        // k4 = k2, k5 = 0.7 (class B, C), k6 = 0.8 (class A); the French annex keeps them,
        // the British annex takes k1 = k3 = 0.4, k2 = k4 = 0.6 + 0.0014 / eps_cu2, the
        // German annex the values of DIN 1045-1 (k1 = 0.64, k2 = k4 = 0.8, k3 = 0.72).
        c.redistribution = {0.44f, 0.54f, 0.75f, 1.25f, 0.7f, 0.7f, 0.8f, 0.8f};
        c.cotThetaMax = 2.5f;
        c.endRestraintShare = 0.15f;
        c.minimumFromCrackingMoment = false;
        if (c.annex == NationalAnnex::Germany) {
            c.cotThetaMax = 3.0f;
            c.endRestraintShare = 0.25f;
            c.minimumFromCrackingMoment = true;
            c.maximumReinforcementShare = 0.08f;
            c.maximumReinforcementAtLaps = true;
            c.redistribution = DesignCode{}.redistribution;
        } else if (c.annex == NationalAnnex::UnitedKingdom) {
            c.endRestraintShare = 0.25f;
            c.redistribution = {0.4f, 0.4f, 0.6f, 1.0f, 0.7f, 0.7f, 0.8f, 0.8f};
        }
        break;
    case kNormDin:
    case kNormInputCode29:
    default:
        c.family = CodeFamily::Din1045_1;
        c.kernelSelector = kNormDin1045_1;
        break;
    }
    return c;
}

int32_t internal_norm_of_code(int32_t code)
{
    switch (code) {
    case 1:
        return kNormDin;
    case 0:
        return kNormEurocode;
    case 12:
        return kNormSia;
    case 29:
        return kNormInputCode29;
    case 30:
        return kNormEurocodeAnnex;
    default:
        return 0;
    }
}

DesignCode position_design_code() { return design_code_of(STEUERDATEN.NORM, STEUERDATEN.LAND); }

std::string code_name(const DesignCode& code)
{
    switch (code.family) {
    case CodeFamily::Din1045_1:
        return "DIN 1045-1:2008-08";
    case CodeFamily::Sia262:
        return "SIA 262:2003";
    case CodeFamily::Eurocode2:
        break;
    }
    switch (code.annex) {
    case NationalAnnex::Germany:
        return "DIN EN 1992-1-1:2011-01 + NA(DE):2013-04";
    case NationalAnnex::France:
        return "NF EN 1992-1-1:2005 + NA(F):2007-03";
    case NationalAnnex::UnitedKingdom:
        return "BS EN 1992-1-1:2004 + NA(GB):2005";
    case NationalAnnex::None:
        break;
    }
    return "EN 1992-1-1:2004+AC:2010, empfohlene Werte";
}

std::string code_reference(const DesignCode& code, DesignCheck check)
{
    std::string name = code_name(code);
    if (borrows_the_din_procedure(code, check)) {
        const std::string din = check == DesignCheck::Fire ? std::string("DIN 4102-22")
                                                           : code_reference(design_code_of(kNormDin, 0), check);
        return din + " (" + name + ": kein eigenes Verfahren)";
    }
    if (code.family == CodeFamily::Sia262) return name;
    for (const Clause& c : kClauses) {
        if (c.check != check) continue;
        const char* clause = code.family == CodeFamily::Eurocode2 ? c.eurocode : c.din;
        if (*clause != '\0') name += std::string(", ") + clause;
    }
    return name;
}

std::string code_reference(DesignCheck check) { return code_reference(position_design_code(), check); }

bool borrows_the_din_procedure(const DesignCode& code, DesignCheck check)
{
    if (code.family != CodeFamily::Sia262) return false;
    switch (check) {
    case DesignCheck::JointShear:
    case DesignCheck::MaximumReinforcement:
    case DesignCheck::CrackControl:
    case DesignCheck::Fire:
    case DesignCheck::Fatigue:
        return true;
    default:
        return false;
    }
}

bool check_has_procedure(const DesignCode&, DesignCheck)
{
    // Every check has a procedure of its position's code: Eurocode 2 its
    // construction joints (6.2.5), fire resistance (EN 1992-1-2 5.6), fatigue
    // check (6.8) and crack control (7.3, with the German annex's own
    // equations); SIA 262 borrows the DIN 1045-1 procedures that
    // borrows_the_din_procedure names, and the report says so.
    return true;
}

std::string missing_procedure_text(const DesignCode& code, DesignCheck check)
{
    return std::string(check_name(check)) + ": kein Verfahren nach " + code_name(code) +
           " vorhanden, der Nachweis wird nicht geführt.";
}

float code_minimum_shear_ratio(const DesignCode& code, float fck, float fyk)
{
    if (code.family == CodeFamily::Eurocode2 && fyk > 0.0f && fck > 0.0f) {
        // DIN EN 1992-1-1/NA:2013-04, NDP 9.2.2 (5): rho_w,min = 0.16 fctm / fyk with fctm as EN
        // 1992-1-1 table 3.1 prints it for the class; EN 1992-1-1:2004, 9.2.2 (5), Eq. (9.5N).
        if (code.annex == NationalAnnex::Germany) return 0.16f * tabled_fctm(fck) / fyk;
        return 0.08f * std::sqrt(fck) / fyk;
    }
    // SIA 262:2003, 5.5.2.2, Eq. (110).
    if (code.family == CodeFamily::Sia262) return sia_minimum_shear_ratio(fck, fyk);
    // DIN 1045-1 table 29.
    struct Step {
        float upTo, ratio;
    };
    static constexpr Step kTable[] = {{12, 0.51f}, {16, 0.61f}, {20, 0.71f}, {25, 0.83f}, {30, 0.93f},
                                      {35, 1.02f}, {40, 1.12f}, {45, 1.21f}, {50, 1.31f}, {55, 1.34f},
                                      {60, 1.41f}, {70, 1.47f}, {80, 1.54f}};
    for (const Step& s : kTable)
        if (fck <= s.upTo) return s.ratio * 0.001f;
    return 1.66f * 0.001f;
}

float code_design_strength(const DesignCode& code, float fck, float gammaC, bool lightweight, float* gammaUsed)
{
    if (code.family == CodeFamily::Eurocode2) {
        // EN 1992-1-1:2004+AC:2010, 3.1.6 (1), Eq. (3.15); 11.3.5 (1), Eq. (11.3.15);
        // gamma_c raised for high-strength concrete where the annex says so.
        const float gamma = high_strength_partial_factor(eurocode_strength_coefficients(code.shearAnnex), fck, gammaC);
        if (gammaUsed != nullptr) *gammaUsed = gamma;
        if (!(gamma > 0.0f)) return 0.0f;
        return (lightweight ? code.alphaLCC : code.alphaCC) * fck / gamma;
    }
    const ConcreteDesignStrength r = concrete_design_strength(code.kernelSelector, fck, gammaC, lightweight ? 1 : 0);
    if (gammaUsed != nullptr) *gammaUsed = r.gammaC;
    return r.fcd;
}

float ConcreteStressBlock::fullness() const
{
    // integral of sigma_c / fcd over 0 .. eps_cu2, divided by eps_cu2
    return 1.0f - epsC2 / ((n + 1.0f) * epsCu2);
}

float ConcreteStressBlock::resultant_depth() const
{
    // 1 - (integral of eps sigma_c / fcd) / (eps_cu2 integral of sigma_c / fcd)
    const float area = epsCu2 - epsC2 / (n + 1.0f);
    const float moment = 0.5f * epsCu2 * epsCu2 - epsC2 * epsC2 / ((n + 1.0f) * (n + 2.0f));
    return area > 0.0f ? 1.0f - moment / (epsCu2 * area) : 0.5f;
}

namespace {

// A row of a code's table of the parabola-rectangle line: n, eps_c2 and eps_cu2 (per mille)
// of the class of strength fck.
struct StressBlockRow {
    float fck, n, epsC2, epsCu2;
};

// DIN 1045-1:2008-08, table 9: C50/60 and the classes C55/67 to C100/115 (n, eps_c2, eps_c2u).
constexpr StressBlockRow kDinTable9[] = {
    {50.0f, 2.0f, 2.0f, 3.5f},  {55.0f, 2.0f, 2.03f, 3.1f}, {60.0f, 1.9f, 2.06f, 2.7f},  {70.0f, 1.8f, 2.1f, 2.5f},
    {80.0f, 1.7f, 2.14f, 2.4f}, {90.0f, 1.6f, 2.17f, 2.3f}, {100.0f, 1.55f, 2.2f, 2.2f},
};

// EN 1992-1-1:2004+AC:2010, table 3.1 (no nationally determined parameter): C50/60 and the
// classes C55/67 to C90/105 (n, eps_c2, eps_cu2).
constexpr StressBlockRow kEnTable31[] = {
    {50.0f, 2.0f, 2.0f, 3.5f},  {55.0f, 1.75f, 2.2f, 3.1f}, {60.0f, 1.6f, 2.3f, 2.9f},
    {70.0f, 1.45f, 2.4f, 2.7f}, {80.0f, 1.4f, 2.5f, 2.6f},  {90.0f, 1.4f, 2.6f, 2.6f},
};

// The line of the class fck from a table: up to its first row the line of normal concrete,
// between two classes linear, above its last class the last class's.
template <std::size_t kRows>
ConcreteStressBlock table_line(const StressBlockRow (&rows)[kRows], float fck)
{
    if (!(fck > rows[0].fck)) return {};
    const StressBlockRow& last = rows[kRows - 1];
    if (fck >= last.fck) return {last.n, last.epsC2, last.epsCu2};
    for (std::size_t i = 1; i < kRows; ++i) {
        if (fck > rows[i].fck) continue;
        const StressBlockRow &lo = rows[i - 1], &hi = rows[i];
        const float t = (fck - lo.fck) / (hi.fck - lo.fck);
        return {lo.n + t * (hi.n - lo.n), lo.epsC2 + t * (hi.epsC2 - lo.epsC2),
                lo.epsCu2 + t * (hi.epsCu2 - lo.epsCu2)};
    }
    return {};
}

}  // namespace

ConcreteStressBlock code_stress_block(const DesignCode& code, float fck)
{
    switch (code.family) {
    case CodeFamily::Eurocode2:
        return table_line(kEnTable31, fck);
    case CodeFamily::Din1045_1:
        return table_line(kDinTable9, fck);
    case CodeFamily::Sia262:
        break;
    }
    return {};
}

ConcreteStressBlock position_stress_block()
{
    const ControlData& S = STEUERDATEN;
    const DesignCode code = position_design_code();
    ConcreteStressBlock b = code_stress_block(code, S.FCK);
    const float given = std::fabs(S.EPSC1U) <= 0.001f ? 3.5f : std::fabs(S.EPSC1U);
    b.epsCu2 = std::min(b.epsCu2, given);
    // SIA 262:2003 has no rules of lightweight concrete (its materials offer
    // none); such a position keeps the strains it gives.
    if (S.BETONART[0] != 'L' || code.family == CodeFamily::Sia262) return b;
    const EurocodeStrengthCoefficients table = code.family == CodeFamily::Eurocode2
                                                   ? eurocode_strength_coefficients(code.shearAnnex)
                                                   : din1045_strength_coefficients();
    const int32_t lightweight = 1;
    float density = S.RHOB;
    // eta1 = 0.40 + 0.60 rho / 2200 (EN 1992-1-1:2004, 11.3.1 (11.1); DIN 1045-1:2008-08,
    // 9.1.7 (61)); eps_lcu2 = eta1 eps_cu2 >= eps_lc2 = eps_c2 (EN 1992-1-1:2004, table 11.3.1;
    // DIN 1045-1:2008-08, table 10).
    b.epsCu2 = lightweight_ultimate_strain(table, b.epsCu2, BEME_ETA1(&lightweight, &density), b.epsC2);
    return b;
}

float position_ultimate_strain() { return position_stress_block().epsCu2; }

float code_minimum_longitudinal_area(const DesignCode& code, float fctm, float sectionModulus, float effectiveDepth,
                                     float tensionWidth, float fyk)
{
    if (!(fyk > 0.0f) || !(effectiveDepth > 0.0f)) return 0.0f;
    if (code.minimumFromCrackingMoment) {
        const float z = 0.9f * effectiveDepth;
        if (!(sectionModulus > 0.0f)) return 0.0f;
        return fctm * sectionModulus / (z * fyk);
    }
    if (!(tensionWidth > 0.0f)) return 0.0f;
    return std::max(0.26f * fctm / fyk, 0.0013f) * tensionWidth * effectiveDepth;
}

void note_missing_procedure(DesignCheck check)
{
    const std::string name = check_name(check);
    if (g_missing.find(name) != std::string::npos) return;
    if (!g_missing.empty()) g_missing += ", ";
    g_missing += name;
}

const std::string& missing_procedure_summary() { return g_missing; }

void reset_missing_procedures() { g_missing.clear(); }

const char* design_check_name(DesignCheck check) { return check_name(check); }
