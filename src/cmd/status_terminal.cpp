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

AreaLayout LayOutArea(std::size_t atATime, std::size_t height, std::size_t width, LinesFor blockLines) {
    // No line ends in the last column, where a terminal wraps.
    if (width < 2 || height <= kLeastLogLines) return {};
    const std::size_t lines = blockLines(atATime, height);
    if (lines >= height - kLeastLogLines) return {};
    return {.rows = lines + 1, .lineWidth = width - 1};
}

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
    layout_ = LayOutArea(atATime_, height_, size.ws_col, blockLines_);
    return true;
}

bool StatusTerminal::FollowResize() {
    if (resized == 0) return false;
    resized = 0;
    // Whatever the old area left below the log's cursor goes with it.
    std::string text = std::string(kSaveCursor) + std::string(kWholeScreenScrolls) + std::string(kRestoreCursor) +
                       "\033[J";
    if (!ReadSize()) layout_ = {};
    posix::WriteAll(fd_, text + LayOut());
    return true;
}

// Makes room below the cursor (scrolling the screen up when it is near the
// bottom, with index rather than new lines, which would go into the log),
// then confines scrolling to the lines above the area.
std::string StatusTerminal::LayOut() const {
    if (layout_.rows == 0) return {};
    std::string text;
    for (std::size_t i = 0; i < layout_.rows; ++i) text += "\033D";
    text += "\033[" + std::to_string(layout_.rows) + "A";
    text += std::string(kSaveCursor) + "\033[1;" + std::to_string(height_ - layout_.rows) + "r" +
            std::string(kRestoreCursor);
    return text;
}

std::string StatusTerminal::ClearArea() const {
    if (layout_.rows == 0) return {};
    std::string text(kSaveCursor);
    for (std::size_t row = height_ - layout_.rows + 1; row <= height_; ++row)
        text += CursorTo(row) + "\033[K";
    return text + std::string(kWholeScreenScrolls) + std::string(kRestoreCursor);
}

void StatusTerminal::Draw(const std::vector<std::string>& lines) const {
    if (layout_.rows == 0) return;
    std::string text(kSaveCursor);
    for (std::size_t i = 0; i < layout_.rows && i < lines.size(); ++i)
        text += CursorTo(height_ - layout_.rows + 1 + i) + lines[i] + "\033[K";
    posix::WriteAll(fd_, text + std::string(kRestoreCursor));
}

}  // namespace cadenzor::cmd
