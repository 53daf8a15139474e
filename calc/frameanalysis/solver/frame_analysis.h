// Model preparation, assembly, band solution and the linear analysis of the
// frame solver, working on the model in RavoDB.
#pragma once

#include <cstdint>
#include <string>

#include "chapters.h"

// Runs an analysis on the model in the database: 10 clears all results and
// prepares the model, 11 runs the linear analysis. Returns 0 when the
// analysis ran (its verdict is in the control record's fehllin and in the
// load-case states), -1 when the model preparation found a fatal fault.
int32_t ravo_calc(int32_t code);

// Model preparation: flexibilities of the support and hinge types, member
// lengths, angles and segments, loads linked to their nodes and members,
// equation numbers and band width. Returns false on a fatal fault.
bool ravo_plaus();

// The text of the last fatal message of the model preparation ("" if none).
const std::string& ravo_letzte_meldung();

// Location code of an equation: node number * 10 + degree of freedom 1..6.
int32_t ravo_gleichung_ort(int32_t gleichung);

// Reads the linear result record of an element (EV_KNOTEN / EV_STAB) for a
// load case; returns false when there is none.
bool ravo_ev_lesen(int32_t element, int32_t nr, int32_t lastfall, EvRecord& out);
