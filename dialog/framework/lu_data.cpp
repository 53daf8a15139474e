#include "lu_data.h"

#include "dlg_services.h"
#include "kvdom.h"
#include "kvrrtfx.h"

#include <cstdio>

LUReaction::LUReaction() = default;

void LUReaction::Reset()
{
    values[0] = 0.0;
    values[3] = 0.0;
    values[4] = 0.0;
    for (std::size_t i = 5; i < values.size(); ++i) values[i] = 0.0;
}

void LUData::Init()
{
    position.clear();
    auflager.clear();
    progModul.clear();
    version = 1;
    richtung = 0;
    einwKatModus = 1;
    einwModus = 0;
    xa = 0.0;
    xl = 0.0;
    e = 1.0;
    Faktor = 1.0;
    aktiv = true;
    eModByUser = false;
    einzelLast = streckenLast = 0;
    einwMod = 0;
    EinwSrc2DestMax.clear();
    EinwSrc2DestMin.clear();
    reactions.clear();
}

LUDataArray::LUDataArray() = default;

LUDataArray::~LUDataArray()
{
    if (m_holder) KVDOM_CloseDoc(m_holder);
}

void LUDataArray::ReadData(int32_t inputElement)
{
    m_records.clear();
    if (m_holder) {
        KVDOM_CloseDoc(m_holder);
        m_holder = 0;
    }
    const int32_t block = KVDOM_FindFirstChild(inputElement, "lastUebernahme");
    if (block == 0) return;
    m_holder = KVDOM_CreateDoc("lastUebernahme");
    KVDOM_CloneElementTree(block, KVDOM_GetRootElement(m_holder));
    for (int32_t lu = KVDOM_FindFirstChild(block, "lu"); lu; lu = KVDOM_FindNextChild(lu, "lu")) {
        auto record = std::make_unique<LUData>();
        record->position = kvdom::GetString(lu, "position");
        record->auflager = kvdom::GetString(lu, "auflager");
        record->progModul = kvdom::GetString(lu, "progModul");
        record->aktiv = KVDOM_GetIntWithDefault(lu, "aktiv", 1, 1) != 0;
        record->Faktor = KVDOM_GetDoubleWithDefault(lu, "Faktor", 1.0, 1);
        m_records.push_back(std::move(record));
    }
}

void LUDataArray::WriteData(int32_t inputElement)
{
    if (m_records.empty() || m_holder == 0) return;
    int32_t block = KVDOM_FindFirstChild(inputElement, "lastUebernahme");
    if (block == 0) block = KVDOM_AddChildElement(inputElement, "lastUebernahme");
    KVDOM_CloneElementTree(KVDOM_GetRootElement(m_holder), block);
}

ImportData& ImportData::operator=(const ImportData& other)
{
    varPath = other.varPath;
    desc = other.desc;
    varName = other.varName;
    value = other.value;
    unit = other.unit;
    return *this;
}

void ImportData::ReadData(int32_t element)
{
    varPath = kvdom::GetString(element, "varPath");
    desc = kvdom::GetString(element, "desc");
    varName = kvdom::GetString(element, "varName");
    value = KVDOM_GetDouble(element, "value");
    unit = kvdom::GetString(element, "unit");
}

void ImportData::WriteData(int32_t element) const
{
    KVDOM_SetString(element, "varPath", varPath.c_str());
    KVDOM_SetString(element, "desc", desc.c_str());
    KVDOM_SetString(element, "varName", varName.c_str());
    KVDOM_SetDouble(element, "value", value);
    KVDOM_SetString(element, "unit", unit.c_str());
}

void ImportData::Refresh()
{
    message.clear();
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto slash = varPath.find('\\', start);
        parts.push_back(varPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string file = parts.front();
    if (!file.empty() && file[0] != '/') {
        char project[4096];
        const int n = KVR_Info("projekt", project, sizeof project - 1);
        if (n > 0) {
            project[n] = '\0';
            std::string folder = project;
            if (folder.back() != '/') folder += '/';
            file = folder + file;
        }
    }
    char text[2048];
    const int32_t doc = file.empty() ? 0 : KVDOM_OpenDoc(file.c_str());
    if (doc == 0) {
        std::snprintf(
            text, sizeof text,
            TranslateInput("vektra_i_common", "ImportData", "Datei '%s' nicht gefunden (alter Wert %s=%.2lf %s).")
                .c_str(),
            parts.front().c_str(), varName.c_str(), value, unit.c_str());
        message = text;
        return;
    }
    int32_t element = KVDOM_FindFirstChild(KVDOM_GetRootElement(doc), "exports");
    for (std::size_t i = 1; element && i < parts.size(); ++i) {
        int32_t found = 0;
        for (int32_t c = KVDOM_GetFirstChild(element); c && !found; c = KVDOM_GetNextChild(c))
            if (kvdom::GetString(c, "desc") == parts[i]) found = c;
        element = found;
    }
    if (element && parts.size() > 1) {
        value = KVDOM_GetDouble(element, "val");
        unit = kvdom::GetString(element, "unit");
    } else {
        std::snprintf(text, sizeof text,
                      TranslateInput("vektra_i_common", "ImportData",
                                     "Datei '%s': Variable '%s' nicht gefunden (alter Wert:%.2lf %s).")
                          .c_str(),
                      parts.front().c_str(), varName.c_str(), value, unit.c_str());
        message = text;
    }
    KVDOM_CloseDoc(doc);
}
