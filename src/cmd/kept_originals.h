#pragma once

// A program that edits its files in place (a gain tool writing its tags)
// cuts a file short when the disk fills, and may still exit 0. While such a
// program runs, each file's original is kept beside it under a hidden name;
// a file it cut, a failure or an interrupt puts every original back, so
// that the files are either all edited and whole or all as they were.

#include <csignal>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cmd/machine.h"

namespace cadenzor::cmd {

// Ctrl+C, SIGHUP and SIGTERM held back from this process for as long as it
// lives: the program started meanwhile still gets them (it starts with none
// held), and this process acts on one only once it has put things right.
class HeldInterrupts {
public:
    HeldInterrupts();
    // A held interrupt takes effect here.
    ~HeldInterrupts();
    HeldInterrupts(const HeldInterrupts&) = delete;
    HeldInterrupts& operator=(const HeldInterrupts&) = delete;

    // Whether one came that this process does not ignore.
    bool Came() const;

private:
    sigset_t before_{};
};

// The regular files a program's arguments name (arguments[0] being the
// program), a relative path seen from folder, each once and with its
// symbolic links resolved: the files themselves, where their originals are
// kept.
std::vector<std::string> FilesAmong(const std::vector<std::string>& arguments, const std::string& folder);

class KeptOriginals {
public:
    explicit KeptOriginals(Machine& machine) : machine_(machine) {}

    // Keeps the original of each file beside it. Nothing when all were
    // kept, else why not, and none is.
    std::optional<std::string> Keep(const std::vector<std::string>& files);
    // After the program (named by name) ended with status: nothing when it
    // succeeded and each file still holds its audio whole, and the originals
    // are let go, or when it was given no file; else every original is put
    // back, and why.
    std::optional<std::string> Settle(const std::string& name, int status);
    // Every original back in its file's place; what could not be, said.
    std::string PutBack();
    // The kept originals removed: the files stay as they are.
    void Drop();

private:
    Machine& machine_;
    std::vector<std::pair<std::string, std::string>> kept_;  // a file, and where its original is kept
};

}  // namespace cadenzor::cmd
