#include "lk_data.h"

#include "base_data.h"
#include "kombgen.h"
#include "kvdom.h"
#include "system.h"

namespace {

const char* const kNormNames[] = {"DIN 1055-100", "DIN 18800", "SIA 260:2003", "EC", "EC_NAD", "EC_NAF"};

const char* const kGammaKeys[] = {
    "gamma_g_guenstig", "gamma_g_unguenstig", "gamma_q_guenstig", "gamma_q_unguenstig", "gamma_g_sup",  "gamma_g_inf",
    "gamma_a",          "gamma_g_stb1",       "gamma_g_stb2",     "gamma_g_stb3",       "gamma_g_dst1", "gamma_g_dst2",
    "gamma_g_dst3",     "gamma_q_dst1",       "gamma_q_dst2",     "gamma_q_dst3",       "gamma_g_1",    "gamma_g_2",
    "gamma_g_3",        "gamma_q_1",          "gamma_q_2",        "gamma_q_3",          "gamma_e0g_1",  "gamma_e0g_2",
    "gamma_e0g_3",
};

void SetGamma(std::vector<std::pair<std::string, double>>& list, const char* key, double value)
{
    for (auto& [k, v] : list)
        if (k == key) {
            v = value;
            return;
        }
    list.emplace_back(key, value);
}

}  // namespace

void CEinwirkung::Read(int32_t e)
{
    element = e;
    einw = KVDOM_GetInt(e, "einw");
    title = kvdom::GetString(e, "title");
    lastfaelle = kvdom::GetString(e, "lastfaelle");
    indexGruppe = KVDOM_GetInt(e, "indexGruppe");
    indexGruppeHHHH = KVDOM_GetInt(e, "indexGruppeHHHH");
    indexKategorie = KVDOM_GetInt(e, "indexKategorie");
    indexKLED = KVDOM_GetInt(e, "indexKLED");
    einwNichtAufteilen = KVDOM_GetInt(e, "einwNichtAufteilen") != 0;
    lastfallMax = KVDOM_GetInt(e, "lastfallMax");
    lastfallMin = KVDOM_GetInt(e, "lastfallMin");
    alternativgruppe = KVDOM_GetInt(e, "alternativgruppe");
    desc = kvdom::GetString(e, "desc");
    readonly = KVDOM_GetInt(e, "readonly") != 0;
    maxmin = KVDOM_GetInt(e, "maxmin");
    indexLuda = KVDOM_GetInt(e, "indexLuda");
}

void CEinwirkung::Write(int32_t e) const
{
    KVDOM_SetInt(e, "einw", einw);
    KVDOM_SetString(e, "title", title.c_str());
    KVDOM_SetString(e, "lastfaelle", lastfaelle.c_str());
    KVDOM_SetInt(e, "indexGruppe", indexGruppe);
    KVDOM_SetInt(e, "indexGruppeHHHH", indexGruppeHHHH);
    KVDOM_SetInt(e, "indexKategorie", indexKategorie);
    KVDOM_SetInt(e, "indexKLED", indexKLED);
    KVDOM_SetInt(e, "einwNichtAufteilen", einwNichtAufteilen);
    KVDOM_SetInt(e, "lastfallMax", lastfallMax);
    KVDOM_SetInt(e, "lastfallMin", lastfallMin);
    KVDOM_SetInt(e, "alternativgruppe", alternativgruppe);
    KVDOM_SetString(e, "desc", desc.c_str());
    KVDOM_SetInt(e, "readonly", readonly);
    KVDOM_SetInt(e, "maxmin", maxmin);
    KVDOM_SetInt(e, "indexLuda", indexLuda);
}

CLKData::CLKData() : session(KOMBGEN_StartSession())
{
    for (const char* key : kGammaKeys) sicherheitsbeiwerte.emplace_back(key, 0.0);
}

CLKData::~CLKData()
{
    KOMBGEN_CloseSession(session);
    if (m_holder) KVDOM_CloseDoc(m_holder);
}

CLKData& CLKData::operator=(const CLKData& other)
{
    if (this == &other) return *this;
    modus = other.modus;
    lknorm = other.lknorm;
    version = other.version;
    normSet = other.normSet;
    mitAlternativLasten = other.mitAlternativLasten;
    mitAlternativGruppen = other.mitAlternativGruppen;
    nachweisMitGammaInf = other.nachweisMitGammaInf;
    sicherheitsbeiwerte = other.sicherheitsbeiwerte;
    schneeHoehe = other.schneeHoehe;
    GInfFactor = other.GInfFactor;
    psi2_kran = other.psi2_kran;
    gammaPsiFile = other.gammaPsiFile;
    kombRegelnFile = other.kombRegelnFile;
    kombinationsbeiwerte = other.kombinationsbeiwerte;
    lastfaelle = other.lastfaelle;
    einwirkungen = other.einwirkungen;
    kombinationen = other.kombinationen;
    if (m_holder) {
        KVDOM_CloseDoc(m_holder);
        m_holder = 0;
    }
    if (other.m_holder) {
        m_holder = KVDOM_CreateDoc("lastUeberlagerung");
        KVDOM_CloneElementTree(KVDOM_GetRootElement(other.m_holder), KVDOM_GetRootElement(m_holder));
    }
    m_bModified = true;
    return *this;
}

void CLKData::ReadFromDoc(int32_t inputElement)
{
    const int32_t block = KVDOM_FindFirstChild(inputElement, "lastUeberlagerung");
    if (m_holder) {
        KVDOM_CloseDoc(m_holder);
        m_holder = 0;
    }
    einwirkungen.clear();
    lastfaelle.clear();
    kombinationsbeiwerte.clear();
    m_bModified = false;
    if (block == 0) return;
    m_holder = KVDOM_CreateDoc("lastUeberlagerung");
    KVDOM_CloneElementTree(block, KVDOM_GetRootElement(m_holder));
    modus = KVDOM_GetIntWithDefault(block, "modus", modus, 1);
    if (const int32_t list = KVDOM_FindFirstChild(block, "einwirkungen")) {
        version = KVDOM_GetInt(list, "version");
        for (int32_t e = KVDOM_FindFirstChild(list, "einwirkung"); e; e = KVDOM_FindNextChild(e, "einwirkung")) {
            CEinwirkung action;
            action.Read(e);
            einwirkungen.push_back(action);
        }
    }
    if (const int32_t factors = KVDOM_FindFirstChild(block, "sicherheitsbeiwerte")) {
        for (auto& [key, value] : sicherheitsbeiwerte) value = KVDOM_GetDouble(factors, key.c_str());
        for (int32_t k = KVDOM_FindFirstChild(factors, "kombinationsbeiwerte"); k;
             k = KVDOM_FindNextChild(k, "kombinationsbeiwerte"))
            kombinationsbeiwerte.push_back({kvdom::GetString(k, "name"), KVDOM_GetDouble(k, "psi0"),
                                            KVDOM_GetDouble(k, "psi1"), KVDOM_GetDouble(k, "psi2")});
    }
}

void CLKData::WriteToDoc(int32_t inputElement)
{
    if (m_holder == 0 && !m_bModified) return;  // nothing read, nothing edited: the input keeps what it has
    int32_t block = KVDOM_FindFirstChild(inputElement, "lastUeberlagerung");
    if (block == 0) block = KVDOM_AddChildElement(inputElement, "lastUeberlagerung");
    if (m_holder) KVDOM_CloneElementTree(KVDOM_GetRootElement(m_holder), block);
    if (!m_bModified) return;
    KVDOM_SetInt(block, "modus", modus);
    if (int32_t old = KVDOM_FindFirstChild(block, "einwirkungen")) KVDOM_DeleteElement(old);
    const int32_t list = KVDOM_AddChildElement(block, "einwirkungen");
    KVDOM_SetInt(list, "version", 1);
    for (const CEinwirkung& action : einwirkungen)
        if (action.einw > 0) action.Write(KVDOM_AddChildElement(list, "einwirkung"));
    if (int32_t old = KVDOM_FindFirstChild(block, "sicherheitsbeiwerte")) KVDOM_DeleteElement(old);
    const int32_t factors = KVDOM_AddChildElement(block, "sicherheitsbeiwerte");
    for (const auto& [key, value] : sicherheitsbeiwerte) KVDOM_SetDouble(factors, key.c_str(), value);
    for (const CKombBeiwert& k : kombinationsbeiwerte) {
        const int32_t e = KVDOM_AddChildElement(factors, "kombinationsbeiwerte");
        KVDOM_SetString(e, "name", k.name.c_str());
        KVDOM_SetDouble(e, "psi0", k.psi0);
        KVDOM_SetDouble(e, "psi1", k.psi1);
        KVDOM_SetDouble(e, "psi2", k.psi2);
    }
}

void CLKData::SetNorm(int lkNorm)
{
    lknorm = lkNorm;
    normSet = true;
    if (lkNorm >= 0 && lkNorm <= 5) KOMBGEN_SetNorm(session, kNormNames[lkNorm]);
}

void CLKData::ReadNormFactors()
{
    kombinationsbeiwerte.clear();
    SetNorm(lknorm);
    KOMBGEN_SetVariable(session, "GInfFactor", GInfFactor);
    const int groups = KOMBGEN_GetNumOfLastGruppen(session);
    int g = 0;
    while (g < groups && KOMBGEN_GetLastGruppeType(session, g) != 1) ++g;
    if (g < groups) {
        KOMBGEN_SetLastGruppe(session, KOMBGEN_GetLastGruppe(session, g));
        for (int j = 0; j < KOMBGEN_GetNumOfLastKat(session); ++j) {
            double psi[3] = {0, 0, 0};
            KOMBGEN_GetPsi(session, g, j, psi);
            kombinationsbeiwerte.push_back({KOMBGEN_GetLastKat(session, j), psi[0], psi[1], psi[2]});
        }
    }
    struct Query {
        int kind, situation;
        const char* first;
        const char* second;
    };
    static const Query kQueries[] = {
        {0, 0, "gamma_g_guenstig", "gamma_g_unguenstig"},
        {1, 0, "gamma_q_guenstig", "gamma_q_unguenstig"},
        {0, 6, "gamma_g_inf", "gamma_g_sup"},
        {3, 1, "gamma_a", nullptr},
        {0, 6, "gamma_g_stb1", "gamma_g_dst1"},
        {0, 7, "gamma_g_stb2", "gamma_g_dst2"},
        {0, 8, "gamma_g_stb3", "gamma_g_dst3"},
        {1, 6, nullptr, "gamma_q_dst1"},
        {1, 7, nullptr, "gamma_q_dst2"},
        {1, 8, nullptr, "gamma_q_dst3"},
        {0, 9, nullptr, "gamma_g_1"},
        {0, 10, nullptr, "gamma_g_2"},
        {0, 11, nullptr, "gamma_g_3"},
        {1, 9, nullptr, "gamma_q_1"},
        {1, 10, nullptr, "gamma_q_2"},
        {1, 11, nullptr, "gamma_q_3"},
    };
    for (const Query& q : kQueries) {
        double gamma[2] = {0, 0};
        KOMBGEN_GetGamma(session, q.kind, q.situation, gamma);
        if (q.first) SetGamma(sicherheitsbeiwerte, q.first, gamma[0]);
        if (q.second) SetGamma(sicherheitsbeiwerte, q.second, gamma[1]);
    }
    SetGamma(sicherheitsbeiwerte, "gamma_e0g_1", 1.2);
    SetGamma(sicherheitsbeiwerte, "gamma_e0g_2", 1.1);
    SetGamma(sicherheitsbeiwerte, "gamma_e0g_3", 1.0);
    m_bModified = true;
}

void CLKData::WriteProtocol()
{
    if (!owner || !normSet) return;
    const int32_t root = KVDOM_GetRootElement(owner->m_hDoc);
    if (root == 0) return;
    sys::TempFolder folder;  // private, removed with its files
    int32_t rtf = KVDOM_FindFirstChild(root, "rtfFiles");
    if (rtf == 0) rtf = KVDOM_AddChildElement(root, "rtfFiles");
    const std::string factors = folder.file(gammaPsiFile), rules = folder.file(kombRegelnFile);
    if (KOMBGEN_Protokoll(session, 1, 0, factors.c_str()))
        KVDOM_StoreFileInAttr(rtf, "lastueberlagerung_gammaPsi", factors.c_str(), 1);
    if (KOMBGEN_Protokoll(session, 0, 1, rules.c_str()))
        KVDOM_StoreFileInAttr(rtf, "lastueberlagerung_kombRegeln", rules.c_str(), 1);
}
