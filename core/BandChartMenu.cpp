// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandChartMenu.h"

namespace tavrix {

std::string_view BandChartMenu::choose(std::size_t item)
{
    if (item >= kBandChartItems.size())
        return m_shown;
    m_selected = item;
    return m_shown = kBandChartItems[item].picture;
}

std::optional<std::string_view> BandChartMenu::noteChart() const
{
    if (m_selected == kMainScreen)
        return std::nullopt;
    return kBandChartItems[m_selected].picture;
}

} // namespace tavrix
