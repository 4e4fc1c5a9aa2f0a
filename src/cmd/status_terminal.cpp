#include "cmd/status_terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/posix/posix_files.h"

namespace cadenzor::cmd {

namespace {

volatile sig_atomic_t resized = 0;

void OnResize(int) { resized = 1; }

// The log keeps at least this many lines.
constexpr std::size_t kLeastLogLines = 2;

constexpr std::string_view kSaveCursor = "\0337";
constexpr std::string_view kRestoreCursor = "\0338";
constexpr std::string_view kWholeScreenScrolls = "\033[r";

std::string CursorTo(std::size_t row) { return "\033[" + std::to_string(row) + ";1H"; }

}  // namespace

std::unique_ptr<StatusTerminal> StatusTerminal::Open(int fd, std::size_t atATime, LinesFor blockLines) {
    if (!isatty(fd)) return nullptr;
    std::unique_ptr<StatusTerminal> terminal(new StatusTerminal(fd, atATime, blockLines));
    if (!terminal->ReadSize()) return nullptr;
    resized = 0;
    struct sigaction action {};
    action.sa_handler = OnResize;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, &terminal->earlier_);
    posix::WriteAll(fd, terminal->LayOut());
    return terminal;
}

StatusTerminal::StatusTerminal(int fd, std::size_t atATime, LinesFor blockLines)
    : fd_(fd), atATime_(atATime), blockLines_(blockLines) {}

StatusTerminal::~StatusTerminal() {
    sigaction(SIGWINCH, &earlier_, nullptr);
    posix::WriteAll(fd_, ClearArea());
}

void StatusTerminal::DefaultInChild() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, nullptr);
}

bool StatusTerminal::ReadSize() {
    winsize size {};
    if (ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
    height_ = size.ws_row;
    width_ = size.ws_col;
    const std::size_t rows = blockLines_(atATime_, height_) + 1;
    rows_ = height_ >= rows + kLeastLogLines ? rows : 0;
    return true;
}

bool StatusTerminal::FollowResize() {
    if (resized == 0) return false;
    resized = 0;
    // Whatever the old area left below the log's cursor goes with it.
    std::string text = std::string(kSaveCursor) + std::string(kWholeScreenScrolls) + std::string(kRestoreCursor) +
                       "\033[J";
    if (!ReadSize()) rows_ = 0;
    posix::WriteAll(fd_, text + LayOut());
    return true;
}

// Makes room below the cursor (scrolling the screen up when it is near the
// bottom, with index rather than new lines, which would go into the log),
// then confines scrolling to the lines above the area.
std::string StatusTerminal::LayOut() const {
    if (rows_ == 0) return {};
    std::string text;
    for (std::size_t i = 0; i < rows_; ++i) text += "\033D";
    text += "\033[" + std::to_string(rows_) + "A";
    text += std::string(kSaveCursor) + "\033[1;" + std::to_string(height_ - rows_) + "r" + std::string(kRestoreCursor);
    return text;
}

std::string StatusTerminal::ClearArea() const {
    if (rows_ == 0) return {};
    std::string text(kSaveCursor);
    for (std::size_t row = height_ - rows_ + 1; row <= height_; ++row) text += CursorTo(row) + "\033[K";
    return text + std::string(kWholeScreenScrolls) + std::string(kRestoreCursor);
}

void StatusTerminal::Draw(const std::vector<std::string>& lines) const {
    if (rows_ == 0) return;
    std::string text(kSaveCursor);
    for (std::size_t i = 0; i < rows_ && i < lines.size(); ++i)
        text += CursorTo(height_ - rows_ + 1 + i) + lines[i] + "\033[K";
    posix::WriteAll(fd_, text + std::string(kRestoreCursor));
}

}  // namespace cadenzor::cmd
