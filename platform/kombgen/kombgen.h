// Load-combination sessions: the norms' load groups, categories, partial and
// combination factors, and the protocol of the factors as RTF. Every call but
// KOMBGEN_StartSession takes the session first; a session handle of 0 or one
// that was closed answers 0 (and nothing is filled).
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

int KOMBGEN_StartSession(void);
int KOMBGEN_CloseSession(int session);
// Number of sessions open now (for leak checks).
int KOMBGEN_OpenSessions(void);

// "DIN 1055-100", "DIN 18800", "SIA 260:2003", "EC", "EC_NAD", "EC_NAF";
// 0 for an unknown name (the session keeps its norm).
int KOMBGEN_SetNorm(int session, const char* norm);
int KOMBGEN_GetNumOfLastGruppen(int session);
const char* KOMBGEN_GetLastGruppe(int session, int group);  // "" outside
int KOMBGEN_GetLastGruppeType(int session, int group);      // -1 outside
int KOMBGEN_SetLastGruppe(int session, const char* group);
int KOMBGEN_GetNumOfLastKat(int session);
const char* KOMBGEN_GetLastKat(int session, int category);  // "" outside
// psi0, psi1, psi2 of a category of a group of type 1; 0 outside.
int KOMBGEN_GetPsi(int session, int group, int category, double psi[3]);
// Favourable and unfavourable partial factor of an action kind (0
// permanent, 1 variable, 3 accidental) in a design situation (0 persistent,
// 1 accidental, 6 to 8 equilibrium sets, 9 to 11 the sets of geotechnics).
int KOMBGEN_GetGamma(int session, int kind, int situation, double gamma[2]);
int KOMBGEN_SetVariable(int session, const char* name, double value);
// Writes the protocol as an RTF file (factors when the first flag is set);
// 0 when the file cannot be written.
int KOMBGEN_Protokoll(int session, int factors, int rules, const char* file);

#ifdef __cplusplus
}
#endif
