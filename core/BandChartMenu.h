// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tavrix {

/// One item of the band plan viewer's menus that shows a chart.
struct BandChartItem
{
    std::string_view menuItem; ///< the item's name, as its note is filed
    std::string_view caption;
    std::string_view picture;  ///< the picture's name
    bool hf;                   ///< in the HF menu, else in the VHF/UHF menu
};

/// The seventeen chart items in menu order: the HF bands, then Main Screen and the VHF/UHF bands.
inline constexpr std::array<BandChartItem, 17> kBandChartItems{{
    {"N10Meter1", "&10 Meters", "10M", true},
    {"N12Meter1", "1&2 Meters", "12M", true},
    {"N15Meter1", "1&5 Meters", "15M", true},
    {"N17Meter1", "1&7 Meters", "17M", true},
    {"N20Meter1", "2&0 Meters", "20M", true},
    {"N30Meter1", "&30 Meters", "30M", true},
    {"N40Meter1", "&40 Meters", "40M", true},
    {"N60Meter1", "&60 Meter", "60M", true},
    {"N80Meter1", "&80 Meters", "80M", true},
    {"N160Meter1", "1&60 Meters", "160M", true},
    {"MS1", "&Main Screen", "BP", false},
    {"N6Meter1", "&6 Meters", "6M", false},
    {"N2Meter1", "&2 Meters", "2M", false},
    {"N125Meter1", "&1.25 Meters", "125M", false},
    {"N70Centimeter1", "&70 Centimeters", "70CM", false},
    {"N33Centimeter1", "&33 Centimeters", "33CM", false},
    {"N23Centimeter1", "23 &Centimeters", "23CM", false},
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
    /// The menu item whose note the Note command shows; nothing for Main Screen.
    std::optional<std::string_view> noteItem() const;

private:
    static constexpr std::size_t kMainScreen = 10;
    std::size_t m_selected = kMainScreen;
    std::string_view m_shown = kBandChartItems[kMainScreen].picture;
};

} // namespace tavrix
