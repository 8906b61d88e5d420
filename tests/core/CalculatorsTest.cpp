// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Calculators.h"
#include "core/Error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <optional>

using namespace tavrix::calculators;
using tavrix::NumberFormat;

namespace {

const NumberFormat kEnglish{".", ","};
const NumberFormat kComma{",", "."};

// The text a calculation shows, its error message, or "(nothing)" when OK does nothing.
std::string outcome(const std::function<std::optional<std::string>()>& calculate)
{
    try {
        return calculate().value_or("(nothing)");
    } catch (const tavrix::Error& error) {
        return error.what();
    }
}

TEST(Swr, ResultsAndErrors)
{
    const struct
    {
        const char* forward;
        const char* reverse;
        NumberFormat format;
        const char* expected;
    } rows[] = {
        {"100", "4", kEnglish, "SWR is 1.5:1"},
        {"100", "25", kEnglish, "SWR is 3.0:1"},
        {"5", "1", kEnglish, "SWR is 2.6:1"},
        {"10", "1", kEnglish, "SWR is 1.9:1"},
        {"100", "0", kEnglish, "SWR is 1.0:1"},
        {"1", "0.998001", kEnglish, "SWR is 1,999.0:1"},
        {"100", "400", kEnglish, "The reverse power must be less than the forward power"},
        {"100", "100.0001", kEnglish, "The reverse power must be less than the forward power"},
        {"-100", "-25", kEnglish, "SWR is 3.0:1"},
        {" 100 ", "4", kEnglish, "SWR is 1.5:1"},
        {"00", "1", kEnglish, "Floating point division by zero"}, // only "0" itself is the short-cut
        {"100", "100", kEnglish, "The reverse power must be less than the forward power"},
        {"-100", "-400", kEnglish, "The reverse power must be less than the forward power"},
        {"0.0", "0", kEnglish, "Invalid floating point operation"},
        {"0.0", "5", kEnglish, "Floating point division by zero"},
        {"-100", "4", kEnglish, "Invalid floating point operation"},
        {"1e-4000", "1e4000", kEnglish, "Floating point overflow"},
        {"100", "1.2.3", kEnglish, "'1.2.3' is not a valid floating point value"},
        {"abc", "xyz", kEnglish, "'xyz' is not a valid floating point value"}, // the reverse power is read first
        {"100", "", kEnglish, "'' is not a valid floating point value"},
        {"0", "not a number", kEnglish, "(nothing)"},
        {"", "not a number", kEnglish, "(nothing)"},
        {"2,5", "0,1", kComma, "SWR is 1,5:1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.forward) + " / " + row.reverse);
        EXPECT_EQ(outcome([&] { return swrCaption(row.forward, row.reverse, row.format); }), row.expected);
    }
}

TEST(Horizon, ResultsAndErrors)
{
    const struct
    {
        const char* height;
        NumberFormat format;
        const char* expected;
    } rows[] = {
        {"100", kEnglish, "14.0 Miles to Radio Horizon."},
        {"25", kEnglish, "7.0 Miles to Radio Horizon."},
        {"50", kEnglish, "9.9 Miles to Radio Horizon."},
        {"1000", kEnglish, "44.3 Miles to Radio Horizon."},
        {"1000000", kEnglish, "1,400.0 Miles to Radio Horizon."},
        {"0.0", kEnglish, "0.0 Miles to Radio Horizon."},
        {" 0", kEnglish, "0.0 Miles to Radio Horizon."},
        {"0", kEnglish, "(nothing)"},
        {"", kEnglish, "(nothing)"},
        {"-100", kEnglish, "Invalid floating point operation"},
        {"1.2.3", kEnglish, "'1.2.3' is not a valid floating point value"},
        {"2,5", kComma, "2,2 Miles to Radio Horizon."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.height);
        EXPECT_EQ(outcome([&] { return horizonCaption(row.height, row.format); }), row.expected);
    }
}

std::vector<std::string> harmonics(const char* text, Direction direction)
{
    const long double f = tavrix::parseNumber(text, kEnglish);
    std::vector<std::string> rows;
    for (int factor = 2; factor <= 11; ++factor)
        rows.push_back(harmonicText(f, factor, direction, kEnglish));
    return rows;
}

TEST(Harmonics, RowsUpAndDown)
{
    // Each row is the frequency times (up) or over (down) 2 to 11, to three decimals.
    const auto up = harmonics("14.2", Direction::Up);
    ASSERT_EQ(up.size(), 10u);
    EXPECT_EQ(up[0], "28.400");  // 2 x 14.2
    EXPECT_EQ(up[3], "71.000");  // 5 x 14.2
    EXPECT_EQ(up[9], "156.200"); // 11 x 14.2
    const auto down = harmonics("3.5", Direction::Down);
    ASSERT_EQ(down.size(), 10u);
    EXPECT_EQ(down[0], "1.750"); // 3.5 / 2
    EXPECT_EQ(down[1], "1.167"); // 3.5 / 3 = 1.1666..., rounded up
    EXPECT_EQ(down[6], "0.438"); // 3.5 / 8 = 0.4375 exactly: the half rounds away from zero
    EXPECT_EQ(down[9], "0.318"); // 3.5 / 11 = 0.31818...
    for (int factor = 2; factor <= 11; ++factor) {
        SCOPED_TRACE(factor);
        // Within the rounding to three decimals (and a hair for the binary fractions).
        EXPECT_NEAR(std::stod(up[factor - 2]), 14.2 * factor, 0.0005 + 1e-12);
        EXPECT_NEAR(std::stod(down[factor - 2]), 3.5 / factor, 0.0005 + 1e-12);
        EXPECT_EQ(up[factor - 2].size() - up[factor - 2].find('.'), 4u) << "three decimals";
    }
    EXPECT_EQ(harmonics(" 14.2 ", Direction::Up), up);
    EXPECT_EQ(harmonics("0", Direction::Up), std::vector<std::string>(10, "0.000"));

    const struct
    {
        const char* frequency;
        Direction direction;
        const char* firstRow;
        const char* secondRow;
    } rows[] = {
        {"0.125", Direction::Down, "0.063", "0.042"},
        {"0.001", Direction::Down, "0.001", "0.000"},
        {"1234567.891", Direction::Up, "2469135.800", "3703703.700"},
        {"123456789", Direction::Up, "2.4691358E8", "3.7037037E8"},
        {"50000000", Direction::Up, "1E8", "1.5E8"},
        {"-7", Direction::Up, "-14.000", "-21.000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frequency);
        const auto result = harmonics(row.frequency, row.direction);
        EXPECT_EQ(result[0], row.firstRow);
        EXPECT_EQ(result[1], row.secondRow);
    }
}

TEST(Harmonics, OverflowStopsAtItsRow)
{
    const long double f = 8e307L; // twice fits a double, three times does not
    EXPECT_EQ(harmonicText(f, 2, Direction::Up, kEnglish), "1.6E308");
    EXPECT_THROW(harmonicText(f, 3, Direction::Up, kEnglish), tavrix::Error);
    try {
        harmonicText(1e400L, 11, Direction::Down, kEnglish); // fits extended, not a double
        FAIL();
    } catch (const tavrix::Error& error) {
        EXPECT_STREQ(error.what(), "Floating point overflow");
    }
}

} // namespace
