#include "section_values.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

void QUERR(const float& z0, const float& b, const float& hr, float& Ar, float& Sr)
{
    Ar = b * hr;
    Sr = (z0 + 0.5f * hr) * Ar;
}

namespace {

// Centroid height of a triangle above its lower end: a third of the height
// when the base is at the bottom, two thirds when it is at the top.
float triangle_centroid_offset(float b1, float b2, float ht, float third, float twoThirds)
{
    if (b1 > b2) return third * ht;
    if (b2 > b1) return twoThirds * ht;
    return 0.0f;
}

}  // namespace

void QUERD(const float& z0, const float& b1, const float& b2, const float& ht, float& At, float& St)
{
    At = 0.5f * std::max(b1, b2) * ht;
    St = (z0 + triangle_centroid_offset(b1, b2, ht, 0.333333f, 0.666666f)) * At;
}

float TIYR(const float& z0, const float& zs, const float& b, const float& hr)
{
    const float a = z0 - zs + 0.5f * hr;
    return b * hr * hr * hr * 0.0833333f + b * hr * a * a;
}

float TIYD(const float& z0, const float& zs, const float& b1, const float& b2, const float& ht)
{
    const float bmax = std::max(b1, b2);
    const float a = z0 - zs + triangle_centroid_offset(b1, b2, ht, 0.33333f, 0.66666f);
    return bmax * ht * ht * ht / 36.0f + 0.5f * bmax * ht * a * a;
}

namespace {

// One rectangle or triangle of a composed section.
struct Piece {
    bool triangle;
    float z0, b1, b2, height;  // a rectangle uses b1 as its width
    int count;                 // equal pieces counted more than once
};

constexpr int kMaxPieces = 6;

struct PieceList {
    Piece piece[kMaxPieces];
    int n = 0;
    void rect(float z0, float b, float hr) { piece[n++] = {false, z0, b, 0.0f, hr, 1}; }
    void tri(float z0, float b1, float b2, float ht, int count = 1) { piece[n++] = {true, z0, b1, b2, ht, count}; }
};

// A, S, zs and I of the pieces.
void sum_pieces(const PieceList& list, float& A, float& S, float& zs, float& I)
{
    A = 0.0f;
    S = 0.0f;
    for (int i = 0; i < list.n; ++i) {
        const Piece& p = list.piece[i];
        float a = 0.0f, s = 0.0f;
        if (p.triangle)
            QUERD(p.z0, p.b1, p.b2, p.height, a, s);
        else
            QUERR(p.z0, p.b1, p.height, a, s);
        A += static_cast<float>(p.count) * a;
        S += static_cast<float>(p.count) * s;
    }
    // A section without area has no centroid; report it as zero rather than
    // dividing by zero.
    zs = (A != 0.0f) ? S / A : 0.0f;
    I = 0.0f;
    if (A == 0.0f) return;
    for (int i = 0; i < list.n; ++i) {
        const Piece& p = list.piece[i];
        const float ip = p.triangle ? TIYD(p.z0, zs, p.b1, p.b2, p.height) : TIYR(p.z0, zs, p.b1, p.height);
        I += static_cast<float>(p.count) * ip;
    }
}

// Section moduli at the ends of the web (zLow, zHigh above the bottom edge).
void web_moduli(float I, float zs, float zLow, float zHigh, float& Wl, float& Wh)
{
    if (I == 0.0f) return;
    Wl = I / (zs - zLow + 0.0001f);
    Wh = I / (zHigh - zs + 0.0001f);  // negated by the caller at the end
}

}  // namespace

void QUERPOLY(const int32_t& type, const float& d, const float* dims, float& h, float& zs, float& S, float& I, float& A,
              float& Aw, float& Cw, float& Wl, float& Wh)
{
    Aw = 0.0f;
    Wl = 0.0f;
    Wh = 0.0f;
    if (dims == nullptr) return;

    switch (type) {
    case 1: {
        const float b = dims[0];
        h = dims[1];
        zs = 0.5f * h;
        A = b * h;
        I = b * h * h * h * 0.083333336f;
        Aw = A;
        Cw = (2.0f * d - h) * b;
        Wl = b * h * h * 0.1666666f;
        Wh = Wl;
        break;
    }
    case 2: {
        const float bt = dims[0], ht = dims[1], bb = dims[2], hb = dims[3], hv = dims[4];
        PieceList list;
        list.rect(0.0f, bb, hb);
        list.rect(hb + hv, bt, ht);
        list.rect(hb, std::min(bt, bb), hv);
        const float base = 0.5f * std::fabs(bt - bb);
        if (bt > bb)
            list.tri(hb, 0.0f, base, hv, 2);
        else
            list.tri(hb, base, 0.0f, hv, 2);
        sum_pieces(list, A, S, zs, I);
        h = ht + hv + hb;
        if (bt <= bb) {
            Aw = bt * ht;
            Cw = (2.0f * d - hb - hv) * bt;
            web_moduli(I, zs, hb + hv, h, Wl, Wh);
        } else {
            Aw = bb * hb;
            Cw = (2.0f * d - ht - hv) * bb;
            web_moduli(I, zs, 0.0f, hb, Wl, Wh);
        }
        break;
    }
    case 3: {
        const float b0 = dims[0], h0 = dims[1], buli = dims[3], huli = dims[4], bure = dims[5], hure = dims[6];
        PieceList list;
        list.rect(0.0f, b0, h0);
        list.rect(0.0f, buli, huli);
        list.rect(0.0f, bure, hure);
        sum_pieces(list, A, S, zs, I);
        h = h0;
        const float tf = std::max(huli, hure);
        Aw = b0 * (h0 - tf);
        Cw = (2.0f * d - (h0 - tf)) * b0;
        web_moduli(I, zs, tf, h0, Wl, Wh);
        break;
    }
    case 4: {
        const float bo = dims[0], ho = dims[1], hvo = dims[2], bs = dims[3], hs = dims[4], bu = dims[5], hu = dims[6],
                    hvu = dims[7];
        h = ho + hvo + hs + hu + hvu;
        PieceList list;
        list.rect(0.0f, bs, h);
        list.rect(0.0f, bu - bs, hu);
        list.tri(hu, bu - bs, 0.0f, hvu);
        list.tri(h - ho - hvo, 0.0f, bo - bs, hvo);
        list.rect(h - ho, bo - bs, ho);
        sum_pieces(list, A, S, zs, I);
        Aw = bs * hs;
        Cw = (2.0f * d - hs) * bs;
        web_moduli(I, zs, hu + hvu, h - ho - hvo, Wl, Wh);
        break;
    }
    case 5: {
        const float boli = dims[0], bore = dims[1], buli = dims[2], bure = dims[3];
        h = dims[4];
        // Core between the narrower edges of each side, one triangle per side
        // with its base at the wider edge. For sides that widen the same way
        // the core is min(top width, bottom width).
        PieceList list;
        list.rect(0.0f, std::min(boli, buli) + std::min(bore, bure), h);
        for (const auto& [top, bottom] : {std::pair{boli, buli}, std::pair{bore, bure}}) {
            if (top > bottom)
                list.tri(0.0f, 0.0f, top - bottom, h);
            else if (bottom > top)
                list.tri(0.0f, bottom - top, 0.0f, h);
        }
        sum_pieces(list, A, S, zs, I);
        const float bmin = std::min(boli + bore, buli + bure);
        Aw = bmin * h / 1.5f;
        Cw = (2.0f * d - h) * bmin;
        web_moduli(I, zs, 0.0f, h, Wl, Wh);
        break;
    }
    case 7: {
        const float r = 0.5f * dims[0];
        h = dims[0];
        zs = r;
        A = 3.14159f * r * r;
        I = 3.14159f * 0.25f * r * r * r * r;
        Aw = A;
        Cw = A;
        Wl = 3.14159f * 0.25f * r * r * r;
        Wh = Wl;
        break;
    }
    default:
        break;
    }
    Wh = -Wh;
}

void BEMEQUERX(const int32_t& type, const float& d, const float* dims, float& h, float& zs, float& S, float& I,
               float& A, float& Aw, float& Cw, float& Wl, float& Wh)
{
    h = S = I = A = Aw = Cw = Wl = Wh = 0.0f;
    QUERPOLY(type, d, dims, h, zs, S, I, A, Aw, Cw, Wl, Wh);
}
