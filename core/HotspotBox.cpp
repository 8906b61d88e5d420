// SPDX-License-Identifier: GPL-3.0-or-later
#include "HotspotBox.h"

#include <algorithm>

namespace tavrix {

void HotspotBox::setLineWidth(int width)
{
    m_lineWidth = std::max(width, kMinimumLineWidth);
}

void HotspotBox::setFlashTime(int milliseconds)
{
    if (milliseconds < kShortestFlash) {
        m_flashTime = 0;
        m_timer = {0, false};
        m_flashPhase = true;
    } else {
        m_flashTime = milliseconds;
        m_timer = {milliseconds, true};
    }
}

PixelRect HotspotBox::barRect(Bar which, const PixelRect& control, int lineWidth)
{
    const int lw = lineWidth;
    const auto& [l, t, w, h] = control;
    switch (which) {
    case LeftBar:
        return {l - lw, t - lw, lw, h + 2 * lw};
    case RightBar:
        return {l + w, t - lw, lw, h + 2 * lw};
    case TopBar:
        return {l - lw, t - lw, w + 2 * lw, lw};
    case BottomBar:
        return {l - lw, t + h, w + 2 * lw, lw};
    }
    return {};
}

bool HotspotBox::update(const std::optional<PixelRect>& placed)
{
    if (!placed)
        return false;
    const bool created = !m_barsCreated;
    if (created) {
        m_bars = {}; // new shapes are solid, so the pass below styles all four
        m_barsCreated = true;
    }
    for (Bar which : {LeftBar, RightBar, TopBar, BottomBar}) {
        BarShape& shape = m_bars[which];
        // A hidden box leaves its clear bars alone: they catch up when the box is shown again.
        if (!m_showBox && !shape.solid)
            continue;
        shape.rect = barRect(which, *placed, m_lineWidth);
        shape.color = m_color;
        shape.solid = m_showBox && m_flashPhase;
        shape.outline = false;
    }
    return created;
}

} // namespace tavrix
