// Assembly of the global band system of one analysis step and its solution:
// supports, couplings, node loads, members and member loads, the band
// solver, and the state checks of the nonlinear iteration. The running
// driver owns the work state; every step reads and writes it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chapters.h"
#include "element.h"
#include "record_database.h"

// The records of a chapter in physical order (the chapter is packed first).
template <class Rec>
std::vector<Rec> ravo_records_in_order(int32_t chapter)
{
    std::vector<Rec> out;
    dbm_sort(chapter, "pack");
    out.reserve(dbm_nsrt(chapter));
    for (int32_t p = 1; p <= dbm_nsrt(chapter); ++p) {
        Rec r{};
        if (dbm_sget(chapter, p, &r)) out.push_back(r);
    }
    return out;
}

struct RavoArbeit {
    int32_t art = RAVO_LINEAR;  // 1 linear, 2 nonlinear, 3 dynamic
    RavoSteuersatz s{};
    std::vector<int32_t> aktiv;  // active degrees of freedom (0..5) in mask order
    int32_t nfg = 0;
    int32_t neq = 0;
    int32_t band = 0;
    int32_t spalten = 0;
    // Equation table: column height, last column reached (from 1), row length.
    std::vector<int32_t> hoehe, letzte, zeilenlaenge;
    std::vector<double> matrix;  // neq x band, upper triangle: (i, j) at i * band + j - i
    std::vector<double> rechts;  // neq x spalten
    std::vector<int32_t> lastfall_spalte;
    std::vector<RavoKnot> knoten;  // in sort order
    std::vector<RavoStab> staebe;
    std::vector<RavoKopp> kopplungen;
    std::vector<int32_t> knoten_pos;  // node number -> position in knoten, -1 none
    std::vector<StabMatrix> stabmatrizen;
    std::vector<Matrix3> drehung;
    std::vector<Matrix12> koppmatrizen;  // global coupling stiffness
    // Nonlinear analysis.
    int32_t kollektiv = 0;
    double lastfaktor = 1;
    std::vector<double> normalkraft, normalkraft_alt, achsfaktor, knicklast;
    std::vector<std::array<uint8_t, 6>> lager_aktiv, feder_aktiv;
    // Dynamic analysis: element matrices go to the eigenvalue solver.
    bool eigen = false;

    double& a(int32_t i, int32_t j) { return matrix[static_cast<size_t>(i) * band + (j - i)]; }
    double& rhs(int32_t i, int32_t c) { return rechts[static_cast<size_t>(i) * spalten + c]; }
    const RavoKnot* node(int32_t nr) const
    {
        if (nr < 0 || nr >= static_cast<int32_t>(knoten_pos.size()) || knoten_pos[nr] < 0) return nullptr;
        return &knoten[knoten_pos[nr]];
    }
};

// Reads the model in sort order, sizes the band system and the equation table.
// Returns false when a table limit is exceeded (the message names it).
bool ravo_arbeit_anlegen(RavoArbeit& w, int32_t art, int32_t spalten);
void ravo_arbeit_leeren(RavoArbeit& w);

void ravo_asm_aufl(RavoArbeit& w);
void ravo_asm_kopp(RavoArbeit& w);
void ravo_asm_knotlast(RavoArbeit& w);
void ravo_asm_stab(RavoArbeit& w, int32_t& status, int32_t& ort);
void ravo_loese(RavoArbeit& w, int32_t& status, int32_t& ort);
void ravo_nl_stabkontrolle(RavoArbeit& w, int32_t& status, int32_t& ort, double& wert);
void ravo_nl_koppkontrolle(RavoArbeit& w, int32_t& status, int32_t& ort, double& wert);
void ravo_nl_auflkontrolle(RavoArbeit& w, int32_t& status, int32_t& ort, double& wert);

// The six displacements of a node (expanded with the mask) of one load column.
void ravo_node_displacement(const RavoArbeit& w, const RavoKnot& k, int32_t spalte, double out[6]);
// The stiffness matrix of a coupling in global axes.
Matrix12 ravo_kopp_matrix(const RavoArbeit& w, const RavoKopp& k, const uint8_t aktiv[6]);

int32_t ravo_dpack(const double werte[6], const uint8_t maske[6], double* out);
int32_t ravo_ipack(const int32_t werte[6], const uint8_t maske[6], int32_t* out);
int32_t ravo_dentpack(const double* aktiv, const uint8_t maske[6], double out[6], double fuell);
int32_t ravo_ientpack(const int32_t* aktiv, const uint8_t maske[6], int32_t out[6], int32_t fuell);
int32_t ravo_teilmatrix(const double* quelle, int32_t r, int32_t s, double* ziel, int32_t r2, int32_t s2, int32_t zeile,
                        int32_t spalte, int32_t zeilen, int32_t spalten);
