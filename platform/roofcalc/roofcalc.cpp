// Roof-load values of a building site.
//
// Snow, German zone map (DIN 1055-5:2005-07, 4.2, equations (1) to (3); the same
// values in DIN EN 1991-1-3/NA:2010-12, NDP to 4.1(1)):
//   zone 1:  sk = 0.19 + 0.91 ((A + 140) / 760)^2, at least 0.65 kN/m²
//   zone 2:  sk = 0.25 + 1.91 ((A + 140) / 760)^2, at least 0.85 kN/m²
//   zone 3:  sk = 0.31 + 2.91 ((A + 140) / 760)^2, at least 1.10 kN/m²
//   zones 1a and 2a: 1.25 times the value of zone 1 and 2, at least 0.81 and 1.06 kN/m².
// The map covers sites up to 1500 m; above that the authority sets the value.
//
// Snow without a national annex (EN 1991-1-3:2003, Annex C, Table C.1), A in m,
// Z the zone number of the region's map:
//   alpine region      sk = (0.642 Z + 0.009) (1 + (A / 728)^2)
//   central east       sk = (0.264 Z - 0.002) (1 + (A / 256)^2)
//   Greece             sk = (0.420 Z - 0.030) (1 + (A / 917)^2)
//   Iberian peninsula  sk = (0.190 Z - 0.095) (1 + (A / 524)^2)
//   Mediterranean      sk = (0.498 Z - 0.209) (1 + (A / 452)^2)
//   central west       sk = 0.164 Z - 0.082 + A / 966
//   Sweden, Finland    sk = 0.790 Z + 0.375 + A / 336
//   UK, Ireland        sk = 0.140 Z - 0.1 + A / 501
// The table gives no formula for the further regions of the list (Norway, Czech
// Republic, Iceland, Poland): those take their values from national maps, which
// this library does not hold, so it answers no value for them.
//
// Wind, German annex (DIN EN 1991-1-4/NA:2010-12, Annex NA.B, Table NA.B.2; the
// same profiles in DIN 1055-4:2005-03, Annex B, Table B.2), z in m:
//   basic velocity pressure qb of the wind zones 1..4: 0.32, 0.39, 0.47, 0.56 kN/m²
//   (Table NA.A.1: vb0 = 22.5, 25.0, 27.5, 30.0 m/s)
//   category I      z <= 2:  1.9 qb           else 2.6 qb (z/10)^0.19
//   category II     z <= 4:  1.7 qb           else 2.1 qb (z/10)^0.24
//   category III    z <= 8:  1.5 qb           else 1.6 qb (z/10)^0.31
//   category IV     z <= 16: 1.3 qb           else 1.1 qb (z/10)^0.40
//   mixed coastal   z <= 4:  1.8 qb; z <= 50: 2.3 qb (z/10)^0.27; else 2.6 qb (z/10)^0.19
//   mixed inland    z <= 7:  1.5 qb; z <= 50: 1.7 qb (z/10)^0.37; else 2.1 qb (z/10)^0.24
// valid up to z = 300 m. A topography coefficient co > 1 raises the pressure by
// co^2 (the velocity grows by co; the gust part is raised alike, on the safe side).
//
// Wind without a national annex (EN 1991-1-4:2005, 4.3 to 4.5, Table 4.1):
//   kr = 0.19 (z0 / 0.05)^0.07, cr = kr ln(max(z, zmin) / z0), vm = cr co vb,
//   Iv = 1 / (co ln(max(z, zmin) / z0)), qp = (1 + 7 Iv) 1/2 rho vm^2, rho = 1.25 kg/m³,
//   terrain categories 0, I, II, III, IV with z0 = 0.003, 0.01, 0.05, 0.3, 1.0 m and
//   zmin = 1, 1, 2, 5, 10 m; vb of the wind zone as vb0 above.
#include "roofcalc.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace roofcalc {
namespace {

constexpr double kMaxSnowMapAltitude = 1500.0;  // m
constexpr double kMinAltitude = -200.0;         // m, below sea level on the coast
constexpr double kMaxProfileHeight = 300.0;     // m
constexpr double kAirDensity = 1.25;            // kg/m³

struct GermanSnowZone {
    double base;     // kN/m²
    double slope;    // kN/m² per ((A + 140) / 760)^2
    double factor;   // 1.25 for the zones 1a and 2a
    double minimum;  // kN/m²
};

// Positions 0..4: zones 1, 1a, 2, 2a, 3.
constexpr std::array<GermanSnowZone, 5> kGermanSnowZones{{
    {0.19, 0.91, 1.0, 0.65},
    {0.19, 0.91, 1.25, 0.81},
    {0.25, 1.91, 1.0, 0.85},
    {0.25, 1.91, 1.25, 1.06},
    {0.31, 2.91, 1.0, 1.10},
}};

double german_snow_load(const GermanSnowZone& zone, double altitude)
{
    const double ratio = (altitude + 140.0) / 760.0;
    const double sk = zone.factor * (zone.base + zone.slope * ratio * ratio);
    return std::max(sk, zone.minimum);
}

// EN 1991-1-3 Annex C, regions 0..7 of the climate-region list.
std::optional<double> eurocode_snow_load(int32_t region, int32_t zone_number, double altitude)
{
    const double Z = zone_number;
    const double A = altitude;
    double sk = 0.0;
    switch (region) {
    case 0:
        sk = (0.642 * Z + 0.009) * (1.0 + std::pow(A / 728.0, 2));
        break;
    case 1:
        sk = (0.264 * Z - 0.002) * (1.0 + std::pow(A / 256.0, 2));
        break;
    case 2:
        sk = (0.420 * Z - 0.030) * (1.0 + std::pow(A / 917.0, 2));
        break;
    case 3:
        sk = (0.190 * Z - 0.095) * (1.0 + std::pow(A / 524.0, 2));
        break;
    case 4:
        sk = (0.498 * Z - 0.209) * (1.0 + std::pow(A / 452.0, 2));
        break;
    case 5:
        sk = 0.164 * Z - 0.082 + A / 966.0;
        break;
    case 6:
        sk = 0.790 * Z + 0.375 + A / 336.0;
        break;
    case 7:
        sk = 0.140 * Z - 0.1 + A / 501.0;
        break;
    default:
        return std::nullopt;
    }
    if (!(sk > 0.0)) return std::nullopt;
    return sk;
}

constexpr std::array<double, 4> kBasicVelocity{22.5, 25.0, 27.5, 30.0};          // m/s, wind zones 1..4
constexpr std::array<double, 4> kBasicVelocityPressure{0.32, 0.39, 0.47, 0.56};  // kN/m²

// One piece of a German profile: up to `up_to` metres the pressure is
// qb * factor * (z / 10)^exponent (exponent 0: constant).
struct ProfilePiece {
    double up_to, factor, exponent;
};
using Profile = std::array<ProfilePiece, 3>;

// Terrain codes 0..5 with the German annex: I, mixed coastal, II, mixed inland, III, IV.
constexpr std::array<Profile, 6> kGermanProfiles{{
    {{{2.0, 1.9, 0.0}, {kMaxProfileHeight, 2.6, 0.19}, {kMaxProfileHeight, 2.6, 0.19}}},
    {{{4.0, 1.8, 0.0}, {50.0, 2.3, 0.27}, {kMaxProfileHeight, 2.6, 0.19}}},
    {{{4.0, 1.7, 0.0}, {kMaxProfileHeight, 2.1, 0.24}, {kMaxProfileHeight, 2.1, 0.24}}},
    {{{7.0, 1.5, 0.0}, {50.0, 1.7, 0.37}, {kMaxProfileHeight, 2.1, 0.24}}},
    {{{8.0, 1.5, 0.0}, {kMaxProfileHeight, 1.6, 0.31}, {kMaxProfileHeight, 1.6, 0.31}}},
    {{{16.0, 1.3, 0.0}, {kMaxProfileHeight, 1.1, 0.40}, {kMaxProfileHeight, 1.1, 0.40}}},
}};

double german_profile_pressure(const Profile& profile, double qb, double z)
{
    for (const ProfilePiece& piece : profile)
        if (z <= piece.up_to) return qb * piece.factor * std::pow(z / 10.0, piece.exponent);
    return qb * profile.back().factor * std::pow(z / 10.0, profile.back().exponent);
}

struct TerrainCategory {
    double z0, zmin;  // m
};
// Terrain codes 0..4 without the annex: categories 0, I, II, III, IV.
constexpr std::array<TerrainCategory, 5> kEurocodeTerrain{
    {{0.003, 1.0}, {0.01, 1.0}, {0.05, 2.0}, {0.3, 5.0}, {1.0, 10.0}}};

double eurocode_peak_pressure(const TerrainCategory& terrain, double vb, double z, double co)
{
    const double kr = 0.19 * std::pow(terrain.z0 / 0.05, 0.07);
    const double log_ratio = std::log(std::max(z, terrain.zmin) / terrain.z0);
    const double vm = kr * log_ratio * co * vb;
    const double turbulence = 1.0 / (co * log_ratio);
    return (1.0 + 7.0 * turbulence) * 0.5 * kAirDensity * vm * vm / 1000.0;
}

bool uses_german_rules(int32_t norm, int32_t annex) { return norm == kNormDin1055 || annex == kAnnexGermany; }

}  // namespace

std::optional<double> ground_snow_load(int32_t zone, double altitude, int32_t norm, int32_t annex,
                                       int32_t climate_region)
{
    if (!std::isfinite(altitude) || altitude < kMinAltitude) return std::nullopt;
    if (norm != kNormDin1055 && norm != kNormEurocode) return std::nullopt;
    if (zone < 0 || zone >= static_cast<int32_t>(kGermanSnowZones.size())) return std::nullopt;
    if (uses_german_rules(norm, annex)) {
        if (altitude > kMaxSnowMapAltitude) return std::nullopt;
        return german_snow_load(kGermanSnowZones[static_cast<std::size_t>(zone)], altitude);
    }
    return eurocode_snow_load(climate_region, zone + 1, altitude);
}

std::optional<double> peak_velocity_pressure(int32_t wind_zone, int32_t terrain, double height, double topography,
                                             int32_t norm, int32_t annex)
{
    if (!std::isfinite(height) || height <= 0.0 || height > kMaxProfileHeight) return std::nullopt;
    if (!std::isfinite(topography) || topography < 1.0) return std::nullopt;
    if (norm != kNormDin1055 && norm != kNormEurocode) return std::nullopt;
    if (wind_zone < 0 || wind_zone >= static_cast<int32_t>(kBasicVelocity.size())) return std::nullopt;
    const auto zone = static_cast<std::size_t>(wind_zone);
    if (uses_german_rules(norm, annex)) {
        if (terrain < 0 || terrain >= static_cast<int32_t>(kGermanProfiles.size())) return std::nullopt;
        const double q = german_profile_pressure(kGermanProfiles[static_cast<std::size_t>(terrain)],
                                                 kBasicVelocityPressure[zone], height);
        return q * topography * topography;
    }
    if (terrain < 0 || terrain >= static_cast<int32_t>(kEurocodeTerrain.size())) return std::nullopt;
    return eurocode_peak_pressure(kEurocodeTerrain[static_cast<std::size_t>(terrain)], kBasicVelocity[zone], height,
                                  topography);
}

}  // namespace roofcalc

extern "C" {

__attribute__((visibility("default"))) int32_t LAST_CalcSchneelastSK(int32_t zone, double altitude, int32_t norm,
                                                                     int32_t annex, int32_t climate_region,
                                                                     double* result)
{
    const auto sk = roofcalc::ground_snow_load(zone, altitude, norm, annex, climate_region);
    if (!sk || result == nullptr) return 0;
    *result = *sk;
    return 1;
}

__attribute__((visibility("default"))) int32_t LAST_CalcWindlastQ(int32_t wind_zone, int32_t terrain, double height,
                                                                  double topography, int32_t norm, int32_t annex,
                                                                  double* result)
{
    const auto q = roofcalc::peak_velocity_pressure(wind_zone, terrain, height, topography, norm, annex);
    if (!q || result == nullptr) return 0;
    *result = *q;
    return 1;
}
}
