// Records the section-profile database exchanges with the cross-section
// library (doubles 64-bit, integers 32-bit, little-endian), and the torsion
// constant of a rolled I-section with root fillets.
#pragma once

#include <cstddef>
#include <cstdint>

// Drawing point of a profile outline.
struct VsxDrawingPoint {
    double y = 0.0, z = 0.0;
    int32_t code = 0;
    int32_t unused = 0;
};
static_assert(sizeof(VsxDrawingPoint) == 24);

// General section values: area, torsion constants, centroid, second moments,
// principal angle, shear centre.
struct VsxGqs {
    double A = 0, Ito = 0, Itg = 0, y0 = 0, z0 = 0, Ayy = 0, Ayz = 0, Azz = 0, Ayw = 0, Azw = 0, Aww = 0, phi = 0,
           ym = 0, zm = 0, Byy = 0, Bzz = 0, Bww = 0;
};
static_assert(sizeof(VsxGqs) == 136);

// Standard section dimensions of an I-type profile.
struct VsxSqs {
    int32_t kind = 0;  // 0 for sections the torsion formula applies to
    int32_t Ptyp = 0;  // profile type
    double hs = 0;     // web height
    double ts = 0;     // web thickness
    double reserved24 = 0;
    double y1 = 0, z1 = 0, y2 = 0, z2 = 0, y3 = 0, z3 = 0;
    double reserved80 = 0;
    double bo = 0;  // upper flange width
    double y4 = 0, z4 = 0;
    double to = 0;  // upper flange thickness
    double bu = 0;  // lower flange width
    double y5 = 0, z5 = 0;
    double tu = 0;  // lower flange thickness
    double reserved152[4] = {0, 0, 0, 0};
};
static_assert(sizeof(VsxSqs) == 184);
static_assert(offsetof(VsxSqs, hs) == 8 && offsetof(VsxSqs, ts) == 16 && offsetof(VsxSqs, y1) == 32);
static_assert(offsetof(VsxSqs, y3) == 64 && offsetof(VsxSqs, bo) == 88 && offsetof(VsxSqs, y4) == 96);
static_assert(offsetof(VsxSqs, to) == 112 && offsetof(VsxSqs, bu) == 120 && offsetof(VsxSqs, y5) == 128);
static_assert(offsetof(VsxSqs, tu) == 144);
// Callers receive the first 152 bytes.
constexpr std::size_t kSqsBytesHandedOut = 152;

// Partial section: its torsion constant at byte 88.
struct VsxTqs {
    double reserved[11] = {};
    double It = 0;
};
static_assert(offsetof(VsxTqs, It) == 88);

// Plate element: its four radii at bytes 160 to 184.
struct VsxTqe {
    double reserved[20] = {};
    double r[4] = {0, 0, 0, 0};
};
static_assert(offsetof(VsxTqe, r) == 160 && sizeof(VsxTqe) == 192);

struct VsxRadii {
    double r0 = 0, r1 = 0, r2 = 0, r3 = 0;
};
static_assert(sizeof(VsxRadii) == 32);

// Torsion constant of an I-section with equal flanges and root fillets of
// radius r (the formula for rolled sections with fillets):
//   D     = ((tw/4 + r) tw + (tf + r)^2) / (2 r + tf)
//   alpha = (0.1 r / tf + 0.145) tw / tf
//   It    = 2 (alpha D^4 + b tf^3 / 3 (1 - 0.63 tf / b)) + hw tw^3 / 3
// It replaces tqs.It only for such a section (both leading integers 0,
// flange widths and thicknesses equal within 1e-5); otherwise tqs stays.
void CalcTorsionConstant(const VsxSqs& sqs, VsxTqs& tqs, double r);
