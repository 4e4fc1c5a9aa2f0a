/*
 * Builds test audio and runs external programs for the end-to-end tests. Little-endian helpers and
 * a bit writer assemble a WAV tone and an ADTS AAC stream byte by byte. ReadWavFacts walks the
 * RIFF chunks back to channels, rate and length. OnPath resolves bare program names on PATH, and
 * Installed and RunProgram both use it. RunProgram starts a child with /dev/null as input and the
 * log as both outputs, waits for it, and prints the log to stderr on a nonzero status.
 */
#include "e2e_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "cmd/environment.h"
#include "cmd/process_launch.h"
#include "cmd/program_search.h"
#include "platform/posix/windows_paths.h"

extern char** environ;

namespace cadenzor::e2e {

namespace {

// Least significant byte first, as RIFF wants: Le32(0x01020304) yields the bytes 04 03 02 01.
std::string Le32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
std::string Le16(std::uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

// Reads size bytes starting at at, with the last byte the most significant; the caller must keep
// at + size within bytes. For example, 44 AC 00 00 gives 0xAC44 = 44100.
std::uint32_t ReadLe(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::optional<std::string> OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // A bare name is looked for on the search path only; no current folder counts.
    return cmd::FindProgram(program, cmd::PosixFolders(cmd::WindowsSearchPath(path ? path : "")), "/");
}

// Appends bits, most significant first.
class BitWriter {
public:
    // Writes the low bits of value, highest first. A zero byte is appended whenever used_ reaches
    // a multiple of 8, so the last byte is padded with zero bits. Put(7, 3) on an empty writer
    // gives 0xE0.
    void Put(std::uint64_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (used_ % 8 == 0) bytes_ += '\0';
            if (value >> i & 1) bytes_.back() = static_cast<char>(bytes_.back() | 0x80 >> (used_ % 8));
            ++used_;
        }
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    int used_ = 0;
};

// One frame: an ADTS header and a channel pair element whose two channels
// carry no spectral data, then the end element.
std::string SilentAacFrame() {
    // The payload adds up to 3+4+1+11+2+2*(8+3)+3 = 46 bits, which pads to 6 bytes.
    BitWriter payload;
    payload.Put(1, 3);   // channel pair element
    payload.Put(0, 4);   // instance tag
    payload.Put(1, 1);   // common window
    payload.Put(0, 11);  // ics_info: long window, max_sfb 0, no prediction
    payload.Put(0, 2);   // no M/S
    for (int channel = 0; channel < 2; ++channel) {
        payload.Put(100, 8);  // global gain
        payload.Put(0, 3);    // no pulse, TNS or gain control data
    }
    payload.Put(7, 3);  // end
    const std::string& body = payload.Bytes();
    BitWriter adts;
    adts.Put(0xfff, 12);  // sync word
    adts.Put(0, 1);   // MPEG-4
    adts.Put(0, 2);   // layer
    adts.Put(1, 1);   // no CRC
    adts.Put(1, 2);   // AAC LC
    adts.Put(4, 4);   // 44.1 kHz
    adts.Put(0, 1);   // private
    adts.Put(2, 3);   // two channels
    adts.Put(0, 4);   // original, home, copyright bits
    // The frame length counts the 7-byte header (the fields here total 56 bits, with no CRC) plus
    // the payload: 7 + 6 = 13.
    adts.Put(7 + body.size(), 13);
    adts.Put(0x7ff, 11);  // variable bit rate
    adts.Put(0, 2);       // one raw data block
    return adts.Bytes() + body;
}

}  // namespace

std::string WindowsFolder(const fs::path& folder) { return posix::ToWindowsPath(folder.string()) + "\\"; }

JobRecord GuardedJobRecord(const fs::path& root, const std::string& codec, const std::string& options,
                           const std::vector<std::string>& names, bool outputFolder) {
    JobRecord record;
    record.codecName = codec;
    record.optionsLine = options;
    for (const std::string& name : names) record.items.push_back({WindowsFolder(root / "music"), name});
    record.folderText = outputFolder ? WindowsFolder(root / "out") : "";
    record.closeWhenDone = true;
    record.appFolder = posix::ToWindowsPath((root / "app").string());
    record.tempFolder = WindowsFolder(root / "tmp");
    record.posix = true;
    record.transcodeMode = TranscodeMode::Intermediate;
    record.pipeSelected = false;
    return record;
}

void WriteWav(const fs::path& path, std::uint32_t rate, std::uint16_t channels, double seconds) {
    // The frame count is truncated: the defaults give 44100 * 0.5 = 22050 frames.
    const auto frames = static_cast<std::uint32_t>(rate * seconds);
    std::string data;
    for (std::uint32_t i = 0; i < frames; ++i) {
        // An amplitude of 8000 stays well within int16; the same sample goes to every channel.
        const auto sample = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate));
        for (int channel = 0; channel < channels; ++channel) data += Le16(static_cast<std::uint16_t>(sample));
    }
    // Stereo 16-bit gives 4 bytes per frame, so the byte rate is 44100 * 4 = 176400.
    const auto frameBytes = static_cast<std::uint16_t>(2 * channels);
    // The RIFF size is 36 plus the data: "WAVE" (4), the fmt chunk (8 + 16) and the data chunk
    // header (8).
    std::ofstream(path, std::ios::binary) << "RIFF" << Le32(36 + static_cast<std::uint32_t>(data.size())) << "WAVE"
                                          << "fmt " << Le32(16) << Le16(1) << Le16(channels) << Le32(rate)
                                          << Le32(rate * frameBytes) << Le16(frameBytes) << Le16(16) << "data"
                                          << Le32(static_cast<std::uint32_t>(data.size())) << data;
}

void WriteAacSilence(const fs::path& path) {
    // 22 frames of 1024 samples; the decoder drops the first.
    std::ofstream file(path, std::ios::binary);
    const std::string frame = SilentAacFrame();
    for (int i = 0; i < 22; ++i) file << frame;
}

WavFacts ReadWavFacts(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    const std::string bytes = content.str();
    WavFacts facts;
    // Anything that is not RIFF/WAVE keeps the defaults, so seconds stays -1.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return facts;
    std::uint32_t byteRate = 0;
    // The loop needs a full 8-byte chunk header before reading an id and size.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = ReadLe(bytes, at + 4, 4);
        // The fmt fields are read only when its 16-byte body is present after the header.
        if (bytes.compare(at, 4, "fmt ") == 0 && at + 24 <= bytes.size()) {
            facts.channels = static_cast<int>(ReadLe(bytes, at + 10, 2));
            facts.rate = static_cast<int>(ReadLe(bytes, at + 12, 4));
            byteRate = ReadLe(bytes, at + 16, 4);
        }
        if (bytes.compare(at, 4, "data") == 0) {
            // A header written to a pipe names no true size; the data runs to the end.
            const std::size_t data = std::min<std::size_t>(size, bytes.size() - at - 8);
            // If no fmt chunk came before data, byteRate stays 0 and seconds stays -1. Otherwise
            // 88200 bytes at 176400 gives 0.5.
            if (byteRate != 0) facts.seconds = static_cast<double>(data) / byteRate;
            return facts;
        }
        // RIFF pads odd-sized chunks to an even length.
        at += 8 + size + (size & 1);
    }
    return facts;
}

double WavSeconds(const fs::path& path) { return ReadWavFacts(path).seconds; }

bool Installed(const std::string& program) { return OnPath(program).has_value(); }

int RunProgram(std::vector<std::string> argv, const fs::path& log) {
    // Only names without a slash are looked up; a name not found is passed on unchanged.
    if (argv[0].find('/') == std::string::npos) argv[0] = OnPath(argv[0]).value_or(argv[0]);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    // O_APPEND lets several runs add to one log instead of overwriting it.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    const pid_t pid = cmd::StartProgram(argv[0], argv, environment, {in, out, out});
    // The parent's copies are closed once the child has been started.
    close(in);
    close(out);
    // A failed start (pid not positive) is reported as status 127, which also triggers the log
    // dump.
    const int status = pid > 0 ? cmd::WaitForExit(pid) : 127;
    if (status != 0) {
        std::ifstream file(log);
        std::stringstream text;
        text << file.rdbuf();
        std::cerr << "log of " << argv[0] << ":\n" << text.str();
    }
    return status;
}

}  // namespace cadenzor::e2e
