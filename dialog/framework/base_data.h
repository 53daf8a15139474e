// The document base class of a module's data model: header, info block,
// the shared parts of the input, the calculation call and its results.
#pragma once

#include "lk_data.h"
#include "lu_data.h"
#include "result_curve.h"
#include "rich_text_part.h"
#include "vardef.h"
#include "variable_table.h"

#include <array>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct RecalcStatus {
    int32_t calcOk = 0;
    int32_t plausible = 0;
    int32_t noResult = 0;
    int32_t plauCancelled = 0;
};

struct CInfoBlock {
    std::string m_sComment, m_sOwner, m_sCreationDate, m_sLastUser;
    int m_nErrors = 0, m_nMaterialGroup = 0, m_nNorm = 0, m_nLaenderCode = 0, m_nLkNorm = 0, m_bIsTemplate = 0;
    bool m_bModelhof = false;
    void Reset() { *this = CInfoBlock{}; }
};

struct CAnnotation {
    int n = 0;
    std::string key, text;
};

class CRichText;

// The window that shows the messages of a failed input check before a
// calculation (the plausibility dialog of the dialog layer above, which
// installs it); without one the messages go into a message box.
using PlausibilityWindow = std::function<void(const std::vector<std::string>& messages)>;
void set_plausibility_window(PlausibilityWindow window);

using Fingerprint = std::array<unsigned char, 16>;

class CBaseData {
public:
    // The program code of the suite's variable-table module.
    static constexpr const char* kVariablesModule = "VARI";

    CBaseData();
    virtual void FillVarTable();
    virtual ~CBaseData() = default;
    CBaseData(const CBaseData&) = delete;
    CBaseData& operator=(const CBaseData&) = delete;

    virtual RecalcStatus Recalc(int bWithReport, int bRedraw);
    virtual void CalcAndWriteExports();
    // Shows the report (calculated first when needed) in the rich-text field,
    // or the message that there is none.
    virtual void ShowOutput(CRichText& view);
    virtual void OpenOutputFile();
    virtual void OpenOutputFileForced();
    virtual void ReadResults(int32_t hDoc);
    virtual void ReadData(int32_t hDoc);
    virtual void WriteData(int32_t hDoc);
    virtual void SetDefaults();
    virtual void OnResultReset(int) {}
    virtual void DrawGraphic(int) {}
    virtual void DrawSystem(int) {}
    virtual bool CheckPlausibility(std::vector<std::string>& messages, int) = 0;

    void WriteInfoBlock(int32_t root);
    // The variables' exports below the root and, for a one-page sheet, the
    // sheet below the input with its own exports.
    void write_exports_of(int32_t root, int32_t input);
    void SetActiveTabForDoc(int tab) { m_tabMemory[m_hDoc] = tab; }
    int ReadJustLoaded(int defaultTab);
    std::string GetETexTabTexts() const;
    static int CopyVardefAndETex(int32_t source, int32_t target);
    bool ApplyDefaultNorm(int valueDIN, int valueEC, int valueSIA, int valueECNA);
    void ReadAnnotations(int32_t input);
    void WriteAnnotations(int32_t input);
    // The help of a help file ("lintrb.chm") and topic ("LNTB_System.htm"):
    // an HTML page of the installation's help folder, help/<name without
    // ".chm">/<topic>, opened in the viewer; a topic that is missing (or none)
    // gives the folder's start page "Inhalt.htm". Returns the page opened, ""
    // after the message that the help or the viewer is not installed.
    static std::string ShowHelp(const char* helpFile, const char* topic);
    // The page ShowHelp opens, without opening it ("" when there is none).
    static std::string help_page(const char* helpFile, const char* topic);
    // A file below the installation folder's parent (with "\" as a folder
    // separator), opened in the viewer; false when the path leaves that
    // folder, or after the message when the file or the viewer is missing.
    static bool OpenProgramFile(const char* relativePath);

    // The report beside the document: the document's file name with its
    // last extension replaced by ".rtf" (letter case kept).
    std::string GetResultFileName() const;
    void StoreReport();
    Fingerprint GetInputFingerprint() const;
    bool InputChanged() const;
    void StoreInputFingerprint();
    void ResetInputFingerprint();
    Fingerprint GetOutputFingerprint() const;
    bool OutputChanged() const;
    // known: the report's fingerprint when the caller has just taken it (the
    // file, megabytes, is not read again).
    void StoreOutputFingerprint(const std::optional<Fingerprint>& known = std::nullopt);
    void ResetOutputFingerprint();
    void ReadResultArrays(int32_t element, const std::string& parentTitle, int nNode, int nElem);

    std::vector<CResultCurve> m_results;
    int m_iCurResult = -1;
    CVarDef m_varDef;
    // The rich-text sheet (created through CRichTextPart::Create) and the name callers use.
    std::unique_ptr<CRichTextPart> m_pETexPart = CRichTextPart::Create();
    CRichTextPart& m_eTex = *m_pETexPart;
    CVariableTable m_varTable;
    CLKData m_lkData;
    std::unique_ptr<CTakeoverList> m_luData;  // the takeover list (dialog/loads)
    int m_bBusy = 0;
    // The model was read from its document and not changed since (a silent
    // calculation): Recalc calculates the document as it stands instead of
    // writing the model into it first.
    bool m_bInputAsStored = false;
    int32_t m_hDoc = 0;
    std::string m_sMessage;
    std::string m_sPosDesc;
    std::map<int32_t, int> m_tabMemory;
    std::string m_sProgName;
    std::string m_sModuleName;
    double m_dVersion = 0.0;
    CInfoBlock m_info;
    int m_nPage = 1;
    std::string m_sFreeText;
    bool m_bDickeLinie = false;
    std::vector<std::string> m_pageTexts;
    std::vector<CAnnotation> m_annotations;

private:
    void store_fingerprint(const char* name, const Fingerprint& value);
    Fingerprint stored_fingerprint(const char* name) const;
};

// The rich-text view of an output page.
