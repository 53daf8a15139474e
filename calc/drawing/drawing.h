// The report drawings as the rest of the calculation library sees them: the
// report's plot section that the driver calls, the plot routines
// (plot_bindings.h) and what a test or the run may ask of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Notes about pictures that could not be drawn in this run (each also stands
// in the report where the picture would have been).
const std::vector<std::string>& drawing_notes();
void clear_drawing_notes();

// The drawing's file-scope state back to its start value: the drawing object,
// its lines and metafiles, the curves, the notes, the picture numbering, the
// options of the curve drawings and the "result" element the drawing was set
// up for (a later document may reuse the handle of an earlier run's element).
void reset_drawing_state();

// IPT_SETLAST with its result: 0 when the load was skipped as negligible.
int32_t set_drawing_load_checked(int32_t dataset, int32_t kind, int32_t span, float start, float length, float a,
                                 float b, int32_t part, int32_t loadCase, std::string_view loadCaseName,
                                 std::string_view label);
// IPT_SETQUER with the whole array of 80 values and its normalisation: the
// material group, section type, input kind, rotation flag and values are the
// caller's and are changed as the drawing interface receives them.
int32_t set_drawing_section_values(int32_t number, float start, float end, std::string_view name,
                                   int32_t& materialGroup, int32_t& sectionType, int32_t& inputKind,
                                   int32_t& rotationFlag, float values[80], float offset, float topDistance,
                                   float bottomDistance, float further1, float further2);

// ---- drawings
// Drawings of the report, by the selector of PLOTAUSG1.
constexpr int32_t kDrawSystem = 1;                    // structural system
constexpr int32_t kDrawSections = 2;                  // cross-sections
constexpr int32_t kDrawMoments = 3;                   // bending moments My
constexpr int32_t kDrawShearForces = 4;               // shear forces Qz
constexpr int32_t kDrawDeflections = 5;               // deflections wz
constexpr int32_t kDrawBendingReinforcement = 6;      // required bending reinforcement
constexpr int32_t kDrawShearReinforcement = 7;        // required shear reinforcement
constexpr int32_t kDrawFlangeShearReinforcement = 8;  // required flange shear reinforcement
constexpr int32_t kDrawTorsionMoments = 9;            // torsion moments Mx
constexpr int32_t kDrawShiftRule = 10;                // shift of the tensile force line
void PLOTAUSG1(int32_t selector);
// Label of a torsion load (kind 1 line, 2 trapezoidal, 3 point), 64 characters.
std::string LASTTEXTTORSION(int32_t kind, float a, float b);
