/* Loads the calculation library as an outside program would and calls every
 * design export by its plain name and by its decorated name. */
#include <dlfcn.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    int32_t norm, reserved4;
    float mEd, nEd;
    char betonArt, pad[3];
    float fc, fy, es, epsYd, epsSu, epsCu;
    int32_t form;
    float abmessungen[9];
    int32_t symmetrisch, reserved88, maxIter;
    float d1Unten, d1Oben, xdGrenz;
} BendingInput;
_Static_assert(sizeof(BendingInput) == 108, "bending input record");

typedef struct {
    float asUnten, asOben, epsUnten, epsOben, epsSUnten, epsSOben, rhoGesamt, kz, xd, dStatisch;
    int32_t status;
} BendingResult;
_Static_assert(sizeof(BendingResult) == 44, "bending result record");

/* The shear records as words: offsets in bytes / 4. */
typedef struct {
    uint32_t word[60];
} ShearInput;
typedef struct {
    uint32_t word[30];
} ShearResult;

static void set_real(uint32_t* w, int offset, float v) { memcpy(&w[offset / 4], &v, 4); }
static void SetInt(uint32_t* w, int offset, int32_t v) { memcpy(&w[offset / 4], &v, 4); }
static float Real(const uint32_t* w, int offset)
{
    float v;
    memcpy(&v, &w[offset / 4], 4);
    return v;
}
static int32_t Int(const uint32_t* w, int offset)
{
    int32_t v;
    memcpy(&v, &w[offset / 4], 4);
    return v;
}

typedef int32_t (*BendingFn)(const BendingInput*, BendingResult*);
typedef int32_t (*ShearFn)(ShearInput*, ShearResult*);
typedef float (*FcdFn)(const int32_t*, const float*, float*, const int32_t*, float*);
typedef float (*Eta1Fn)(const int32_t*, float*);
typedef void (*PartAreasFn)(const int32_t*, const float*, float*, float*, float*, float*, float*, float*, float*);
typedef float (*SteelStressFn)(const float*, const float*, const float*);
typedef void (*DiameterFn)(const int32_t*, const int32_t*, float*, float*);
typedef float (*TensionAreaFn)(const int32_t*, const float*, const float*, const float*, const int32_t*);
typedef void (*TensionZoneFn)(const int32_t*, const float*, const float*, const int32_t*, const int32_t*, float*,
                              float*, float*);
typedef float (*StressRatioFn)(const int32_t*, const float*, const float*, const float*, const int32_t*,
                               const int32_t*);
typedef void* (*FindExportFn)(const char*);

static int passed = 0, failed = 0;

static void Check(int ok, const char* export_name, const char* how, const char* what)
{
    if (ok) {
        ++passed;
    } else {
        ++failed;
        printf("FAILED: %s (%s): %s\n", export_name, how, what);
    }
}

static int Near(double a, double b, double tol) { return fabs(a - b) <= tol; }

static int CaseBending(void* f)
{
    BendingInput in;
    BendingResult out;
    memset(&in, 0, sizeof in);
    in.norm = 1;
    in.mEd = 100.0f;
    in.betonArt = 'N';
    in.fc = 17.5f;
    in.fy = 420.0f;
    in.form = 1;
    in.abmessungen[0] = 30.0f;
    in.abmessungen[1] = 60.0f;
    in.maxIter = 20;
    in.d1Unten = in.d1Oben = 5.0f;
    ((BendingFn)f)(&in, &out);
    return out.status == 0 && Near(out.asUnten, 8.31, 0.01);
}

static void ShearBeam(ShearInput* in, int32_t norm)
{
    memset(in, 0, sizeof *in);
    SetInt(in->word, 0, norm);
    set_real(in->word, 8, 200.0f);  /* vEd */
    set_real(in->word, 28, 100.0f); /* mEd */
    SetInt(in->word, 40, 'N');      /* betonArt */
    set_real(in->word, 52, 25.0f);  /* fck */
    set_real(in->word, 56, 500.0f); /* fyk */
    set_real(in->word, 60, 1.5f);   /* gammaC */
    set_real(in->word, 64, 1.15f);  /* gammaS */
    SetInt(in->word, 104, 1);       /* form */
    set_real(in->word, 108, 30.0f);
    set_real(in->word, 112, 60.0f);
    set_real(in->word, 184, 5.0f);  /* randabstand1 */
    set_real(in->word, 188, 5.0f);  /* randabstand2 */
    set_real(in->word, 192, 10.0f); /* as1 */
    SetInt(in->word, 216, 1);       /* buegel */
    set_real(in->word, 224, 90.0f); /* alpha */
}

static int ShearCase(void* f, int32_t norm, float asw)
{
    ShearInput in;
    ShearResult out;
    ShearBeam(&in, norm);
    memset(&out, 0, sizeof out);
    ((ShearFn)f)(&in, &out);
    return Int(out.word, 100) == 3 && Near(Real(out.word, 12), asw, 0.005);
}

static int CaseShearDispatch(void* f) { return ShearCase(f, 3, 4.035f); }
static int CaseShear3(void* f) { return ShearCase(f, 3, 4.035f); }
static int CaseShear6(void* f) { return ShearCase(f, 6, 3.717f); }

static int CaseFcd(void* f)
{
    const int32_t norm = 3, reduction = 0;
    const float fck = 60.0f;
    float gamma = 1.5f, fcd = 0.0f;
    /* High-strength concrete: the raised factor 1.5 / 0.98 comes back in gamma. */
    const float used = ((FcdFn)f)(&norm, &fck, &gamma, &reduction, &fcd);
    return Near(fcd, 33.32, 0.01) && Near(used, 1.5306, 1e-4) && Near(gamma, 1.5306, 1e-4);
}

static int CaseEta1(void* f)
{
    const int32_t on = 1;
    float rho = 1800.0f;
    return Near(((Eta1Fn)f)(&on, &rho), 0.8909, 1e-4);
}

static int CasePartAreas(void* f)
{
    const int32_t shape = 4;
    const float dims[9] = {80, 15, 5, 20, 50, 40, 12, 8, 0};
    float a[7];
    ((PartAreasFn)f)(&shape, dims, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
    return a[0] == 1000.0f && a[1] == 480.0f && a[2] == 1200.0f && a[5] == 15.0f && a[6] == 12.0f;
}

static int CaseSteelStress(void* f)
{
    const float eps = 1.087f, fyd = 434.8f, epsYd = 2.174f;
    return Near(((SteelStressFn)f)(&eps, &fyd, &epsYd), 217.4, 0.01);
}

static int CaseDiameter(void* f)
{
    const int32_t mode = 1, cls = 3;
    float ds = 0.0f, sigma = 220.0f;
    ((DiameterFn)f)(&mode, &cls, &ds, &sigma);
    return Near(ds, 23.0, 1e-3);
}

static int CaseTensionArea(void* f)
{
    const int32_t shape = 1, part = 1;
    const float xi = 0.5f, m = 10.0f, dims[9] = {30, 60};
    return Near(((TensionAreaFn)f)(&shape, &xi, dims, &m, &part), 3000.0, 1e-3);
}

static int CaseTensionZone(void* f)
{
    const int32_t shape = 1, part = 3, kind = 1;
    const float m = 10.0f, dims[9] = {30, 60};
    float act = 0, ht = 0, xi = 0;
    ((TensionZoneFn)f)(&shape, dims, &m, &part, &kind, &act, &ht, &xi);
    return act == 900.0f && ht == 30.0f && xi == 0.5f;
}

static int CaseStressRatio(void* f)
{
    const int32_t shape = 2, part = 3, kind = 1;
    const float m = 10.0f, xi = 21.25f / 60.0f, dims[9] = {100, 20, 30, 40, 0};
    return Near(((StressRatioFn)f)(&shape, &xi, dims, &m, &part, &kind), 1.0 - 20.0 / 38.75, 1e-4);
}

struct Export {
    const char* plain;
    const char* decorated;
    int (*run)(void*);
};

static const struct Export kExports[] = {
    {"BEMEMBEMX", "_BEMEMBEMX@8", CaseBending},
    {"BEMEQBEMX", "_BEMEQBEMX@8", CaseShearDispatch},
    {"BEMEQBEM3", "_BEMEQBEM3@8", CaseShear3},
    {"BEMEQBEM6", "_BEMEQBEM6@8", CaseShear6},
    {"BEME_FCD", "_BEME_FCD@20", CaseFcd},
    {"BEME_ETA1", "_BEME_ETA1@8", CaseEta1},
    {"QUER_FLAECHEN", "_QUER_FLAECHEN@36", CasePartAreas},
    {"STAHL_SPANNUNG_DIN1045_1", "_STAHL_SPANNUNG_DIN1045_1@12", CaseSteelStress},
    {"ZUGFLAECHE_DIN1045_1", "_ZUGFLAECHE_DIN1045_1@20", CaseTensionArea},
    {"ZUGFLAECHE_I_DIN1045_1", "_ZUGFLAECHE_I_DIN1045_1@32", CaseTensionZone},
    {"ZWANG_TABELLE_LIM_DS_DIN1045_1", "_ZWANG_TABELLE_LIM_DS_DIN1045_1@16", CaseDiameter},
    {"DEHNUNGSCHWERACHSE_DIN1045_1", "_DEHNUNGSCHWERACHSE_DIN1045_1@24", CaseStressRatio},
};

int main(void)
{
    const char* bin = getenv("LINTRA_BIN_DIR");
    if (bin == NULL || bin[0] != '/') {
        printf("LINTRA_BIN_DIR must name the installation folder by its absolute path\n");
        return 1;
    }
    char path[4096];
    if (snprintf(path, sizeof path, "%s/liblintraDINr.so", bin) >= (int)sizeof path) {
        printf("installation folder path too long\n");
        return 1;
    }
    void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (lib == NULL) {
        printf("cannot load %s: %s\n", path, dlerror());
        return 1;
    }
    FindExportFn find = (FindExportFn)dlsym(lib, "LINTRA_FindExport");
    Check(find != NULL, "LINTRA_FindExport", "plain", "resolved");
    for (size_t i = 0; i < sizeof kExports / sizeof kExports[0]; ++i) {
        const struct Export* e = &kExports[i];
        void* plain = dlsym(lib, e->plain);
        Check(plain != NULL, e->plain, "plain", "resolved");
        if (plain != NULL) Check(e->run(plain), e->plain, "plain", "valid case");
        void* decorated = (find != NULL) ? find(e->decorated) : NULL;
        Check(decorated != NULL, e->plain, e->decorated, "resolved");
        if (decorated != NULL) Check(e->run(decorated), e->plain, e->decorated, "valid case");
        Check(decorated == plain, e->plain, e->decorated, "same entry as the plain name");
        Check(dlsym(lib, e->decorated) == NULL, e->plain, e->decorated, "not an ELF symbol");
    }
    if (find != NULL) {
        Check(find("_BEMEMBEMX@12") == NULL, "LINTRA_FindExport", "wrong byte count", "not found");
        Check(find(NULL) == NULL, "LINTRA_FindExport", "null name", "not found");
    }
    dlclose(lib);
    printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
