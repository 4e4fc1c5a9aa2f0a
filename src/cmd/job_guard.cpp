#include "cmd/job_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "audiolength/audio_length.h"
#include "base/text_helpers.h"
#include "cmd/process_launch.h"
#include "platform/posix/debian_programs.h"
#include "platform/posix/windows_paths.h"

extern char** environ;

namespace cadenzor::cmd {

namespace {

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string Posix(const std::string& windowsPath) { return posix::ToPosixPath(windowsPath).value_or(windowsPath); }

std::optional<std::string> ReadWhole(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string text;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    std::fclose(file);
    return text;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::optional<journal::FileState> Stat(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    const std::int64_t mtimeNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return journal::FileState{{static_cast<std::uint64_t>(info.st_size), mtimeNs},
                              static_cast<std::uint64_t>(info.st_ino)};
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Where an output waits while its block writes a new one: a hidden name in
// its own folder, so that the rename never crosses file systems.
std::string AsidePath(const std::string& path, const std::string& jobId) {
    const std::size_t slash = path.rfind('/');
    return path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".cadenzor-aside-" + jobId;
}

// Formats whose files carry their own checksums: the program that verifies
// them, before such a source may be deleted.
struct ChecksumTest {
    std::string_view extension;
    std::string_view program;
    std::vector<std::string> switches;
};
const ChecksumTest kChecksumTests[] = {
    {".flac", "flac", {"-t", "-s"}},
    {".wv", "wvunpack", {"-q", "-v"}},
};

std::string ExecutableFolder() {
    char path[4096];
    const ssize_t got = readlink("/proc/self/exe", path, sizeof path - 1);
    if (got <= 0) return {};
    const std::string text(path, static_cast<std::size_t>(got));
    return posix::ToWindowsPath(text.substr(0, text.rfind('/')));
}

std::optional<std::string> ChecksumRefusal(const std::string& source) {
    const std::size_t dot = source.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : LowerAscii(source.substr(dot));
    for (const ChecksumTest& test : kChecksumTests) {
        if (extension != test.extension) continue;
        const char* searchPath = std::getenv("PATH");
        const std::optional<std::string> program =
            posix::FindInstalledProgram(std::string(test.program), ExecutableFolder(), searchPath ? searchPath : "");
        if (!program) return std::string(test.program) + " is not installed to verify the source";
        std::vector<std::string> argv{*program};
        argv.insert(argv.end(), test.switches.begin(), test.switches.end());
        argv.push_back(source);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
        const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
        const pid_t pid = StartProgram(*program, argv, environment, StdHandles{nothing, nothing, 2});
        if (nothing >= 0) close(nothing);
        if (pid < 0 || WaitForExit(pid) != 0) return "the source fails its own checksum test (" + std::string(test.program) + ")";
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<JobGuard> JobGuard::ForScript(const std::string& scriptPath, std::string_view scriptText) {
    const std::string journalPath = journal::JournalPathFor(scriptPath);
    const std::optional<std::string> text = ReadWhole(journalPath);
    if (!text) return nullptr;
    std::optional<journal::Journal> read = journal::ReadJournal(*text);
    // A journal that records an earlier run of the same script still holds:
    // the script runs again under its rules, and its lock.
    if (!read || !read->planned || read->plan.scriptDigest != journal::ScriptDigest(scriptText))
        return nullptr;
    return std::unique_ptr<JobGuard>(
        new JobGuard(journalPath, journal::LockPathFor(scriptPath), std::move(read->plan)));
}

JobGuard::JobGuard(std::string journalPath, std::string lockPath, journal::JobPlan plan)
    : journalPath_(std::move(journalPath)),
      lockPath_(std::move(lockPath)),
      plan_(std::move(plan)),
      progress_(plan_.blocks.size()) {}

bool JobGuard::Claim() {
    std::optional<posix::JobLockClaim> claim = posix::JobLockClaim::Claim(lockPath_, plan_.id);
    if (!claim) return false;
    claim_.emplace(std::move(*claim));
    return true;
}

void JobGuard::Append(const std::string& line) const {
    const int fd = open(journalPath_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return;
    if (write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) fdatasync(fd);
    close(fd);
}

std::optional<std::string> JobGuard::Starting(std::size_t block) {
    Progress& progress = progress_[block];
    progress = {};
    for (const std::string& output : plan_.blocks[block].outputs) {
        const std::string path = Posix(output);
        if (!Exists(path)) continue;
        const std::string aside = AsidePath(path, plan_.id);
        if (std::rename(path.c_str(), aside.c_str()) != 0) {
            // The block has not run: only what was set aside goes back.
            for (const auto& [original, setAside] : progress.asides) std::rename(setAside.c_str(), original.c_str());
            progress = {};
            return "the existing output " + output + " could not be set aside";
        }
        progress.asides.emplace_back(path, aside);
    }
    for (const std::string& temporary : plan_.blocks[block].temporaries) {
        if (Exists(Posix(temporary))) progress.temporariesThere.push_back(Posix(temporary));
    }
    progress.source = Stat(Posix(plan_.blocks[block].source));
    Append(journal::RecordLine(journal::BlockRecord::Of(journal::BlockState::Started, block, NowMs())));
    return std::nullopt;
}

std::optional<std::string> JobGuard::RefuseDelete(std::size_t block, const std::string& posixPath) const {
    const journal::BlockPlan& plan = plan_.blocks[block];
    const std::string source = Posix(plan.source);
    if (!SameFile(posixPath, source)) return std::nullopt;
    if (plan.outputs.empty()) return "the block names no output to check";
    for (const std::string& output : plan.outputs) {
        std::string why;
        if (!audiolength::OutputComplete(source, Posix(output), why)) return output + ": " + why;
    }
    return ChecksumRefusal(source);
}

void JobGuard::Ended(std::size_t block, bool& failed, std::string& reason, const std::string& failingLine) {
    const journal::BlockPlan& plan = plan_.blocks[block];
    const std::string source = Posix(plan.source);
    // A source that is gone was deleted after its outputs passed the same check.
    if (!failed && Exists(source)) {
        for (const std::string& output : plan.outputs) {
            const std::string path = Posix(output);
            std::string why;
            if (!Exists(path)) {
                why = "it was not written";
            } else if (audiolength::DeclaredLength(source) && !audiolength::OutputComplete(source, path, why)) {
            } else {
                continue;
            }
            failed = true;
            reason = output + ": " + why;
            break;
        }
    }
    if (failed) {
        Undo(block);
        Append(journal::RecordLine(
            journal::BlockRecord::Of(journal::BlockState::Failed, block, NowMs(), reason, failingLine)));
        return;
    }
    for (const auto& [output, aside] : progress_[block].asides) std::remove(aside.c_str());
    // What the outputs are now, so that a later job can tell they are still
    // as this one left them, and what they were made from.
    std::optional<journal::MadeFrom> madeFrom;
    if (progress_[block].source && !plan.command.empty())
        madeFrom = journal::MadeFrom{plan.source, *progress_[block].source, plan.command};
    progress_[block] = {};
    std::string lines;
    for (const std::string& output : plan.outputs) {
        if (const std::optional<journal::FileState> state = Stat(Posix(output)))
            lines += journal::WroteLine(block, {output, state->stamp, madeFrom});
    }
    Append(lines + journal::RecordLine(journal::BlockRecord::Of(journal::BlockState::Finished, block, NowMs())));
}

void JobGuard::NotStarted(std::size_t block, const std::string& reason) {
    Append(journal::RecordLine(journal::BlockRecord::Of(journal::BlockState::Failed, block, NowMs(), reason)));
}

void JobGuard::Interrupted(std::size_t block) {
    Undo(block);
    Append(journal::RecordLine(journal::BlockRecord::Of(journal::BlockState::Interrupted, block, NowMs())));
}

void JobGuard::Undo(std::size_t block) {
    const journal::BlockPlan& plan = plan_.blocks[block];
    Progress& progress = progress_[block];
    for (const std::string& output : plan.outputs) std::remove(Posix(output).c_str());
    for (const std::string& temporary : plan.temporaries) {
        const std::string path = Posix(temporary);
        bool there = false;
        for (const std::string& before : progress.temporariesThere) there = there || before == path;
        if (!there) std::remove(path.c_str());
    }
    for (const auto& [output, aside] : progress.asides) std::rename(aside.c_str(), output.c_str());
    progress = {};
}

std::string JobGuard::SkippedNote() const {
    if (plan_.skipped == 0) return {};
    return "Skipping " + std::to_string(plan_.skipped) + " of " + std::to_string(plan_.listed) +
           " files: their output is up to date.\n";
}

void JobGuard::JobEnded() {
    if (!claim_) return;
    Append(journal::EndedLine(NowMs()));
    claim_.reset();
}

}  // namespace cadenzor::cmd
