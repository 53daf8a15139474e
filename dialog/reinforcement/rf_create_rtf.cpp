// RF_CreateRTF: the reinforcement part of the report for a position's
// "rfData" element. No reinforcement is proposed yet: with the report flag
// set, the part says so, and it is stored where the report writer takes it
// from ("rtfFiles" > "RFData" of the document root).
#include <cstdint>
#include <string>

#include "kvdom.h"

namespace {
constexpr char kPart[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\n"
    "{\\pard\\b Bewehrungsvorschlag\\b0\\par}\n"
    "{\\pard Es wurde kein Bewehrungsvorschlag erstellt.\\par}\n"
    "}\n";
}

extern "C" __attribute__((visibility("default"))) void RF_CreateRTF(int32_t element, int32_t flag)
{
    if (element <= 0 || flag == 0) return;
    int32_t root = KVDOM_GetRootElement(KVDOM_GetDocument(element));
    if (root <= 0) return;
    int32_t rtfFiles = KVDOM_FindFirstChild(root, "rtfFiles");
    if (rtfFiles <= 0) rtfFiles = KVDOM_AddChildElement(root, "rtfFiles");
    KVDOM_SetBinData(rtfFiles, "RFData", static_cast<int32_t>(sizeof kPart - 1), kPart, 1);
}
