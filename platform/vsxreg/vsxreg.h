// Cross-section library: profile databases (documents of rolled steel
// profiles, folder per series, dimensions in mm) and section objects whose
// values are computed from the dimensions of a doubly symmetric I-section
// with root fillets. Values in cm, cm², cm³, cm⁴.
#pragma once

#include <cstdint>
#include <string>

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
// A new, empty section object (handles from 1).
int32_t VSX_PRO_Create();
// Loads the profile "FOLDER\NAME" into the object: 0 on success, -1 for an
// unknown database, object or name.
int32_t VSX_DB_GetProject(int32_t database, const char* name, int32_t object);
// Computes the section values of a loaded object: 1, or 0 when it holds no
// usable profile.
int32_t VSX_PRO_Calculate(int32_t object);
// The computed values of an object; 0 when it was not calculated.
int32_t VSX_PRO_GetValues(int32_t object, VsxSectionValues* values);
int32_t VSX_PRO_Delete(int32_t object);
}

// The database shipped in the installation folder.
std::string VSX_DefaultDatabase();
