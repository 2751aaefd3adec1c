/*
 * Asks the X server, through Qt's own connection, which top-level windows are visible and where
 * they lie. The ids come bottom to top and are walked backwards, so a hit test can stop at the
 * first match. Each call queries the server afresh and waits for the replies; a window that
 * vanishes meanwhile gives a null reply and is skipped.
 */
#include "platform/X11WindowList.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace orlo {

namespace {

// Null without a QGuiApplication, or when Qt runs on another platform such as Wayland. Qt owns the
// connection, so it must not be closed here.
xcb_connection_t* x11Connection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    const auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Replies of xcb are malloc'ed; this frees them.
template <class T>
struct Reply {
    // Pointers into a reply, such as a property's value, die with it. Copying is off so that no
    // reply is freed twice.
    T* value = nullptr;
    explicit Reply(T* reply) : value(reply) {}
    ~Reply() { std::free(value); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    T* operator->() const { return value; }
    explicit operator bool() const { return value != nullptr; }
};

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    // The 1 asks for an existing atom only: a name nobody has interned gives XCB_ATOM_NONE and is
    // not created.
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Bottom to top, as both the stacking list and the root's children are ordered.
std::vector<xcb_window_t> stackedWindows(xcb_connection_t* connection, xcb_window_t root)
{
    std::vector<xcb_window_t> windows;
    if (const xcb_atom_t stacking = atomNamed(connection, "_NET_CLIENT_LIST_STACKING"); stacking != XCB_ATOM_NONE) {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, stacking, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr));
        // Format 32 means four-byte items, while the length is in bytes: 12 bytes are 3 ids. A
        // missing property has format 0.
        if (reply && reply->format == 32) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.value));
            windows.assign(ids, ids + xcb_get_property_value_length(reply.value) / 4);
        }
    }
    if (!windows.empty())
        return windows;
    // Reached also when the stacking list is empty. The root's children may include unmapped and
    // input-only windows, which the caller filters out.
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.value);
        windows.assign(children, children + xcb_query_tree_children_length(tree.value));
    }
    return windows;
}

}  // namespace

std::vector<X11TopLevelWindow> x11TopLevelWindows()
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return {};
    const xcb_window_t root = screen->root;
    std::vector<X11TopLevelWindow> found;
    const std::vector<xcb_window_t> windows = stackedWindows(connection, root);
    for (auto at = windows.rbegin(); at != windows.rend(); ++at) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, *at), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, *at), nullptr));
        // Geometry gives a position relative to the parent, which may be a window manager's frame.
        // Translating the window's own (0, 0) gives root coordinates: borders aside, a client at
        // (4, 24) in a frame at (100, 50) is at (104, 74).
        Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, *at, root, 0, 0), nullptr));
        if (!geometry || !origin || geometry->width == 0 || geometry->height == 0)
            continue;
        found.push_back({*at, QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height)});
    }
    return found;
}

std::optional<X11TopLevelWindow> x11TopLevelWindowAt(const QPoint& rootPoint, const QList<quint32>& excluded)
{
    // The first hit is the topmost. QRect leaves out the far edge: x 10 with width 100 covers 10
    // to 109.
    for (const X11TopLevelWindow& window : x11TopLevelWindows())
        if (!excluded.contains(window.id) && window.frame.contains(rootPoint))
            return window;
    return std::nullopt;
}

}  // namespace orlo
