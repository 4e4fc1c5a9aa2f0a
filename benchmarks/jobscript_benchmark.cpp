// Building job scripts of many files: the time per file must stay flat as
// the list grows (no quadratic string building). BuildAndWrite sets building
// plus writing go.bat against a bare write() of the same bytes, and the
// heap's peak against the script plus the file list.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "jobscript/build_job_script.h"
#include "platform/file_helpers.h"
#include "platform/posix/windows_paths.h"

// Every allocation of the benchmark is counted, so that the peak of one build
// and write can be read off.
namespace {
std::atomic<std::size_t> heapInUse{0};
std::atomic<std::size_t> heapPeak{0};

void* CountedAllocation(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    const std::size_t now = heapInUse += malloc_usable_size(block);
    std::size_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return block;
}

void CountedRelease(void* block) noexcept {
    if (block == nullptr) return;
    heapInUse -= malloc_usable_size(block);
    std::free(block);
}
}  // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void operator delete(void* block) noexcept { CountedRelease(block); }
void operator delete[](void* block) noexcept { CountedRelease(block); }
void operator delete(void* block, std::size_t) noexcept { CountedRelease(block); }
void operator delete[](void* block, std::size_t) noexcept { CountedRelease(block); }

namespace cadenzor {
namespace {

JobRecord ManyFiles(std::string codec, const char* extension, std::int64_t count) {
    JobRecord job;
    job.codecName = std::move(codec);
    job.optionsLine = "-V2";
    job.folderText = "D:\\Out\\";
    job.appFolder = "C:\\Program Files\\Cadenzor";
    for (std::int64_t i = 0; i < count; ++i)
        job.items.push_back({"C:\\Music\\Some Artist\\Some Album\\", "Track " + std::to_string(i) + extension});
    return job;
}

void Run(benchmark::State& state, const JobRecord& job) {
    for (auto _ : state) {
        JobOutcome outcome = BuildJobScript(job);
        benchmark::DoNotOptimize(outcome.scriptText.data());
        if (outcome.Refused()) state.SkipWithError(outcome.refusal->message.c_str());
    }
    // Files per second: flat across list sizes means linear building.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(job.items.size()));
}

void LameEncodeWithDelete(benchmark::State& state) {
    JobRecord job = ManyFiles("LAME", ".wav", state.range(0));
    job.deleteSources = true;
    Run(state, job);
}

void PipeTranscodeWithTags(benchmark::State& state) {
    JobRecord job = ManyFiles("LAME", ".flac", state.range(0));
    job.tagsEnabled = job.tagsTicked = true;
    job.artist = "Some Artist";
    job.album = "Some Album";
    Run(state, job);
}

void GainToolListMode(benchmark::State& state) {
    // One line names every file; the interpreter's line limit refuses such a
    // job after it is built, so the figure is the cost of building and checking.
    JobRecord job = ManyFiles("MP3Gain", ".mp3", state.range(0));
    for (auto _ : state) {
        JobOutcome outcome = BuildJobScript(job);
        benchmark::DoNotOptimize(outcome.refusal);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Wall and CPU seconds (user and system, of this thread): on a machine that
// other jobs load, the CPU time is the steadier measure.
struct Stopwatch {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    std::clock_t cpu = ThreadCpu();

    static std::clock_t ThreadCpu() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<std::clock_t>(now.tv_sec * 1000000000LL + now.tv_nsec);
    }
    double WallSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    }
    double CpuSeconds() const { return static_cast<double>(ThreadCpu() - cpu) / 1e9; }
};

// The floor that writing go.bat is held against: open, write() and close of
// the same bytes.
Stopwatch BareWrite(const std::string& path, const std::string& bytes) {
    const Stopwatch watch;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) break;
        done += static_cast<std::size_t>(wrote);
    }
    if (fd >= 0) close(fd);
    return watch;
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.empty() ? 0 : values[values.size() / 2];
}

// What the Go button does with the script: BuildJobScript, then WriteTextFile
// of go.bat, against a write() of the same bytes. "ratio" is the median of
// the per-iteration quotients of wall time ("cpu_ratio" of CPU time); "peak_ratio" is the heap's peak over the file
// list (the heap in use before building) plus the script.
void BuildAndWrite(benchmark::State& state) {
    JobRecord job = ManyFiles("LAME", ".wav", state.range(0));
    job.deleteSources = true;
    const std::string posixPath = (std::filesystem::temp_directory_path() / "jobscript_benchmark_go.bat").string();
    const std::string windowsPath = posix::ToWindowsPath(posixPath);
    Platform& platform = CurrentPlatform();
    std::vector<double> ratios, wallRatios, writes, builds;
    double peakRatio = 0, scriptBytes = 0;
    for (auto _ : state) {
        // Replacing a file whose pages are still being written back waits
        // for the disk; both writes start from no file.
        std::remove(posixPath.c_str());
        const std::size_t listBytes = heapInUse.load();
        heapPeak = listBytes;
        const Stopwatch watch;
        double cpu = 0, wall = 0;
        {
            JobOutcome outcome = BuildJobScript(job);
            if (outcome.Refused()) state.SkipWithError(outcome.refusal->message.c_str());
            builds.push_back(watch.CpuSeconds());
            WriteTextFile(platform, outcome.scriptText, windowsPath, false);
            // Read before the script is freed: the bare write frees nothing.
            cpu = watch.CpuSeconds();
            wall = watch.WallSeconds();
            scriptBytes = static_cast<double>(outcome.scriptText.size());
        }
        peakRatio = static_cast<double>(heapPeak.load()) / (static_cast<double>(listBytes) + scriptBytes);
        state.PauseTiming();
        const std::string bytes = BuildJobScript(job).scriptText + "\r\n";
        std::remove(posixPath.c_str());
        const Stopwatch written = BareWrite(posixPath, bytes);
        writes.push_back(written.CpuSeconds());
        ratios.push_back(cpu / written.CpuSeconds());
        wallRatios.push_back(wall / written.WallSeconds());
        state.ResumeTiming();
    }
    state.counters["ratio"] = Median(wallRatios);
    state.counters["cpu_ratio"] = Median(ratios);
    state.counters["build_cpu_ms"] = 1000 * Median(builds);
    state.counters["write_cpu_ms"] = 1000 * Median(writes);
    state.counters["peak_ratio"] = peakRatio;
    state.counters["script_MB"] = scriptBytes / 1e6;
    std::remove(posixPath.c_str());
}

BENCHMARK(BuildAndWrite)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(15);

BENCHMARK(LameEncodeWithDelete)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(PipeTranscodeWithTags)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(GainToolListMode)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cadenzor

BENCHMARK_MAIN();
