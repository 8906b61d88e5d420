// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DefaultTitle.h"
#include "core/Error.h"

#include <gtest/gtest.h>

namespace {

// Checks two small text functions: one ends a message with a full stop, the other makes a window
// title from a program path. The stop is added when the last character sorts after "." in ASCII,
// so "/" and "7" get one while ")", "!" and "'" do not; an empty message stays empty.
TEST(ErrorBoxText, AddsAFullStopAfterCharactersThatSortAfterIt)
{
    const struct
    {
        const char* message;
        const char* expected;
    } rows[] = {
        {"Unable to locate erp", "Unable to locate erp."},
        {"Error opening swr: 11.", "Error opening swr: 11."},
        {"Tavrix Already Running...", "Tavrix Already Running..."},
        {"Host program (Tavrix) not running!", "Host program (Tavrix) not running!"},
        {"ends in a bracket)", "ends in a bracket)"},
        {"ends in a slash/", "ends in a slash/."},
        {"ends in a digit 7", "ends in a digit 7."},
        {"ends in a quote'", "ends in a quote'"},
        {"Gr\xc3\xbc\xc3\x9f", "Gr\xc3\xbc\xc3\x9f."},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(tavrix::errorBoxText(row.message), row.expected);
    }
}

TEST(ApplicationTitle, ProgramNameWithItsFirstLetterUp)
{
    // The folder and a final extension are dropped, and the rest is lowered before its first
    // letter is raised.
    EXPECT_EQ(tavrix::defaultApplicationTitle("/opt/tavrix/pomarit"), "Pomarit");
    EXPECT_EQ(tavrix::defaultApplicationTitle("MIVUNE.EXE"), "Mivune");
    EXPECT_EQ(tavrix::defaultApplicationTitle("/x.y/swr"), "Swr");
}

} // namespace
