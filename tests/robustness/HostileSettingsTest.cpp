// SPDX-License-Identifier: GPL-3.0-or-later
// Every program against a settings file it cannot use (a folder in its place, binary junk, a
// 50 MB file): each starts or refuses cleanly, with the window or box its start-up calls for,
// and none crashes or hangs. And against one it must use though it looks odd: a file saved on
// Windows, byte-order mark first.
#include "core/IdLog.h"
#include "tests/support/Files.h"
#include "tests/support/WindowSearch.h"
#include "tests/support/XvfbServer.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <regex>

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

/// How many lines of `text` match `pattern` whole.
std::size_t linesMatching(const std::string& text, const std::string& pattern)
{
    const std::regex line("^" + pattern + "\r?$", std::regex::multiline);
    return static_cast<std::size_t>(std::distance(std::sregex_iterator(text.begin(), text.end(), line), {}));
}

TEST(HostileSettings, AFileThatBeginsWithAByteOrderMarkIsReadAndWrittenByEveryProgram)
{
    XvfbServer x;
    ASSERT_TRUE(x.running());
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const std::string dir = makeTempFolder("tavrix-bom");
    ASSERT_FALSE(dir.empty());
    for (const char* program : {"tavrix", "quellor", "sorpeli", "mivune", "swr", "pomarit"})
        fs::create_symlink(fs::path(PROGRAMS_DIR) / program, dir + program);
    const std::string kMark = "\xEF\xBB\xBF";
    writeFile(dir + "tavrix.ini", kMark + "[Settings]\r\nCallSign=Q1XY\r\nTimer=On\r\nBeacon=On\r\n"
                                          "Beacon-Time=2\r\nSound_Type=CC\r\nSWRTop=120\r\nSWRLeft=140\r\n");

    Process host({dir + "tavrix"}, dir);
    // No first-run prompt: the call sign and the ID's choices are read.
    ASSERT_TRUE(waitFor([] { return findWindow(kHostWindow).has_value(); }, 30))
        << "no host window" << (mappedWindowTitled("Information") ? ": it asks for the call sign" : "");
    const auto hostTitle = [] {
        const auto window = findWindow(kHostWindow);
        return window ? window->title : std::string();
    };
    EXPECT_TRUE(waitFor([&] { return hostTitle().starts_with("Beacon in CW is On"); }, 10)) << hostTitle();
    EXPECT_FALSE(mappedWindowTitled("Information"));
    // It identifies (there is no sound card here: the log has the attempt all the same).
    EXPECT_TRUE(waitFor([&] { return !tavrix::idlog::readNewestFirst(dir + "tavrix-id.log").empty(); }, 20))
        << "no identification";

    // Each tool finds the call sign (the one that needs none shows it in its caption), and the
    // one with stored places opens there.
    const std::pair<const char*, const char*> tools[] = {{"swr", "SWR Calculator"},
                                                         {"pomarit", "Radio Horizon Calculator"},
                                                         {"mivune", "Harmonics Calculator"},
                                                         {"quellor", "Ohm's Law Calculator"},
                                                         {"sorpeli", "Sorpeli for Q1XY"}};
    X11Client client;
    for (const auto& [program, title] : tools) {
        SCOPED_TRACE(program);
        Process tool({dir + program}, dir);
        ASSERT_TRUE(waitFor([&] { return mappedWindowTitled(title); }, 30)) << "no window, or not its own";
        if (std::string(program) == "swr") {
            EXPECT_EQ(client.position(windowId({.title = title})), std::make_pair(140, 120));
        }
        closeWindow(windowId({.title = title}));
        EXPECT_EQ(tool.wait(30), 0);
    }
    closeWindow(findWindow(kHostWindow)->id);
    EXPECT_EQ(host.wait(30), 0);

    // Each program wrote its keys into the one section: none doubled, none lost.
    const std::string after = readFile(dir + "tavrix.ini");
    EXPECT_EQ(linesMatching(after, "\\[Settings\\]") + linesMatching(after, kMark + "\\[Settings\\]"), 1u)
        << after;
    for (const char* key : {"CallSign", "Timer", "Beacon", "Sound_Type", "IDTop", "SWRTop", "RHTop", "HarTop",
                            "OhmTop", "BPTop"})
        EXPECT_EQ(linesMatching(after, std::string(key) + "=.*"), 1u) << key << " in\n" << after;
    EXPECT_EQ(linesMatching(after, "Timer=On"), 1u) << after;
    fs::remove_all(dir);
}

} // namespace
