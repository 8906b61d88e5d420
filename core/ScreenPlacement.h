// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

namespace tavrix {

struct ScreenPoint
{
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Where a window of `width` x `height` opens that was last closed at `stored` (its top-left
/// corner). A window that shows a grip's worth of itself on one of `screens` opens exactly where
/// it was; one that would lie off every screen (a monitor unplugged since) comes back onto the
/// nearest screen, whole where it fits, its top-left corner on the screen where it does not.
/// Without any screen known the stored place stands.
ScreenPoint placeOnScreens(ScreenPoint stored, int width, int height, std::span<const ScreenRect> screens);

/// The thickness of a window manager's frame on each side of a window.
struct FrameMargins
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// Where the inside of a dialog of `width` x `height` goes (its top-left corner, without the
/// frame): its frame centred over its owner's frame `owner`, and the whole frame on `available`
/// (the screen less its panels) where it fits. A frame taller or wider than that shows its title
/// bar and left edge, so that the operator can still take hold of it.
ScreenPoint placeOverOwner(ScreenRect owner, int width, int height, FrameMargins frame, ScreenRect available);

} // namespace tavrix
