// SPDX-License-Identifier: GPL-3.0-or-later
// Under a window manager that frames its windows (openbox), a stored position is the frame's
// top-left corner: closing and starting again puts the window back where it was, run after run,
// instead of creeping up by the height of its title bar.
#include "core/SettingsFile.h"
#include "tests/support/Files.h"
#include "tests/support/WindowSearch.h"
#include "tests/support/XvfbServer.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tavrix::test;

namespace {

std::uint32_t mappedWindowOfClass(std::string_view className, const std::string& title)
{
    return windowId({.title = title, .className = std::string(className)});
}

TEST(PositionsUnderAWindowManager, StayPutFromRunToRun)
{
    XvfbServer x;
    ASSERT_TRUE(x.running());
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    Process windowManager({"openbox"}, ".", "/dev/null");
    // The manager's own check window.
    ASSERT_TRUE(waitFor([] { return findWindow({.title = "Openbox", .mappedOnly = false}).has_value(); }, 20))
        << "openbox did not start";

    const std::string dir = makeTempFolder("tavrix-wm");
    ASSERT_FALSE(dir.empty());
    fs::copy_file(std::string(PROGRAMS_DIR) + "/tavrix", dir + "tavrix");
    writeFile(dir + "tavrix.ini",
              "[Settings]\nCallSign=Q1XY\nIDTop=300\nIDLeft=320\nSWRTop=100\nSWRLeft=120\n");

    Process host({dir + "tavrix"}, dir);
    ASSERT_TRUE(waitFor([] { return mappedWindowOfClass(tavrix::windowclass::kHost.name, "ID is Off") != 0; }, 30));
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        Process swr({std::string(PROGRAMS_DIR) + "/swr"}, dir);
        ASSERT_TRUE(waitFor([] { return mappedWindowOfClass(tavrix::windowclass::kTool.name, "SWR Calculator") != 0; }, 30));
        const std::uint32_t window = mappedWindowOfClass(tavrix::windowclass::kTool.name, "SWR Calculator");
        // Closed only once it sits in its frame: the tool has then been told of the frame too.
        ASSERT_TRUE(waitFor([&] { return framedByWindowManager(window); }, 20)) << "never framed";
        closeWindow(window);
        ASSERT_EQ(swr.wait(15), 0);
        const tavrix::SettingsFile settings(dir + "tavrix.ini");
        EXPECT_EQ(settings.readInteger("Settings", "SWRTop", 0), 100);
        EXPECT_EQ(settings.readInteger("Settings", "SWRLeft", 0), 120);
    }
    const std::uint32_t hostWindow = mappedWindowOfClass(tavrix::windowclass::kHost.name, "ID is Off");
    ASSERT_TRUE(waitFor([&] { return framedByWindowManager(hostWindow); }, 20))
        << "the host was never framed";
    closeWindow(hostWindow);
    ASSERT_EQ(host.wait(15), 0);
    const tavrix::SettingsFile settings(dir + "tavrix.ini");
    EXPECT_EQ(settings.readInteger("Settings", "IDTop", 0), 300);
    EXPECT_EQ(settings.readInteger("Settings", "IDLeft", 0), 320);
    fs::remove_all(dir);
}

} // namespace
