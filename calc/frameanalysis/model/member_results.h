// Results of the linear frame analysis at any point of a member or node, and
// the normalisation of the member loads that the frame model writes, both
// working on the model in RavoDB.
#pragma once

#include <cstdint>

// Output modes of a member evaluation.
enum MemberOutput : int32_t {
    MEMBER_DISPLACEMENTS_LOCAL = 0,   // ux uy uz rx ry rz in member axes
    MEMBER_DISPLACEMENTS_GLOBAL = 1,  // the same turned into global axes
    MEMBER_FORCES_DEFORMED = 2,       // N Vy Vz Mx My Mz (first order: member axes)
    MEMBER_FORCES_LOCAL = 3,          // N Vy Vz Mx My Mz in member axes, N positive in tension
};

// The six values of a member at the distance x from its start for a linear
// load case: the state at the start (from the stored result record) carried
// along the member through its sections and loads. Returns 1, or 0 when the
// member or its result for the load case does not exist.
int32_t member_values_at(int32_t member, int32_t load_case, double x, int32_t output, double out[6]);

// All twelve values at once: the six displacements (in member axes, or in
// global axes when asked) followed by the six internal forces.
int32_t member_state_at(int32_t member, int32_t load_case, double x, bool global_displacements, double out[12]);

// Forgets what the evaluations prepared of the members; called whenever the
// model in the database changes (a new model, a new analysis).
void member_results_reset();

// The six displacements (block 0) or support reactions (block 1) of a node
// for a linear load case. Returns 1, or 0 when there is none (a node without
// support has no reactions).
int32_t node_values(int32_t node, int32_t load_case, int32_t block, double out[6]);

// Turns every node and member load of chapter "LAST" into its normalised form
// (loaded stretch, six values in member axes or global directions), deletes
// empty loads and loads beyond their member, and compacts the chapter.
// Returns the number of loads kept.
int32_t normalise_loads();
