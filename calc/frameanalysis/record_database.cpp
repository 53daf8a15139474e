/*
 * Keeps a process-wide table of chapters whose records sit in separately allocated slots, so
 * deleting one leaves a gap that a later put can fill. A caller defines a chapter, puts, gets and
 * deletes records by number, and calls dbm_sort before reading by sort position. The sort index is
 * a plain list of slots that put and delete do not update, so it has to be rebuilt after them.
 * Chapters and the change counter are shared without locking, so concurrent callers must serialise
 * their calls.
 */
#include "record_database.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// mrec is 0 while a chapter is undefined. Otherwise ptr has mrec entries, nrec of them non-null,
// each owning lrec bytes, and code that changes one of these must keep the others in step. ndif is
// the growth step of the table; isrt holds zero-based slots, not record numbers.
struct Chapter {
    int32_t mrec = 0;
    int32_t nrec = 0;
    int32_t lrec = 0;
    int32_t iver = 0;
    int32_t ndif = 0;
    std::array<char, 8> name{};
    std::vector<std::unique_ptr<unsigned char[]>> ptr;
    std::vector<int32_t> isrt;  // nsrt == isrt.size()
};

enum class KeyKind { int8, int16, int32, real32, real64 };
struct SortKey {
    int32_t offset;
    KeyKind kind;
};

constexpr int32_t max_sort_keys = 128;
constexpr int32_t min_growth = 10;

std::vector<Chapter> chapters;
uint64_t generation = 0;  // see dbm_generation
RavoWarnSink warn_sink;

// The pointer leads into the chapters vector, so it must not be kept across dbm_defchap, which may
// move the elements, or dbm_close.
Chapter* valid_chapter(int32_t ic1)
{
    if (ic1 < 1 || ic1 > static_cast<int32_t>(chapters.size())) return nullptr;
    return &chapters[ic1 - 1];
}

Chapter* defined_chapter(int32_t ic1)
{
    Chapter* c = valid_chapter(ic1);
    return c && c->mrec > 0 ? c : nullptr;
}

template <class T>
int compare_as(const unsigned char* a, const unsigned char* b)
{
    T x, y;
    // Offsets come from the key text and need not suit the alignment of T, so the bytes are copied
    // out.
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    if (x < y) return -1;
    if (y < x) return 1;
    return 0;  // equal, or unordered reals
}

int compare_records(const std::vector<SortKey>& keys, int32_t lrec, const unsigned char* a, const unsigned char* b)
{
    for (const SortKey& k : keys) {
        int r = 0;
        switch (k.kind) {
        case KeyKind::int8:
            r = compare_as<int8_t>(a + k.offset, b + k.offset);
            break;
        case KeyKind::int16:
            r = compare_as<int16_t>(a + k.offset, b + k.offset);
            break;
        case KeyKind::int32:
            r = compare_as<int32_t>(a + k.offset, b + k.offset);
            break;
        case KeyKind::real32:
            r = compare_as<float>(a + k.offset, b + k.offset);
            break;
        case KeyKind::real64:
            r = compare_as<double>(a + k.offset, b + k.offset);
            break;
        }
        (void)lrec;
        if (r != 0) return r;
    }
    return 0;
}

int32_t key_size(KeyKind k)
{
    switch (k) {
    case KeyKind::int8:
        return 1;
    case KeyKind::int16:
        return 2;
    case KeyKind::int32:
    case KeyKind::real32:
        return 4;
    case KeyKind::real64:
        return 8;
    }
    return 0;
}

// Parses "i4:0 r8:24 c3:8 ..." (C integer notation); stops at the first item
// that does not parse. Keys that would reach past the record are dropped.
std::vector<SortKey> parse_keys(const char* text, int32_t lrec)
{
    std::vector<SortKey> keys;
    const char* p = text;
    while (*p) {
        char letter = 0;
        int size = 0, offset = 0, used = 0;
        // sscanf does not count %n, so a complete item gives 3. %c does not skip blanks, which is
        // why the separating space is consumed by hand.
        if (std::sscanf(p, "%c%i:%i%n", &letter, &size, &offset, &used) != 3) break;
        p += used;
        if (*p == ' ') ++p;
        auto add = [&](int32_t off, KeyKind kind) {
            if (static_cast<int32_t>(keys.size()) >= max_sort_keys) return;
            // r8:24 covers bytes 24 to 31, so it fits a record of 32 bytes and is dropped for one
            // of 31.
            if (off < 0 || off + key_size(kind) > lrec) return;
            keys.push_back({off, kind});
        };
        if (letter == 'c') {
            // c3:8 becomes three signed one-byte keys at offsets 8, 9 and 10, compared in that
            // order.
            for (int i = 0; i < size; ++i) add(offset + i, KeyKind::int8);
        } else if (letter == 'i' && (size == 1 || size == 2 || size == 4)) {
            add(offset, size == 1 ? KeyKind::int8 : size == 2 ? KeyKind::int16 : KeyKind::int32);
        } else if (letter == 'r' && (size == 4 || size == 8)) {
            add(offset, size == 4 ? KeyKind::real32 : KeyKind::real64);
        }
    }
    return keys;
}

void write_i32(std::FILE* f, int32_t v)
{
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

}  // namespace

void ravo_set_warn_sink(RavoWarnSink sink) { warn_sink = std::move(sink); }

void dbm_warn(const std::string& text)
{
    if (warn_sink)
        warn_sink(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

uint64_t dbm_generation() { return generation; }

// Redefining a chapter discards its records and index. A size or step that is not positive falls
// back to the previous value, with 10 as the lower limit, so mrec 0 on a new chapter gives 10
// slots.
int32_t dbm_defchap(int32_t ic1, int32_t iver, int32_t lrec, int32_t mrec, int32_t ndif, const char* name)
{
    if (ic1 < 1 || lrec <= 0 || name == nullptr) return 0;
    ++generation;
    // Rounds up to full tens: chapter 12 gives (12 + 9) / 10 * 10 = 20 entries, and the ones not
    // yet defined keep mrec 0.
    if (ic1 > static_cast<int32_t>(chapters.size())) chapters.resize((ic1 + 9) / 10 * 10);
    Chapter& c = chapters[ic1 - 1];
    const int32_t old_mrec = c.mrec, old_ndif = c.ndif;
    c = Chapter{};
    c.mrec = std::max(mrec > 0 ? mrec : old_mrec, min_growth);
    c.ndif = std::max(ndif > 0 ? ndif : old_ndif, min_growth);
    c.lrec = lrec;
    c.iver = iver;
    // Copies at most 7 characters into the zeroed 8-byte field, so the terminator that dbm_dump
    // relies on survives.
    std::strncpy(c.name.data(), name, 7);
    c.ptr.resize(c.mrec);
    return ic1;
}

// Drops records and index but keeps lrec, iver, ndif and name. A chapter that was never defined
// has ndif 0 and so stays undefined.
int32_t dbm_clearchap(int32_t ic1)
{
    Chapter* c = valid_chapter(ic1);
    if (!c) return 0;
    ++generation;
    c->ptr.clear();
    c->isrt.clear();
    c->nrec = 0;
    c->mrec = c->ndif;
    c->ptr.resize(c->mrec);
    return ic1;
}

int32_t dbm_mrec(int32_t ic1)
{
    Chapter* c = valid_chapter(ic1);
    return c ? c->mrec : 0;
}

int32_t dbm_nrec(int32_t ic1)
{
    Chapter* c = valid_chapter(ic1);
    return c ? c->nrec : 0;
}

int32_t dbm_lrec(int32_t ic1)
{
    Chapter* c = valid_chapter(ic1);
    return c ? c->lrec : 0;
}

int32_t dbm_nsrt(int32_t ic1)
{
    Chapter* c = valid_chapter(ic1);
    return c ? static_cast<int32_t>(c->isrt.size()) : 0;
}

int32_t dbm_chapters() { return static_cast<int32_t>(chapters.size()); }

// Empties the slot without moving other records, so their numbers stay valid. The index may still
// name the slot; dbm_sget then returns 0 while it is empty. The result is the number of records
// left, so 0 means either an empty or an invalid chapter.
int32_t dbm_del(int32_t ic1, int32_t irec)
{
    Chapter* c = valid_chapter(ic1);
    if (!c) return 0;
    if (irec >= 1 && irec <= c->mrec && c->ptr[irec - 1]) {
        c->ptr[irec - 1].reset();
        --c->nrec;
        ++generation;
    }
    return c->nrec;
}

// A null buf only tests whether the record exists. Otherwise buf needs room for lrec bytes; it
// stays unchanged when the result is 0.
int32_t dbm_get(int32_t ic1, int32_t irec, void* buf)
{
    Chapter* c = defined_chapter(ic1);
    if (!c || irec < 1 || irec > c->mrec || !c->ptr[irec - 1]) return 0;
    if (buf) std::memcpy(buf, c->ptr[irec - 1].get(), c->lrec);
    return irec;
}

// A positive irec overwrites or creates that very record; zero or less takes the first empty slot,
// or grows the table if there is none. buf must supply lrec bytes. A record in a slot the index
// does not name stays out of the sorted order until the next dbm_sort.
int32_t dbm_put(int32_t ic1, int32_t irec, const void* buf)
{
    Chapter* c = defined_chapter(ic1);
    if (!c || buf == nullptr) return 0;
    int32_t s = irec - 1;
    if (irec <= 0) {
        s = c->mrec;
        for (int32_t i = 0; i < c->mrec; ++i)
            if (!c->ptr[i]) {
                s = i;
                break;
            }
    }
    if (s >= c->mrec) {
        // Picks the next multiple of ndif above s: with ndif 10, s = 10 gives 20 and s = 25 gives
        // 30.
        c->mrec = (s + c->ndif) / c->ndif * c->ndif;
        c->ptr.resize(c->mrec);
    }
    if (!c->ptr[s]) {
        c->ptr[s] = std::make_unique<unsigned char[]>(c->lrec);  // zero-filled
        ++c->nrec;
    }
    std::memcpy(c->ptr[s].get(), buf, c->lrec);
    ++generation;
    return s + 1;
}

int32_t dbm_sget(int32_t ic1, int32_t lr1, void* buf)
{
    Chapter* c = defined_chapter(ic1);
    if (!c || lr1 < 1 || lr1 > static_cast<int32_t>(c->isrt.size())) {
        char text[96];
        std::snprintf(text, sizeof text, "dbm_sget: ic1=%i, lr1=%i invalid!", ic1, lr1);
        dbm_warn(text);
        return 0;
    }
    return dbm_get(ic1, c->isrt[lr1 - 1] + 1, buf);
}

int32_t dbm_sput(int32_t ic1, int32_t lr1, const void* buf)
{
    Chapter* c = defined_chapter(ic1);
    if (!c || lr1 < 1 || lr1 > static_cast<int32_t>(c->isrt.size())) {
        char text[96];
        std::snprintf(text, sizeof text, "dbm_sput: ic1=%i, lr1=%i invalid!", ic1, lr1);
        dbm_warn(text);
        return 0;
    }
    // The index is not re-sorted, even if key fields changed. If the slot was emptied meanwhile,
    // dbm_put creates the record anew.
    return dbm_put(ic1, c->isrt[lr1 - 1] + 1, buf);
}

// "perm" moves the records into the order of the existing index, "pack" indexes the occupied slots
// in slot order, and other text is parsed as sort keys. std::sort is not stable, so records equal
// in every key have no guaranteed order.
int32_t dbm_sort(int32_t ic1, const char* keys)
{
    Chapter* c = defined_chapter(ic1);
    if (!c || keys == nullptr) return 0;
    if (std::strncmp(keys, "perm", 4) == 0) {
        if (c->isrt.empty()) return 0;
        // The index must name every record: one added after the last sort has
        // no place in the order, and rearranging without it would lose it.
        std::vector<bool> indexed(c->mrec, false);
        for (int32_t slot : c->isrt) indexed[slot] = true;
        for (int32_t i = 0; i < c->mrec; ++i)
            if (c->ptr[i] && !indexed[i]) {
                char text[96];
                std::snprintf(text, sizeof text, "dbm_sort: ic1=%i, nsrt=%i, nrec=%i, index outdated!", ic1,
                              static_cast<int>(c->isrt.size()), c->nrec);
                dbm_warn(text);
                return 0;
            }
        std::vector<std::unique_ptr<unsigned char[]>> table;
        table.reserve(std::max(c->nrec, 1));
        // With isrt {2, 0} and slot 1 empty, the old records 3 and 1 become 1 and 2. Record
        // numbers noted earlier are then out of date.
        for (int32_t slot : c->isrt) table.push_back(std::move(c->ptr[slot]));
        // A stale index may name emptied slots; keep only real records.
        table.erase(std::remove(table.begin(), table.end(), nullptr), table.end());
        ++generation;  // records are renumbered
        c->nrec = static_cast<int32_t>(table.size());
        c->mrec = c->nrec;
        c->ptr = std::move(table);
        c->isrt.resize(c->nrec);
        for (int32_t i = 0; i < c->nrec; ++i) c->isrt[i] = i;
        return ic1;
    }
    c->isrt.clear();
    for (int32_t i = 0; i < c->mrec; ++i)
        if (c->ptr[i]) c->isrt.push_back(i);
    if (static_cast<int32_t>(c->isrt.size()) != c->nrec) {
        dbm_warn("error while sorting: n!=nrec");
        return 0;
    }
    if (std::strncmp(keys, "pack", 4) == 0 || c->nrec < 2) return ic1;
    const std::vector<SortKey> parsed = parse_keys(keys, c->lrec);
    std::sort(c->isrt.begin(), c->isrt.end(), [&](int32_t a, int32_t b) {
        return compare_records(parsed, c->lrec, c->ptr[a].get(), c->ptr[b].get()) < 0;
    });
    return ic1;
}

int32_t dbm_dump(std::FILE* file)
{
    if (!file) return 0;
    std::fprintf(file, "  chap  mrec  nrec  lrec  iver  ndif  nsrt  name\n");
    for (size_t i = 0; i < chapters.size(); ++i) {
        const Chapter& c = chapters[i];
        if (c.mrec <= 0) continue;
        std::fprintf(file, " %5i %5i %5i %5i %5i %5i %5i  %s\n", static_cast<int>(i + 1), c.mrec, c.nrec, c.lrec,
                     c.iver, c.ndif, static_cast<int>(c.isrt.size()), c.name.data());
    }
    for (size_t i = 0; i < chapters.size(); ++i) {
        const Chapter& c = chapters[i];
        if (c.mrec <= 0) continue;
        std::fprintf(file, "\n\n  chap  irec  ptr[irec]\n");
        for (int32_t r = 0; r < c.mrec; ++r)
            if (c.ptr[r])
                std::fprintf(file, " %5i %5i %10i\n", static_cast<int>(i + 1), r + 1,
                             static_cast<int>(reinterpret_cast<uintptr_t>(c.ptr[r].get()) & 0x7fffffff));
    }
    return 0;
}

int32_t dbm_write(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return -1;
    std::vector<size_t> used;
    for (size_t i = 0; i < chapters.size(); ++i)
        if (chapters[i].mrec > 0 && chapters[i].nrec > 0) used.push_back(i);
    const int32_t n = static_cast<int32_t>(used.size());
    std::fwrite("KV-RAVO ", 1, 8, f);
    write_i32(f, 0);
    write_i32(f, n);
    for (int k = 0; k < 4; ++k) write_i32(f, 0);
    // A 32-byte header and one 32-byte entry per used chapter precede the records, which follow in
    // slot order without gaps. With n = 2 the data starts at 32 * 3 = 96; 5 records of 40 bytes
    // put the second chapter at 296.
    int32_t offset = 32 * (n + 1);
    for (size_t i : used) {
        const Chapter& c = chapters[i];
        std::fwrite(c.name.data(), 1, 8, f);
        write_i32(f, 0);
        write_i32(f, 0);
        write_i32(f, c.nrec);
        write_i32(f, offset);
        write_i32(f, c.lrec);
        write_i32(f, c.iver);
        offset += c.nrec * c.lrec;
    }
    for (size_t i : used) {
        const Chapter& c = chapters[i];
        for (int32_t r = 0; r < c.mrec; ++r)
            if (c.ptr[r]) std::fwrite(c.ptr[r].get(), 1, c.lrec, f);
    }
    const bool ok = std::fclose(f) == 0;
    return ok ? 1 : -1;
}

void dbm_close()
{
    chapters.clear();
    // The counter runs on instead of restarting, so a value remembered before closing does not
    // match a later one.
    ++generation;
}
