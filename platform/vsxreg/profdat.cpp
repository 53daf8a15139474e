// The profile program: the table of section values of one profile handed
// over as a document ("input" > "profile" > "profData", lengths in mm as the
// profile catalogue writes them); it adds "result" under the root. Plastic
// values for structural steel S235 (fy = 235 N/mm2, EN 1993-1-1 Table 3.1,
// t <= 40 mm) with gamma_M0 = 1.0: Npl = A fy, Mpl = Wpl fy, Vpl = Av fy / sqrt 3
// (Av of the web as EN 1993-1-1 6.2.6(3)a, the two flanges for y).
#include "kvdom.h"
#include "vsxreg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kFy = 23.5;  // kN/cm2
constexpr double kMmToCm = 0.1;

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t Profdat(int32_t document, int32_t /*flag*/)
{
    const int32_t root = KVDOM_GetRootElement(document);
    const int32_t data = KVDOM_GetHandleByPath(root, "input\\profile\\profData");
    if (data == 0) return 0;
    double r = 0.0;
    for (int32_t plate = KVDOM_FindFirstChild(data, "blech"); plate; plate = KVDOM_FindNextChild(plate, "blech"))
        for (const char* key : {"r0", "r1", "r2", "r3"}) r = std::max(r, KVDOM_GetDouble(plate, key));
    const double to = KVDOM_GetDouble(data, "to"), tu = KVDOM_GetDouble(data, "tu");
    const double h = KVDOM_GetDouble(data, "hs") + to + tu;
    VsxSectionValues v;
    v.h = h * kMmToCm;
    v.b = KVDOM_GetDouble(data, "bo") * kMmToCm;
    v.tw = KVDOM_GetDouble(data, "ts") * kMmToCm;
    v.tf = to * kMmToCm;
    v.r = r * kMmToCm;
    if (!(v.h > 0 && v.b > 0 && v.tw > 0 && v.tf > 0)) return 0;
    vsx_i_section_values(v);
    const int32_t result = kvdom::find_or_add_child(root, "result");
    const double shear = kFy / std::sqrt(3.0);
    const std::pair<const char*, double> values[] = {
        {"A", v.A},
        {"Iy", v.Iy},
        {"Iz", v.Iz},
        {"Wy", v.Wy},
        {"Wz", v.Wz},
        {"bo", KVDOM_GetDouble(data, "bo")},
        {"bu", KVDOM_GetDouble(data, "bu")},
        {"h", h},
        {"to", to},
        {"tu", tu},
        {"s", KVDOM_GetDouble(data, "ts")},
        {"It", KVDOM_GetDouble(data, "Ito") * 1e-4},  // mm4 -> cm4
        {"Mply", v.Wply * kFy / 100.0},               // kNcm -> kNm
        {"Mplz", v.Wplz * kFy / 100.0},
        {"Npl", v.A * kFy},
        {"Qply", 2.0 * v.b * v.tf * shear},
        {"Qplz", v.Avz * shear},
    };
    for (const auto& [key, value] : values) KVDOM_SetDouble(result, key, value);
    return 1;
}
