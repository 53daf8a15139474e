// Gross concrete section values of the standard section shapes.
//
// Shape codes and dimension order (heights z measured upward from the
// bottom edge, widths left/right measured from the vertical axis):
//   1 rectangle      b, h
//   2 T-section      bt, ht (upper plate), bb, hb (lower plate), hv (haunch)
//   3 bracket chord  b0, h0, bu (unused), buli, huli, bure, hure
//   4 I-section      bo, ho, hvo, bs, hs, bu, hu, hvu
//   5 trapezoid      boli, bore, buli, bure, h
//   7 circle         D
// All lengths in one unit of the caller (cm from the design code). Every
// argument by reference; dims points to at least as many values as the shape
// needs (callers pass nine).
#pragma once
#include <cstdint>

// h total height, zs centroid above the bottom edge, S first moment about the
// bottom edge (shapes 2..5 only), I second moment about the centroid, A area,
// Aw web area, Cw = (2 d - hweb) bweb, Wl (> 0) and Wh (< 0) the section moduli
// at the lower and upper end of the web.
//
// BEMEQUERX clears h, S, I, A, Aw, Cw, Wl and Wh (not zs) and calls QUERPOLY.
// QUERPOLY clears only Aw, Wl and Wh; an unknown shape leaves the rest alone.
void BEMEQUERX(const int32_t& type, const float& d, const float* dims, float& h, float& zs, float& S, float& I,
               float& A, float& Aw, float& Cw, float& Wl, float& Wh);
void QUERPOLY(const int32_t& type, const float& d, const float* dims, float& h, float& zs, float& S, float& I, float& A,
              float& Aw, float& Cw, float& Wl, float& Wh);

// Elementary pieces: a rectangle of width b and height hr, and a triangle of
// height ht with width b1 at its lower and b2 at its upper end (one of them 0),
// each with its lower end at height z0.
void QUERR(const float& z0, const float& b, const float& hr, float& Ar, float& Sr);
void QUERD(const float& z0, const float& b1, const float& b2, const float& ht, float& At, float& St);
// Their second moments about the horizontal axis at height zs.
float TIYR(const float& z0, const float& zs, const float& b, const float& hr);
float TIYD(const float& z0, const float& zs, const float& b1, const float& b2, const float& ht);
