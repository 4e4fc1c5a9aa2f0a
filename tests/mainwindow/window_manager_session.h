#pragma once

// A real desktop for the tests where the window manager matters: an Xvfb
// server on a display it picks itself (so parallel runs never collide) with
// openbox managing it. Also the X side of a window as the window manager
// sees it: the place and size of its frame and its _NET_WM_STATE.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QStandardPaths>
#include <QString>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cadenzor::testing {

template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// A connection of the test's own to the display, for reading what the
// window manager did.
class XView {
public:
    explicit XView(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {}
    ~XView() { xcb_disconnect(connection_); }
    XView(const XView&) = delete;
    XView& operator=(const XView&) = delete;

    bool Connected() const { return xcb_connection_has_error(connection_) == 0; }

    xcb_atom_t Atom(const char* name) const {
        XcbReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(
                connection_,
                xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

    // The 32-bit values of a window property; empty when it is not set.
    std::vector<std::uint32_t> Property(xcb_window_t window, const char* name, xcb_atom_t type) const {
        XcbReply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, window, Atom(name), type, 0, 1024), nullptr),
            &std::free);
        if (!reply || reply->format != 32) return {};
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }

    bool HasState(xcb_window_t window, const char* state) const {
        const xcb_atom_t wanted = Atom(state);
        for (std::uint32_t atom : Property(window, "_NET_WM_STATE", XCB_ATOM_ATOM))
            if (atom == wanted) return true;
        return false;
    }

    // The window manager's frame around a client window: the child of the
    // root that holds it, on the screen. Empty while the window is not framed.
    struct Rect {
        int x, y, width, height;
        bool operator==(const Rect&) const = default;
    };
    std::optional<Rect> Frame(xcb_window_t window) const {
        xcb_window_t current = window;
        for (;;) {
            XcbReply<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(connection_, xcb_query_tree(connection_, current), nullptr), &std::free);
            if (!tree) return std::nullopt;
            if (tree->parent == tree->root) break;
            current = tree->parent;
        }
        if (current == window) return std::nullopt;
        XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, current), nullptr), &std::free);
        if (!geometry) return std::nullopt;
        const int border = geometry->border_width;
        return Rect{geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border};
    }

private:
    xcb_connection_t* connection_;
};

class WindowManagerSession {
public:
    WindowManagerSession() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || openbox.isEmpty()) {
            whyNot_ = "Xvfb and openbox are needed";
            return;
        }
        if (!StartServer(xvfb.toStdString())) return;
        StartWindowManager(openbox.toStdString());
    }
    ~WindowManagerSession() {
        Stop(windowManager_);
        Stop(server_);
    }
    WindowManagerSession(const WindowManagerSession&) = delete;
    WindowManagerSession& operator=(const WindowManagerSession&) = delete;

    bool Ready() const { return whyNot_.empty(); }
    const std::string& WhyNot() const { return whyNot_; }
    const std::string& Display() const { return display_; }

private:
    // Xvfb names the display it found free on the pipe (-displayfd).
    bool StartServer(const std::string& program) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return Fail("no pipe");
        server_ = ::fork();
        if (server_ == 0) {
            ::close(pipeEnds[0]);
            QuietOutput();
            const std::string fd = std::to_string(pipeEnds[1]);
            ::execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                    "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        std::string number;
        pollfd ready{pipeEnds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&ready, 1, 20000) > 0 && ::read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipeEnds[0]);
        if (server_ < 0 || number.empty()) return Fail("Xvfb did not start");
        display_ = ":" + number;
        return true;
    }

    // Ready once openbox has announced itself on the root window.
    void StartWindowManager(const std::string& program) {
        windowManager_ = ::fork();
        if (windowManager_ == 0) {
            QuietOutput();
            ::setenv("DISPLAY", display_.c_str(), 1);
            ::execl(program.c_str(), "openbox", "--sm-disable", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        XView view(display_);
        for (int attempt = 0; view.Connected() && attempt < 1000; ++attempt) {
            if (!view.Property(view.Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Fail("openbox did not start");
    }

    static void QuietOutput() {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
    }
    static void Stop(pid_t& pid) {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    bool Fail(const char* why) {
        whyNot_ = why;
        return false;
    }

    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    std::string display_;
    std::string whyNot_;
};

}  // namespace cadenzor::testing
