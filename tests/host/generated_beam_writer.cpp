// Writes a generated beam (generated_beam.h) to a position file, so that whole
// `lintra calc` runs of the beams the benchmarks measure can be counted (callgrind,
// perf stat) and their reports and documents compared between two builds
// (compare_outputs.sh).
//   generated_beam_writer FILE SPANS ACTIONS [DIVISIONS [split] [light|medium|heavy]]
// DIVISIONS: the output divisions per span (1 as in the example); "split": every further
// action loads every span, one load case per span (the split live load); the load level
// (generated_beam::LoadLevel, light when not given).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "generated_beam.h"

namespace {

void usage()
{
    std::fprintf(stderr, "usage: generated_beam_writer FILE SPANS ACTIONS [DIVISIONS [split] [light|medium|heavy]]\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 7) {
        usage();
        return 2;
    }
    const int spans = std::atoi(argv[2]);
    const int actions = std::atoi(argv[3]);
    const int divisions = argc > 4 ? std::atoi(argv[4]) : 1;
    bool split = false, levelGiven = false;
    generated_beam::LoadLevel level = generated_beam::kLightLoads;
    for (int a = 5; a < argc; ++a) {
        const std::string word = argv[a];
        bool known = false;
        if (word == "split" && !split && !levelGiven) known = split = true;
        for (const generated_beam::LoadLevel& l : generated_beam::kLoadLevels)
            if (word == l.name && !levelGiven) {
                level = l;
                known = levelGiven = true;
            }
        if (!known) {
            usage();
            return 2;
        }
    }
    if (spans < 1 || spans > generated_beam::kMaxSpans || actions < 1 || actions > generated_beam::kMaxActions ||
        divisions < 1) {
        std::fprintf(stderr, "generated_beam_writer: spans 1..%d, actions 1..%d, divisions 1 or more\n",
                     generated_beam::kMaxSpans, generated_beam::kMaxActions);
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << generated_beam::generated_position(spans, actions, divisions, split, level);
    out.close();
    if (!out) {
        std::fprintf(stderr, "generated_beam_writer: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
