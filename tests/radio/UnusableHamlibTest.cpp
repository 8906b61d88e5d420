// SPDX-License-Identifier: GPL-3.0-or-later
// A hamlib that cannot be used, put in the loader's way: one too old, and a file that is no
// library at all. Nothing waits for ever: the rig list is empty, the dialog and the keying say
// why in a line, and the program goes on.
#include "tests/support/Files.h"
#include "tests/support/XvfbServer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace tavrix::test;

namespace {

std::map<std::string, std::string> probeWith(const std::string& libraryFolder, const std::string& folder)
{
    ::setenv("LD_LIBRARY_PATH", libraryFolder.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Process probe({TAVRIX_HAMLIB_PROBE}, folder, folder + "probe.out");
    ::unsetenv("LD_LIBRARY_PATH");
    std::map<std::string, std::string> said;
    if (probe.wait(20) != 0)
        return said;
    std::istringstream lines(readFile(folder + "probe.out"));
    for (std::string line; std::getline(lines, line);) {
        const auto space = line.find(' ');
        said[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return said;
}

TEST(UnusableHamlibTest, IsExplainedInALineAndHoldsNothingUp)
{
    const std::string folder = makeTempFolder("tavrix-old-hamlib");
    ASSERT_FALSE(folder.empty());
    std::filesystem::create_directory(folder + "junk");
    writeFile(folder + "junk/libhamlib.so.4", "not a library\n");
    struct Case
    {
        const char* name;
        std::string libraries;
        std::string why;
    };
    const Case cases[] = {
        {"older than 4.5", TAVRIX_OLD_HAMLIB_DIR, "The hamlib installed is too old: Tavrix needs hamlib 4.5 or later"},
        {"not a library", folder + "junk", "hamlib cannot be loaded: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto said = probeWith(c.libraries, folder);
        ASSERT_FALSE(said.empty()) << "the probe did not end, or failed";
        EXPECT_EQ(said.at("rigs"), "0");
        EXPECT_TRUE(said.at("problem").starts_with(c.why)) << said.at("problem");
        EXPECT_TRUE(said.at("dialog").starts_with(c.why)) << said.at("dialog");
        EXPECT_NE(said.at("dialog").find("Keying the transmitter"), std::string::npos) << said.at("dialog");
        EXPECT_TRUE(said.at("key").starts_with(c.why)) << said.at("key");
    }
    std::filesystem::remove_all(folder);
}

} // namespace
