// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Windows.h"

#include "core/PresenceMarker.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace tavrix::ui {

namespace {

struct Free
{
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, Free>;

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::string propertyText(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 8)
        return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// 255 characters of up to four UTF-8 bytes each.
constexpr std::uint32_t kTitleWords = 255;

// One connection for one look at the server's windows.
class Connection
{
public:
    Connection() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~Connection() { xcb_disconnect(m_connection); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ok() const { return !xcb_connection_has_error(m_connection); }
    xcb_connection_t* get() const { return m_connection; }

private:
    xcb_connection_t* m_connection;
};

// The children of every root window, and the clients a window manager lists.
std::vector<xcb_window_t> topLevelIds(xcb_connection_t* connection)
{
    const xcb_atom_t clientList = internAtom(connection, "_NET_CLIENT_LIST");
    std::vector<xcb_window_t> ids;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem; xcb_screen_next(&screens)) {
        const xcb_window_t root = screens.data->root;
        const auto treeCookie = xcb_query_tree(connection, root);
        const auto clientsCookie = xcb_get_property(connection, 0, root, clientList, XCB_ATOM_WINDOW, 0, 65536);
        if (const Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(connection, treeCookie, nullptr)}) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            ids.insert(ids.end(), children, children + xcb_query_tree_children_length(tree.get()));
        }
        if (const Reply<xcb_get_property_reply_t> clients{xcb_get_property_reply(connection, clientsCookie, nullptr)};
            clients && clients->format == 32) {
            const auto* list = static_cast<const xcb_window_t*>(xcb_get_property_value(clients.get()));
            ids.insert(ids.end(), list, list + xcb_get_property_value_length(clients.get()) / 4);
        }
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// The titles of the windows: _NET_WM_NAME, else WM_NAME for those without one. Each pass sends
// all its requests before reading a reply.
std::vector<std::string> titlesOf(xcb_connection_t* connection, const std::vector<xcb_window_t>& ids)
{
    const xcb_atom_t netWmName = internAtom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8String = internAtom(connection, "UTF8_STRING");
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(ids.size());
    for (const xcb_window_t id : ids)
        cookies.push_back(xcb_get_property(connection, 0, id, netWmName, utf8String, 0, kTitleWords));
    std::vector<std::string> titles;
    titles.reserve(ids.size());
    std::vector<std::size_t> untitled;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        titles.push_back(propertyText(connection, cookies[i]));
        if (titles.back().empty())
            untitled.push_back(i);
    }
    cookies.clear();
    for (const std::size_t i : untitled)
        cookies.push_back(xcb_get_property(connection, 0, ids[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, kTitleWords));
    for (std::size_t n = 0; n < untitled.size(); ++n)
        titles[untitled[n]] = propertyText(connection, cookies[n]);
    return titles;
}

} // namespace

std::vector<X11Window> topLevelWindows()
{
    std::vector<X11Window> windows;
    const Connection connection;
    if (!connection.ok())
        return windows;
    xcb_connection_t* c = connection.get();
    const std::vector<xcb_window_t> ids = topLevelIds(c);
    std::vector<std::string> titles = titlesOf(c, ids);

    struct Pending
    {
        xcb_get_property_cookie_t windowClass;
        xcb_get_window_attributes_cookie_t attributes;
    };
    std::vector<Pending> pending;
    pending.reserve(ids.size());
    for (const xcb_window_t id : ids)
        pending.push_back({xcb_get_property(c, 0, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
                           xcb_get_window_attributes(c, id)});
    windows.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        X11Window window;
        window.id = ids[i];
        window.title = std::move(titles[i]);
        // WM_CLASS holds the instance name and the class name, each ended by a NUL.
        const std::string windowClass = propertyText(c, pending[i].windowClass);
        if (const std::size_t nul = windowClass.find('\0'); nul != std::string::npos) {
            window.className = windowClass.substr(nul + 1);
            if (const std::size_t end = window.className.find('\0'); end != std::string::npos)
                window.className.resize(end);
        }
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, pending[i].attributes, nullptr));
        window.mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
        windows.push_back(std::move(window));
    }
    return windows;
}

std::uint32_t findWindowByName(std::string_view marker)
{
    // Titles only: the search runs at every tool's start.
    const Connection connection;
    if (!connection.ok())
        return 0;
    const std::vector<xcb_window_t> ids = topLevelIds(connection.get());
    const std::vector<std::string> titles = titlesOf(connection.get(), ids);
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (titleContainsMarker(titles[i], marker))
            return ids[i];
    return 0;
}

std::uint32_t findWindowByClass(std::string_view className)
{
    for (const X11Window& window : topLevelWindows())
        if (window.className == className)
            return window.id;
    return 0;
}

void setWindowClass(QWidget* window, const windowclass::WindowClass& windowClass)
{
    const WId id = window->winId();
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    std::string value(windowClass.instance);
    value += '\0';
    value += windowClass.name;
    value += '\0';
    xcb_connection_t* connection = x11->connection();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(id), XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(value.size()), value.data());
    xcb_flush(connection);
}

} // namespace tavrix::ui
