// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Error.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>

using tavrix::NumberFormat;

namespace {

const NumberFormat kEnglish{".", ","};
const NumberFormat kGerman{",", "."};
const NumberFormat kArabic{"\xd9\xab", "\xd9\xac"};      // U+066B and U+066C, two bytes each
const NumberFormat kFrench{",", "\xe2\x80\xaf"};        // narrow no-break space, three bytes

std::string parseError(std::string_view text, const NumberFormat& format = kEnglish)
{
    try {
        tavrix::parseNumber(text, format);
    } catch (const tavrix::Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(ParseNumber, AcceptsTheEntrySyntax)
{
    struct Row
    {
        const char* name;
        std::string_view text;
        NumberFormat format;
        long double expected;
    };
    const Row rows[] = {
        {"plain integer", "12", kEnglish, 12},
        {"blanks around", " 5 ", kEnglish, 5},
        {"plus sign", "+3", kEnglish, 3},
        {"minus and fraction", "-2.5", kEnglish, -2.5L},
        {"lone separator is zero", ".", kEnglish, 0},
        {"separator last", "5.", kEnglish, 5},
        {"separator first", ".5", kEnglish, 0.5L},
        {"leading zeros", "007", kEnglish, 7},
        {"exponent", "1e3", kEnglish, 1000},
        {"negative exponent", "1E-2", kEnglish, 0.01L},
        {"exponent without digits", "1e", kEnglish, 1},
        {"exponent sign without digits", "2.5e-", kEnglish, 2.5L},
        {"lone separator with exponent", "-.5e1 ", kEnglish, -5},
        {"comma locale", "2,5", kGerman, 2.5L},
        {"two-byte separator", "2\xd9\xab" "5", kArabic, 2.5L},
        {"largest extended value", "1.18973149535723176502e4932", kEnglish, LDBL_MAX},
        {"underflow reads as zero", "1e-5000", kEnglish, 0},
        {"long exponent of zeros", "1e00000000000000000000002", kEnglish, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tavrix::parseNumber(row.text, row.format), row.expected);
    }
}

TEST(ParseNumber, KeepsExtendedPrecision)
{
    // 0.1 as long double is not 0.1 as double: the parse must not pass through double.
    EXPECT_EQ(tavrix::parseNumber("0.1", kEnglish), 0.1L);
    EXPECT_NE(tavrix::parseNumber("0.1", kEnglish), static_cast<long double>(0.1));
}

TEST(ParseNumber, RejectsEverythingElseQuotingTheWholeText)
{
    struct Row
    {
        const char* name;
        std::string_view text;
        NumberFormat format;
    };
    const Row rows[] = {
        {"empty", "", kEnglish},
        {"one blank", " ", kEnglish},
        {"two separators", "1.2.3", kEnglish},
        {"letters", "abc", kEnglish},
        {"thousands separator", "1,000", kEnglish},
        {"point in a comma locale", "1.5", kGerman},
        {"sign alone", "-", kEnglish},
        {"exponent without mantissa", "e5", kEnglish},
        {"trailing letter", "1e5x", kEnglish},
        {"blank inside", "1 2", kEnglish},
        {"blank inside exponent", "1e 5", kEnglish},
        {"tab is no blank", "\t1", kEnglish},
        {"fractional exponent", "1e5.5", kEnglish},
        {"two signs", "--1", kEnglish},
        {"hexadecimal", "0x10", kEnglish},
        {"beyond extended range", "1.2e4932", kEnglish},
        {"huge exponent", "1e99999999999999999999", kEnglish},
        {"negative beyond range", "-1e5000", kEnglish},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parseError(row.text, row.format),
                  "'" + std::string(row.text) + "' is not a valid floating point value");
    }
}

TEST(ParseNumber, IgnoresTheProcessLocale)
{
    // Window programs run with the user's locale set for the C library; the parse must not follow it.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        FAIL() << "no de_DE.UTF-8 locale on this machine: generate it (scripts/setup.sh does)";
    EXPECT_EQ(tavrix::parseNumber("2.5", kEnglish), 2.5L);
    EXPECT_EQ(tavrix::formatFixed(2.5L, 1, true, kEnglish), "2.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FormatFixed, RoundsToTheDecimalsAndEightDigits)
{
    struct Row
    {
        const char* name;
        long double value;
        int decimals;
        bool thousands;
        NumberFormat format;
        std::string expected;
    };
    const Row rows[] = {
        {"exact", 1.5L, 1, true, kEnglish, "1.5"},
        {"rounded down", 2.618L, 1, true, kEnglish, "2.6"},
        {"thousands", 1999.0L, 1, true, kEnglish, "1,999.0"},
        {"too small for one decimal", 0.04L, 1, true, kEnglish, "0.0"},
        {"negative", -3, 1, true, kEnglish, "-3.0"},
        {"horizon", 44.27L, 1, true, kEnglish, "44.3"},
        {"horizon thousands", 1400, 1, true, kEnglish, "1,400.0"},
        {"half away from zero", 0.25L, 1, true, kEnglish, "0.3"},
        {"negative half away from zero", -0.25L, 1, true, kEnglish, "-0.3"},
        {"half decided at 18 digits", 2.45L, 1, true, kEnglish, "2.5"},
        {"rounds up into a new digit", 0.0625L, 1, true, kEnglish, "0.1"},
        {"carry through nines", 9.96L, 1, true, kEnglish, "10.0"},
        {"negative rounded to zero has no sign", -0.04L, 1, true, kEnglish, "0.0"},
        {"negative zero", -0.0L, 1, true, kEnglish, "0.0"},
        {"eight significant digits", 1234567.89L, 1, true, kEnglish, "1,234,567.9"},
        {"eight digits before the point", 12345678.9L, 1, true, kEnglish, "12,345,679.0"},
        {"carry to 10^8 goes scientific", 99999999.96L, 1, true, kEnglish, "1E8"},
        {"scientific", 123456789, 1, true, kEnglish, "1.2345679E8"},
        {"negative scientific", -123456789, 1, true, kEnglish, "-1.2345679E8"},
        {"large power", 1e20L, 1, true, kEnglish, "1E20"},
        {"largest extended", LDBL_MAX, 1, true, kEnglish, "1.1897315E4932"},
        {"tiny", 1e-4000L, 1, true, kEnglish, "0.0"},
        {"three decimals", 28.4L, 3, false, kEnglish, "28.400"},
        {"three decimals rounded", 3.5L / 3, 3, false, kEnglish, "1.167"},
        {"no separators", 1234.5L, 3, false, kEnglish, "1234.500"},
        {"below one", 7.0L / 11, 3, false, kEnglish, "0.636"},
        {"leading zeros of a small value", 0.0005L, 3, false, kEnglish, "0.001"},
        {"three decimals limited by eight digits", 123456.7891L, 3, false, kEnglish, "123456.790"},
        {"comma locale", 2.5L, 1, true, kGerman, "2,5"},
        {"comma locale thousands", 1999, 1, true, kGerman, "1.999,0"},
        {"multi-byte thousands", 1234567, 1, true, kFrench, "1\xe2\x80\xaf" "234\xe2\x80\xaf" "567,0"},
        {"multi-byte decimal", 2.5L, 1, true, kArabic, "2\xd9\xab" "5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tavrix::formatFixed(row.value, row.decimals, row.thousands, row.format), row.expected);
    }
}

TEST(FormatGeneral, WritesFifteenSignificantDigits)
{
    struct Row
    {
        const char* name;
        double value;
        NumberFormat format;
        std::string expected;
    };
    const Row rows[] = {
        {"integer", 3, kEnglish, "3"},
        {"square root of two", std::sqrt(2.0), kEnglish, "1.4142135623731"},
        {"a third of 100", 100.0 / 3, kEnglish, "33.3333333333333"},
        {"smallest plain", 0.0001, kEnglish, "0.0001"},
        {"below plain", 0.00001, kEnglish, "1E-5"},
        {"10^15", 1e15, kEnglish, "1E15"},
        {"largest plain", 999999999999999.0, kEnglish, "999999999999999"},
        {"sixteen nines round up", 9999999999999999.0, kEnglish, "1E16"},
        {"negative scientific", -2.5e-7, kEnglish, "-2.5E-7"},
        {"zero", 0.0, kEnglish, "0"},
        {"negative zero", -0.0, kEnglish, "0"},
        {"binary noise rounded away", 0.1 + 0.2, kEnglish, "0.3"},
        {"plain fraction", 123456.789, kEnglish, "123456.789"},
        {"negative", -12.5, kEnglish, "-12.5"},
        {"huge", 1e301, kEnglish, "1E301"},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min(), kEnglish, "4.94065645841247E-324"},
        {"comma locale", 1.5, kGerman, "1,5"},
        {"comma locale scientific", 1.5e20, kGerman, "1,5E20"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tavrix::formatGeneral(row.value, row.format), row.expected);
    }
}

} // namespace
