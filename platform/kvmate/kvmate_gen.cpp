// Build step: writes the standard material database.
#include "kvmate.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvmate_gen FILE\n");
        return 2;
    }
    if (!kvmate::write_standard_database(argv[1])) {
        std::fprintf(stderr, "kvmate_gen: %s cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
