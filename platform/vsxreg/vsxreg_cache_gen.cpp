// Build step: writes the cache document of the shipped profile database.
#include "profile_records.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vsxreg_cache_gen DATABASE CACHE\n");
        return 2;
    }
    if (!vsx_write_profile_cache(argv[1], argv[2])) {
        std::fprintf(stderr, "vsxreg_cache_gen: %s cannot be read or %s cannot be written\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
