// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the programs' windows on the X server, as another process sees them.
#pragma once

#include "suite/X11Windows.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavrix::test {

/// What a test looks for among the top-level windows; an empty title or class matches any.
struct WantedWindow
{
    std::string title{};
    std::string className{};
    bool mappedOnly = true; ///< false: hidden windows count too
};

/// The host's main window, shown.
inline const WantedWindow kHostWindow{.className = std::string(tavrix::windowclass::kHost.name)};

/// The first top-level window that is as wanted, or nothing.
std::optional<ui::X11Window> findWindow(const WantedWindow& wanted);

/// The id of the first top-level window that is as wanted, or 0.
std::uint32_t windowId(const WantedWindow& wanted);

} // namespace tavrix::test

namespace tavrix::test {

/// A menu that `program` has popped up (the menu bar's, a tray icon's): Qt titles and classes
/// its popups after the program.
WantedWindow popupMenuOf(const std::string& program);

/// True once a window manager has framed `window` and told it the size of its frame
/// (_NET_FRAME_EXTENTS): what the window learns of its frame, it has been sent by then.
bool framedByWindowManager(std::uint32_t window);

} // namespace tavrix::test
