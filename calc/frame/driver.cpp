// Entry LINTRA_Calc and driver LINTRADIN of one calculation.
#include "driver.h"

#include <exception>
#include <string>

#include <dlfcn.h>

#include "analysis.h"
#include "annotations.h"
#include "c1exception.h"
#include "ftnrt.h"
#include "kvrdom.h"
#include "messages.h"
#include "model.h"
#include "report.h"
#include "report_sections.h"
#include "session.h"
#include "statics.h"
#include "system.h"
#include "textutil.h"
#include "units.h"

// ---- Routines of other folders that the driver calls (besides the headers above)
// Design checks.
void ZELMMBEM();
void ZELMBRAND();
void ZELMQBEM();
void ZELMSCHUBFUGE();
void ERMUEDUNG();
void ZELMFLAN();
void ZELMKIPP();
void ZELMDUBI();
void ZELMRISS();
void ZELMSPAN();
void ZELMLOCH(int32_t flag);

LaufSchalter LAUFSCHALTER;
std::array<std::array<char, 128>, 10> KURZINFO_NOTIZEN;

namespace {

// Files that code outside the calculation writes by these names in the run's
// folder; they are removed there and nowhere else.
void DeleteRunFile(std::string_view name)
{
    std::string path(ftn::trimmed(TEMP_(name)));
    if (!path.empty()) std::remove(path.c_str());
}

void Annotation(std::string_view key) { ANNOTATE_WRITE_2005(SITZUNG.inputElement, key, 1, 0); }

// Phases 2 to 7 of a run: everything between the input and the end.
void RunPhases(int32_t document, int32_t flag)
{
    // Phase 2: run switches.
    LAUFSCHALTER.sectionSlope = 0.0f;
    LAUFSCHALTER.redistributionExtra1 = 0;
    LAUFSCHALTER.redistributionExtra2 = 0;
    LAUFSCHALTER.minimumSupportMoments = STEUERDATEN.MINSTM < 0 ? 0 : STEUERDATEN.MINSTM;
    LAUFSCHALTER.redistribution = std::max(STEUERDATEN.UMLPROZ1, STEUERDATEN.UMLPROZ2) > 0 ? 1 : 0;
    STEUERDATEN.SCHUBWINKEL = 90.0f;
    STEUERDATEN.RISSKLASSE = RissklasseFromWk(STEUERDATEN.WK);

    // Phase 3: model.
    ZELMSYST(0, 0, 0, 1);
    ZELMLAST();
    SETSYSTEMANDLASTEN4TORSION();
    ERMITTLELASTKOMBINATIONEN();
    CALC_TORSIONAUFLAGERMOMENTE();
    ZELMUP(0, 0);
    if (STEUERDATEN.NSPAN == 1) {
        LAUFSCHALTER.minimumSupportMoments = 0;
        STEUERDATEN.MINSTM = 0;
    }
    if (STEUERDATEN.NSPAN == 1 || RAVODIR.NOL == 1) {
        STEUERDATEN.UMLPROZ1 = 0;
        STEUERDATEN.UMLPROZ2 = 0;
        LAUFSCHALTER.redistributionExtra1 = 0;
        LAUFSCHALTER.redistributionExtra2 = 0;
        LAUFSCHALTER.redistribution = 0;
    }

    // Phase 4: report opening and input echo.
    ftn::write_line(EINHEITEN.listing, "vor rtf_init");
    LAUFSCHALTER.reportPage = STEUERDATEN.NPAGE;
    RTF_INIT2(-1, 0, 1, 1, "Lintr5", SITZUNG.instance);
    std::string reportFile(ftn::trimmed(MKVR_GETPOSITIONNAMEWITHNEWEXTENSION("rtf")));
    std::string vardefFile(SITZUNG.vardefFile.trimmed());
    RTF_OPEN_2005(document, LAUFSCHALTER.reportPage, std::string_view(STEUERDATEN.FREITEXT, sizeof STEUERDATEN.FREITEXT),
                  0, "Lintrdw", reportFile, vardefFile, SITZUNG.noOutput);
    AUSGANF();
    Annotation("var");
    Annotation("steu");
    PLOTAUSG1(1);
    Annotation("syst");
    AUSGFELD();
    AUSGEISP();
    AUSGEXPO_DIN();
    Annotation("quer");
    AUSGQUER();
    AUSGMATE();
    PLOTAUSG1(2);
    AUSGLOCH();
    Annotation("last");
    AUSGLAST();
    AUSGKOMB();

    // Phase 5: analysis.
    RAVOTEST();
    RAMAIN();
    ftn::close_unit(EINHEITEN.ng1, ftn::CloseStatus::Delete);
    ftn::close_unit(EINHEITEN.ng5, ftn::CloseStatus::Delete);
    ftn::close_unit(EINHEITEN.ng7, ftn::CloseStatus::Delete);
    ftn::close_unit(EINHEITEN.ng8, ftn::CloseStatus::Delete);
    FELDMQ();
    MAXFELD();
    if (LAUFSCHALTER.minimumSupportMoments == 1) MINDESTM();
    SORTX();
    EINHEITEN.ng1 = TRANSFER_UNIT;
    QUERSPRUNG();
    WriteTransferFile();
    if (LAUFSCHALTER.redistribution == 1) UMLAGERN();
    ERMITTLE_AUF_EINW();
    MBAUSG();
    MFAUSG();
    PLOTAUSG1(3);
    PLOTAUSG1(4);
    PLOTAUSG1(9);
    AUFLAUSG();
    AUFLAUSGTORSION();

    // Phase 6: design.
    Annotation("resu");
    ZELMMBEM();
    ZELMBRAND();
    BEREINIGEASLAGERMITTE();
    ZELMQBEM();
    ZELMSCHUBFUGE();
    ERMUEDUNG();
    PLOTAUSG1(6);
    PLOTAUSG1(7);
    PLOTAUFLAGER();
    PLOTXSTELLEN();
    ZELMFLAN();
    ZELMKIPP();
    BEWEHRUNG(flag);
    ZELMDUBI();
    PLOTAUSG1(5);
    PLOTAUSG1(10);
    ZELMRISS();
    ZELMSPAN();
    ZELMLOCH(1);
    ZELMNULL();
    for (int r = 1; r <= STEUERDATEN.NSPR && r <= MAX_REGIONS; ++r)
        if (STEUERDATEN.BERART[r] > 3) STEUERDATEN.BERART[r] = 3;

    // Phase 7: end of the run.
    ZZ_WIN();
    KURZINFO();
    LUDAZELM();
    RTF_CLOSE(0);
    CLOSEDAT();
    ILU_CLOSE();
    ITR_CLOSE();
    DeleteRunFile("KOMBGEN_GammaPsi.txt");
    DeleteRunFile("KOMBGEN_KombRegeln.txt");
    DeleteRunFile("RFDataXX.tmp.rtf");

    // The run ended normally.
    int32_t result = ID_FINDFIRSTCHILD(SITZUNG.rootElement, "result");
    if (result <= 0) result = ID_ADDCHILDELEMENT(SITZUNG.rootElement, "result");
    ID_SETINT(result, "abbruch", 0);
}

// Library instance handle: the base address of this library.
const void* LibraryInstance()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&LibraryInstance), &info) != 0) return info.dli_fbase;
    return nullptr;
}

}  // namespace

int32_t RissklasseFromWk(float wk)
{
    if (wk < 0.21f) return 2;
    if (wk < 0.31f) return 3;
    return 4;
}

void LINTRADIN(int32_t document, int32_t flag, const void* instance, std::string_view applicationName)
{
    (void)applicationName;

    // Phase 1: session and input.
    SITZUNG.programName = "LintraDINr";
    if (MKVR_INIT(document, flag, instance) != 1) return;
    DeleteRunFile("Trace.log");
    SET_RUNTIMEEXCEPTION();
    ResetAnnotations();
    ResetTakeoverTexts();
    MELDBASIS.fatal = 560;
    MELDBASIS.progress = 530;
    try {
        INIZELM();
        INIT_WERTE();
        LASTDATEN.NLF = 36;
        ELEMSPEICHER.storageFlag = -1;  // member records in memory
        for (auto& line : KURZINFO_NOTIZEN) line.fill(' ');
        if (LIESXML() == 0) {
            CLOSEDAT();
            return;
        }
        RunPhases(document, flag);
    } catch (const CalcStop&) {
        throw;  // the stop has closed the report and the scratch files
    } catch (const C1Exception& e) {
        MELDSTOP(e.message);
    } catch (const std::exception& e) {
        MELDSTOP(ftn::utf8_to_cp1252("Fehler in der Rechenroutine: ") + e.what());
    }
}

extern "C" void LINTRA_Calc(int32_t document, int32_t flag)
{
    // No exception leaves the calculation library: the caller reads the
    // outcome from "result" > "abbruch" (1 unless the run ended normally).
    try {
        sys::RunTempScope runFolder;  // the run's scratch folder goes with the run
        int32_t output = flag;
        LINTRADIN(document, output, LibraryInstance(), "lintraDINr");
    } catch (const CalcStop&) {
        // reported: report paragraph, message box, "abbruch" stays 1
    } catch (...) {
        sys::ShowMessage("Fehler in der Rechenroutine.", "", sys::MB_OK | sys::MB_ICONHAND);
    }
    RESTORE_RUNTIMEEXCEPTION();
}
