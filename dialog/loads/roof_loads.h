// Roof-load values of the site through the roof-load values library
// (platform/roofcalc), loaded by absolute path from the installation folder at
// each use. A missing library, a missing export or inputs outside the load
// code's formulas give no value and a message: the caller keeps its old value
// and marks it invalid, never stores 0.
#pragma once

#include <optional>
#include <string>

// The two calls into the library; tests install a stand-in.
class RoofLoadLibrary {
public:
    virtual ~RoofLoadLibrary() = default;
    enum class Outcome { Ok, NoLibrary, NoExport, OutOfRange };
    virtual Outcome Snow(int zone, double altitude, int norm, int annex, int region, double& result) = 0;
    virtual Outcome Wind(int zone, int terrain, double height, double topography, int norm, int annex,
                         double& result) = 0;
};

// The library in force: by default the one in the installation folder.
RoofLoadLibrary& current_roof_load_library();
// Installs a stand-in (null restores the default); returns the previous one.
RoofLoadLibrary* set_roof_load_library(RoofLoadLibrary* library);

// The library's file name as the messages name it.
constexpr const char* kRoofLoadLibraryName = "libroofcalc.so";

// Characteristic snow load on the ground sk in kN/m²; on failure a message box
// and nothing.
std::optional<double> CalcSchneelastSK(int snowZone, double altitude, int norm, int annex, int climateRegion);
// Peak velocity pressure q in kN/m²; on failure a message box and nothing.
std::optional<double> CalcWindlastQ(int windZone, int terrain, double height, double topography, int norm, int annex);
