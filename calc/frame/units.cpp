// Units of the run's files, the run initialisation and the transfer file.
#include "units.h"

#include <cstring>
#include <string>

#include "datafiles.h"
#include "ftnrt.h"
#include "messages.h"
#include "session.h"
#include "textutil.h"

Units EINHEITEN;

namespace {
const std::string kOpenScratchFailed = ftn::utf8_to_cp1252("Fehler beim öffnen der Hilfs-Dateien");
}  // namespace

int open_direct(int unit, std::string_view name, int recl, ftn::Status status)
{
    if (ftn::trimmed(name).empty()) return ftn::kBadUnit;
    ftn::OpenOptions options;
    options.access = ftn::Access::Direct;
    options.recl = recl;
    options.status = status;
    return ftn::open_unit(unit, ftn::trimmed(name), options);
}

void INIZELM()
{
    // 1. Unit numbers.
    Units& u = EINHEITEN;
    u.ng1 = 20;
    u.ng5 = 5;
    u.ng7 = 6;
    u.ng8 = 8;
    u.last = 3;
    u.unit4 = 4;
    u.nul = 26;
    u.zelmlast = 9;
    u.unit13 = 13;
    u.listing = 10;
    u.unit11 = 11;
    u.iund = 14;
    u.unit15 = 15;
    u.firstRecord.fill(0);
    u.endRecord.fill(0);

    // 2., 3. Transfer-file name.
    ftn::text_assign(std::span<char>(u.transferName), ftn::trimmed(MKVR_GETPOSITIONNAMEWITHNEWEXTENSION("kvc")));

    // 4. Diagnostic listing.
    int32_t listing = u.listing;
    int32_t developer = IOPENXXXFILE(listing, "X.X");

    // 5. Null listing.
    ftn::open_unit(u.nul, ftn::kNullDevice);

    // The run's scratch units live in the process, unless the developer switch
    // keeps them as files to be looked at (a listing open before leaves it open).
    const bool keepFiles = developer > 0 || (developer == 0 && developer_switch_on());
    const ftn::Status scratch = keepFiles ? ftn::Status::Replace : ftn::Status::Scratch;

    // 6. Prepared loads.
    ftn::OpenOptions sequential;
    sequential.status = scratch;
    std::string zelmlast =
        developer > 0 ? developer_file_path("ZELMLAST.TMP") : std::string(ftn::trimmed(TEMP_("ZELMLAST.TMP")));
    if (!zelmlast.empty()) ftn::open_unit(u.zelmlast, zelmlast, sequential);

    // 7. Direct-access scratch files.
    if (open_direct(u.ng1, TEMP_("NG1_HNeu.TMP"), 1556, scratch) != ftn::kOk) MELDSTOP(kOpenScratchFailed);
    if (open_direct(u.ng5, TEMP_("NG5_HNeu.TMP"), 1024, scratch) != ftn::kOk) MELDSTOP(kOpenScratchFailed);
    if (open_direct(u.ng7, TEMP_("NG7_HNeu.TMP"), 32, scratch) != ftn::kOk) MELDSTOP(kOpenScratchFailed);
    if (open_direct(u.iund, TEMP_("IUND_HNeu.TMP"), 300, scratch) != ftn::kOk) MELDSTOP(kOpenScratchFailed);
}
