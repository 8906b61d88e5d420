// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PackedColor.h"

#include <array>
#include <optional>

namespace tavrix {

/// A rectangle on a window surface: left, top, width and height in pixels.
struct PixelRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// What a hot-spot's box is and does, apart from any toolkit: the box colour, thickness, the
/// show and flash switches, and the four bars that frame the hot-spot from outside. The window
/// control feeds it its properties and its place on the parent, and mirrors the bars it keeps.
class HotspotBox
{
public:
    /// The bars in the order they are created.
    enum Bar { LeftBar, TopBar, RightBar, BottomBar };

    /// One rectangle shape of the frame.
    struct BarShape
    {
        PixelRect rect{0, 0, 65, 65}; // a new shape's size, replaced at once by the first update
        Rgb color{255, 255, 255};
        bool solid = true;   ///< filled; false: clear, so the picture beneath shows through
        bool outline = true; ///< a new shape has one; the box never does
    };

    /// The flash timer as the control should set it.
    struct Timer
    {
        int interval = 0;
        bool enabled = false;
    };

    static constexpr int kMinimumLineWidth = 2;
    static constexpr int kDefaultLineWidth = 3;
    /// Flash times below this mean no flashing.
    static constexpr int kShortestFlash = 100;

    Rgb color() const { return m_color; }
    int flashTime() const { return m_flashTime; }
    int lineWidth() const { return m_lineWidth; }
    bool showBox() const { return m_showBox; }
    bool flashPhase() const { return m_flashPhase; }
    bool barsCreated() const { return m_barsCreated; }
    const Timer& timer() const { return m_timer; }
    /// Meaningful once barsCreated().
    const BarShape& bar(Bar which) const { return m_bars[which]; }

    /// Takes effect at the next update (the control repaints).
    void setColor(Rgb color) { m_color = color; }
    /// Never thinner than two pixels. Takes effect at the next update.
    void setLineWidth(int width);
    /// The control updates the box after this.
    void setShowBox(bool show) { m_showBox = show; }
    /// Below 100 ms: no flashing, the timer stopped and the box steady; otherwise the timer runs
    /// at that interval and the phase goes on from where it was. The control updates the box after.
    void setFlashTime(int milliseconds);
    /// One flash timer tick: the box turns off or on. The control updates the box after.
    void flashTick() { m_flashPhase = !m_flashPhase; }

    /// Brings the bars up to date for the control at `placed` on its parent, or does nothing for
    /// a control without a parent. Creates the bars at the first update with a parent; a bar that
    /// is clear while the box is not to be shown is left as it is.
    /// Returns true when this update created the bars.
    bool update(const std::optional<PixelRect>& placed);

    /// Where a bar of the frame lies, for a control at `control` with a line of `lineWidth`: the
    /// frame encloses the control from outside, touching it, and the corners belong to both the
    /// upright and the level bars.
    static PixelRect barRect(Bar which, const PixelRect& control, int lineWidth);

private:
    Rgb m_color{255, 255, 255};
    bool m_barsCreated = false;
    int m_flashTime = 0;
    int m_lineWidth = kDefaultLineWidth;
    bool m_showBox = true;
    bool m_flashPhase = true;
    Timer m_timer;
    std::array<BarShape, 4> m_bars{};
};

} // namespace tavrix
