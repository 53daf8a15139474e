// Entry LINTRA_Calc and driver LINTRADIN of one calculation, and the phases
// the driver runs in order. Tests and benchmarks call the phases rather than
// copying the driver's order of calls.
#pragma once
#include <cstdint>
#include <string_view>

#include "messages.h"
#include "run_switches.h"

void LINTRADIN(int32_t document, int32_t flag, const void* instance, std::string_view applicationName);

extern "C" void LINTRA_Calc(int32_t document, int32_t flag);

// ---- Phases of a run (after MKVR_INIT has bound the session to the document)

// Reset the run state that outlives a run in this process, first of all: the
// annotations and the texts of loads taken over (ANMERKUNGEN, UEBERNAHMETEXTE),
// the list of missing design procedures, the message numbering (MELDBASIS) and the short-information notes
// (KURZINFO_NOTIZEN). The model's tables are cleared and given their defaults
// by read_input (INIT_WERTE), the report writer's state when the report opens.
void reset_run_state();
// Read input: run files and units (EINHEITEN), member table (RAVODIR), start
// values of every table, then the position document into STEUERDATEN,
// LASTDATEN, the sections and the combination rules. False when the reader
// declined the position (the files are closed then).
bool read_input();
// Build the model: run switches (LAUFSCHALTER), the structural system and the
// regions (STEUERDATEN), the prepared loads (ZELMLAST file, LASTDATEN), torsion
// system and loads, the load combinations (LASTDATEN.NKOMB and the combination
// tables), torsion support moments and the member records (RAVODIR, scratch
// files); then the switches that one span or one load case rule out.
void build_model();
// Echo: opens the report (RTFZUSTAND) and writes the title block and the input
// echo; sets the annotations of the document's input chapters.
void write_input_echo(int32_t document);
// Analyse: frame analysis (member end forces in the scratch files), point
// forces and envelopes (XWERTE, EXTREMWERTE), minimum support moments,
// transfer file (EINHEITEN.firstRecord), redistribution, support reactions per
// action; see analyse_beam and write_analysis_results.
void analyse();
// The computing half of analyse: everything up to the support reactions, in
// these four steps.
void analyse_beam();
// Frame analysis of every load case (member end forces); the solver's scratch
// files are closed and deleted.
void solve_frame();
// Internal forces at the points, span moments, envelopes and their extremes
// (XWERTE, EXTREMWERTE), minimum support moments when switched on, points sorted.
void compute_envelopes();
// Section jumps and the transfer file (on TRANSFER_UNIT from here on).
void write_transfer_file();
// Moment redistribution when switched on, support reactions per action.
void redistribute_and_react();
// The reporting half of analyse: support moments, span moments, their drawings
// and the support reactions in the report.
void write_analysis_results();
// Design: the design checks along the beam (their result tables and report
// parts), the reinforcement part, the zero-point table; caps the design kinds
// of STEUERDATEN.BERART at 3.
void design(int32_t flag);
// Finish a normal run: short information, result records and exports in the
// document, report closed, files closed, "abbruch" 0.
void finish_run();
// Finish a stopped run, once, in this order: the stop's own paragraph, the
// stop paragraph of the common end and the report closed (while the report is
// open), the message box, the scratch files closed and deleted. A failure
// while closing does not hide the first message.
void finish_stopped_run(const CalcStop& stop);
