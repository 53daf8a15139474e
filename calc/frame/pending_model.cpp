// Stand-ins for routines of the beam model (calc/model) that are not built
// yet. Each records its call; the owner deletes a definition here when the
// real routine arrives.
#include <string>

#include "ftnrt.h"
#include "kvrdom.h"
#include "model.h"
#include "session.h"
#include "standin_log.h"
#include "units.h"

// The input reader: the three required chapters.
int32_t LIESXML()
{
    RecordStandInCall("LIESXML");
    const int32_t input = SITZUNG.inputElement;
    if (ID_FINDFIRSTCHILD(input, "mate") <= 0) {
        MKVR_MESSAGEBOX("Kapitel Material nicht vorhanden");
        return 0;
    }
    if (ID_FINDFIRSTCHILD(input, "system") <= 0) {
        MKVR_MESSAGEBOX("Kapitel System nicht vorhanden");
        return 0;
    }
    if (ID_FINDFIRSTCHILD(input, "querschnitte") <= 0) {
        MKVR_MESSAGEBOX("Kapitel Querschnitte nicht vorhanden");
        return 0;
    }
    return 1;
}

int32_t ZELMSYST(int32_t, int32_t, int32_t, int32_t) { RecordStandInCall("ZELMSYST"); return 0; }
int32_t ZELMLAST() { RecordStandInCall("ZELMLAST"); return 0; }
int32_t SETSYSTEMANDLASTEN4TORSION() { RecordStandInCall("SETSYSTEMANDLASTEN4TORSION"); return 0; }
int32_t ERMITTLELASTKOMBINATIONEN() { RecordStandInCall("ERMITTLELASTKOMBINATIONEN"); return 0; }
int32_t CALC_TORSIONAUFLAGERMOMENTE() { RecordStandInCall("CALC_TORSIONAUFLAGERMOMENTE"); return 0; }
void QUERSPRUNG() { RecordStandInCall("QUERSPRUNG"); }
void ZELMUP(int32_t, int32_t) { RecordStandInCall("ZELMUP"); }
void RAVOINIT() { RecordStandInCall("RAVOINIT"); }
void RAVOTEST() { RecordStandInCall("RAVOTEST"); }
void RAMAIN() { RecordStandInCall("RAMAIN"); }
void FELDMQ() { RecordStandInCall("FELDMQ"); }
void MAXFELD() { RecordStandInCall("MAXFELD"); }
void MINDESTM() { RecordStandInCall("MINDESTM"); }
void SORTX() { RecordStandInCall("SORTX"); }
void UMLAGERN() { RecordStandInCall("UMLAGERN"); }
void ERMITTLE_AUF_EINW() { RecordStandInCall("ERMITTLE_AUF_EINW"); }
void BEREINIGEASLAGERMITTE() { RecordStandInCall("BEREINIGEASLAGERMITTE"); }
void ZELMNULL() { RecordStandInCall("ZELMNULL"); }

bool HBEMESS(int32_t, int32_t, int32_t& kind, float dims[9], float& h, float& area, int32_t& variant, float& topOffset)
{
    kind = 0;
    for (int i = 0; i < 9; ++i) dims[i] = 0.0f;
    h = area = topOffset = 0.0f;
    variant = 0;
    return false;
}

void BEWE(float, float& d2, float& d1, float& as2, float& as1, int32_t& ber, float& spare1, float& spare2,
          int32_t& itheta, float& theta)
{
    d2 = d1 = as2 = as1 = spare1 = spare2 = theta = 0.0f;
    ber = itheta = 0;
}

// Closes the run's units: the scratch files are deleted, the diagnostic
// listing kept, the transfer file kept only under the developer switch.
void CLOSEDAT()
{
    RecordStandInCall("CLOSEDAT");
    const bool keep = DeveloperSwitchOn();
    const Einheiten& u = EINHEITEN;
    const bool transfer = u.ng1 == TRANSFER_UNIT;
    ftn::close_unit(u.ng1, (transfer && keep) ? ftn::CloseStatus::Keep : ftn::CloseStatus::Delete);
    for (int unit : {u.ng5, u.ng7, u.ng8, u.iund}) ftn::close_unit(unit, ftn::CloseStatus::Delete);
    ftn::close_unit(u.zelmlast, keep ? ftn::CloseStatus::Keep : ftn::CloseStatus::Delete);
    for (int unit : {u.last, u.unit4, u.unit11, u.unit13, u.unit15, u.listing}) ftn::close_unit(unit);
}
