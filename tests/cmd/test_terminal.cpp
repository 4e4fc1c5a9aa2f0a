/*
 * Opens a pseudo terminal with openpty and turns echo off on the interpreter's end, so typed keys
 * are not shown back. It then writes the given keys to the master end, where they wait to be read.
 * Resizing sets the window size on the master end with TIOCSWINSZ. Reading back first closes the
 * interpreter's end, then drains the master end until a read returns zero or fails, and closes it
 * too.
 */
#include "test_terminal.h"

#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace cadenzor::cmd::testing_support {

bool OpenTestTerminal(TestTerminal& opened, std::string_view typed) {
    if (openpty(&opened.master, &opened.terminal, nullptr, nullptr, nullptr) != 0) return false;
    termios settings {};
    if (tcgetattr(opened.terminal, &settings) != 0) return false;
    settings.c_lflag &= static_cast<tcflag_t>(~ECHO);  // the typed keys are not shown
    if (tcsetattr(opened.terminal, TCSANOW, &settings) != 0) return false;
    // The call succeeds only if every typed byte was written in one call.
    return write(opened.master, typed.data(), typed.size()) == static_cast<ssize_t>(typed.size());
}

bool SetTerminalSize(const TestTerminal& opened, unsigned short rows, unsigned short columns) {
    winsize size {};
    size.ws_row = rows;
    size.ws_col = columns;
    return ioctl(opened.master, TIOCSWINSZ, &size) == 0;
}

std::string CloseAndReadShown(TestTerminal& opened) {
    close(opened.terminal);
    std::string shown;
    char buffer[1024];
    ssize_t got = 0;
    while ((got = read(opened.master, buffer, sizeof buffer)) > 0) shown.append(buffer, static_cast<std::size_t>(got));
    close(opened.master);
    return shown;
}

}  // namespace cadenzor::cmd::testing_support
