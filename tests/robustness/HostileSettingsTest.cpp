// SPDX-License-Identifier: GPL-3.0-or-later
// Every program against a settings file it cannot use (a folder in its place, binary junk, a
// 50 MB file): each starts or refuses cleanly, with the window or box its start-up calls for,
// and none crashes or hangs.
#include "tests/support/Files.h"
#include "tests/support/WindowSearch.h"
#include "tests/support/XvfbServer.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tavrix::test;

namespace {

bool mappedWindowTitled(const std::string& title)
{
    return findWindow({.title = title}).has_value();
}

struct Hostile
{
    const char* name;
    std::function<void(const fs::path&)> make;
};

const Hostile kHostileFiles[] = {
    {"a folder", [](const fs::path& ini) { fs::create_directory(ini); }},
    {"binary junk",
     [](const fs::path& ini) {
         std::string junk(65536, '\0');
         for (std::size_t i = 0; i < junk.size(); i += 3)
             junk[i] = static_cast<char>(i * 131);
         writeFile(ini.string(), junk);
     }},
    {"50 MB without a line end",
     [](const fs::path& ini) { writeFile(ini.string(), std::string(50u << 20, '[')); }},
};

// What each program shows when the settings hold no call sign.
struct Expectation
{
    const char* program;
    const char* window;
};
const Expectation kPrograms[] = {
    {"swr", "Information"}, // "Please Run Tavrix First..."
    {"pomarit", "Information"}, {"mivune", "Information"},
    {"quellor", "Information"}, {"sorpeli", "Sorpeli"}, // needs no call sign
};

TEST(HostileSettings, EveryProgramStartsOrRefusesCleanly)
{
    XvfbServer x;
    ASSERT_TRUE(x.running());
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    X11Client hostStandIn;
    for (const Hostile& hostile : kHostileFiles) {
        SCOPED_TRACE(hostile.name);
        const fs::path dir = makeTempFolder("tavrix-hostile");
        ASSERT_FALSE(dir.empty());
        hostile.make(dir / "tavrix.ini");

        // The host finds no call sign and opens its first-run dialogue.
        fs::copy_file(std::string(PROGRAMS_DIR) + "/tavrix", dir / "tavrix");
        {
            Process host({(dir / "tavrix").string()}, dir.string());
            EXPECT_TRUE(waitFor([] { return mappedWindowTitled("Information"); }, 30)) << "host";
            EXPECT_TRUE(host.running());
        }
        EXPECT_TRUE(waitFor([] { return !mappedWindowTitled("Information"); }, 10));

        const std::uint32_t presence = hostStandIn.createWindow("Tavrix Settings");
        for (const Expectation& expected : kPrograms) {
            SCOPED_TRACE(expected.program);
            {
                Process tool({std::string(PROGRAMS_DIR) + "/" + expected.program}, dir.string());
                EXPECT_TRUE(waitFor([&] { return mappedWindowTitled(expected.window); }, 30));
                EXPECT_TRUE(tool.running());
            }
            // Ended; its window goes before the next program's is looked for.
            EXPECT_TRUE(waitFor([&] { return !mappedWindowTitled(expected.window); }, 10));
        }
        hostStandIn.destroyWindow(presence);
        fs::remove_all(dir);
    }
}

} // namespace
