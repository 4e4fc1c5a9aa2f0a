/*
 * Finds the frame a window manager draws around a top-level widget. FrameMargins first derives it
 * from the gap between Qt's frame and client rectangles. Only when every side of that gap is zero
 * does it call AskWindowManager. In an X11 build that reads _NET_FRAME_EXTENTS, or requests it
 * from the window manager and polls for the answer. Other builds and platforms leave zero margins.
 */
#include "platform/qt/window_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <optional>

#if defined(CADENZOR_HAVE_XCB) && QT_CONFIG(xcb)
// Set only when the build has xcb and Qt was built with it; all code that talks to the X server is
// compiled only then.
#define CADENZOR_ASKS_X11 1
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#endif

namespace cadenzor {
namespace {

#ifdef CADENZOR_ASKS_X11

// Each xcb reply is malloc'd memory that the caller must free, so it is held with std::free as its
// deleter.
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// With only_if_exists 0 the server creates the atom if it lacks one; a failed request yields
// XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Reads up to 1024 atoms of the root's _NET_SUPPORTED list; the value length is in bytes, four per
// atom, and a property of any other format counts as no support.
bool Supports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature) {
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 1024),
            nullptr),
        &std::free);
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == feature) return true;
    return false;
}

std::optional<QMargins> FrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents) {
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free);
    // The property must hold exactly four 32-bit numbers (16 bytes); otherwise the frame counts as
    // still unknown.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // QMargins takes left, top, right, bottom, hence the indices 0, 2, 1, 3.
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

// Asks the window manager which frame it will give the window, before it
// is mapped, as EWMH lets a client do, and waits briefly for the answer.
std::optional<QMargins> AskWindowManager(QWidget& widget) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return std::nullopt;
    // FrameMargins creates the native window before calling here, so windowHandle() below is not
    // null.
    xcb_connection_t* connection = x11->connection();
    // The native window's own id: QWidget::winId() can name a window that Qt
    // has since replaced (as on a change of the "stays on top" hint).
    const auto window = static_cast<xcb_window_t>(widget.windowHandle()->winId());
    // The tree query serves only to find the root window, where the request must go.
    XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    if (!tree) return std::nullopt;
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    // A frame already set needs no request.
    if (auto known = FrameExtents(connection, window, extents)) return known;
    if (!Supports(connection, tree->root, request)) return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    // Sent to the root with the substructure masks, as EWMH requires for messages meant for the
    // window manager.
    xcb_send_event(connection, 0, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // A window manager that offers the request answers at once; one that
    // does not within a quarter of a second leaves the frame unknown.
    for (int attempt = 0; attempt < 250; ++attempt) {
        // Each attempt is a round trip to the server plus a 1 ms sleep, so the whole wait can run
        // past 250 ms.
        if (auto answer = FrameExtents(connection, window, extents)) return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

#else

// Without X11 support nothing is asked, so FrameMargins keeps what Qt reports.
std::optional<QMargins> AskWindowManager(QWidget&) { return std::nullopt; }

#endif

}  // namespace

QMargins FrameMargins(QWidget& window) {
    if (!window.isWindow()) return {};
    // winId() creates the native window, which the X11 query needs.
    if (!window.testAttribute(Qt::WA_WState_Created)) window.winId();
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const QMargins known(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
    // Any nonzero side means Qt already knows the frame; all zero means the window is not framed
    // yet, so the window manager is asked, with zeros if it gives no answer.
    if (!known.isNull()) return known;
    return AskWindowManager(window).value_or(known);
}

}  // namespace cadenzor
