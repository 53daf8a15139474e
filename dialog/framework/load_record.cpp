#include "load_record.h"

#include "kvdom.h"

#include <cctype>
#include <cstdlib>

void CNodeList::Parse()
{
    nodes.clear();
    if (text.empty()) return;
    std::size_t start = 0;
    for (;;) {
        const auto comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::size_t i = 0;
        while (i < item.size() && item[i] == ' ') ++i;
        nodes.push_back(std::atoi(item.c_str() + i));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

void CLoadRecord::WriteToDoc(int32_t element)
{
    KVDOM_SetInt(element, "lc", lc);
    KVDOM_SetString(element, "LCGen", LCGen.text.c_str());
    KVDOM_SetString(element, "desc", desc.c_str());
    KVDOM_SetInt(element, "ltype", ltype);
    KVDOM_SetInt(element, "node", node);
    KVDOM_SetInt(element, "direction", direction);
    KVDOM_SetInt(element, "bHasDirection", bHasDirection);
    CFormulaValue::WriteToDoc(element, "offset", offset);
    CFormulaValue::WriteToDoc(element, "length", length);
    CFormulaValue::WriteToDoc(element, "ey", ey);
    CFormulaValue::WriteToDoc(element, "ez", ez);
    static const char* const kNames[6] = {"val0", "val1", "val2", "val3", "val4", "val5"};
    for (std::size_t i = 0; i < val.size(); ++i) CFormulaValue::WriteToDoc(element, kNames[i], val[i]);
}

void CLoadRecord::ReadFromDoc(int32_t element)
{
    lc = KVDOM_GetInt(element, "lc");
    LCGen.text = kvdom::GetString(element, "LCGen");
    LCGen.Parse();
    desc = kvdom::GetString(element, "desc");
    ltype = KVDOM_GetInt(element, "ltype");
    node = KVDOM_GetInt(element, "node");
    direction = KVDOM_GetInt(element, "direction");
    bHasDirection = KVDOM_GetInt(element, "bHasDirection");
    offset = CFormulaValue::ReadFromDoc(element, "offset");
    length = CFormulaValue::ReadFromDoc(element, "length");
    ey = CFormulaValue::ReadFromDoc(element, "ey");
    ez = CFormulaValue::ReadFromDoc(element, "ez");
    static const char* const kNames[6] = {"val0", "val1", "val2", "val3", "val4", "val5"};
    for (std::size_t i = 0; i < val.size(); ++i) val[i] = CFormulaValue::ReadFromDoc(element, kNames[i]);
}
