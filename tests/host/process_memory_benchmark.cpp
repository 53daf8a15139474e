// Resident memory of whole `lintra` processes, as a user starts them: the
// largest beam the tables allow (heavy loads, 40 output divisions) calculated
// fresh and again with the results it already holds, `silentcalc` and `check`
// of it, and batches whose workers calculate several positions each. The
// counter "peak_KiB" is the largest resident size of the process and of every
// worker it waited for (wait4's rusage takes both), over all iterations; every
// command is to stay within 20 MiB. The counter "page_faults" is the minor page
// faults of one process (and its workers), the mean over the iterations: the
// kernel's share of a run that its memory costs.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generated_beam.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using generated_beam::ScratchFolder;

constexpr long kLimitKiB = 20 * 1024;

const std::string kLintra = std::string(LINTRA_BUILD_BIN_DIR) + "/lintra";

struct ProcessUse {
    long peak_kib = 0;  // 0 when the process did not end normally
    long page_faults = 0;
};

// Runs lintra with `args` (no shell, output discarded); the peak resident
// size in KiB of it and its waited-for workers and their page faults.
ProcessUse run_lintra(const std::vector<std::string>& args)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(kLintra.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(127);
        execve(kLintra.c_str(), argv.data(), environ);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 3) return {};
    return {usage.ru_maxrss, usage.ru_minflt};
}

// The processes of a benchmark's iterations: the largest peak and the mean faults.
struct Tally {
    long peak = 0, faults = 0, runs = 0;

    // Counts `use`; false, with the benchmark marked failed by `failure`, when
    // the process did not end normally and a failure is not allowed.
    bool add(benchmark::State& state, const ProcessUse& use, const char* failure, bool failing_allowed = false)
    {
        if (use.peak_kib == 0 && !failing_allowed) {
            state.SkipWithError(failure);
            return false;
        }
        peak = std::max(peak, use.peak_kib);
        faults += use.page_faults;
        ++runs;
        return true;
    }

    void set_counters(benchmark::State& state) const
    {
        state.counters["peak_KiB"] = double(peak);
        state.counters["limit_KiB"] = double(kLimitKiB);
        state.counters["page_faults"] = runs > 0 ? double(faults) / double(runs) : 0.0;
    }
};

// Runs `lintra WORD -- POSITION` once an iteration on a fresh copy of `original`
// (a command that may refuse the position: `failing_allowed`).
void measure_command_on_copies(benchmark::State& state, const fs::path& original, const fs::path& position,
                               const char* word, bool failing_allowed)
{
    Tally tally;
    for (auto _ : state) {
        fs::copy_file(original, position, fs::copy_options::overwrite_existing);
        if (!tally.add(state, run_lintra({word, "--", position.string()}), "the command failed", failing_allowed))
            break;
    }
    tally.set_counters(state);
}

enum class Command { Calc, Recalc, SilentCalc, Check };

// The largest beam, heavy loads; for Recalc and SilentCalc a copy that
// already holds the results of one calculation.
void BM_LargestBeamProcess(benchmark::State& state)
{
    const auto command = static_cast<Command>(state.range(0));
    ScratchFolder dir;
    setenv("LINTRA_SETTINGS", (dir.path() / "settings").c_str(), 1);
    const fs::path original = dir.path() / "beam.kvx";
    const fs::path position = dir.path() / "copy.kvx";
    std::ofstream(original, std::ios::binary) << generated_beam::generated_position(
        generated_beam::kMaxSpans, generated_beam::kMaxActions, generated_beam::kLargestBeamDivisions, false,
        generated_beam::kLoadLevels[2]);
    if (command == Command::Recalc || command == Command::SilentCalc) {
        if (run_lintra({"calc", "--", original.string()}).peak_kib == 0) {
            state.SkipWithError("the first calculation failed");
            return;
        }
    }
    const char* word = command == Command::Check ? "check" : command == Command::SilentCalc ? "silentcalc" : "calc";
    measure_command_on_copies(state, original, position, word, command == Command::Check);
}
BENCHMARK(BM_LargestBeamProcess)
    ->ArgNames({"calc_recalc_silent_check"})
    ->DenseRange(0, 3)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A whole `calc` of the 20-span beam with one action per load case (17), light
// loads, one output division: the run the comparison with a frame analysis takes.
void BM_GeneratedBeamCalc(benchmark::State& state)
{
    ScratchFolder dir;
    setenv("LINTRA_SETTINGS", (dir.path() / "settings").c_str(), 1);
    const fs::path original = dir.path() / "beam.kvx";
    const fs::path position = dir.path() / "copy.kvx";
    std::ofstream(original, std::ios::binary)
        << generated_beam::generated_position(generated_beam::kMaxSpans, generated_beam::kMaxActions);
    measure_command_on_copies(state, original, position, "calc", false);
}
BENCHMARK(BM_GeneratedBeamCalc)->Iterations(20)->Unit(benchmark::kMillisecond);

// A batch of eight copies of a shipped example on `jobs` workers (two or more
// positions a worker), as `lintra calc -j N` of a project folder.
void BM_BatchWorkers(benchmark::State& state)
{
    const int jobs = int(state.range(0));
    ScratchFolder dir;
    setenv("LINTRA_SETTINGS", (dir.path() / "settings").c_str(), 1);
    const fs::path example = fs::path(LINTRA_SOURCE_DIR) / "examples" / "pfette_schnee_wind.kvx";
    Tally tally;
    for (auto _ : state) {
        std::vector<std::string> args{"calc", "-j", std::to_string(jobs), "--"};
        for (int i = 0; i < 8; ++i) {
            const fs::path copy = dir.path() / ("p" + std::to_string(i) + ".kvx");
            fs::copy_file(example, copy, fs::copy_options::overwrite_existing);
            args.push_back(copy.string());
        }
        if (!tally.add(state, run_lintra(args), "the batch failed")) break;
    }
    tally.set_counters(state);
}
BENCHMARK(BM_BatchWorkers)->ArgNames({"jobs"})->Arg(1)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
