/*
 * Builds and runs the checksum test that must pass before a source may be deleted.
 * ChecksumTestLine matches the source's lowercased extension against a fixed table of programs and
 * their switches. ChecksumRefusal looks that program up beside this executable and on PATH, then
 * runs it with standard input and output on /dev/null and standard error shared. It turns a
 * missing program, a failed start or a nonzero exit into a refusal text.
 */
#include "cmd/source_checksums.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <string_view>

#include "base/text_helpers.h"
#include "cmd/process_launch.h"
#include "platform/posix/debian_programs.h"
#include "platform/posix/decoder_stand_in.h"
#include "platform/posix/windows_paths.h"

extern char** environ;

namespace cadenzor::cmd {

namespace {

// The program that verifies a format's checksums, and its switches before
// and after the source.
struct ChecksumTest {
    std::string_view extension;
    std::string_view program;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

// ffmpeg checks TTA's and Monkey's Audio's frame checksums only when asked
// to, and stops at a failing one only when asked to before its input.
std::vector<std::string> StrictFfmpegInput() {
    std::vector<std::string> switches{"-nostdin", "-v", "error"};
    switches.insert(switches.end(), std::begin(posix::kStrictDecoding), std::end(posix::kStrictDecoding));
    switches.emplace_back("-i");
    return switches;
}

const std::vector<ChecksumTest>& ChecksumTests() {
    static const std::vector<ChecksumTest> tests = {
        {".flac", "flac", {"-t", "-s"}, {}},
        {".wv", "wvunpack", {"-q", "-v"}, {}},
        {".tta", "ffmpeg", StrictFfmpegInput(), {"-f", "null", "-"}},
        {".ape", "ffmpeg", StrictFfmpegInput(), {"-f", "null", "-"}},
    };
    return tests;
}

std::string ExecutableFolder() {
    char path[4096];
    const ssize_t got = readlink("/proc/self/exe", path, sizeof path - 1);
    if (got <= 0) return {};
    const std::string text(path, static_cast<std::size_t>(got));
    // Only the folder is kept: everything from the last slash on is cut, and the rest is returned
    // in Windows form.
    return posix::ToWindowsPath(text.substr(0, text.rfind('/')));
}

}  // namespace

std::optional<std::vector<std::string>> ChecksumTestLine(const std::string& source) {
    const std::size_t slash = source.rfind('/');
    const std::size_t dot = source.rfind('.');
    // A dot before the last slash belongs to a folder name, so "a.d/file" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
    const std::string extension = LowerAscii(source.substr(dot));
    for (const ChecksumTest& test : ChecksumTests()) {
        if (extension != test.extension) continue;
        // For "x.flac" this gives "flac -t -s x.flac". For a ".tta" source it gives ffmpeg, its
        // strict input switches, "-i", the source, then "-f null -", which decodes into nothing.
        std::vector<std::string> line{std::string(test.program)};
        line.insert(line.end(), test.before.begin(), test.before.end());
        line.push_back(source);
        line.insert(line.end(), test.after.begin(), test.after.end());
        return line;
    }
    return std::nullopt;
}

std::optional<std::string> ChecksumRefusal(const std::string& source) {
    std::optional<std::vector<std::string>> argv = ChecksumTestLine(source);
    if (!argv) return std::nullopt;
    const std::string name = argv->front();
    const char* searchPath = std::getenv("PATH");
    const std::optional<std::string> program =
        posix::FindInstalledProgram(name, ExecutableFolder(), searchPath ? searchPath : "");
    // A tester that is not installed counts as a refusal, so the source is kept.
    if (!program) return name + " is not installed to verify the source";
    argv->front() = *program;
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = StartProgram(*program, *argv, environment, StdHandles{nothing, nothing, 2});
    if (nothing >= 0) close(nothing);
    if (pid < 0 || WaitForExit(pid) != 0) return "the source fails its own checksum test (" + name + ")";
    return std::nullopt;
}

}  // namespace cadenzor::cmd
