// A real conversion: eight WAV files of 30 s through LAME -V2, as go.bat
// from the builder, run by cadenzor-cmd --jobs 2 against --jobs 1 and
// against xargs -P 2 running the same lame commands. All three are timed in
// the same run; "vs_jobs1" and "vs_xargs" are --jobs 2's wall time divided
// by the other's.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jobscript/build_job_script.h"
#include "timed_run.h"
#include "platform/posix/windows_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 8;
constexpr int kSeconds = 30;
constexpr int kRate = 44100;

using cadenzor::bench::TimeRun;

// Writes the low `bytes` bytes of value, least significant first, as WAV needs; 0x1234 with 2
// bytes gives 0x34 then 0x12.
void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// 16-bit stereo: a chord that drifts, so that the encoder has work to do.
void WriteWav(const fs::path& path, int seed) {
    // Each frame is two 16-bit samples, so 4 bytes: 44,100 × 30 = 1,323,000 frames, and 5,292,000
    // data bytes per file.
    const std::uint32_t frames = kRate * kSeconds;
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The RIFF size counts everything after this field: "WAVE" and the fmt chunk (4 + 8 + 16), the
    // data header (8), so 36, plus the sample bytes.
    PutLittleEndian(out, 36 + frames * 4, 4);
    out << "WAVEfmt ";
    // The fmt chunk in order: body length 16, PCM format 1, 2 channels, rate, bytes per second
    // (rate × 4), block align 4, 16 bits per sample.
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, kRate, 4);
    PutLittleEndian(out, kRate * 4, 4);
    PutLittleEndian(out, 4, 2);
    PutLittleEndian(out, 16, 2);
    out << "data";
    PutLittleEndian(out, frames * 4, 4);
    // A linear congruential generator seeded per file, so each of the eight files gets its own
    // noise.
    std::uint32_t noise = 12345u + static_cast<std::uint32_t>(seed);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        noise = noise * 1664525u + 1013904223u;
        const double drift = 1.0 + 0.1 * std::sin(0.3 * t + seed);
        // The peak is 0.3 + 0.2 + 0.05 = 0.55, so 0.55 × 32000 = 17,600 stays inside int16.
        const double sample = 0.3 * std::sin(2 * M_PI * 220 * drift * t) + 0.2 * std::sin(2 * M_PI * 331 * t) +
                              0.05 * (static_cast<double>(noise >> 16) / 32768.0 - 1.0);
        // Going through int16 to uint16 keeps the two's complement bits of negative samples for
        // PutLittleEndian.
        const auto left = static_cast<std::uint16_t>(static_cast<std::int16_t>(sample * 32000));
        const auto right = static_cast<std::uint16_t>(static_cast<std::int16_t>(sample * 30000));
        PutLittleEndian(out, left, 2);
        PutLittleEndian(out, right, 2);
    }
}

// The trailing backslash gives the folder form that the job record's folder fields hold.
std::string WindowsFolder(const fs::path& folder) { return cadenzor::posix::ToWindowsPath(folder.string()) + "\\"; }

void BM_EightFilesThroughLame(benchmark::State& state) {
    // The process id keeps runs apart, and remove_all clears what an earlier run left.
    const fs::path root = fs::temp_directory_path() / ("conversion_benchmark_" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const char* folder : {"app", "music", "out"}) fs::create_directories(root / folder);
    cadenzor::JobRecord record;
    record.codecName = "LAME";
    record.optionsLine = "-V2";
    record.folderText = WindowsFolder(root / "out");
    record.closeWhenDone = true;
    record.appFolder = cadenzor::posix::ToWindowsPath((root / "app").string());
    std::string names;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "track" + std::to_string(i);
        WriteWav(root / "music" / (name + ".wav"), i);
        record.items.push_back({WindowsFolder(root / "music"), name + ".wav"});
        // One name per line, without extension, for xargs to read.
        names += name + "\n";
    }
    const fs::path script = root / "app" / "go.bat";
    // The job script gets a closing CRLF after its text.
    std::ofstream(script, std::ios::binary) << cadenzor::BuildJobScript(record).scriptText << "\r\n";
    const fs::path list = root / "names.txt";
    std::ofstream(list, std::ios::binary) << names;
    // The same command line as the script's, for each name xargs reads.
    const std::string lame = "lame -V2 \"" + (root / "music").string() + "/$0.wav\" \"" + (root / "out").string() +
                             "/$0.mp3\"";

    double one = 0, two = 0, xargs = 0;
    for (auto _ : state) {
        one += TimeRun({CADENZOR_CMD_PATH, "--jobs", "1", script.string()});
        two += TimeRun({CADENZOR_CMD_PATH, "--jobs", "2", script.string()});
        // With -n 1 each name is the single argument after the sh -c command, so it becomes $0 in
        // the lame line.
        xargs += TimeRun({"xargs", "-P", "2", "-n", "1", "sh", "-c", lame}, list.string());
    }
    const auto perRun = [&](double seconds) { return 1000 * seconds / static_cast<double>(state.iterations()); };
    state.counters["jobs1_ms"] = perRun(one);
    state.counters["jobs2_ms"] = perRun(two);
    state.counters["xargs2_ms"] = perRun(xargs);
    // These are quotients of totals, not per-iteration medians; below 1 means --jobs 2 was faster.
    state.counters["vs_jobs1"] = two / one;
    state.counters["vs_xargs"] = two / xargs;
    fs::remove_all(root);
}
BENCHMARK(BM_EightFilesThroughLame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
