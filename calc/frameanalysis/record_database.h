// RavoDB: the frame solver's in-memory record database. Numbered chapters
// (from 1), each a table of fixed-length binary records addressed by their
// physical number (slot + 1), with an optional sort index.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// Where warnings of the database and the solver go (a message sink of the
// host); without one they are written to stderr.
using RavoWarnSink = std::function<void(const std::string&)>;
void ravo_set_warn_sink(RavoWarnSink sink);

int32_t dbm_defchap(int32_t ic1, int32_t iver, int32_t lrec, int32_t mrec, int32_t ndif, const char* name);
int32_t dbm_clearchap(int32_t ic1);
int32_t dbm_mrec(int32_t ic1);
int32_t dbm_nrec(int32_t ic1);
int32_t dbm_lrec(int32_t ic1);
int32_t dbm_nsrt(int32_t ic1);
int32_t dbm_chapters();  // length of the chapter table (a multiple of 10, 0 when closed)
int32_t dbm_del(int32_t ic1, int32_t irec);
int32_t dbm_get(int32_t ic1, int32_t irec, void* buf);
int32_t dbm_put(int32_t ic1, int32_t irec, const void* buf);
int32_t dbm_sget(int32_t ic1, int32_t lr1, void* buf);
int32_t dbm_sput(int32_t ic1, int32_t lr1, const void* buf);
int32_t dbm_sort(int32_t ic1, const char* keys);
int32_t dbm_dump(std::FILE* file);
int32_t dbm_write(const std::string& path);
void dbm_close();
// Counts every change of the records (put, delete, chapter defined or cleared,
// records renumbered, database closed); equal values mean the records read
// in between are still those of the database. Sorting an index is no change.
uint64_t dbm_generation();
void dbm_warn(const std::string& text);
