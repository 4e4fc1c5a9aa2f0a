// The batch interpreter's own overhead: cadenzor-cmd running a script of
// 2,000 lines that each start a trivial program, against sh running the same
// 2,000 commands. Both are timed in the same iteration, one after the other;
// "ratio" is the median of the iterations' quotients of cadenzor-cmd's time
// by sh's (dash on Debian), "min_ratio" the smallest.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "timed_run.h"

namespace {

constexpr int kLines = 2000;

using cadenzor::bench::TimeRun;

std::string WriteScript(const std::string& name, const std::string& head, const std::string& line,
                        const std::string& lineEnd) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream file(path, std::ios::binary);
    file << head << lineEnd;
    for (int i = 0; i < kLines; ++i) file << line << lineEnd;
    return path;
}

// Times cadenzor-cmd on 2,000 batch lines and sh on the same 2,000 commands.
void CompareWithSh(benchmark::State& state, const std::string& name, const std::string& batchLine,
                   const std::string& shellLine) {
    const std::string batch = WriteScript(name + ".bat", "@echo off", batchLine, "\r\n");
    const std::string shell = WriteScript(name + ".sh", "set -e", shellLine, "\n");
    double cmdSeconds = 0, shSeconds = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double cmd = TimeRun({CADENZOR_CMD_PATH, batch});
        const double sh = TimeRun({"/bin/sh", shell});
        cmdSeconds += cmd;
        shSeconds += sh;
        ratios.push_back(cmd / sh);
    }
    std::ranges::sort(ratios);
    state.counters["cmd_ms"] = 1000 * cmdSeconds / static_cast<double>(state.iterations());
    state.counters["sh_ms"] = 1000 * shSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["min_ratio"] = ratios.front();
    std::remove(batch.c_str());
    std::remove(shell.c_str());
}

void BM_TwoThousandProgramLines(benchmark::State& state) {
    CompareWithSh(state, "cmd_benchmark", "/bin/true", "/bin/true");
}
BENCHMARK(BM_TwoThousandProgramLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same with the job script's habits: quoted Windows program paths and
// arguments that need mapping.
void BM_TwoThousandWindowsPathLines(benchmark::State& state) {
    CompareWithSh(state, "cmd_benchmark_paths", R"("Z:\bin\true" -V2 "Z:\tmp\a b.wav" "Z:\tmp\a b.mp3")",
                  R"("/bin/true" -V2 "/tmp/a b.wav" "/tmp/a b.mp3")");
}
BENCHMARK(BM_TwoThousandWindowsPathLines)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
