// Bindings of the lateral-torsional-buckling library (C1GirderTilt) for the
// calculation code: the flat glue KIPT_* owns one current girder object; the
// bindings IKIPT_* (set-up and control, arguments by reference, single-precision
// reals widened to double) and DKIPT_* (results narrowed to single precision) call it.
//
// Status of the IKIPT_* bindings and KIPT_* glue: 1 on success. KIPT_Calc answers 0
// when the analysis failed (unusable input, unstable girder) or no object exists;
// kipt_get_error then gives the library's German text. An exception inside the
// library is caught here and answers 0 as well. Without a current object the
// setters do nothing and answer 1, the getters answer 0.
#pragma once

#include <cstdint>

int32_t KIPT_Init();
int32_t KIPT_SetCrossection(int32_t kind, const float* values);
int32_t KIPT_SetMaterialValues(double m1, double m2, double m3, double m4, double m5, double m6, double m7, double m8,
                               double m9);
int32_t KIPT_SetAs(double a1, double a2, double a3, double a4);
int32_t KIPT_SetMaxMy(double m);
int32_t KIPT_SetL(double l);
int32_t KIPT_SetPreforming(double e1, double e2);
int32_t KIPT_Calc();
int32_t KIPT_Close();
const char* kipt_get_error();
double KIPT_GetEps1b();
double KIPT_GetEps2b();
double KIPT_GetZ0();
double KIPT_GetEcmd();
double KIPT_GetWt();
double KIPT_GetIt();
double KIPT_GetEIz();
double KIPT_GetMzRd();
double KIPT_GetMtr();
double KIPT_GetTheta1();
double KIPT_GetTheta2();
double KIPT_GetTheta();
double KIPT_GetVm();
double KIPT_GetMta();
double KIPT_GetUtl();

int32_t IKIPT_INIT();
int32_t IKIPT_SETCROSSECTION(const int32_t& kind, const float* values);
int32_t IKIPT_SETMATERIALVALUES(const float& m1, const float& m2, const float& m3, const float& m4, const float& m5,
                                const float& m6, const float& m7, const float& m8, const float& m9);
int32_t IKIPT_SETAS(const float& a1, const float& a2, const float& a3, const float& a4);
int32_t IKIPT_SETMAXMY(const float& m);
int32_t IKIPT_SETL(const float& l);
int32_t IKIPT_SETPREFORMING(const float& e1, const float& e2);
int32_t IKIPT_CALC();
int32_t IKIPT_CLOSE();
float DKIPT_GETEPS1B();
float DKIPT_GETEPS2B();
float DKIPT_GETZ0();
float DKIPT_GETECMD();
float DKIPT_GETWT();
float DKIPT_GETIT();
float DKIPT_GETEIZ();
float DKIPT_GETMZRD();
float DKIPT_GETMTR();
float DKIPT_GETTHETA1();
float DKIPT_GETTHETA2();
float DKIPT_GETTHETA();
float DKIPT_GETVM();
float DKIPT_GETMTA();
float DKIPT_GETUTL();
