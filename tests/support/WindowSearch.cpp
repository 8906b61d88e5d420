// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowSearch.h"

#include <utility>

namespace tavrix::test {

// Picks the first entry of ui::topLevelWindows() whose title and class match exactly, passing over
// unmapped windows unless they are wanted; windowId reduces the match to its id, with 0 for none.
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
    return window ? window->id : 0;
}

} // namespace tavrix::test
