#pragma once

// The bottom lines of a terminal kept for a live status while the log
// scrolls above them: a scroll region (DECSTBM) holds the log, and the
// status is redrawn in place beneath it. Each change is one write, its
// cursor saved and restored around it, so that a program writing to the
// same terminal at the same time (a block run with one file at a time)
// keeps its own lines, and its own progress display, whole above it.

#include <csignal>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace cadenzor::cmd {

// How many lines the running blocks get when atATime run together on a
// terminal that many lines high.
using LinesFor = std::size_t (*)(std::size_t atATime, std::size_t height);

// The area's place on a terminal of a size: blockLines(height) + 1 lines,
// or none when the terminal is too low to keep a log above them or too
// narrow for a character before its last column (any size from 0 x 0 up).
struct AreaLayout {
    std::size_t rows = 0;       // the area's lines, the counts' included; 0: no area
    std::size_t lineWidth = 0;  // the characters a line may hold
    std::size_t BlockLines() const { return rows > 0 ? rows - 1 : 0; }
};
AreaLayout LayOutArea(std::size_t atATime, std::size_t height, std::size_t width, LinesFor blockLines);

class StatusTerminal {
public:
    // The area for a status of blockLines(height) + 1 lines on fd; nothing
    // when fd is no terminal or its size cannot be told.
    using LinesFor = cmd::LinesFor;
    static std::unique_ptr<StatusTerminal> Open(int fd, std::size_t atATime, LinesFor blockLines);
    // Gives the lines back to the log and clears them.
    ~StatusTerminal();
    StatusTerminal(const StatusTerminal&) = delete;
    StatusTerminal& operator=(const StatusTerminal&) = delete;

    // Takes a changed size of the terminal (SIGWINCH came): the old area is
    // cleared and a new one laid out. True when it did.
    bool FollowResize();
    // Whether the terminal is large enough for an area at all.
    bool Shown() const { return layout_.rows > 0; }
    std::size_t BlockLines() const { return layout_.BlockLines(); }
    std::size_t LineWidth() const { return layout_.lineWidth; }
    // Draws the lines (BlockLines() + 1 of them) in place; nothing while
    // there is no area.
    void Draw(const std::vector<std::string>& lines) const;

    // In a child process, whose programs must see the default for SIGWINCH.
    static void DefaultInChild();

private:
    StatusTerminal(int fd, std::size_t atATime, LinesFor blockLines);
    bool ReadSize();
    std::string LayOut() const;
    std::string ClearArea() const;

    int fd_;
    std::size_t atATime_;
    LinesFor blockLines_;
    std::size_t height_ = 0;
    AreaLayout layout_;
    struct sigaction earlier_ {};
};

}  // namespace cadenzor::cmd
