// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>
#include <vector>

/// The fixed texts of the Ohm's law calculator's reference windows. Grids are addressed
/// [row][column]; row 0 and column 0 are the headers.
namespace tavrix::tables {

/// Feed line loss in decibels per 100 feet: cable types down, frequencies across.
inline constexpr std::array<std::array<std::string_view, 11>, 14> kFeedLineLoss{{
    {"", "1.8 MHz", "3.5 MHz", "7.0 MHz", "14.0 MHz", "21.0 MHz", "28.0 MHz", "50.0 MHz", "144 MHz", "440 MHz", "1296 MHz"},
    {"LDF7-50A", ".03", ".04", ".06", ".08", ".10", ".12", ".16", ".27", "0.5", "0.9"},
    {"FHJ-7", ".03", ".05", ".07", ".10", ".12", ".15", ".20", ".37", "0.8", "1.7"},
    {"LDF5-50A", ".04", ".06", ".09", ".14", ".17", ".19", ".26", ".45", "0.8", "1.5"},
    {"FXA78-50J", ".06", ".08", ".13", ".17", ".23", ".27", ".39", ".77", "1.4", "2.8"},
    {"3/4\" CATV", ".06", ".08", ".13", ".17", ".23", ".26", ".38", ".62", "1.7", "3.0"},
    {"LDF4-50A", ".09", ".13", ".17", ".25", ".31", ".36", ".48", ".84", "1.4", "2.5"},
    {"RG-17", ".10", ".13", ".18", ".27", ".34", ".40", ".50", "1.3", "2.5", "5.0"},
    {"SLA12-50J", ".11", ".15", ".20", ".28", ".35", ".42", ".56", "1.0", "1.9", "3.0"},
    {"FXA12-50J", ".12", ".16", ".22", ".33", ".40", ".47", ".65", "1.2", "2.1", "4.0"},
    {"FXA38-50J", ".16", ".23", ".31", ".45", ".53", ".64", ".85", "1.5", "2.7", "4.9"},
    {"9913", ".16", ".23", ".31", ".45", ".53", ".64", ".92", "1.6", "2.7", "5.0"},
    {"RG-213", ".25", ".37", ".55", ".75", "1.0", "1.2", "1.6", "2.8", "5.1", "10.0"},
    {"RG-8x", ".49", ".68", "1.0", "1.4", "1.7", "1.9", "2.5", "4.6", "8.4", "wow"},
}};

/// The resistor colour code: colours down; digits, multiplier and tolerance across. The
/// column title "Mulitplier" is spelt as the operators have always seen it.
inline constexpr std::array<std::array<std::string_view, 5>, 14> kResistorColorCodes{{
    {"Color", "1st Digit", "2nd Digit", "Mulitplier", "Tolerance"},
    {"Black", "0", "0", "1", ""},
    {"Brown", "1", "1", "10", "1%"},
    {"Red", "2", "2", "100", "2%"},
    {"Orange", "3", "3", "1000", "3%"},
    {"Yellow", "4", "4", "10,000", "4%"},
    {"Green", "5", "5", "100,000", ""},
    {"Blue", "6", "6", "1,000,000", ""},
    {"Violet", "7", "7", "10,000,000", ""},
    {"Grey", "8", "8", "100,000,000", ""},
    {"White", "9", "9", "10^9", ""},
    {"Gold", "", "", "0.1", "5%"},
    {"Silver", "", "", "0.01", "10%"},
    {"None", "", "", "", "20%"},
}};

inline constexpr std::string_view kResistorExample = "Example - Red-Red-Red = 2200 ohms or 2.2k, 20% Tolerance";

/// The antenna length note, line by line: two headings, each with its rule.
inline constexpr std::string_view kQuarterWaveHeading = "Quarter - Wave Length";
inline constexpr std::string_view kQuarterWaveRule = "Length in feet = 234 / frequency in megahertz";
inline constexpr std::string_view kHalfWaveHeading = "Half - Wave Length";
inline constexpr std::string_view kHalfWaveRule = "Length in feet = 468 / frequency in megahertz";

/// What a click on the wheel's title tells about the law's namesake. Each of the first four
/// lines ends in a space before its carriage return and line feed.
inline constexpr std::string_view kNamesakeNote =
    "Ohms law, sometimes more correctly called Ohm's Law, named after Mr. \r\n"
    "Georg Ohm, mathematician and physicist b. 1789 d. 1854 - Bavaria, \r\n"
    "defines the relationship between power, voltage, current and resistance. \r\n"
    "These are the very basic electrical units we work with. The principles \r\n"
    "apply to a.c., d.c. or r.f. (radio frequency).";

/// One cell of a grid.
struct Cell
{
    int column;
    int row;
    friend bool operator==(const Cell&, const Cell&) = default;
};

/// The order in which a reference window writes its grid: the header row, then the header
/// column below it, then the values row by row.
std::vector<Cell> fillOrder(int columns, int rows);

} // namespace tavrix::tables
