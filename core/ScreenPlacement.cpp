// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenPlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavrix {

namespace {

// The least of a window that must show on a screen for the operator to take hold of it.
constexpr int kGrip = 32;

std::int64_t overlap(std::int64_t start1, std::int64_t length1, std::int64_t start2, std::int64_t length2)
{
    return std::max<std::int64_t>(0, std::min(start1 + length1, start2 + length2) - std::max(start1, start2));
}

// The distance between two ranges on one axis, 0 where they meet.
std::int64_t gap(std::int64_t start1, std::int64_t length1, std::int64_t start2, std::int64_t length2)
{
    if (start1 + length1 < start2)
        return start2 - (start1 + length1);
    if (start2 + length2 < start1)
        return start1 - (start2 + length2);
    return 0;
}

int clampInto(int position, int length, int screenStart, int screenLength)
{
    // Whole where it fits; otherwise its start on the screen.
    const std::int64_t last = std::int64_t(screenStart) + screenLength - length;
    return static_cast<int>(std::max<std::int64_t>(screenStart, std::min<std::int64_t>(position, last)));
}

} // namespace

ScreenPoint placeOnScreens(ScreenPoint stored, int width, int height, std::span<const ScreenRect> screens)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    const std::int64_t needX = std::min(width, kGrip), needY = std::min(height, kGrip);
    for (const ScreenRect& screen : screens)
        if (overlap(stored.x, width, screen.x, screen.width) >= needX &&
            overlap(stored.y, height, screen.y, screen.height) >= needY)
            return stored;

    const ScreenRect* nearest = nullptr;
    std::int64_t nearestDistance = std::numeric_limits<std::int64_t>::max();
    for (const ScreenRect& screen : screens) {
        if (screen.width <= 0 || screen.height <= 0)
            continue;
        const std::int64_t dx = gap(stored.x, width, screen.x, screen.width);
        const std::int64_t dy = gap(stored.y, height, screen.y, screen.height);
        const std::int64_t distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &screen;
        }
    }
    if (!nearest)
        return stored;
    return {clampInto(stored.x, width, nearest->x, nearest->width),
            clampInto(stored.y, height, nearest->y, nearest->height)};
}

ScreenPoint placeOverOwner(ScreenRect owner, int width, int height, FrameMargins frame, ScreenRect available)
{
    const int outerWidth = std::max(width, 0) + frame.left + frame.right;
    const int outerHeight = std::max(height, 0) + frame.top + frame.bottom;
    const std::int64_t centredX = owner.x + (std::int64_t(owner.width) - outerWidth) / 2;
    const std::int64_t centredY = owner.y + (std::int64_t(owner.height) - outerHeight) / 2;
    const auto within = [](std::int64_t position, int length, int start, int extent) {
        return clampInto(static_cast<int>(std::clamp<std::int64_t>(position, std::numeric_limits<int>::min(),
                                                                    std::numeric_limits<int>::max())),
                         length, start, extent);
    };
    return {within(centredX, outerWidth, available.x, available.width) + frame.left,
            within(centredY, outerHeight, available.y, available.height) + frame.top};
}

} // namespace tavrix
