// The batch interpreter's own overhead: cadenzor-cmd running a script of
// 2,000 lines that each start a trivial program, against sh running the same
// 2,000 commands. Both are timed in the same iteration, one after the other;
// "ratio" is the median of the iterations' quotients of cadenzor-cmd's time
// by sh's (dash on Debian), "min_ratio" the smallest.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kLines = 2000;

// Runs argv with output to /dev/null; the seconds it took.
double TimeRun(const std::vector<std::string>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    int status = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double>(end - start).count();
}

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
