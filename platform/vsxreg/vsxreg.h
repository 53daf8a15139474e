// Cross-section library: profile databases (documents of rolled steel
// profiles, folder per series, dimensions in mm) and section objects whose
// values are computed from the dimensions of a doubly symmetric I-section
// with root fillets. Values in cm, cm², cm³, cm⁴.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct VsxDrawingPoint;
struct VsxGqs;
struct VsxSqs;
struct VsxTqs;
struct VsxTqe;

// A wall of a thin-walled section object: a straight wall from (y1, z1) to
// (y2, z2) with thickness t (lengths in the object's own unit), and a
// material number of the caller's.
struct VsxWLine {
    double y1 = 0, z1 = 0, y2 = 0, z2 = 0;
    double t = 0;
    int32_t material = 0;
    int32_t flags = 0;
};

// Object types: a profile loaded from a database, or a section of wall lines.
constexpr int32_t VSX_TYPE_PROFILE = 1;
constexpr int32_t VSX_TYPE_WALLS = 2;
// The two parameter blocks of an object's calculation type.
constexpr int VSX_CALC_PARAMETERS = 8;

struct VsxSectionValues {
    double h = 0, b = 0, tw = 0, tf = 0, r = 0;  // cm
    double A = 0, Iy = 0, Iz = 0, Wy = 0, Wz = 0, It = 0;
    double Wply = 0, Wplz = 0, Avz = 0;  // plastic moduli and the web's shear area
};

extern "C" {
// Opens a profile database document; -1 when it cannot be opened. A database
// opened twice gives the same handle.
int32_t VSX_DB_Open(const char* path, int32_t mode);
int32_t VSX_DB_Close(int32_t database);

// The members of a folder ("" the root, "\HEA" a folder, "\A\B" nested):
// first the sub-folders, then the profiles, in document order. Each call
// gives one member: its name in the buffer (36 bytes) and -1 when there is
// none left, 0 for a profile, 1 for a sub-folder. A member whose name does
// not fit the buffer is passed over here (vsx_folder_members gives it whole).
int32_t VSX_DB_GetFirstFolderMember(int32_t database, const char* folder, char* name);
int32_t VSX_DB_GetNextFolderMember(int32_t database, char* name);
// The database's file path into a buffer of 260 characters; its length, -1
// for an unknown database or a path that does not fit.
int32_t VSX_DB_GetFilePath(int32_t database, char* path);
// A new, empty section object (handles from 1).
int32_t VSX_PRO_Create();
// Loads the profile "FOLDER\NAME" into the object: 0 on success, -1 for an
// unknown database, object or name.
int32_t VSX_DB_GetProject(int32_t database, const char* name, int32_t object);
// Computes the section values of a loaded object: 1, or 0 when it holds no
// usable profile. A wall-line object is computed as thin walls: each wall a
// rectangle of its length and thickness (walls meeting at a corner overlap
// there); the torsion constant of the open walls is the sum of l t^3 / 3.
int32_t VSX_PRO_Calculate(int32_t object);
// The computed values of an object; 0 when it was not calculated.
int32_t vsx_pro_get_values(int32_t object, VsxSectionValues* values);
int32_t VSX_PRO_Delete(int32_t object);

// The records of a loaded (and calculated) object, lengths in mm. The outline
// is given in the frame of the section's bounding box (y to the right from
// the left edge, z down from the upper edge); code 1 starts the outline, 0
// continues it. Without a buffer *count gets the number of points; with one
// at most *count points are copied and *count set to the number copied.
int32_t VSX_PRO_GetDrawingPoints(int32_t object, VsxDrawingPoint* points, int32_t* count);
// 0, or -1 when the object holds no calculated profile.
int32_t VSX_PRO_GetResultSqs(int32_t object, VsxSqs* sqs);
int32_t VSX_PRO_GetResultGqs(int32_t object, VsxGqs* gqs);
// Partial sections (1 for a rolled section) and their plate elements
// (upper flange, web, lower flange; the web carries the fillet radius).
int32_t VSX_PRO_GetnTqs(int32_t object);
int32_t VSX_PRO_GetnTqe(int32_t object, int32_t partialSection);
int32_t VSX_PRO_GetResultTqe(int32_t object, int32_t partialSection, int32_t element, VsxTqe* tqe);
int32_t VSX_PRO_GetResultTqs(int32_t object, int32_t partialSection, VsxTqs* tqs);

// Sections of wall lines. VSX_PRO_Init empties an object and gives it a type
// (1 on success, 0 for an unknown object or type); VSX_PRO_GetType answers
// the type, 0 for an empty object and -1 for an unknown one.
int32_t VSX_PRO_Init(int32_t object, int32_t type);
int32_t VSX_PRO_GetType(int32_t object);
// The wall lines of an object: their number (0 for a database profile), line
// j (0 or -1), a new line (its index, -1 when the object holds no walls).
int32_t VSX_PRO_GetnWLine(int32_t object);
int32_t VSX_PRO_GetWLine(int32_t object, int32_t line, VsxWLine* wline);
int32_t VSX_PRO_AddWLine(int32_t object, const VsxWLine* wline);
// The group of a wall line: -1 for none (and for an unknown line).
int32_t VSX_PRO_GetWLineGroup(int32_t object, int32_t line);
int32_t VSX_PRO_SetWLineGroup(int32_t object, int32_t line, int32_t group);
// The calculation type with its two parameter blocks (VSX_CALC_PARAMETERS
// doubles each): the type, -1 when none is set; SetCalcType gives 1 or 0.
int32_t VSX_PRO_GetCalcType(int32_t object, double* parameters1, double* parameters2);
int32_t VSX_PRO_SetCalcType(int32_t object, int32_t calcType, const double* parameters1, const double* parameters2);
// Moves every wall line by (dy, dz); the object must be calculated again.
int32_t VSX_PRO_Move(int32_t object, double dy, double dz);
}

// The members of a folder as VSX_DB_GetFirstFolderMember lists them, with
// names of any length: (name, 0 profile / 1 sub-folder).
std::vector<std::pair<std::string, int32_t>> vsx_folder_members(int32_t database, const std::string& folder);

// The section values of a doubly symmetric I-section with four root fillets
// from h, b, tw, tf and r (cm) in values.
void vsx_i_section_values(VsxSectionValues& values);

// The database shipped in the installation folder.
std::string vsx_default_database();
