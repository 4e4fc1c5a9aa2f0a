#pragma once

// What the end-to-end tests share: test audio, Windows forms of test
// folders, and running Debian's programs and cadenzor-cmd.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "jobscript/job_record.h"

namespace cadenzor::e2e {

namespace fs = std::filesystem;

// A folder in the Windows form a job record holds, with its trailing "\".
std::string WindowsFolder(const fs::path& folder);

// A guarded job of root's music folder into its out folder (or into none),
// from the data folder root/app, with intermediate files: Go refuses a pipe
// that deletes its source, since a decoder failing in one goes unnoticed.
JobRecord GuardedJobRecord(const fs::path& root, const std::string& codec, const std::string& options,
                           const std::vector<std::string>& names, bool outputFolder = true);

// A 440 Hz tone, 16-bit, by default half a second of stereo at 44.1 kHz.
void WriteWav(const fs::path& path, std::uint32_t rate = 44100, std::uint16_t channels = 2, double seconds = 0.5);

// Half a second of silence as an AAC-LC ADTS stream, 44.1 kHz stereo: Debian
// packages an AAC decoder (faad) but no encoder.
void WriteAacSilence(const fs::path& path);

// What the "fmt " and "data" chunks of a WAV file say; seconds is negative
// when the file is no PCM WAV file.
struct WavFacts {
    int channels = 0;
    int rate = 0;
    double seconds = -1;
};
WavFacts ReadWavFacts(const fs::path& path);
// The length in seconds of its audio.
double WavSeconds(const fs::path& path);

// Whether a program is found on PATH (with or without ".exe").
bool Installed(const std::string& program);

// Runs a program (a bare name is looked for on PATH) with standard input
// from /dev/null and its output appended to the log; its exit status. The
// log is printed when the status is not 0.
int RunProgram(std::vector<std::string> argv, const fs::path& log);

}  // namespace cadenzor::e2e

// Skips the test, naming the first of the programs that is not installed:
// REQUIRE_PROGRAMS("flac", "lame"), or REQUIRE_PROGRAM_LIST(a case's list).
#define REQUIRE_PROGRAM_LIST(list)                                                            \
    for (const char* program : list) {                                                        \
        if (!cadenzor::e2e::Installed(program)) GTEST_SKIP() << program << " is not installed"; \
    }
#define REQUIRE_PROGRAMS(...) REQUIRE_PROGRAM_LIST((std::initializer_list<const char*>{__VA_ARGS__}))
