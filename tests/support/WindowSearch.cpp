// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowSearch.h"

#include <utility>

namespace tavrix::test {

// Picks a window out of the top-level list by exact title and class, and asks the X server over a
// short-lived connection whether one has been framed. Nothing is kept between calls, so a caller
// waiting for a window or its frame has to ask again.
std::optional<ui::X11Window> findWindow(const WantedWindow& wanted)
{
    for (ui::X11Window& window : ui::topLevelWindows()) {
        if ((window.mapped || !wanted.mappedOnly) && (wanted.title.empty() || window.title == wanted.title) &&
            (wanted.className.empty() || window.className == wanted.className))
            return std::move(window);
    }
    return std::nullopt;
}

std::uint32_t windowId(const WantedWindow& wanted)
{
    const std::optional<ui::X11Window> window = findWindow(wanted);
    // No X window has the id 0, so it can stand for "none".
    return window ? window->id : 0;
}

} // namespace tavrix::test

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace tavrix::test {

WantedWindow popupMenuOf(const std::string& program)
{
    return {.title = program, .className = program};
}

bool framedByWindowManager(std::uint32_t window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool framed = false;
    // xcb_connect returns an object even on failure, which is why the disconnect below runs either
    // way.
    if (!xcb_connection_has_error(connection)) {
        const char name[] = "_NET_FRAME_EXTENTS";
        auto* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        // A parent other than the root means the window was put inside another.
        if (atom && atom->atom != XCB_ATOM_NONE && tree && tree->parent != tree->root) {
            auto* extents = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 4),
                nullptr);
            // Four 32-bit values make 16 bytes; an absent property gives length 0.
            framed = extents && xcb_get_property_value_length(extents) == 16;
            std::free(extents);
        }
        std::free(tree);
        std::free(atom);
    }
    xcb_disconnect(connection);
    return framed;
}

} // namespace tavrix::test
