#include "window_manager.h"

#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <xcb/xcb.h>
#endif

namespace dravel {

namespace {

#if QT_CONFIG(xcb)

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// The window a WINDOW property names. Errors are taken here, so that a stale
// window id never reaches Qt's event loop as an X error.
std::optional<xcb_window_t> WindowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    xcb_generic_error_t* error = nullptr;
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
                               &error),
        &std::free);
    std::free(error);
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != sizeof(xcb_window_t)) {
        return std::nullopt;
    }
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// A window manager that follows the EWMH names a window of its own on the
// root, and that window names itself: a dead manager's leftover fails that.
bool WindowManagerRuns(xcb_connection_t* connection, xcb_window_t window) {
    static constexpr char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(kCheck), kCheck), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) return false;
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr),
                                          &std::free);
    if (!tree) return false;
    const std::optional<xcb_window_t> manager = WindowProperty(connection, tree->root, atom->atom);
    return manager && WindowProperty(connection, *manager, atom->atom) == manager;
}

#endif

}  // namespace

bool MaximiseWillCome(const QWidget& window) {
#if QT_CONFIG(xcb)
    // Offscreen may answer for X11 too, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr && x11->connection() != nullptr) {
        return WindowManagerRuns(x11->connection(), static_cast<xcb_window_t>(window.winId()));
    }
#endif
    return true;
}

}  // namespace dravel
