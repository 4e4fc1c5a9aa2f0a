// Building job scripts of many files: the time per file must stay flat as
// the list grows (no quadratic string building).

#include <benchmark/benchmark.h>

#include <string>

#include "jobscript/build_job_script.h"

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

BENCHMARK(LameEncodeWithDelete)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(PipeTranscodeWithTags)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(GainToolListMode)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cadenzor

BENCHMARK_MAIN();
