// Load-takeover records ("lastUebernahme") and single values taken over from
// other positions. The takeover subsystem is not built yet: the records are
// kept as read and written back unchanged, and regenerating their loads does
// nothing.
#pragma once

#include "formula_value.h"
#include "lk_data.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBaseData;

struct LUReaction {
    LUReaction();
    // The first, fourth and fifth values and the ten forces and moments
    // become 0; the rest keeps its contents.
    void Reset();
    int i0 = 0, i1 = -1, i2 = 0;
    std::string text;
    std::vector<int> ints;
    int loadType = 0;
    std::string text2, text3;
    std::array<CFormulaValue, 15> values;
};

struct LUData {
    LUData() { Init(); }
    void Init();
    std::vector<LUReaction> reactions;
    std::string position, auflager;
    int richtung = 0, einwKatModus = 1, einwModus = 0, einzelLast = 0, streckenLast = 0;
    CFormulaValue xa, xl;
    int einwMod = 0;
    double e = 1.0;
    bool eModByUser = false, aktiv = true;
    std::string progModul;
    double Faktor = 1.0;
    std::vector<int> EinwSrc2DestMax, EinwSrc2DestMin;
    int version = 1;
    LUReaction working;
    CLKData lkData;  // the record's own combination data and session
};

class LUDataArray {
public:
    LUDataArray();
    ~LUDataArray();
    LUDataArray(const LUDataArray&) = delete;
    LUDataArray& operator=(const LUDataArray&) = delete;

    void ReadData(int32_t inputElement);
    void WriteData(int32_t inputElement);
    void Regenerate() {}
    int GetSize() const { return static_cast<int>(m_records.size()); }

    CBaseData* owner = nullptr;

private:
    std::vector<std::unique_ptr<LUData>> m_records;
    int32_t m_holder = 0;  // the element as read
};

// One single value taken over from another position's exports.
struct ImportData {
    ImportData& operator=(const ImportData& other);
    void ReadData(int32_t element);
    void WriteData(int32_t element) const;
    // Opens the source document named by the first part of varPath (a path
    // relative to the project folder of the host when not absolute) and
    // takes the value named by the rest below its "exports".
    void Refresh();

    std::string varPath, desc, varName;
    double value = 0.0;
    std::string unit;
    std::string message;  // empty after a successful refresh
};
