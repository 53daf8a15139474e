/*
 * Reads and writes the design data of single beam points in the transfer file and derives a few
 * values from a record. A span and a point number give a file record through the first record of
 * the span, and both directions check that address before touching the file. Writing is a read,
 * overlay and write back, so the record must already exist. Failed checks and failed file access
 * both end in MELDSTOP with a text converted to code page 1252.
 */
#include "point_results.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ftnrt.h"
#include "messages.h"
#include "model_tables.h"

namespace {

const std::string& ReadFailedText() {
    static const std::string text = ftn::utf8_to_cp1252("Fehler beim Lesen der Übergabedatei");
    return text;
}

const std::string& WriteFailedText() {
    static const std::string text = ftn::utf8_to_cp1252("Fehler beim Schreiben der Übergabedatei");
    return text;
}

bool ValidPoint(int32_t span, int32_t j) {
    return span >= 1 && span <= STEUERDATEN.NSPAN && span <= MAX_SPANS && j >= 1 && j <= PointRecordCount(span);
}

}  // namespace

// Spans count from 1 but firstRecord from 0. If a span starts at record 10, its point 3 is record
// 12. Only the span is checked here; j is left to ValidPoint.
int32_t PointRecordNumber(int32_t span, int32_t j) {
    if (span < 1 || span > MAX_SPANS) return 0;
    return EINHEITEN.firstRecord[static_cast<std::size_t>(span - 1)] + j - 1;
}

int32_t PointRecordCount(int32_t span) {
    if (span < 1 || span > MAX_SPANS) return 0;
    return XWERTE.NXPKT[span];
}

void ReadPointRecord(int32_t span, int32_t j, UEBERGABESATZ& rec) {
    std::memset(&rec, 0, sizeof rec);
    const int32_t number = PointRecordNumber(span, j);
    // Record numbers below 5 are refused even for a valid point, so a start record that was never
    // set cannot lead to a read at the front of the file.
    if (!ValidPoint(span, j) || number < 5) MELDSTOP(ReadFailedText());
    ftn::Record r(TRANSFER_RECORD_LENGTH);
    if (r.read(EINHEITEN.ng1, number) != ftn::kOk) MELDSTOP(ReadFailedText());
    std::memcpy(&rec, r.data(), sizeof rec);
}

void WritePointRecord(int32_t span, int32_t j, const UEBERGABESATZ& rec) {
    const int32_t number = PointRecordNumber(span, j);
    if (!ValidPoint(span, j) || number < 5) MELDSTOP(WriteFailedText());
    // The record was created whole by the driver: keep its bytes beyond the
    // point data, so a record that cannot be read back is no record to write.
    ftn::Record r(TRANSFER_RECORD_LENGTH);
    if (r.read(EINHEITEN.ng1, number) != ftn::kOk) MELDSTOP(WriteFailedText());
    std::memcpy(r.data(), &rec, sizeof rec);
    if (r.write(EINHEITEN.ng1, number) != ftn::kOk) MELDSTOP(WriteFailedText());
}

// The dimension slot is read as a slab indicator only for section kind 1; all other kinds report
// 0.
int32_t PointSlabIndicator(const UEBERGABESATZ& rec) {
    if (rec.sectionKind != 1) return 0;
    return static_cast<int32_t>(rec.dims[kSlabIndicatorDim]);
}

// The areas are alternatives and not shares, so the largest one governs and nothing is added up.
float ResultingTopArea(const UEBERGABESATZ& rec) {
    return std::max({rec.asMindOben, rec.asDuktOben, rec.bwas2, rec.asOben});
}

float ResultingBottomArea(const UEBERGABESATZ& rec) {
    return std::max({rec.asMindUnten, rec.asDuktUnten, rec.bwas1, rec.asUnten});
}
