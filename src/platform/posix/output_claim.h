#pragma once

// One writer per output file, whichever job, data folder or user it comes
// from. Before a block writes an output it takes an flock on a hidden claim
// file beside it (".NAME.cadenzor-claim"); a second job that wants the same
// output finds it held and leaves the output alone. The lock goes with the
// descriptor, so a killed interpreter lets go of its claims at once.

#include <optional>
#include <string>
#include <string_view>

namespace cadenzor::posix {

// A hidden name beside path, in its own folder: "." + its name + suffix.
std::string HiddenBeside(const std::string& path, std::string_view suffix);

class OutputClaim {
public:
    // The claim on outputPath; nothing when it cannot be had, with why set
    // to what follows the output's name in a message: "is being written by
    // another job", or "cannot be claimed: ..." when its claim file is
    // unusable (a symbolic link, not a plain file, an unwritable folder).
    static std::optional<OutputClaim> Take(const std::string& outputPath, std::string& why);
    OutputClaim(OutputClaim&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) { other.fd_ = -1; }
    OutputClaim& operator=(OutputClaim&&) = delete;
    // Removes the claim file while still holding it, then lets go.
    ~OutputClaim();
    // The descriptor that holds the claim: a forked process closes it, so
    // that nothing the block starts keeps the claim alive.
    int Handle() const { return fd_; }

private:
    OutputClaim(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::string path_;
    int fd_;
};

}  // namespace cadenzor::posix
