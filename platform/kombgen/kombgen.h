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
int kombgen_open_sessions(void);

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
// Value of a session variable; 0 when it was never set.
int kombgen_get_variable(int session, const char* name, double* value);

// ---- generation of combinations ----
// Actions and load cases of the session: KOMBGEN_ClearLFEW forgets them,
// KOMBGEN_SetLastfall assigns a load case (number > 0) to an action,
// KOMBGEN_DefEinw defines an action with its group index (into the group
// list), its category and a flag: for a permanent action, combine it with its
// favourable factor too; 0 for an unknown group.
int KOMBGEN_ClearLFEW(int session);
int KOMBGEN_SetNoGammaPsi(int session, int flag);
int KOMBGEN_SetLastfall(int session, int loadCase, int action);
int KOMBGEN_DefEinw(int session, int action, int group, int category, int flag);
// Verifications 0 to 15 of the norm (see kombgen_get_check_name): switched
// on or off; kombgen_get_check answers 1, 0, or -1 when never switched.
int KOMBGEN_EnableNachweis(int session, int verification, int flag);
int kombgen_get_check(int session, int verification);
const char* kombgen_get_check_name(int session, int verification);  // "" when the norm has none there
// Builds the combinations of the switched-on verifications; the number built.
int KOMBGEN_Calc(int session);
int KOMBGEN_GetNumOfKombi(int session);
const char* KOMBGEN_GetKombiTypStr(int session, int combination);  // "" outside
// The rule, load cases written "(n)", terms "factor*(n)" joined by " + ".
const char* KOMBGEN_GetKombiStr(int session, int combination);  // "" outside
// Length of a factor vector: the highest load-case number; entry n-1 is the
// factor of load case n.
int KOMBGEN_GetNumOfFaktoren(int session);
int KOMBGEN_GetKombi(int session, int combination, double* factors);
// Combinations handed back for the protocol of the rules (count, then each
// rule and kind text); a count of 0 lets the protocol list the generated ones.
int KOMBGEN_SetNumOfKombi(int session, int count);
int KOMBGEN_SetKombiStr(int session, int combination, const char* rule);
int KOMBGEN_SetKombiTypStr(int session, int combination, const char* kind);

#ifdef __cplusplus
}
#endif
