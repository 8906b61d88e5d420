// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Error.h"
#include "core/IntegerText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(IntegerText, ReadsEverySyntax)
{
    struct Row
    {
        const char* name;
        std::string_view text;
        std::optional<std::int32_t> expected;
    };
    const Row rows[] = {
        {"decimal", "32", 32},
        {"blanks before", "   32", 32},
        {"plus", "+32", 32},
        {"minus", "-4", -4},
        {"leading zeros", "0032", 32},
        {"0x prefix", "0x20", 32},
        {"0X prefix with upper digits", "0XFF", 255},
        {"dollar hex", "$20", 32},
        {"dollar hex lower case", "$ff", 255},
        {"signed dollar hex", "-$10", -16},
        {"blanks before dollar", "  $10", 16},
        {"hex pattern is negative", "$FFFFFFFF", -1},
        {"0x pattern is negative", "0x80000000", INT32_MIN},
        {"hex leading zeros do not count", "$000000001", 1},
        {"negated pattern wraps", "-$80000000", INT32_MIN},
        {"largest", "2147483647", INT32_MAX},
        {"smallest", "-2147483648", INT32_MIN},
        {"empty", "", std::nullopt},
        {"blank only", " ", std::nullopt},
        {"trailing letters", "32px", std::nullopt},
        {"trailing blank", "32 ", std::nullopt},
        {"letters", "abc", std::nullopt},
        {"sign alone", "-", std::nullopt},
        {"dollar alone", "$", std::nullopt},
        {"0x alone", "0x", std::nullopt},
        {"0x with bad digit", "0xG1", std::nullopt},
        {"0x after blanks", " 0x20", std::nullopt},
        {"0x after sign", "-0x20", std::nullopt},
        {"hex too large", "$100000000", std::nullopt},
        {"decimal too large", "2147483648", std::nullopt},
        {"decimal too small", "-2147483649", std::nullopt},
        {"far too large", "99999999999999999999999", std::nullopt},
        {"decimal point", "3.0", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tavrix::parseInteger(row.text), row.expected);
    }
}

TEST(IntegerText, ConversionErrorQuotesTheText)
{
    EXPECT_EQ(tavrix::toInteger("600"), 600);
    try {
        tavrix::toInteger("");
        FAIL() << "an empty text is no integer";
    } catch (const tavrix::Error& error) {
        EXPECT_STREQ(error.what(), "'' is not a valid integer value");
    }
}

} // namespace
