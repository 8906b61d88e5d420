// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ReferenceTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

using namespace tavrix::tables;

namespace {

// The number a cell shows (".03", "10,000", "10^9"), or nothing for a text such as "wow" or an
// empty cell.
std::optional<double> numberIn(std::string_view cell)
{
    std::string digits;
    for (char c : cell)
        if (c != ',')
            digits += c;
    if (digits.empty())
        return std::nullopt;
    if (const auto power = digits.find('^'); power != std::string::npos)
        return std::pow(std::stod(digits.substr(0, power)), std::stod(digits.substr(power + 1)));
    std::size_t used = 0;
    try {
        const double value = std::stod(digits, &used);
        return used == digits.size() ? std::optional(value) : std::nullopt;
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

// Half a unit of the last decimal a cell shows: how far the value it stands for may lie off.
double roundingOf(std::string_view cell)
{
    const auto point = cell.find('.');
    return point == std::string_view::npos ? 0.5 : 0.5 * std::pow(10.0, -double(cell.size() - point - 1));
}

// The frequencies of the header row, in MHz.
std::vector<double> lossFrequencies()
{
    std::vector<double> frequencies;
    for (std::size_t column = 1; column < kFeedLineLoss[0].size(); ++column) {
        const std::string_view header = kFeedLineLoss[0][column];
        EXPECT_TRUE(header.ends_with(" MHz")) << header;
        frequencies.push_back(numberIn(header.substr(0, header.find(' '))).value_or(0));
    }
    return frequencies;
}

const std::array<std::string_view, 11>& lossRow(std::string_view cable)
{
    for (const auto& row : kFeedLineLoss)
        if (row[0] == cable)
            return row;
    ADD_FAILURE() << "no row for " << cable;
    return kFeedLineLoss[0];
}

// The matched loss of an ideal coaxial line with smooth copper conductors and a loss-free
// dielectric, in dB per 100 ft: alpha = Rs (1/a + 1/b) / (2 eta ln(b/a)). A real cable can only
// lose more (stranding, braid, dielectric).
double smoothCopperLoss(double megahertz, double innerMm, double dielectricMm, double permittivity)
{
    constexpr double pi = 3.14159265358979;
    const double surfaceResistance = std::sqrt(pi * megahertz * 1e6 * 4e-7 * pi / 5.8e7);
    const double a = innerMm / 2000;
    const double b = dielectricMm / 2000;
    const double eta = 376.73 / std::sqrt(permittivity);
    const double nepersPerMetre = surfaceResistance * (1 / a + 1 / b) / (2 * eta * std::log(b / a));
    return nepersPerMetre * 8.686 * 30.48;
}

TEST(ReferenceTables, FeedLineLossHeadersAreRisingFrequencies)
{
    EXPECT_EQ(kFeedLineLoss[0][0], "");
    const auto frequencies = lossFrequencies();
    EXPECT_DOUBLE_EQ(frequencies.front(), 1.8);   // the 160 m band
    EXPECT_DOUBLE_EQ(frequencies.back(), 1296.0); // the 23 cm band
    for (std::size_t i = 1; i < frequencies.size(); ++i)
        EXPECT_GT(frequencies[i], frequencies[i - 1]) << kFeedLineLoss[0][i + 1];
}

// What the physics of a line allows: loss never falls as the frequency rises; it grows no faster
// than the frequency (dielectric loss, the steepest part, is proportional to it); and across the
// whole range it grows at least as the square root of the frequency (the skin effect alone).
// The cells are compared within the rounding of the decimals they show.
TEST(ReferenceTables, FeedLineLossGrowsWithFrequencyAsALineCan)
{
    const auto frequencies = lossFrequencies();
    for (std::size_t row = 1; row < kFeedLineLoss.size(); ++row) {
        const auto& cells = kFeedLineLoss[row];
        SCOPED_TRACE(cells[0]);
        std::optional<std::size_t> first;
        std::optional<std::size_t> last;
        for (std::size_t i = 1; i < cells.size(); ++i) {
            const auto low = numberIn(cells[i]);
            if (!low)
                continue;
            EXPECT_GT(*low, 0) << cells[i];
            first = first.value_or(i);
            last = i;
            for (std::size_t j = i + 1; j < cells.size(); ++j) {
                const auto high = numberIn(cells[j]);
                if (!high)
                    continue;
                const double ratio = frequencies[j - 1] / frequencies[i - 1];
                EXPECT_GE(*high, *low) << cells[i] << " at " << frequencies[i - 1] << " MHz, " << cells[j] << " at "
                                       << frequencies[j - 1] << " MHz";
                EXPECT_LE((*high - roundingOf(cells[j])) / (*low + roundingOf(cells[i])), ratio)
                    << cells[i] << " at " << frequencies[i - 1] << " MHz, " << cells[j] << " at " << frequencies[j - 1]
                    << " MHz";
            }
        }
        ASSERT_TRUE(first && last && *last > *first) << "no numbers";
        const double grown = (*numberIn(cells[*last]) + roundingOf(cells[*last])) /
                             (*numberIn(cells[*first]) - roundingOf(cells[*first]));
        EXPECT_GE(grown, std::sqrt(frequencies[*last - 1] / frequencies[*first - 1]));
    }
}

// A thicker line of the same make loses less, and any hardline less than thin braided coax.
TEST(ReferenceTables, FeedLineLossThickerLinesLoseLess)
{
    const std::vector<std::vector<std::string_view>> thickestFirst{
        {"LDF7-50A", "LDF5-50A", "LDF4-50A"},   // Heliax 1-5/8", 7/8", 1/2"
        {"FXA78-50J", "FXA12-50J", "FXA38-50J"}, // Cablewave 7/8", 1/2", 3/8"
        {"RG-17", "RG-213", "RG-8x"},           // 0.87", 0.405", 0.242" braided coax
        {"9913", "RG-213"},                     // the same size, air-spaced against solid
    };
    std::vector<std::vector<std::string_view>> comparisons = thickestFirst;
    for (std::string_view hardline :
         {"LDF7-50A", "FHJ-7", "LDF5-50A", "FXA78-50J", "3/4\" CATV", "LDF4-50A", "SLA12-50J", "FXA12-50J", "FXA38-50J"})
        comparisons.push_back({hardline, "RG-213", "RG-8x"});
    for (const auto& cables : comparisons) {
        for (std::size_t k = 1; k < cables.size(); ++k) {
            const auto& thick = lossRow(cables[k - 1]);
            const auto& thin = lossRow(cables[k]);
            for (std::size_t column = 1; column < thick.size(); ++column) {
                const auto thickLoss = numberIn(thick[column]);
                const auto thinLoss = numberIn(thin[column]);
                if (thickLoss && thinLoss)
                    EXPECT_LT(*thickLoss, *thinLoss)
                        << cables[k - 1] << " against " << cables[k] << " at " << kFeedLineLoss[0][column];
            }
        }
    }
}

// RG-213 worked out from its make: a 2.26 mm stranded copper centre in 7.24 mm of solid
// polyethylene (relative permittivity 2.25) under a copper braid. On HF the table may lie between
// the smooth-copper loss and twice it (stranding and braid; dielectric loss is still a few per
// cent there); above HF it may only lie above that floor.
TEST(ReferenceTables, FeedLineLossOfRg213AsWorkedOut)
{
    const auto frequencies = lossFrequencies();
    const auto& rg213 = lossRow("RG-213");
    for (std::size_t column = 1; column < rg213.size(); ++column) {
        const double megahertz = frequencies[column - 1];
        const double floor = smoothCopperLoss(megahertz, 2.26, 7.24, 2.25);
        const double shown = numberIn(rg213[column]).value();
        SCOPED_TRACE(kFeedLineLoss[0][column]);
        EXPECT_GE(shown + roundingOf(rg213[column]), floor);
        if (megahertz <= 30)
            EXPECT_LE(shown - roundingOf(rg213[column]), 2 * floor);
    }
    EXPECT_NEAR(smoothCopperLoss(14, 2.26, 7.24, 2.25), 0.51, 0.01); // the sum done by hand
}

TEST(ReferenceTables, FeedLineLossKeepsItsShownTexts)
{
    // The table is shown as it stands: the inch sign in a name, a word where a number might be.
    EXPECT_EQ(kFeedLineLoss[5][0], "3/4\" CATV");
    EXPECT_EQ(lossRow("RG-8x")[10], "wow");
    EXPECT_FALSE(numberIn("wow"));
    EXPECT_DOUBLE_EQ(numberIn(".03").value(), 0.03);
    EXPECT_DOUBLE_EQ(numberIn("10,000").value(), 10000);
    EXPECT_DOUBLE_EQ(numberIn("10^9").value(), 1e9);
}

// The resistor colour code as published: black to white stand for the digits 0 to 9 in that
// order, each multiplying by ten to its digit; gold and silver multiply by 0.1 and 0.01; gold,
// silver and no band at all give tolerances of 5, 10 and 20 per cent.
TEST(ReferenceTables, ResistorColorCodesAsPublished)
{
    // The header is shown as it stands, its spelling too.
    EXPECT_EQ(kResistorColorCodes[0],
              (std::array<std::string_view, 5>{"Color", "1st Digit", "2nd Digit", "Mulitplier", "Tolerance"}));

    const std::string_view digitColours[] = {"Black", "Brown", "Red",    "Orange", "Yellow",
                                             "Green", "Blue",  "Violet", "Grey",   "White"};
    for (int digit = 0; digit <= 9; ++digit) {
        const auto& row = kResistorColorCodes[static_cast<std::size_t>(digit) + 1];
        SCOPED_TRACE(digitColours[digit]);
        EXPECT_EQ(row[0], digitColours[digit]);
        EXPECT_EQ(numberIn(row[1]), digit);
        EXPECT_EQ(numberIn(row[2]), digit);
        EXPECT_EQ(numberIn(row[3]), std::pow(10.0, digit));
    }

    const struct
    {
        std::string_view colour;
        std::optional<double> multiplier;
        std::string_view tolerance;
    } bands[] = {
        {"Brown", 10, "1%"}, {"Red", 100, "2%"}, {"Gold", 0.1, "5%"}, {"Silver", 0.01, "10%"}, {"None", {}, "20%"},
    };
    for (const auto& band : bands) {
        SCOPED_TRACE(band.colour);
        const auto* row = std::find_if(kResistorColorCodes.begin(), kResistorColorCodes.end(),
                                       [&](const auto& r) { return r[0] == band.colour; });
        ASSERT_NE(row, kResistorColorCodes.end());
        EXPECT_EQ(numberIn((*row)[3]), band.multiplier);
        EXPECT_EQ((*row)[4], band.tolerance);
    }
    // Only the digit colours give digits; every tolerance is a percentage or left blank.
    for (std::size_t row = 11; row < kResistorColorCodes.size(); ++row) {
        EXPECT_EQ(kResistorColorCodes[row][1], "") << kResistorColorCodes[row][0];
        EXPECT_EQ(kResistorColorCodes[row][2], "") << kResistorColorCodes[row][0];
    }
    for (std::size_t row = 1; row < kResistorColorCodes.size(); ++row) {
        const std::string_view tolerance = kResistorColorCodes[row][4];
        if (!tolerance.empty())
            EXPECT_TRUE(tolerance.ends_with('%') && numberIn(tolerance.substr(0, tolerance.size() - 1)))
                << kResistorColorCodes[row][0] << ": " << tolerance;
    }
}

// The worked example under the table agrees with the table: its colours read through the table
// give the value it states, and with no tolerance band the tolerance of "None".
TEST(ReferenceTables, TheResistorExampleReadsFromTheTable)
{
    const std::string_view example = kResistorExample;
    ASSERT_TRUE(example.starts_with("Example - "));
    const auto bandsEnd = example.find(" = ");
    ASSERT_NE(bandsEnd, std::string_view::npos);
    std::vector<std::string_view> colours;
    for (std::string_view rest = example.substr(10, bandsEnd - 10); !rest.empty();) {
        const auto dash = rest.find('-');
        colours.push_back(rest.substr(0, dash));
        rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
    }
    ASSERT_EQ(colours.size(), 3u);
    auto rowOf = [](std::string_view colour) {
        return std::find_if(kResistorColorCodes.begin() + 1, kResistorColorCodes.end(),
                            [&](const auto& r) { return r[0] == colour; });
    };
    for (auto colour : colours)
        ASSERT_NE(rowOf(colour), kResistorColorCodes.end()) << colour;
    const double ohms = (*numberIn((*rowOf(colours[0]))[1]) * 10 + *numberIn((*rowOf(colours[1]))[2])) *
                        *numberIn((*rowOf(colours[2]))[3]);
    EXPECT_DOUBLE_EQ(ohms, 2200);
    EXPECT_NE(example.find(" = 2200 ohms or 2.2k, "), std::string_view::npos) << example;
    EXPECT_TRUE(example.ends_with(std::string(", ") + std::string((*rowOf("None"))[4]) + " Tolerance")) << example;
}

TEST(ReferenceTables, GridsAreWrittenHeadersFirst)
{
    const std::vector<Cell> expected{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 1}, {2, 1}, {1, 2}, {2, 2}};
    EXPECT_EQ(fillOrder(3, 3), expected);
    const auto order = fillOrder(11, 14);
    ASSERT_EQ(order.size(), 154u);
    EXPECT_EQ(order[10], (Cell{10, 0}));
    EXPECT_EQ(order[11], (Cell{0, 1}));
    EXPECT_EQ(order[23], (Cell{0, 13}));
    EXPECT_EQ(order[24], (Cell{1, 1}));
    EXPECT_EQ(order.back(), (Cell{10, 13}));
    EXPECT_TRUE(fillOrder(0, 5).empty());
}

TEST(ReferenceTables, TheNamesakeNoteBreaksItsLinesAfterASpace)
{
    const std::string_view note = kNamesakeNote;
    EXPECT_TRUE(note.starts_with("Ohms law, sometimes more correctly called Ohm's Law, named after Mr. \r\nGeorg Ohm"));
    EXPECT_TRUE(note.ends_with("apply to a.c., d.c. or r.f. (radio frequency)."));
    std::size_t breaks = 0;
    for (std::size_t at = note.find("\r\n"); at != std::string_view::npos; at = note.find("\r\n", at + 2)) {
        ++breaks;
        EXPECT_EQ(note[at - 1], ' ');
    }
    EXPECT_EQ(breaks, 4u);
    EXPECT_EQ(note.find('\n'), note.find("\r\n") + 1); // no bare line feed
}

} // namespace
