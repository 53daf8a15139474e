// Ground snow loads and peak velocity pressures against hand calculations from
// the published formulas (the formulas and their sources stand in roofcalc.cpp).
#include "roofcalc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace roofcalc;

struct SnowCase {
    int32_t zone;
    double altitude;
    int32_t norm, annex, region;
    double sk;  // kN/m²
    const char* hand;
};

TEST(RoofCalc, GroundSnowLoadTable)
{
    const SnowCase cases[] = {
        // German zone map; the minimums hold up to 400 m (zone 1), 285 m (zone 2), 255 m (zone 3),
        // the altitudes the published map names for them.
        {0, 100.0, 1, 1, 5, 0.65, "0.19 + 0.91 (240/760)^2 = 0.281 < 0.65"},
        {0, 400.0, 1, 1, 5, 0.65, "0.19 + 0.91 (540/760)^2 = 0.6494 < 0.65"},
        {0, 600.0, 1, 1, 5, 1.0527, "0.19 + 0.91 (740/760)^2 = 1.0527"},
        {1, 600.0, 1, 1, 5, 1.3159, "1.25 * 1.0527"},
        {2, 285.0, 1, 1, 5, 0.85, "0.25 + 1.91 (425/760)^2 = 0.847 < 0.85"},
        {2, 400.0, 1, 1, 5, 1.2143, "0.25 + 1.91 (540/760)^2 = 1.2143"},
        {3, 0.0, 1, 1, 5, 1.06, "1.25 (0.25 + 1.91 (140/760)^2) = 0.394 < 1.06"},
        {4, 800.0, 1, 1, 5, 4.7617, "0.31 + 2.91 (940/760)^2 = 4.7617"},
        {2, 400.0, 0, 0, 5, 1.2143, "DIN 1055-5: the same map"},
        // Without the annex: EN 1991-1-3 Annex C.
        {1, 500.0, 1, 0, 5, 0.7636, "central west, Z 2: 0.164*2 - 0.082 + 500/966"},
        {0, 1000.0, 1, 0, 0, 1.8793, "alpine, Z 1: 0.651 (1 + (1000/728)^2)"},
        {2, 300.0, 1, 0, 6, 3.6379, "Sweden, Finland, Z 3: 2.370 + 0.375 + 300/336 = 3.6379"},
    };
    for (const SnowCase& c : cases) {
        const auto sk = ground_snow_load(c.zone, c.altitude, c.norm, c.annex, c.region);
        ASSERT_TRUE(sk.has_value()) << c.hand;
        EXPECT_NEAR(*sk, c.sk, 5e-4) << c.hand;
        double viaExport = -1.0;
        EXPECT_EQ(LAST_CalcSchneelastSK(c.zone, c.altitude, c.norm, c.annex, c.region, &viaExport), 1);
        EXPECT_EQ(viaExport, *sk);
    }
}

TEST(RoofCalc, SnowInputsOutsideTheFormulasGiveNoValue)
{
    EXPECT_FALSE(ground_snow_load(5, 100.0, 1, 1, 5));  // no sixth zone
    EXPECT_FALSE(ground_snow_load(-1, 100.0, 1, 1, 5));
    EXPECT_FALSE(ground_snow_load(0, 1600.0, 1, 1, 5));  // above the map
    EXPECT_FALSE(ground_snow_load(0, std::nan(""), 1, 1, 5));
    EXPECT_FALSE(ground_snow_load(0, 100.0, 1, 0, 8));  // a region without a formula
    EXPECT_FALSE(ground_snow_load(0, 100.0, 2, 1, 5));  // unknown norm
    double untouched = 7.0;
    EXPECT_EQ(LAST_CalcSchneelastSK(5, 100.0, 1, 1, 5, &untouched), 0);
    EXPECT_EQ(untouched, 7.0);
    EXPECT_EQ(LAST_CalcSchneelastSK(0, 100.0, 1, 1, 5, nullptr), 0);
}

struct WindCase {
    int32_t zone, terrain;
    double height, co;
    int32_t norm, annex;
    double q;  // kN/m²
    const char* hand;
};

TEST(RoofCalc, PeakVelocityPressureTable)
{
    const WindCase cases[] = {
        {0, 3, 13.0, 1.0, 1, 1, 0.5995, "mixed inland, zone 1: 1.7*0.32*(1.3)^0.37 = 0.60"},
        {0, 3, 5.0, 1.0, 1, 1, 0.48, "mixed inland below 7 m: 1.5*0.32"},
        {0, 3, 100.0, 1.0, 1, 1, 1.1678, "mixed inland above 50 m: 2.1*0.32*10^0.24"},
        {1, 1, 10.0, 1.0, 1, 1, 0.897, "mixed coastal, zone 2: 2.3*0.39"},
        {3, 2, 3.0, 1.0, 1, 1, 0.952, "category II below 4 m, zone 4: 1.7*0.56"},
        {2, 4, 20.0, 1.0, 1, 1, 0.9322, "category III, zone 3: 1.6*0.47*2^0.31"},
        {0, 5, 100.0, 1.0, 1, 1, 0.8842, "category IV, zone 1: 1.1*0.32*10^0.40"},
        {0, 0, 1.5, 1.0, 0, 0, 0.608, "DIN 1055-4, category I below 2 m: 1.9*0.32"},
        {0, 3, 13.0, 1.2, 1, 1, 0.8632, "topography 1.2: 0.5995*1.44"},
        // Without the annex: kr 0.19, cr = 0.19 ln(10/0.05) = 1.00668, vm = 22.65 m/s,
        // Iv = 1/5.2983 = 0.18874, qp = (1 + 7 Iv) 0.625 vm^2 = 2.32117*0.32064 = 0.7443
        {0, 2, 10.0, 1.0, 1, 0, 0.7443, "EN 1991-1-4, category II, 10 m, vb 22.5 m/s"},
    };
    for (const WindCase& c : cases) {
        const auto q = peak_velocity_pressure(c.zone, c.terrain, c.height, c.co, c.norm, c.annex);
        ASSERT_TRUE(q.has_value()) << c.hand;
        EXPECT_NEAR(*q, c.q, 5e-4) << c.hand;
        double viaExport = -1.0;
        EXPECT_EQ(LAST_CalcWindlastQ(c.zone, c.terrain, c.height, c.co, c.norm, c.annex, &viaExport), 1);
        EXPECT_EQ(viaExport, *q);
    }
}

TEST(RoofCalc, WindInputsOutsideTheFormulasGiveNoValue)
{
    EXPECT_FALSE(peak_velocity_pressure(4, 3, 13.0, 1.0, 1, 1));  // no fifth wind zone
    EXPECT_FALSE(peak_velocity_pressure(0, 6, 13.0, 1.0, 1, 1));  // no seventh terrain code
    EXPECT_FALSE(peak_velocity_pressure(0, 5, 13.0, 1.0, 1, 0));  // five categories without the annex
    EXPECT_FALSE(peak_velocity_pressure(0, 3, 0.0, 1.0, 1, 1));
    EXPECT_FALSE(peak_velocity_pressure(0, 3, 301.0, 1.0, 1, 1));
    EXPECT_FALSE(peak_velocity_pressure(0, 3, 13.0, 0.9, 1, 1));  // a topography below 1 would lower q
    EXPECT_FALSE(peak_velocity_pressure(0, 3, std::nan(""), 1.0, 1, 1));
}

}  // namespace
