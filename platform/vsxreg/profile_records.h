// Records the cross-section library hands out (doubles 64-bit, integers
// 32-bit, little-endian; lengths in the units of the database, mm), the
// torsion constant of a rolled I-section with root fillets, and the whole
// set of records of one profile as the profile catalogue keeps it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// Partial section: its section values in the units of the object's
// coordinates (a database profile in mm, a wall-line object in the units its
// lines were given in): area, the torsion term of closed cells (0: cells are
// not recognised), centroid, principal second moments (Iy about the axis
// nearer to y) with the principal-axis angle in radians, the extents of the
// section, and at byte 88 the torsion constant of the open walls.
struct VsxTqs {
    double A = 0;
    double ItClosed = 0;
    double y0 = 0, z0 = 0;
    double Iy = 0, Iz = 0;
    double alpha = 0;
    double ymin = 0, ymax = 0, zmin = 0, zmax = 0;
    double It = 0;
};
static_assert(sizeof(VsxTqs) == 96 && offsetof(VsxTqs, It) == 88 && offsetof(VsxTqs, y0) == 16);
static_assert(offsetof(VsxTqs, Iy) == 32 && offsetof(VsxTqs, alpha) == 48 && offsetof(VsxTqs, ymin) == 56);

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

// Everything the catalogue keeps of one profile, in the library's frame
// (before the outline and the section points are moved to the centroid).
struct VsxProfileRecords {
    std::vector<VsxDrawingPoint> points;
    VsxGqs gqs;
    VsxSqs sqs;
    std::vector<VsxRadii> radii;  // one per plate element of a single partial section
};

// The records of the profile loaded into a project: drawing points, the
// calculation, Sqs (profile type -1 when it cannot be had), Gqs and, for a
// single partial section, the plate radii with the torsion constant of the
// fillet formula where it applies (Gqs.Ito then holds it). False, with the
// project left as it was, when the profile has no drawing points.
bool vsx_read_profile_records(int32_t project, VsxProfileRecords& records);

// The cache document of a profile database: the database's path with its
// last three characters replaced by "v2.vxb" ("" for a path shorter than
// four characters). Under its root: "info", then per folder an element named
// vsx_cache_folder_key(folder path), under it per profile an element named
// vsx_cache_profile_key(name) with "profName" and the byte blocks
// "drawingPoints", "Gqs", "Sqs" and "blechradien" (records as above, in the
// library's frame).
std::string vsx_cache_path(const std::string& databasePath);
// The folder path without its "\" characters, made a valid element name.
std::string vsx_cache_folder_key(const std::string& folderPath);
// The last "\"-separated part of the name without "/", made a valid element name.
std::string vsx_cache_profile_key(const std::string& profileName);
// Writes the cache document of a database (the build step of the shipped
// catalogue); false when the database cannot be opened or the file written.
bool vsx_write_profile_cache(const std::string& databasePath, const std::string& cachePath);
