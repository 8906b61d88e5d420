// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tavrix {

/// One item of the band plan viewer's menus that shows a chart.
struct BandChartItem
{
    std::string_view caption;
    std::string_view picture;  ///< the picture's name; the chart's note is filed under it too
    bool hf;                   ///< in the HF menu, else in the VHF/UHF menu
};

/// The seventeen chart items in menu order: the HF bands, then Main Screen and the VHF/UHF bands.
/// The one list of the charts: the chart generator draws these pictures and the build lists them
/// from the rows below, so each row keeps to one line of this form.
inline constexpr std::array<BandChartItem, 17> kBandChartItems{{
    {"&10 Meters", "10M", true},
    {"1&2 Meters", "12M", true},
    {"1&5 Meters", "15M", true},
    {"1&7 Meters", "17M", true},
    {"2&0 Meters", "20M", true},
    {"&30 Meters", "30M", true},
    {"&40 Meters", "40M", true},
    {"&60 Meter", "60M", true},
    {"&80 Meters", "80M", true},
    {"1&60 Meters", "160M", true},
    {"&Main Screen", "BP", false},
    {"&6 Meters", "6M", false},
    {"&2 Meters", "2M", false},
    {"&1.25 Meters", "125M", false},
    {"&70 Centimeters", "70CM", false},
    {"&33 Centimeters", "33CM", false},
    {"23 &Centimeters", "23CM", false},
}};

inline constexpr std::string_view kLegendPicture = "KEY";

/// What the band plan viewer shows and which chart item is selected: exactly one of the
/// seventeen at any time, Main Screen at first. The legend is shown without being selected.
class BandChartMenu
{
public:
    /// Chooses a chart item: its picture shows and it becomes the selected item.
    std::string_view choose(std::size_t item);
    /// The legend shows; the selection stays.
    std::string_view key() { return m_shown = kLegendPicture; }
    /// A click on the picture shows the selected item's picture again.
    std::string_view click() { return m_shown = kBandChartItems[m_selected].picture; }

    std::size_t selected() const { return m_selected; }
    std::string_view shown() const { return m_shown; }
    /// The chart whose note the Note command shows; nothing for Main Screen.
    std::optional<std::string_view> noteChart() const;

private:
    static constexpr std::size_t kMainScreen = 10;
    static_assert(kBandChartItems[kMainScreen].picture == "BP");
    std::size_t m_selected = kMainScreen;
    std::string_view m_shown = kBandChartItems[kMainScreen].picture;
};

} // namespace tavrix
