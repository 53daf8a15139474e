#include "klima_data.h"

#include "dlg_services.h"
#include "kvdom.h"

namespace loads {

namespace {

struct IntField {
    const char* key;
    int32_t KlimaLastData::*field;
};
struct ValueField {
    const char* key;
    CFormulaValue KlimaLastData::*field;
};

const IntField kInts[] = {
    {"NormEC", &KlimaLastData::NormEC},
    {"NormNAD", &KlimaLastData::NormNAD},
    {"schneeKlima", &KlimaLastData::schneeKlima},
    {"schneeZone", &KlimaLastData::schneeZone},
    {"schneeZusatzBetrachtung", &KlimaLastData::schneeZusatzBetrachtung},
    {"schneeAnsammSL", &KlimaLastData::schneeAnsammSL},
    {"schneeAnsammSR", &KlimaLastData::schneeAnsammSR},
    {"iWindZone", &KlimaLastData::iWindZone},
    {"windGelKat", &KlimaLastData::windGelKat},
    {"windLNicht", &KlimaLastData::windLNicht},
    {"windRNicht", &KlimaLastData::windRNicht},
    {"windGNicht", &KlimaLastData::windGNicht},
    {"windRandNicht", &KlimaLastData::windRandNicht},
    {"windMitteNicht", &KlimaLastData::windMitteNicht},
    {"skUngueltig", &KlimaLastData::skInvalid},
    {"qUngueltig", &KlimaLastData::qInvalid},
};

const ValueField kValues[] = {
    {"schneeCe", &KlimaLastData::schneeCe},
    {"schneeCt", &KlimaLastData::schneeCt},
    {"schneeCest", &KlimaLastData::schneeCest},
    {"windCo", &KlimaLastData::windCo},
    {"schneeGelaendeH", &KlimaLastData::schneeGelaendeH},
    {"sk", &KlimaLastData::sk},
    {"schneeGitterL", &KlimaLastData::schneeGitterL},
    {"schneeGitterR", &KlimaLastData::schneeGitterR},
    {"schneeAnsammHL", &KlimaLastData::schneeAnsammHL},
    {"schneeAnsammHR", &KlimaLastData::schneeAnsammHR},
    {"schneeAbminTraufe", &KlimaLastData::schneeAbminTraufe},
    {"windBauH", &KlimaLastData::windBauH},
    {"q", &KlimaLastData::q},
};

struct HausValue {
    const char* key;
    CFormulaValue HausData::*field;
};
const HausValue kHausValues[] = {
    {"l", &HausData::l},     {"b", &HausData::b},     {"al", &HausData::al},   {"lkl", &HausData::lkl},
    {"lkr", &HausData::lkr}, {"lku", &HausData::lku}, {"lko", &HausData::lko}, {"xa", &HausData::xa},
    {"ya", &HausData::ya},   {"e", &HausData::e},
};
const HausValue kFlatRoofValues[] = {{"AttikaHoehe", &HausData::AttikaHoehe},
                                     {"Ausrundungsradius", &HausData::Ausrundungsradius},
                                     {"Abschraegungswinkel", &HausData::Abschraegungswinkel}};

int32_t child(int32_t parent, const char* name, bool create)
{
    const int32_t found = KVDOM_FindFirstChild(parent, name);
    return found || !create || parent == 0 ? found : KVDOM_AddChildElement(parent, name);
}

}  // namespace

void KlimaLastData::SetDefaults()
{
    NormEC = 1;
    NormNAD = 1;
    schneeKlima = 5;
    schneeCe = 1.0;
    schneeCt = 1.0;
    schneeCest = 2.3;
    windCo = 1.0;
    schneeZone = 0;
    schneeGelaendeH = 100.0;
    sk = 0.65;
    schneeZusatzBetrachtung = 0;
    for (CFormulaValue* v : {&schneeGitterL, &schneeGitterR, &schneeAnsammHL, &schneeAnsammHR, &schneeAbminTraufe})
        *v = 0.0;
    schneeAnsammSL = schneeAnsammSR = 0;
    iWindZone = 0;
    windGelKat = 3;
    windBauH = 13.0;
    q = 0.6;
    windLNicht = windRNicht = windGNicht = windRandNicht = windMitteNicht = 0;
    txtbundesland.clear();
    txtlandkreis.clear();
    txtgemeinde.clear();
    haus = HausData{};
    skInvalid = qInvalid = 0;
}

void KlimaLastData::ReadData(int32_t input)
{
    int32_t block = child(input, "klimalast", false);
    if (block == 0) block = child(child(input, "steu", false), "klimalast", false);
    if (block == 0) return;
    for (const IntField& f : kInts) this->*f.field = KVDOM_GetIntWithDefault(block, f.key, this->*f.field, 1);
    for (const ValueField& f : kValues)
        if (KVDOM_GetType(block, f.key) != KVDOM_TYPE_NONE) (this->*f.field).ReadFromDocElement(block, f.key);
    txtbundesland = kvdom::GetString(block, "txtbundesland");
    txtlandkreis = kvdom::GetString(block, "txtlandkreis");
    txtgemeinde = kvdom::GetString(block, "txtgemeinde");
    if (const int32_t h = KVDOM_FindFirstChild(block, "haus")) {
        haus.activate = KVDOM_GetInt(h, "activate");
        haus.SattelDach = KVDOM_GetInt(h, "SattelDach");
        for (const HausValue& v : kHausValues) (haus.*v.field).ReadFromDocElement(h, v.key);
        if (const int32_t flat = KVDOM_FindFirstChild(h, "flachdach")) {
            haus.Art = KVDOM_GetInt(flat, "Art");
            for (const HausValue& v : kFlatRoofValues) (haus.*v.field).ReadFromDocElement(flat, v.key);
        }
    }
}

void KlimaLastData::WriteData(int32_t input)
{
    // where the calculation reads it
    const int32_t block = child(input, "klimalast", true);
    if (block == 0) return;
    for (const IntField& f : kInts) KVDOM_SetInt(block, f.key, this->*f.field);
    for (const ValueField& f : kValues) CFormulaValue::WriteToDoc(block, f.key, this->*f.field);
    KVDOM_SetString(block, "txtbundesland", txtbundesland.c_str());
    KVDOM_SetString(block, "txtlandkreis", txtlandkreis.c_str());
    KVDOM_SetString(block, "txtgemeinde", txtgemeinde.c_str());
    const int32_t h = child(block, "haus", true);
    KVDOM_SetInt(h, "activate", haus.activate);
    KVDOM_SetInt(h, "SattelDach", haus.SattelDach);
    for (const HausValue& v : kHausValues) CFormulaValue::WriteToDoc(h, v.key, haus.*v.field);
    const int32_t flat = child(h, "flachdach", true);
    KVDOM_SetInt(flat, "Art", haus.Art);
    for (const HausValue& v : kFlatRoofValues) CFormulaValue::WriteToDoc(flat, v.key, haus.*v.field);
}

void KlimaLastData::CheckPlausibility(std::vector<std::string>& messages) const
{
    if (skInvalid)
        messages.push_back(TranslateInput("vektra_i_common", "KlimaLast",
                                          "Die charakteristische Schneelast sk konnte für die Eingaben nicht "
                                          "ermittelt werden; der angezeigte Wert ist ungültig."));
    if (qInvalid)
        messages.push_back(TranslateInput("vektra_i_common", "KlimaLast",
                                          "Der Böengeschwindigkeitsdruck q konnte für die Eingaben nicht ermittelt "
                                          "werden; der angezeigte Wert ist ungültig."));
}

}  // namespace loads
