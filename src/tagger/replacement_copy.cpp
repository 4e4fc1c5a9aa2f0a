/*
 * Makes a copy of a file beside it, with the file's owner, group, mode and bytes, and hands out
 * its descriptor for editing. It then either flushes the copy and renames it over the file, or
 * unlinks it. Make creates the copy, the caller writes through Descriptor, and Replace or the
 * destructor ends it. The copy's name and existence live in the globals g_copyName and
 * g_copyExists, which is why only one copy can exist at a time. The signal handler reads those
 * globals, so Make installs it and Discard or Replace restore the earlier handlers.
 */
#include "tagger/replacement_copy.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace cadenzor::tagger {
namespace {

// What the signal handler may touch: the name of the copy, and whether it
// exists under that name.
char g_copyName[PATH_MAX];
// Set to 1 only after mkostemp has created the file, and back to 0 once the file is unlinked or
// renamed. Being volatile sig_atomic_t, it reads whole in the handler at any point.
volatile std::sig_atomic_t g_copyExists = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[std::size(kEndingSignals)];
bool g_handled[std::size(kEndingSignals)];

// Unlinks the copy if there is one, then resets the signal to its default action and raises it
// again. The process therefore ends as that signal alone would have ended it, and a parent sees it
// as killed by that signal.
extern "C" void RemoveCopyAndEnd(int signal) {
    if (g_copyExists) ::unlink(g_copyName);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);  // delivered, with its default action, as the handler returns
}

// Signals ignored when the program started (nohup, a background shell job)
// stay ignored.
void HandleEndingSignals() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        ::sigaction(kEndingSignals[i], nullptr, &g_previous[i]);
        g_handled[i] = g_previous[i].sa_handler != SIG_IGN;
        if (!g_handled[i]) continue;
        struct sigaction handler {};
        handler.sa_handler = RemoveCopyAndEnd;
        ::sigemptyset(&handler.sa_mask);
        ::sigaction(kEndingSignals[i], &handler, nullptr);
    }
}

void RestoreEndingSignals() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        if (g_handled[i]) ::sigaction(kEndingSignals[i], &g_previous[i], nullptr);
        g_handled[i] = false;
    }
}

// Holds the ending signals back while the copy's name and existence change,
// so that the handler never sees a copy it does not know of.
class EndingSignalsHeld {
public:
    // Saves the earlier mask in before_ so the destructor restores exactly that mask rather than
    // unblocking everything. A signal arriving meanwhile stays pending and is delivered once the
    // globals agree.
    EndingSignalsHeld() {
        sigset_t held;
        ::sigemptyset(&held);
        for (const int signal : kEndingSignals) ::sigaddset(&held, signal);
        ::sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t before_;
};

std::string Failed(const std::string& what) { return what + ": " + std::strerror(errno); }

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // The path comes from realpath and is absolute: "/music/a.mp3" gives "/music", and "/a.mp3",
    // whose slash is at 0, gives "/".
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// .NAME.cadenzor-tag-XXXXXX, the name cut so that the whole fits a folder
// entry.
std::string CopyTemplate(const std::string& path) {
    static constexpr std::string_view kSuffix = ".cadenzor-tag-XXXXXX";
    const auto slash = path.rfind('/');
    std::string name = path.substr(slash + 1);
    // The suffix is 20 bytes and the leading dot one more, so with NAME_MAX at 255 the name keeps
    // at most 234 bytes. For example, "/music/song.mp3" becomes
    // "/music/.song.mp3.cadenzor-tag-XXXXXX".
    name.resize(std::min(name.size(), NAME_MAX - 1 - kSuffix.size()));
    return path.substr(0, slash + 1) + "." + name + std::string(kSuffix);
}

// Why a file cannot be replaced by a copy; nothing when it can.
std::optional<std::string> Refusal(const std::string& target, const struct stat& file) {
    if (!S_ISREG(file.st_mode)) return "it is not a regular file";
    if (file.st_nlink > 1) {
        return "it has " + std::to_string(file.st_nlink) +
               " hard links, and the tagged copy would replace it under this name only";
    }
    const std::string folder = FolderOf(target);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "the tagger may not write its folder " + folder + ", where the tagged copy is made";
    }
    if (::access(target.c_str(), W_OK) != 0) return "the file cannot be written";
    if (CopyTemplate(target).size() >= sizeof g_copyName) return "its path is too long";
    return std::nullopt;
}

// The file's owner, group, mode and bytes for the copy.
std::optional<std::string> Fill(int copy, int source, const struct stat& file) {
    if (::fchown(copy, file.st_uid, file.st_gid) != 0)
        return Failed("the copy cannot take the file's owner and group");
    // After fchown, which drops set-user-ID and set-group-ID bits.
    if (::fchmod(copy, file.st_mode & 07777) != 0) return Failed("the copy cannot take the file's mode");
    // With a null offset, sendfile advances the source descriptor's own offset, which starts at 0.
    // Each call moves at most 1 << 30 bytes, so a 3 GiB file takes at least three calls. A call
    // cut short by a signal is retried.
    for (off_t left = file.st_size; left > 0;) {
        const ssize_t sent =
            ::sendfile(copy, source, nullptr, static_cast<std::size_t>(std::min<off_t>(left, 1 << 30)));
        if (sent < 0 && errno == EINTR) continue;
        if (sent == 0) return "the file got shorter while it was copied";
        if (sent < 0) return Failed("copying the file failed");
        left -= sent;
    }
    return std::nullopt;
}

}  // namespace

std::variant<ReplacementCopy, std::string> ReplacementCopy::Make(const std::string& path) {
    // realpath follows links, so the copy is made beside the real file and the rename replaces
    // that file rather than a link to it.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) return Failed("it cannot be found");
    const std::string target = resolved.get();
    struct stat file {};
    if (::stat(target.c_str(), &file) != 0) return Failed("it cannot be found");
    if (auto refused = Refusal(target, file)) return *std::move(refused);
    const int source = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return Failed("it cannot be read");

    int descriptor = -1;
    {
        // The signals stay held while the handler goes in and the name and flag are set. No signal
        // can therefore arrive between mkostemp creating the file and g_copyExists saying so.
        const EndingSignalsHeld held;
        HandleEndingSignals();
        const std::string name = CopyTemplate(target);
        std::memcpy(g_copyName, name.c_str(), name.size() + 1);
        descriptor = ::mkostemp(g_copyName, O_CLOEXEC);
        if (descriptor >= 0) g_copyExists = 1;
    }
    if (descriptor < 0) {
        const std::string error = Failed("the copy cannot be made in its folder");
        RestoreEndingSignals();
        ::close(source);
        return error;
    }
    // From here the object owns the copy; on the error return below, its destructor closes and
    // unlinks it.
    ReplacementCopy copy(target, g_copyName, descriptor);
    const auto error = Fill(descriptor, source, file);
    ::close(source);
    if (error) return *error;  // the copy is removed as it goes
    return copy;
}

ReplacementCopy::ReplacementCopy(std::string target, std::string copyPath, int descriptor)
    : target_(std::move(target)), copyPath_(std::move(copyPath)), descriptor_(descriptor) {}

ReplacementCopy::ReplacementCopy(ReplacementCopy&& other) noexcept
    : target_(std::move(other.target_)),
      copyPath_(std::exchange(other.copyPath_, {})),
      descriptor_(std::exchange(other.descriptor_, -1)) {}

ReplacementCopy::~ReplacementCopy() { Discard(); }

// Safe to call more than once. After the first call the descriptor is -1 and the path empty, so it
// returns early without restoring the handlers a second time.
void ReplacementCopy::Discard() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    if (copyPath_.empty()) return;
    {
        const EndingSignalsHeld held;
        ::unlink(copyPath_.c_str());
        g_copyExists = 0;
    }
    copyPath_.clear();
    RestoreEndingSignals();
}

std::optional<std::string> ReplacementCopy::Replace() {
    std::optional<std::string> error;
    // The fsync comes before the rename, so the copy's bytes are on disk before the file's name
    // points to them. A close error counts only when fsync succeeded, so the first error is the
    // one reported.
    if (::fsync(descriptor_) != 0) error = Failed("writing the copy to disk failed");
    if (::close(std::exchange(descriptor_, -1)) != 0 && !error)
        error = Failed("writing the copy to disk failed");
    if (!error) {
        const EndingSignalsHeld held;
        if (::rename(copyPath_.c_str(), target_.c_str()) == 0) {
            g_copyExists = 0;
            copyPath_.clear();
        } else {
            error = Failed("the copy cannot take the file's place");
        }
    }
    if (error) {
        Discard();
        return error;
    }
    // Because copyPath_ is now empty, the destructor's Discard returns early, so the handlers are
    // restored here instead.
    RestoreEndingSignals();
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return std::nullopt;
}

}  // namespace cadenzor::tagger
