// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Error.h"
#include "core/StyleText.h"

#include <gtest/gtest.h>

using tavrix::FontStyles;

namespace {

constexpr FontStyles kBoldItalic{true, true, false, false};

TEST(StyleText, WritesNamesInOrder)
{
    EXPECT_EQ(tavrix::styleSetToText({}), "[]");
    EXPECT_EQ(tavrix::styleSetToText({true, false, false, false}), "[fsBold]");
    EXPECT_EQ(tavrix::styleSetToText({true, false, true, false}), "[fsBold,fsUnderline]");
    EXPECT_EQ(tavrix::styleSetToText({true, false, false, true}), "[fsBold,fsStrikeOut]");
    EXPECT_EQ(tavrix::styleSetToText({true, true, true, true}), "[fsBold,fsItalic,fsUnderline,fsStrikeOut]");
}

TEST(StyleText, ReadsTolerantly)
{
    struct Row
    {
        const char* text;
        FontStyles expected;
    };
    const Row rows[] = {
        {"[fsBold,fsItalic]", kBoldItalic},
        {"fsBold fsItalic", kBoldItalic},
        {"[ FSBOLD ; fsitalic ]", kBoldItalic},
        {"fsbold,,fsitalic", kBoldItalic},
        {"fsItalic,fsBold,fsBold", kBoldItalic},
        {"\t[fsBold]\x01,\x7f" "fsItalic", kBoldItalic}, // control characters are blanks, DEL a separator
        {"", {}},
        {"[]", {}},
        {"[ , ]", {}},
        {"[fsUnderline,fsStrikeOut]", {false, false, true, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(tavrix::textToStyleSet(row.text), row.expected);
    }
}

TEST(StyleText, UnknownNameFailsNamingIt)
{
    const struct
    {
        const char* text;
        const char* message;
    } rows[] = {
        {"[Bold]", "StringToSet: 'Bold' is not a valid literal for the set type"},
        {"[fs-Bold]", "StringToSet: 'fs' is not a valid literal for the set type"},
        {"[fsBold,fs_Heavy]", "StringToSet: 'fs_Heavy' is not a valid literal for the set type"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        try {
            tavrix::textToStyleSet(row.text);
            ADD_FAILURE() << "no error";
        } catch (const tavrix::Error& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

} // namespace
