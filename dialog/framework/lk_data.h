// Load-combination data of a position ("lastUeberlagerung") with its own
// session of the load-combination library. The block is kept as read; the
// action and combination records are written back only when they changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBaseData;

struct CEinwirkung {
    int einw = 0;
    std::string title;
    std::string lastfaelle;
    int indexGruppe = 0;
    int indexGruppeHHHH = 0;
    int indexKategorie = 0;
    int indexKLED = 0;
    bool einwNichtAufteilen = false;
    int lastfallMax = 0;
    int lastfallMin = 0;
    int32_t element = 0;  // not stored
    int alternativgruppe = 0;
    std::string desc;
    bool readonly = false;
    int maxmin = 0;
    int indexLuda = 0;

    void Read(int32_t e);
    void Write(int32_t e) const;
};

struct CKombination {
    std::string art, regel, regelUser, desc;
    std::vector<double> factors;
};

struct CKombBeiwert {
    std::string name;
    double psi0 = 0.0, psi1 = 0.0, psi2 = 0.0;
};

struct CLastfall {
    int lf = 0, einw = 0;
    int32_t element = 0;
};

class CLKData {
public:
    CLKData();
    ~CLKData();
    CLKData(const CLKData&) = delete;
    // Copies the data, never the session.
    CLKData& operator=(const CLKData& other);

    void ReadFromDoc(int32_t inputElement);
    void WriteToDoc(int32_t inputElement);
    void SetNorm(int lkNorm);
    // Reads the partial and combination factors of the norm from the session.
    void ReadNormFactors();
    // Writes the two protocols into the run's private temporary folder and
    // stores them in the root's "rtfFiles" element of the owner's document.
    void WriteProtocol();
    // Marks the records as edited: the next write replaces the actions.
    void SetModified() { m_bModified = true; }

    std::vector<std::string> groupTexts;
    std::vector<double> variableValues;
    std::vector<std::string> variableNames;
    CBaseData* owner = nullptr;
    int session = 0;
    int modus = 3;
    int lknorm = 1;
    int version = 0;
    bool normSet = false;
    bool mitAlternativLasten = false;
    bool mitAlternativGruppen = false;
    bool nachweisMitGammaInf = true;
    std::string gammaPsiFile = "KOMBGEN_GammaPsi.rtf";
    std::string kombRegelnFile = "KOMBGEN_KombRegeln.rtf";
    double schneeHoehe = 0.0, GInfFactor = 1.0, psi2_kran = 0.77;
    std::vector<std::string> loadCaseTexts;
    std::vector<int> groupMap;
    std::vector<CLastfall> lastfaelle;
    std::vector<CEinwirkung> einwirkungen;
    std::vector<CKombination> kombinationen;
    std::vector<CKombBeiwert> kombinationsbeiwerte;
    // The partial factors by their document keys.
    std::vector<std::pair<std::string, double>> sicherheitsbeiwerte;

private:
    int32_t m_holder = 0;  // private document holding the block as read
    bool m_bModified = false;
};
