// Stand-ins for the report writer (calc/report) that is not built yet. Each
// records its call; the report opening and closing write a minimal RTF file
// so that a run leaves its report beside the document. The owner deletes a
// definition here when the real routine arrives.
#include <cstdio>
#include <string>

#include "c1exception.h"
#include "ftnrt.h"
#include "kvrdom.h"
#include "messages.h"
#include "report.h"
#include "session.h"
#include "standin_log.h"

namespace {
// Plain text for RTF: \ { } escaped, bytes from 128 up as \'hh.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (u >= 128) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", u);
            out += hex;
        } else if (u < 32) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

void AUSGANF()
{
    RecordStandInCall("AUSGANF");
    if (SITZUNG.noOutput == 1) return;
    IR_ABSC(0, Escaped("Durchlauftr\xe4ger"));
}
void AUSGFELD() { RecordStandInCall("AUSGFELD"); }
void AUSGEISP() { RecordStandInCall("AUSGEISP"); }
void AUSGEXPO_DIN() { RecordStandInCall("AUSGEXPO_DIN"); }
void AUSGQUER() { RecordStandInCall("AUSGQUER"); }
void AUSGMATE() { RecordStandInCall("AUSGMATE"); }
void AUSGLOCH() { RecordStandInCall("AUSGLOCH"); }
void AUSGLAST() { RecordStandInCall("AUSGLAST"); }
void AUSGKOMB() { RecordStandInCall("AUSGKOMB"); }
void MBAUSG() { RecordStandInCall("MBAUSG"); }
void MFAUSG() { RecordStandInCall("MFAUSG"); }
void AUFLAUSG() { RecordStandInCall("AUFLAUSG"); }
void AUFLAUSGTORSION() { RecordStandInCall("AUFLAUSGTORSION"); }
void PLOTAUSG1(int32_t kind) { RecordStandInCall("PLOTAUSG1 " + std::to_string(kind)); }
void PLOTAUFLAGER() { RecordStandInCall("PLOTAUFLAGER"); }
void PLOTXSTELLEN() { RecordStandInCall("PLOTXSTELLEN"); }

// The reinforcement part: the reinforcement library is called for the
// position's "rfData" element, as the report writer will.
void BEWEHRUNG(int32_t flag)
{
    RecordStandInCall("BEWEHRUNG");
    int32_t rfData = ID_FINDFIRSTCHILD(SITZUNG.inputElement, "rfData");
    if (rfData > 0) Dll_CallRF_CreateRTF("dlgLintrB", rfData, flag);
}

void ZZ_WIN() { RecordStandInCall("ZZ_WIN"); }
void KURZINFO() { RecordStandInCall("KURZINFO"); }
void LUDAZELM() { RecordStandInCall("LUDAZELM"); }
