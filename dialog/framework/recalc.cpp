// The calculation call of the document base class: whether to calculate,
// the calculation through the module's entry, the fingerprints, the report
// file and the results read back.
#include "base_data.h"

#include "calc_dll.h"
#include "dlg_services.h"
#include "kvdom.h"
#include "file_services.h"
#include "progdb.h"
#include "reg_settings.h"
#include "system.h"
#include "ui.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

PlausibilityWindow& plausibility_window()
{
    static PlausibilityWindow window;
    return window;
}

bool FileExists(const std::string& name)
{
    struct stat st {};
    return !name.empty() && ::stat(name.c_str(), &st) == 0;
}

void delete_first_child(int32_t root, const char* name)
{
    if (const int32_t child = KVDOM_FindFirstChild(root, name)) KVDOM_DeleteElement(child);
}

// Sets the flag for its lifetime; the flag is 0 again on every way out,
// an exception included.
class BusyGuard {
public:
    explicit BusyGuard(int& flag) : m_flag(flag) { m_flag = 1; }
    ~BusyGuard() { m_flag = 0; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    int& m_flag;
};

}  // namespace

void set_plausibility_window(PlausibilityWindow window) { plausibility_window() = std::move(window); }

std::string CBaseData::GetResultFileName() const
{
    std::string name = kvdom::get_complete_file_name(m_hDoc);
    if (name.empty()) return name;
    const auto slash = name.rfind('/');
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
    return name + ".rtf";
}

Fingerprint CBaseData::stored_fingerprint(const char* name) const
{
    Fingerprint value{};
    const int32_t info = KVDOM_FindFirstChild(KVDOM_GetRootElement(m_hDoc), "info");
    if (info && KVDOM_GetBinDataLength(info, name) == 16) KVDOM_GetBinData(info, name, value.data(), 16);
    return value;
}

void CBaseData::store_fingerprint(const char* name, const Fingerprint& value)
{
    const int32_t root = KVDOM_GetRootElement(m_hDoc);
    const int32_t info = KVDOM_FindFirstChild(root, "info");
    if (root && info) KVDOM_SetBinData(info, name, 16, value.data(), 0);
}

Fingerprint CBaseData::GetInputFingerprint() const
{
    Fingerprint value{};
    if (const int32_t input = KVDOM_FindFirstChild(KVDOM_GetRootElement(m_hDoc), "input"))
        KVDOM_GetFingerPrint(input, value.data());
    return value;
}

bool CBaseData::InputChanged() const
{
    if (KVDOM_FindFirstChild(KVDOM_GetRootElement(m_hDoc), "result") == 0) return true;
    return stored_fingerprint("input_fingerprint") != GetInputFingerprint();
}

void CBaseData::StoreInputFingerprint() { store_fingerprint("input_fingerprint", GetInputFingerprint()); }
void CBaseData::ResetInputFingerprint() { store_fingerprint("input_fingerprint", Fingerprint{}); }

Fingerprint CBaseData::GetOutputFingerprint() const
{
    Fingerprint value{};
    KVDOM_GetFingerPrintOfFile(GetResultFileName().c_str(), value.data());
    return value;
}

bool CBaseData::OutputChanged() const { return stored_fingerprint("output_fingerprint") != GetOutputFingerprint(); }

void CBaseData::StoreOutputFingerprint(const std::optional<Fingerprint>& known)
{
    Fingerprint value{};
    const std::string name = GetResultFileName();
    if (FileExists(name) && ::access(name.c_str(), W_OK) == 0) value = known ? *known : GetOutputFingerprint();
    store_fingerprint("output_fingerprint", value);
}

void CBaseData::ResetOutputFingerprint() { store_fingerprint("output_fingerprint", Fingerprint{}); }

void CBaseData::StoreReport()
{
    if (m_sProgName == "eTEX") return;
    const int32_t root = KVDOM_GetRootElement(m_hDoc);
    if (root == 0) return;
    int beTEX = 0;
    CRegSettings::GetInt("", "beTEX", &beTEX, 0);
    // The temporary RTF lies in a private folder of its own, never beside
    // the document.
    auto store = [&](const std::string& file) {
        const int32_t rtf = kvdom::find_or_add_child(root, "rtfFiles");
        KVDOM_StoreFileInAttr(rtf, "vardef", file.c_str(), 1);
    };
    try {
        if (beTEX && m_sProgName != kVariablesModule) {
            if (m_eTex.m_bEmpty || m_eTex.page_count() != 1) return;
            sys::TempFolder folder;
            const std::string file = folder.file("vardef.tmp.rtf");
            if (m_eTex.calculate_and_export(file.c_str())) store(file);
        } else if (m_varDef.GetSize() > 0) {
            sys::TempFolder folder;
            const std::string file = folder.file("vardef.tmp.rtf");
            if (m_varDef.WriteRtf(file, 0)) store(file);
        }
    } catch (const std::exception&) {
        // No temporary folder: the report goes without this part.
    }
}

RecalcStatus CBaseData::Recalc(int bWithReport, int bRedraw)
{
    if (m_bBusy || m_hDoc == 0) return {0, 1, 0, 0};
    BusyGuard busy(m_bBusy);
    int saveAlways = 0;
    CRegSettings::GetInt("", "bSaveAlways", &saveAlways, 0);
    RecalcStatus status;

    // A model read from the document and not edited since calculates the
    // document as it stands, as every other way of calculating it does.
    if (!m_bInputAsStored) WriteData(m_hDoc);
    const ProgDBRecord* record = ProgDB::instance().GetRecord(m_sProgName.c_str(), m_sModuleName.c_str());
    if (record == nullptr) {
        char text[512];
        std::snprintf(text, sizeof text,
                      translate_input("vektra_i_common", "BaseData", "Unbekannte Programm-Kennung %s/%s").c_str(),
                      m_sProgName.c_str(), m_sModuleName.c_str());
        dlg_message_box(text);
        return status;
    }
    const int32_t root = KVDOM_GetRootElement(m_hDoc);
    bool changed = InputChanged();
    bool stale = false;
    // The report's fingerprint, taken once (a file of megabytes read): it
    // stands until something rewrites the report.
    std::optional<Fingerprint> reportFingerprint;
    if (bWithReport) {
        const std::string name = GetResultFileName();
        // A stale report stays until the new one takes its name (the report
        // is written beside it and renamed): an interrupt of the run leaves
        // the old report, never none.
        if (!changed && FileExists(name)) reportFingerprint = GetOutputFingerprint();
        stale = changed || !reportFingerprint || stored_fingerprint("output_fingerprint") != *reportFingerprint;
    }
    const bool separateReport = !record->rtfDLLName.empty() && !record->rtfProcName.empty();
    if (record->rtfDLLName.empty() && record->rtfProcName.empty()) changed = changed || stale;
    if (stale) {
        m_lkData.WriteProtocol();
        StoreReport();
    }
    if (changed) {
        if (saveAlways) KVDOM_SaveDoc(m_hDoc);
        std::vector<std::string> messages;
        status.plausible = CheckPlausibility(messages, 0) ? 1 : 0;
        if (status.plausible) {
            CCalcDLL calc(record->calcDLLName.c_str(), record->calcProcName.c_str());
            delete_first_child(root, "result");
            delete_first_child(root, "results");
            delete_first_child(root, "exports");
            const int flag = bWithReport && record->rtfDLLName.empty() ? 1 : 0;
            const bool ok = calc.Call(m_hDoc, flag);
            int32_t res = KVDOM_FindFirstChild(root, "result");
            if (res == 0) res = KVDOM_FindFirstChild(root, "results");
            if (res)
                status.calcOk = ok && KVDOM_GetIntWithDefault(res, "abbruch", 0, 1) == 0 ? 1 : 0;
            else
                status.noResult = 1;
            // Only a calculation that succeeded makes the input current; a
            // failed one is calculated again next time.
            if (status.calcOk)
                StoreInputFingerprint();
            else
                ResetInputFingerprint();
        } else {
            // Nothing replaces the stale report: it goes, so that no report
            // of an older input passes for this one's.
            if (stale) std::remove(GetResultFileName().c_str());
            stale = false;
            if (!messages.empty() && plausibility_window()) {
                plausibility_window()(messages);
            } else if (!messages.empty()) {
                std::string text;
                for (const std::string& m : messages) text += (text.empty() ? "" : "\n") + m;
                ui::message_box(text, translate_input("vektra_i_common", "PlauMsgDlg", "Plausibilitätskontrolle"));
            }
            ResetInputFingerprint();
        }
    }
    if (stale && separateReport) {
        CCalcDLL report(record->rtfDLLName.c_str(), record->rtfProcName.c_str());
        report.Call(m_hDoc, 1);
    }
    if (bWithReport)
        // a report that was current and that nothing rewrote keeps the fingerprint taken above
        StoreOutputFingerprint(!stale && !changed ? reportFingerprint : std::nullopt);
    else if (changed)
        ResetOutputFingerprint();
    ReadResults(m_hDoc);
    if (!bWithReport && bRedraw) DrawGraphic(0);
    delete_first_child(root, "rtfFiles");
    if (saveAlways) KVDOM_SaveDoc(m_hDoc);
    return status;
}

void CBaseData::CalcAndWriteExports()
{
    m_varDef.Update();
    FillVarTable();
    Recalc(1, 1);
    const int32_t root = KVDOM_GetRootElement(m_hDoc);
    const int32_t input = KVDOM_FindFirstChild(root, "input");
    if (root == 0 || input == 0) return;
    write_exports_of(root, input);
}

void CBaseData::write_exports_of(int32_t root, int32_t input)
{
    const int32_t exports = kvdom::find_or_add_child(root, "exports");
    m_varDef.WriteExports(exports);
    if (m_eTex.page_count() == 1) m_eTex.WriteData(kvdom::find_or_add_child(input, "eTEX"), exports);
}

void CBaseData::ShowOutput(CRichText& view)
{
    Recalc(1, 1);
    const std::string name = GetResultFileName();
    if (!FileExists(name) || !view.ShowRtfFile(name))
        view.ShowText(translate_input("vektra_i_common", "BaseData", "\n\nAusgabedatei nicht vorhanden!"));
}

void CBaseData::OpenOutputFile()
{
    Recalc(1, 1);
    const std::string name = GetResultFileName();
    if (FileExists(name)) OpenInViewer(name);
}

void CBaseData::OpenOutputFileForced()
{
    ResetInputFingerprint();
    OpenOutputFile();
}

// ---- results ---------------------------------------------------------------

void CBaseData::ReadResults(int32_t hDoc)
{
    m_results.clear();
    m_sMessage.clear();
    const int32_t result = KVDOM_FindFirstChild(KVDOM_GetRootElement(hDoc), "result");
    if (result == 0) return;
    m_sMessage = kvdom::GetString(result, "message");
    const int nNode = KVDOM_GetInt(result, "nNode");
    const int nElem = KVDOM_GetInt(result, "nElem");
    for (int32_t child = KVDOM_GetFirstChild(result); child; child = KVDOM_GetNextChild(child))
        ReadResultArrays(child, "", nNode, nElem);
}

void CBaseData::ReadResultArrays(int32_t element, const std::string& parentTitle, int nNode, int nElem)
{
    CResultCurve curve;
    curve.type = KVDOM_GetInt(element, "type");
    if (curve.type == -1) return;
    const int size = CResultCurve::element_size(curve.type);
    curve.defaultValue = KVDOM_GetInt(element, "default");
    curve.nDigits = KVDOM_GetIntWithDefault(element, "nDigits", 2, 1);
    bool hasTitle = false, hasLength = false, hasData = false;
    for (int32_t a = KVDOM_GetFirstAttrHandle(element); a; a = KVDOM_GetNextAttrHandle(a)) {
        const std::string name = kvdom::get_attr_name(a);
        if (name == "title") {
            curve.title = kvdom::get_string_by_handle(a);
            hasTitle = true;
        } else if (name == "unit") {
            curve.unit = kvdom::get_string_by_handle(a);
            if (curve.unit == "-") curve.unit.clear();
        } else if (name == "bAbsolut") {
            curve.bAbsolute = KVDOM_GetIntByHandle(a);
        } else if (name == "dataLength") {
            const int length = KVDOM_GetIntByHandle(a);
            curve.perNode = length == nNode;
            hasLength = true;
            // A length that is negative or beyond any calculation counts as none.
            const long long count = size > 0 && length > 0 && length <= 10000000 ? 1LL * length * size : 0;
            curve.values.assign(static_cast<std::size_t>(count), 0.0f);
            if (count == 0) break;
        } else if (name == "data") {
            hasData = true;
            if (!curve.values.empty())
                KVDOM_GetBinDataByHandle(a, curve.values.data(),
                                         static_cast<int32_t>(curve.values.size() * sizeof(float)));
        } else if (name == "poi") {
            hasData = true;
            curve.pointFlags.assign(size > 0 ? curve.values.size() / static_cast<std::size_t>(size) : 0, 0);
            if (!curve.pointFlags.empty())
                KVDOM_GetBinDataByHandle(a, curve.pointFlags.data(),
                                         static_cast<int32_t>(curve.pointFlags.size() * sizeof(int)));
        } else if (name == "lkNr") {
            curve.lkNr = KVDOM_GetIntByHandle(a);
        } else if (name == "resType") {
            curve.resType = KVDOM_GetIntByHandle(a);
        }
    }
    curve.fullTitle = parentTitle.empty() ? curve.title : parentTitle + "\\" + curve.title;
    if (hasTitle && hasLength && hasData) {
        curve.ComputeRange();
        if (curve.resType == -1) curve.InsertZeroCrossings();
        m_results.push_back(curve);
        return;
    }
    for (int32_t child = KVDOM_GetFirstChild(element); child; child = KVDOM_GetNextChild(child))
        ReadResultArrays(child, curve.fullTitle, nNode, nElem);
}
