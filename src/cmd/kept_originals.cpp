/*
 * Keeps a copy of each file that a program will edit in place, so that once it ends the copies are
 * either dropped or moved back over the files. FilesAmong picks the regular files out of the
 * arguments, Keep copies each to a hidden path beside it, and Settle judges the exit status and
 * the audio, then calls PutBack or Drop, both of which empty kept_. HeldInterrupts blocks SIGINT,
 * SIGHUP and SIGTERM for its lifetime.
 */
#include "cmd/kept_originals.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "audiolength/audio_length.h"
#include "cmd/argument_paths.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor::cmd {

namespace {

constexpr int kInterrupts[] = {SIGINT, SIGHUP, SIGTERM};

bool Exists(const std::string& path) {
    struct stat facts {};
    return lstat(path.c_str(), &facts) == 0;
}

// A hidden name in the file's own folder, so that renaming it back never
// crosses file systems; named like the job's other files set aside, and
// one that no other file bears.
std::string KeptPath(const std::string& path) {
    // With no slash, rfind gives npos and slash + 1 wraps to 0, so the name lands in the current
    // folder; "a/b.flac" with pid 42 gives "a/.b.flac.cadenzor-kept-42".
    const std::size_t slash = path.rfind('/');
    const std::string stem = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".cadenzor-kept-" +
                             std::to_string(getpid());
    std::string kept = stem;
    // Adds "-2", "-3" and so on until lstat finds nothing, so an existing file or link under that
    // name is never overwritten.
    for (int number = 2; Exists(kept); ++number) kept = stem + "-" + std::to_string(number);
    return kept;
}

std::string PutBackNote(const std::string& notPutBack) {
    return "; its files were put back as they were" + notPutBack;
}

}  // namespace

HeldInterrupts::HeldInterrupts() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : kInterrupts) sigaddset(&held, signal);
    // The old mask is saved so that the destructor restores exactly it, and any held signal is
    // delivered then.
    sigprocmask(SIG_BLOCK, &held, &before_);
}

HeldInterrupts::~HeldInterrupts() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

bool HeldInterrupts::Came() const {
    sigset_t pending;
    // If sigpending fails, no interrupt is reported.
    if (sigpending(&pending) != 0) return false;
    for (int signal : kInterrupts) {
        struct sigaction action {};
        if (sigismember(&pending, signal) == 1 && sigaction(signal, nullptr, &action) == 0 &&
            action.sa_handler != SIG_IGN)
            return true;
    }
    return false;
}

std::vector<std::string> FilesAmong(const std::vector<std::string>& arguments, const std::string& folder) {
    std::vector<std::string> files;
    // Starts at 1 to skip the program itself.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i].empty()) continue;
        char resolved[PATH_MAX];
        if (realpath(InFolder(folder, arguments[i]).c_str(), resolved) == nullptr) continue;
        struct stat facts {};
        if (stat(resolved, &facts) != 0 || !S_ISREG(facts.st_mode)) continue;
        // Compared after resolving, so two arguments that reach one file through links keep a
        // single original.
        if (std::ranges::find(files, resolved) == files.end()) files.emplace_back(resolved);
    }
    return files;
}

std::optional<std::string> KeptOriginals::Keep(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        const std::string kept = KeptPath(file);
        if (const std::optional<std::string> why = machine_.CopyWhole(file, kept)) {
            // The copies made so far are removed, so a failed Keep leaves nothing kept.
            Drop();
            return "the original of " + posix::ToWindowsPath(file) + " could not be kept beside it (" + *why +
                   ")";
        }
        kept_.emplace_back(file, kept);
    }
    return std::nullopt;
}

std::optional<std::string> KeptOriginals::Settle(const std::string& name, int status) {
    if (kept_.empty()) return std::nullopt;  // its help, say: nothing to put right
    // A nonzero status puts every original back without checking the audio.
    if (status != 0)
        return name + " ended with errorlevel " + std::to_string(status) + PutBackNote(PutBack());
    for (const auto& [file, kept] : kept_) {
        std::string why;
        if (audiolength::StillWhole(kept, file, why)) continue;
        const std::string cut = name + " cut " + posix::ToWindowsPath(file) + " (" + why + ")";
        // The first file that is not whole puts back all of them, including those that were
        // already checked as whole.
        return cut + PutBackNote(PutBack());
    }
    Drop();
    return std::nullopt;
}

std::string KeptOriginals::PutBack() {
    std::string notPutBack;
    for (const auto& [file, kept] : kept_) {
        if (!machine_.MoveFile(kept, file))
            notPutBack += ", but for " + posix::ToWindowsPath(file) + ", whose original is " +
                          posix::ToWindowsPath(kept);
    }
    // Cleared even when a move failed; that original stays at the kept path that the returned text
    // names.
    kept_.clear();
    return notPutBack;
}

void KeptOriginals::Drop() {
    for (const auto& [file, kept] : kept_) machine_.RemoveFile(kept);
    kept_.clear();
}

}  // namespace cadenzor::cmd
