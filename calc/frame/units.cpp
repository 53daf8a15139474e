// Units of the run's files, the run initialisation and the transfer file.
#include "units.h"

#include <cstring>
#include <string>

#include "analysis.h"
#include "datafiles.h"
#include "ftnrt.h"
#include "messages.h"
#include "model.h"
#include "session.h"
#include "textutil.h"

Einheiten EINHEITEN;

namespace {
const std::string kOpenScratchFailed = ftn::utf8_to_cp1252("Fehler beim öffnen der Hilfs-Dateien");
const std::string kOpenTransferFailed = ftn::utf8_to_cp1252("Fehler beim öffnen der Übergabedatei");
const std::string kWriteTransferFailed = ftn::utf8_to_cp1252("Fehler beim Schreiben der Übergabedatei");

int OpenDirect(int unit, std::string_view name, int recl)
{
    if (ftn::trimmed(name).empty()) return ftn::kBadUnit;
    ftn::OpenOptions options;
    options.access = ftn::Access::Direct;
    options.recl = recl;
    options.status = ftn::Status::Replace;
    return ftn::open_unit(unit, ftn::trimmed(name), options);
}
}  // namespace

void INIZELM()
{
    // 1. Unit numbers.
    Einheiten& u = EINHEITEN;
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

    // 6. Prepared loads.
    ftn::OpenOptions sequential;
    sequential.status = ftn::Status::Replace;
    std::string zelmlast = developer > 0 ? DeveloperFilePath("ZELMLAST.TMP")
                                         : std::string(ftn::trimmed(TEMP_("ZELMLAST.TMP")));
    if (!zelmlast.empty()) ftn::open_unit(u.zelmlast, zelmlast, sequential);

    // 7. Direct-access scratch files.
    if (OpenDirect(u.ng1, TEMP_("NG1_HNeu.TMP"), 1556) != ftn::kOk) MELDSTOP(kOpenScratchFailed);
    if (OpenDirect(u.ng5, TEMP_("NG5_HNeu.TMP"), 1024) != ftn::kOk) MELDSTOP(kOpenScratchFailed);
    if (OpenDirect(u.ng7, TEMP_("NG7_HNeu.TMP"), 32) != ftn::kOk) MELDSTOP(kOpenScratchFailed);
    if (OpenDirect(u.iund, TEMP_("IUND_HNeu.TMP"), 300) != ftn::kOk) MELDSTOP(kOpenScratchFailed);

    // 8. Member table.
    RAVOINIT();
}

void WriteTransferFile()
{
    const int unit = EINHEITEN.ng1;  // the transfer-file unit, 352 from Phase 5 on
    if (OpenDirect(unit, std::string_view(EINHEITEN.transferName.data(), EINHEITEN.transferName.size()),
                   TRANSFER_RECORD_LENGTH) > 0)
        MELDSTOP(kOpenTransferFailed);

    const int n = STEUERDATEN.NSPAN;
    // First record numbers: span 1 at 5, the spans' point records without gaps.
    int16_t first = 5;
    for (int i = 1; i <= n; ++i) {
        EINHEITEN.firstRecord[static_cast<std::size_t>(i - 1)] = first;
        first = static_cast<int16_t>(first + XWERTE.NXPKT[i]);
    }
    for (int i = 1; i <= 20; ++i) EINHEITEN.endRecord[static_cast<std::size_t>(i - 1)] = n > 0 ? first : 0;

    auto write = [unit](const ftn::Record& r, int rec) {
        if (r.write(unit, rec) != ftn::kOk) MELDSTOP(kWriteTransferFailed);
    };

    ftn::Record r1(TRANSFER_RECORD_LENGTH);
    r1.put_i16(0, static_cast<int16_t>(n));
    for (int i = 1; i <= n; ++i) {
        r1.put_i16(static_cast<std::size_t>(2 + 4 * (i - 1)), EINHEITEN.firstRecord[static_cast<std::size_t>(i - 1)]);
        r1.put_i16(static_cast<std::size_t>(4 + 4 * (i - 1)), XWERTE.NXPKT[i]);
    }
    write(r1, 1);

    ftn::Record r2(TRANSFER_RECORD_LENGTH);
    if (n >= 1) r2.put_f32(0, STEUERDATEN.XKNOT[STEUERDATEN.KNEND[n]]);
    for (int i = 1; i <= n; ++i)
        r2.put_f32(static_cast<std::size_t>(4 + 4 * (i - 1)), STEUERDATEN.XKNOT[i + 1] - STEUERDATEN.XKNOT[i]);
    write(r2, 2);

    ftn::Record zero(TRANSFER_RECORD_LENGTH);
    zero.put_i32(0, 0);
    write(zero, 3);
    write(zero, 4);

    for (int i = 1; i <= n; ++i) {
        const int points = XWERTE.NXPKT[i];
        for (int j = 1; j <= points; ++j) {
            const int k = XWERTE.IXSORT[i][j];
            float x = STEUERDATEN.XKNOT[STEUERDATEN.KNANF[i]] + XWERTE.XPKT[i][k];
            // The region lookup stays inside the span at its end points.
            if (k == 1) x += 0.001f;
            if (k == points) x -= 0.001f;

            UEBERGABESATZ s;
            std::memset(&s, 0, sizeof s);
            int32_t kind = 0, variant = 0;
            float dims[9] = {};
            float h = 0, area = 0, top = 0;
            HBEMESS(i, k, kind, dims, h, area, variant, top);
            float d2 = 0, d1 = 0, as2 = 0, as1 = 0, spare1 = 0, spare2 = 0, theta = 0;
            int32_t ber = 0, itheta = 0;
            BEWE(x, d2, d1, as2, as1, ber, spare1, spare2, itheta, theta);

            s.span = static_cast<int16_t>(i);
            s.point = static_cast<int16_t>(j);
            s.x = XWERTE.XPKT[i][k];
            std::memcpy(s.xkenn, EXTREMWERTE.XKENN[i][k], sizeof s.xkenn);
            s.qmax = EXTREMWERTE.QXMAX[i][k];
            s.qmin = EXTREMWERTE.QXMIN[i][k];
            s.bwd2 = d2;
            s.bwd1 = d1;
            s.topOffset = top;
            s.sectionKind = static_cast<int16_t>(kind);
            std::memcpy(s.dims, dims, sizeof s.dims);
            if (kind == 1) s.dims[4] = variant != 0 ? 1.0f : 0.0f;
            s.depth = h;
            s.area = area;
            s.bwas2 = as2;
            s.bwas1 = as1;

            ftn::Record r(TRANSFER_RECORD_LENGTH);
            std::memcpy(r.data(), &s, sizeof s);
            write(r, EINHEITEN.firstRecord[static_cast<std::size_t>(i - 1)] + j - 1);
        }
    }
}
