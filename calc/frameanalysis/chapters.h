// The chapters of a frame model in RavoDB and the layouts of their records.
// The byte offsets are part of the stored format (sort keys address fields by
// offset), so every layout is checked below.
#pragma once

#include <cstddef>
#include <cstdint>

enum RavoChapter : int32_t {
    KAP_RAVO = 1,
    KAP_KOSY = 2,
    KAP_GELE = 3,
    KAP_MATE = 4,
    KAP_QUER = 5,
    KAP_KNOT = 6,
    KAP_KOPP = 7,
    KAP_STAB = 8,
    KAP_LAST = 9,
    KAP_KOLL = 10,
    KAP_STLB = 11,
    KAP_STNB = 12,
    KAP_DYNA = 13,
    KAP_EVLB = 14,
    KAP_EVN1 = 15,
    KAP_EVNB = 16,
    KAP_EVDB = 17,
    KAP_VIEW = 18,
    KAP_AGRP = 19,
    KAP_DOKU = 20,
    KAP_LIST = 21,
};
constexpr int32_t ravo_chapter_count = 21;

// Control record, chapter 1 record 1.
struct RavoSteuersatz {
    double kennung;
    uint8_t styp;
    uint8_t nfg;
    uint8_t fgmaske[6];
    int32_t igrpaus;
    int32_t res20, res24, res28, res32;
    int32_t ischub;
    int32_t nband;
    int32_t lfeigen;
    double grav[3];
    unsigned char res72[8];
    int32_t fehllin;
    int32_t res84;
    unsigned char res88[16];
    int32_t fehlnl;
    int32_t res108;
    int32_t nlbemess;
    int32_t nlth2;
    int32_t nlmaxit;
    int32_t nlmodus;
    double nltol;
    int32_t fehldyn;
    int32_t res140, res144, res148;
    int32_t res152[4];
    double res168[8];
    int32_t nevn1;
    int32_t nevnb;
    double res240[6];
};
static_assert(sizeof(RavoSteuersatz) == 288);
static_assert(offsetof(RavoSteuersatz, igrpaus) == 16 && offsetof(RavoSteuersatz, ischub) == 36);
static_assert(offsetof(RavoSteuersatz, grav) == 48 && offsetof(RavoSteuersatz, fehllin) == 80);
static_assert(offsetof(RavoSteuersatz, fehlnl) == 104 && offsetof(RavoSteuersatz, nltol) == 128);
static_assert(offsetof(RavoSteuersatz, fehldyn) == 136 && offsetof(RavoSteuersatz, res168) == 168);
static_assert(offsetof(RavoSteuersatz, nevn1) == 232 && offsetof(RavoSteuersatz, res240) == 240);

struct RavoKosy {
    int32_t nr, pad;
    double winkel[3];
    double drehmat[9];
};
static_assert(sizeof(RavoKosy) == 104 && offsetof(RavoKosy, drehmat) == 32);

struct RavoGele {
    int32_t nr;
    int16_t einseitig[6];
    double feder[6];
    double nachg[6];
};
static_assert(sizeof(RavoGele) == 112 && offsetof(RavoGele, feder) == 16 && offsetof(RavoGele, nachg) == 64);

struct RavoMate {
    int32_t nr;
    int32_t art;
    char name[32];
    double emod, gmod, alphat, gamma, gammam;
    double res80[3];
    unsigned char rest[64];
};
static_assert(sizeof(RavoMate) == 168 && offsetof(RavoMate, emod) == 40 && offsetof(RavoMate, gammam) == 72);

struct RavoQuer {
    int32_t nr;
    int32_t art;
    int32_t imat;
    int32_t nverh;
    unsigned char res16[8];
    char name[32];
    double drehung;
    double alpha;
    double b, h, a, ay, az, it, iy, iz;
    unsigned char res136[72];
    int32_t nobj;
    int32_t handles[17];
    double eigengewicht;
    unsigned char rest[16];
};
static_assert(sizeof(RavoQuer) == 304 && offsetof(RavoQuer, name) == 24 && offsetof(RavoQuer, alpha) == 64);
static_assert(offsetof(RavoQuer, a) == 88 && offsetof(RavoQuer, iz) == 128 && offsetof(RavoQuer, nobj) == 208);
static_assert(offsetof(RavoQuer, eigengewicht) == 280);

struct RavoKnot {
    int32_t nr;
    int32_t kosy;
    int32_t lager;
    int32_t ieq;
    int32_t ibandu, ibando;
    double x, y, z;
    double gewicht;
    int32_t nlast, ilast;
    int32_t ierg[4];
    int32_t grp[10];
};
static_assert(sizeof(RavoKnot) == 120 && offsetof(RavoKnot, x) == 24 && offsetof(RavoKnot, nlast) == 56);
static_assert(offsetof(RavoKnot, ierg) == 64 && offsetof(RavoKnot, grp) == 80);

constexpr int32_t ravo_max_segments = 40;
struct RavoStab {
    int32_t nr;
    int32_t ika, ike;
    int32_t gelenka, gelenke;
    int32_t nabs;
    int32_t iquer[ravo_max_segments];
    float labs[ravo_max_segments];
    double laenge;
    double winkel[3];
    int32_t nlast, ilast;
    int32_t ierg[4];
    int32_t res400[4];
    int32_t grp[10];
};
static_assert(sizeof(RavoStab) == 456 && offsetof(RavoStab, iquer) == 24 && offsetof(RavoStab, labs) == 184);
static_assert(offsetof(RavoStab, laenge) == 344 && offsetof(RavoStab, nlast) == 376);
static_assert(offsetof(RavoStab, ierg) == 384 && offsetof(RavoStab, grp) == 416);

struct RavoLast {
    int32_t lart;
    int32_t ielem;
    int32_t ilf;
    int32_t ltyp;
    int32_t lbezug;
    int32_t pad;
    double a, b;
    double wert[3];
    double xa, xe;
    double norm[6];
};
static_assert(sizeof(RavoLast) == 128 && offsetof(RavoLast, a) == 24 && offsetof(RavoLast, wert) == 40);
static_assert(offsetof(RavoLast, xa) == 64 && offsetof(RavoLast, norm) == 80);

struct RavoStlb {
    int32_t nr;
    int32_t res4;
    char name[24];
    double summen[6];
    unsigned char res80[48];
    int32_t zustand;
    int32_t ort;
    double verdrehung;
    int32_t res144[4];
};
static_assert(sizeof(RavoStlb) == 160 && offsetof(RavoStlb, summen) == 32 && offsetof(RavoStlb, zustand) == 128);
static_assert(offsetof(RavoStlb, verdrehung) == 136 && offsetof(RavoStlb, res144) == 144);

struct RavoKopp {
    int32_t nr;
    int32_t ika, ike;
    int32_t kosy;
    int32_t feder;  // spring type ("GELE" number)
    int32_t pad;
    double rho;  // relative position of the spring, 0 at ika
    double laenge;
    double drehmat[9];
    int32_t ierg[4];
    unsigned char rest[56];
};
static_assert(sizeof(RavoKopp) == 184 && offsetof(RavoKopp, rho) == 24 && offsetof(RavoKopp, drehmat) == 40);
static_assert(offsetof(RavoKopp, ierg) == 112);

// Load collective: factor per load case number; entry 0 is the collective's
// own load factor. Record k + 1 belongs to nonlinear load case k.
constexpr int32_t ravo_koll_factors = 501;
struct RavoKoll {
    int32_t nr;
    int32_t anzahl;
    double faktor[ravo_koll_factors];
};
static_assert(sizeof(RavoKoll) == 4016 && offsetof(RavoKoll, faktor) == 8);

// Load case of the nonlinear analysis: the head of "STLB", then the result
// of the load stepping.
struct RavoStnb {
    int32_t nr;
    int32_t res4;
    char name[24];
    double summen[6];
    unsigned char res80[48];
    int32_t zustand;
    int32_t ort;
    int32_t schritt[2];  // further step results; a hinge rotation is stored here as a double
    double faktor_erreicht;
    int32_t erste_loesung;
    int32_t buchstabe;
};
static_assert(sizeof(RavoStnb) == 160 && offsetof(RavoStnb, zustand) == 128 && offsetof(RavoStnb, schritt) == 136);
static_assert(offsetof(RavoStnb, faktor_erreicht) == 144 && offsetof(RavoStnb, buchstabe) == 156);

struct RavoDyna {
    int32_t res0, res4;
    double frequenz, omega2, masse, maxkomp;
    double beteiligung[4];
    double effmasse[4];
    unsigned char rest[24];
};
static_assert(sizeof(RavoDyna) == 128 && offsetof(RavoDyna, effmasse) == 72);

struct EvRecord {
    int32_t art;
    int32_t lastfall;
    int32_t element;
    int32_t nr;
    double block[4][6];
    unsigned char rest[16];
};
static_assert(sizeof(EvRecord) == 224 && offsetof(EvRecord, block) == 16);

// Element kinds of a result record.
constexpr int32_t EV_KNOTEN = 1, EV_STAB = 2, EV_KOPPLUNG = 3;
// States of a linear load case.
constexpr int32_t LF_BERECHNET = 1, LF_SINGULAER = 2, LF_GELENKVERDREHUNG = 8;
// Codes of the nonlinear iteration (states of a nonlinear load case).
constexpr int32_t NL_KONVERGIERT = 1, NL_NICHT_KONVERGIERT = 2, NL_SINGULAER = 3, NL_STABILITAET = 4,
                  NL_STAB_INSTABIL = 5, NL_AUFLAGER_GEWECHSELT = 6, NL_KOPPLUNG_GEWECHSELT = 7;

int32_t ravo_init(int32_t styp);
int32_t ravo_koll_del(int32_t k);
double ravo_koll_faktor(int32_t k, int32_t i, int32_t* count);
double ravo_holzfaktor(double a, double b);

RavoStlb* ravo_vorgabe_stlb(RavoStlb* r);
RavoGele* ravo_vorgabe_gele(RavoGele* r);
RavoKnot* ravo_vorgabe_knot(RavoKnot* r);
RavoMate* ravo_vorgabe_mate(RavoMate* r);
RavoQuer* ravo_vorgabe_quer(RavoQuer* r);
RavoStab* ravo_vorgabe_stab(RavoStab* r);
RavoLast* ravo_vorgabe_last(RavoLast* r);

// The control-record defaults for system type styp (1..3, others give 3).
RavoSteuersatz ravo_steuersatz_vorgabe(int32_t styp);
