// The task of one section analysis on the current section model, shared by
// the export and the console program.
#pragma once

struct SectionTask {
    int mode = 0;                  // 4 design of the ratio, 2 strain state, 3 safety factor; others run nothing
    double n = 0, my = 0, mz = 0;  // in: acting forces; out: forces of the final state
    double gamma = 0;              // required (design), achieved (design, safety factor)
    double mueMin = 0, mueMax = 0, mue = 0;  // percent
    double dmdk = 0;
    int failed = 0;
};

// Reference point of the forces for BEZUG 1 (concrete centroid), 2 (ideal
// centroid) or 3 (origin). The caller sets BEZUG to 0 afterwards.
void fix_reference_point(int unit);

// Whether the reference point fixed for the section is a point (both
// coordinates finite).
bool reference_point_is_finite();

// Runs the task on the model (BEZUG 0) and fills the result block on
// success. Returns the status of the task: 0, 2 (no bars), 3 or 7 (a state
// that is not a number, which is then not listed).
int run_section_task(int unit, SectionTask& task);
