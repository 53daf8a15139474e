// The design code of the position: which code, national annex and edition
// the beam is designed to, which procedure of the design kernels each check
// uses, the values the checks take from that code, and the code reference
// the report prints at every check. Every check asks here; nothing else in
// the library decides by the internal norm index.
//
// Internal norm indices (STEUERDATEN.NORM): 1 DIN 1045-1, 2 Eurocode 2 with
// the recommended values, 3 SIA 262, 4 the input code 29 (a DIN 1045-1
// position: its materials come from the DIN 1045-1 tables and its
// combinations from DIN 1055-100; only its steel factor of the accidental
// situation differs), 5 Eurocode 2 with the national annex STEUERDATEN.LAND
// (1 Germany, 2 France, 3 United Kingdom).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class CodeFamily { Din1045_1, Sia262, Eurocode2 };
enum class NationalAnnex { None, Germany, France, UnitedKingdom };

// The checks of the design phase, each with its clause in the table of
// design_code.cpp.
enum class DesignCheck {
    Bending,
    MinimumReinforcement,
    MaximumReinforcement,
    Shear,
    JointShear,
    FlangeShear,
    WebOpenings,
    CrackControl,
    StressLimits,
    Deflections,
    Fire,
    Fatigue,
    LateralBuckling,
};

// Bounds of the redistribution ratio delta of a continuous beam's support moment:
// delta >= k1 + k2 xu/d up to fck 50, k3 + k4 xu/d above, and at least the smallest
// ratio of the steel's ductility (EN 1992-1-1:2004+AC:2010, 5.5 (4), Eq. (5.10a), (5.10b);
// DIN 1045-1:2008-08, 8.2 (5), (6), Eq. (10), (11)). k2 = k2Base + k2Strain 0.0014 /
// eps_cu2 (k4 alike), with eps_cu2 of table 3.1.
struct RedistributionLimits {
    float k1, k3;
    float k2Base, k2Strain;
    float highDuctility, highDuctilityHighStrength;      // steel of ductility class B or C
    float normalDuctility, normalDuctilityHighStrength;  // class A; 1: no redistribution
};

// The partial factors of the actions, read from the position's combination block
// ("sicherheitsbeiwerte"); a factor the block does not give takes the value of the
// code's own table. DIN 1055-100:2001-03, Table A.3 (DIN 1045-1 positions): STR
// gamma_G 1.35 / 1.00, gamma_Q 1.50 / 0, EQU gamma_G,sup 1.10, gamma_G,inf 0.90,
// accidental gamma_A 1.00. EN 1990:2002 + A1:2005, Table A1.2(B) (STR), A1.2(A) (EQU)
// and A1.3 (accidental) give the same values, as do the German annex (DIN EN
// 1990/NA:2010-12, Table NA.A.1.2(A), (B)) and the French annex (NF P 06-100-2); the
// British annex's positions take the recommended values, as the combination table of
// their block does. SIA 260:2003, Table 1: type 2 gamma_G,sup 1.35, gamma_G,inf 0.80,
// gamma_Q 1.50; type 1 (EQU) 1.10 / 0.90; the accidental situation takes the permanent
// actions at 1.0.
struct ActionFactors {
    float permanentUnfavourable = 1.35f;   // "gamma_g_unguenstig"
    float permanentFavourable = 1.0f;      // "gamma_g_guenstig"
    float variableUnfavourable = 1.5f;     // "gamma_q_unguenstig"
    float variableFavourable = 0.0f;       // "gamma_q_guenstig"
    float accidental = 1.0f;               // "gamma_a"
    float equilibriumUnfavourable = 1.1f;  // "gamma_g_sup"
    float equilibriumFavourable = 0.9f;    // "gamma_g_inf"
};

// The keys of the combination block's partial factors and the factor each gives.
struct ActionFactorKey {
    std::string_view key;
    float ActionFactors::*factor;
};
inline constexpr ActionFactorKey kActionFactorKeys[] = {
    {"gamma_g_unguenstig", &ActionFactors::permanentUnfavourable},
    {"gamma_g_guenstig", &ActionFactors::permanentFavourable},
    {"gamma_q_unguenstig", &ActionFactors::variableUnfavourable},
    {"gamma_q_guenstig", &ActionFactors::variableFavourable},
    {"gamma_a", &ActionFactors::accidental},
    {"gamma_g_sup", &ActionFactors::equilibriumUnfavourable},
    {"gamma_g_inf", &ActionFactors::equilibriumFavourable},
};

struct DesignCode {
    CodeFamily family = CodeFamily::Din1045_1;
    NationalAnnex annex = NationalAnnex::None;
    int32_t kernelSelector = 3;  // norm word of the kernels' input records
    // "anhang" word of the shear kernel: 0 recommended values, 1 Germany, 2 France,
    // 3 United Kingdom (the index of eurocode_strength_coefficients).
    int32_t shearAnnex = 0;
    // alpha_cc of the design strength fcd = alpha_cc fck / gamma_c (normal and
    // lightweight concrete); EN 1992-1-1 3.1.6 (1) and 11.3.5 (1).
    float alphaCC = 0.85f;
    float alphaLCC = 0.75f;
    // alpha_ct of fctd = alpha_ct fctk,0.05 / gamma_c (EN 1992-1-1 3.1.6 (2)).
    float alphaCT = 0.85f;
    // Largest total longitudinal reinforcement As1 + As2 of a beam, as a share of the
    // gross concrete area (DIN 1045-1:2008-08, 13.1.1 (4): 0.08 including laps;
    // EN 1992-1-1:2004+AC:2010, 9.2.1.1 (3): 0.04 recommended, the German annex 0.08;
    // SIA 262 positions take the rule of DIN 1045-1).
    float maximumReinforcementShare = 0.08f;
    // Whether the largest reinforcement holds at laps too, the lapped bars counted
    // (DIN 1045-1:2008-08, 13.1.1 (4); the German annex, NDP 9.2.1.1 (3)); the
    // recommended value and the other annexes hold outside laps only.
    bool maximumReinforcementAtLaps = true;
    // DIN 1045-1:2008-08, 8.2 (5) and (6).
    RedistributionLimits redistribution{0.64f, 0.72f, 0.8f, 0.0f, 0.7f, 0.8f, 0.85f, 1.0f};
    // Largest cot theta of the shear design (EN 1992-1-1 6.2.3 (2): 2.5; the
    // German annex and DIN 1045-1: 3.0).
    float cotThetaMax = 3.0f;
    // Least moment the restrained end support is designed for, as a share
    // of the span's largest moment (EN 1992-1-1 9.2.1.2 (1) beta1).
    float endRestraintShare = 0.25f;
    // Minimum longitudinal reinforcement from the cracking moment,
    // As = fctm W / (z fyk) (DIN 1045-1 13.1.1, German annex 9.2.1.1); else
    // As = 0.26 fctm / fyk bt d >= 0.0013 bt d (EN 1992-1-1 9.2.1.1 (1)).
    bool minimumFromCrackingMoment = true;
    // The partial factors of the actions where the position's block gives none.
    ActionFactors actionFactors;
};

// The position's design code from STEUERDATEN.NORM and STEUERDATEN.LAND.
DesignCode position_design_code();
DesignCode design_code_of(int32_t norm, int32_t land);
// The internal norm index of a position's code ("info" > "norm": 0 Eurocode 2,
// 1 DIN 1045-1, 12 SIA 262, 29, 30 Eurocode 2 with a national annex); 0 for a
// code the calculation does not design to.
int32_t internal_norm_of_code(int32_t code);

// The code, edition and national annex, as the report names them
// ("DIN EN 1992-1-1:2011-01 + NA(DE):2013-04").
std::string code_name(const DesignCode& code);
// The code and the clause of one check ("EN 1992-1-1:2004+AC:2010,
// empfohlene Werte, 6.2").
std::string code_reference(const DesignCode& code, DesignCheck check);
std::string code_reference(DesignCheck check);

// False where the library has no procedure of the position's code for the
// check: the check is not made, the report says so at the check (one line,
// missing_procedure_text) and the run's result message lists it.
bool check_has_procedure(const DesignCode& code, DesignCheck check);
// SIA 262 positions keep the DIN 1045-1 procedures of the construction
// joints, the crack control, the fire resistance (DIN 4102-22) and the
// fatigue check, as the library always designed them (their reinforcement
// stays in the required areas); the report names them as procedures of
// DIN 1045-1 that SIA 262 has none of here.
bool borrows_the_din_procedure(const DesignCode& code, DesignCheck check);
std::string missing_procedure_text(const DesignCode& code, DesignCheck check);
// The name of a check in the report ("Schubbemessung").
const char* design_check_name(DesignCheck check);

// Minimum ratio of the shear reinforcement rho_w,min (as a ratio):
// DIN 1045-1 table 29, EN 1992-1-1 (9.5N) 0.08 sqrt(fck) / fyk, the German
// annex 0.16 fctm / fyk (beams).
float code_minimum_shear_ratio(const DesignCode& code, float fck, float fyk);

// Design strength of concrete for the bending design along the beam:
// alpha_cc fck / gamma_c (Eurocode 2), or the kernels' strength routine for
// DIN 1045-1 and SIA 262. gammaUsed receives the factor the strength was
// formed with (raised for high-strength concrete by DIN 1045-1 and the German
// annex to EN 1992-1-1).
// Ultimate compressive strain of the position's concrete the design takes (per
// mille; its magnitude counts, 0 meaning 3.5): STEUERDATEN.EPSC1U, for lightweight
// concrete eta1 times it as the code's table says (eps_lcu2 = eta1 eps_cu2, at
// least eps_lc2 = 2.0).
float position_ultimate_strain();

float code_design_strength(const DesignCode& code, float fck, float gammaC, bool lightweight,
                           float* gammaUsed = nullptr);

// Parabola-rectangle line of the concrete class for the design of cross-sections:
// sigma_c = fcd (1 - (1 - eps_c / eps_c2)^n) up to eps_c2, fcd up to eps_cu2 (per mille,
// magnitudes).
struct ConcreteStressBlock {
    float n = 2.0f;
    float epsC2 = 2.0f;
    float epsCu2 = 3.5f;
    // Fullness alpha_R = F / (b x fcd) and depth of the resultant k_a = a / x of the block
    // of a rectangular compression zone with eps_cu2 at its edge.
    float fullness() const;
    float resultant_depth() const;
};
// The class's line by its code's table: EN 1992-1-1 table 3.1 (every annex), DIN 1045-1
// table 9, linear between two classes; SIA 262 positions the line of normal concrete (its
// classes end at C50/60, the strength of higher ones is reduced by eta_fc).
ConcreteStressBlock code_stress_block(const DesignCode& code, float fck);
// The position's: its class's line, the ultimate strain no larger than its material
// gives (STEUERDATEN.EPSC1U, 0 meaning 3.5), for lightweight concrete eta1 eps_cu2 (at
// least eps_c2) as the code's table says.
ConcreteStressBlock position_stress_block();

// Minimum longitudinal reinforcement of a tension face (cm²): fctm N/mm²,
// W section modulus at the tension face cm³, d effective depth cm, bt mean
// width of the tension zone cm, fyk N/mm².
float code_minimum_longitudinal_area(const DesignCode& code, float fctm, float sectionModulus, float effectiveDepth,
                                     float tensionWidth, float fyk);

// Checks of the run that the position's code has no procedure for, in the
// order they were met; cleared by every run.
void note_missing_procedure(DesignCheck check);
const std::string& missing_procedure_summary();
void reset_missing_procedures();
