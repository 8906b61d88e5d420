// SPDX-License-Identifier: GPL-3.0-or-later
// The tools' start-up frame on a real X server: the walk that finds the host's presence window,
// the refusals without the host or its call sign, and the positions the tools keep.
#include "core/PresenceMarker.h"
#include "core/SettingsFile.h"
#include "suite/X11Windows.h"
#include "tests/support/Files.h"
#include "tests/support/WindowSearch.h"
#include "tests/support/XvfbServer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;
using namespace tavrix::test;

namespace {

class ToolsOnX11 : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_x = new XvfbServer;
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    static void TearDownTestSuite()
    {
        delete s_x;
        s_x = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_x->running()) << "Xvfb did not start";
        m_dir = makeTempFolder("tavrix-tools");
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void writeIni(const std::string& content) { writeFile(m_dir + "tavrix.ini", content); }
    std::string readIni() const { return readFile(m_dir + "tavrix.ini"); }
    // Starts a tool of the build in the test's folder, as the host would: by its path, in the
    // host's working directory.
    std::unique_ptr<Process> start(const char* tool)
    {
        return std::make_unique<Process>(std::vector<std::string>{std::string(TOOLS_DIR) + "/" + tool},
                                         m_dir);
    }

    static XvfbServer* s_x;
    std::string m_dir;
};

XvfbServer* ToolsOnX11::s_x = nullptr;

std::uint32_t windowTitled(const std::string& title, bool mapped = true)
{
    return windowId({.title = title, .mappedOnly = mapped});
}

// Closes the message box a tool shows, as the operator would with Enter.
void pressEnterIn(std::uint32_t window)
{
    runProgram({"xdotool", "windowfocus", "--sync", std::to_string(window)});
    runProgram({"xdotool", "key", "Return"});
}

TEST_F(ToolsOnX11, TheWalkFindsTheHiddenMarkerAnywhereInTheStack)
{
    X11Client client;
    EXPECT_EQ(tavrix::ui::findWindowByName(tavrix::kPresenceMarker), 0u) << "no host yet";

    for (int place : {0, 25, 50}) { // bottom, middle and top of the stacking order
        SCOPED_TRACE(place);
        std::vector<std::uint32_t> windows;
        std::uint32_t marker = 0;
        for (int i = 0; i <= 50; ++i) {
            if (i == place)
                windows.push_back(marker = client.createWindow("tavrix SETTINGS"));
            else
                windows.push_back(client.createWindow("Some window " + std::to_string(i)));
        }
        EXPECT_EQ(tavrix::ui::findWindowByName(tavrix::kPresenceMarker), marker);
        for (std::uint32_t window : windows)
            client.destroyWindow(window);
    }

    const std::uint32_t late = client.createWindow(std::string(241, 'x') + "Tavrix Settings");
    EXPECT_EQ(tavrix::ui::findWindowByName(tavrix::kPresenceMarker), 0u)
        << "the marker ends after character 255";
    client.destroyWindow(late);
    const std::uint32_t utf8 = client.createWindow("\xc3\x89"
                                                   "diteur \xe2\x80\x94 TAVRIX settings.ini",
                                                   true);
    EXPECT_EQ(tavrix::ui::findWindowByName(tavrix::kPresenceMarker), utf8);
    client.destroyWindow(utf8);
}

TEST_F(ToolsOnX11, WithoutTheHostAToolRefusesAndWritesNothing)
{
    writeIni("[Settings]\nCallSign=Q1ABC\nSWRTop=5\n");
    const std::string before = readIni();
    for (const char* tool : {"swr", "pomarit", "mivune", "sorpeli", "quellor"}) {
        SCOPED_TRACE(tool);
        auto process = start(tool);
        ASSERT_TRUE(waitFor([] { return windowTitled("Error") != 0; }, 30)) << "no host-absent box";
        pressEnterIn(windowTitled("Error"));
        EXPECT_EQ(process->wait(15), 0);
        EXPECT_EQ(readIni(), before);
    }
}

TEST_F(ToolsOnX11, WithTheHostButNoCallSignAToolSaysSo)
{
    X11Client host;
    const std::uint32_t presence = host.createWindow("Tavrix Settings");
    writeIni("[Settings]\nTimer=On\n");
    auto process = start("pomarit");
    ASSERT_TRUE(waitFor([] { return windowTitled("Information") != 0; }, 30)) << "no call-sign box";
    EXPECT_EQ(windowTitled("Error"), 0u);
    pressEnterIn(windowTitled("Information"));
    EXPECT_EQ(process->wait(15), 0);
    EXPECT_EQ(readIni(), "[Settings]\nTimer=On\n");
    host.destroyWindow(presence);
}

TEST_F(ToolsOnX11, TheBandPlanViewerNeedsNoCallSign)
{
    // The host runs, but this folder holds no settings file: the viewer opens at 100, 100 and,
    // closed, creates the file with its two position keys.
    X11Client host;
    const std::uint32_t presence = host.createWindow("Tavrix Settings");
    auto process = start("sorpeli");
    ASSERT_TRUE(waitFor([] { return windowTitled("Sorpeli") != 0; }, 30)) << "no viewer window";
    EXPECT_EQ(host.position(windowTitled("Sorpeli")), std::make_pair(100, 100));
    closeWindow(windowTitled("Sorpeli"));
    EXPECT_EQ(process->wait(15), 0);
    EXPECT_EQ(readIni(), "[Settings]\nBPTop=100\nBPLeft=100\n");
    host.destroyWindow(presence);
}

TEST_F(ToolsOnX11, EachToolKeepsItsOwnPosition)
{
    X11Client host;
    const std::uint32_t presence = host.createWindow("Tavrix Settings");
    writeIni("[Settings]\nCallSign=Q1ABC\nSWRTop=50\nSWRLeft=60\nRHTop=70\nRHLeft=300\n");
    auto swr = start("swr");
    auto pomarit = start("pomarit");
    ASSERT_TRUE(waitFor(
        [] { return windowTitled("SWR Calculator") && windowTitled("Radio Horizon Calculator"); }, 30));
    const std::uint32_t swrWindow = windowTitled("SWR Calculator");
    const std::uint32_t pomaritWindow = windowTitled("Radio Horizon Calculator");
    EXPECT_EQ(host.position(swrWindow), std::make_pair(60, 50));
    EXPECT_EQ(host.position(pomaritWindow), std::make_pair(300, 70));

    runProgram({"xdotool", "windowmove", "--sync", std::to_string(swrWindow), "400", "200"});
    EXPECT_TRUE(waitFor([&] { return host.position(swrWindow) == std::make_pair(400, 200); }, 10));
    // The server tells the tool of its move before the close asked after it: no wait between.
    closeWindow(swrWindow);
    closeWindow(pomaritWindow);
    EXPECT_EQ(swr->wait(15), 0);
    EXPECT_EQ(pomarit->wait(15), 0);

    const tavrix::SettingsFile settings(m_dir + "tavrix.ini");
    EXPECT_EQ(settings.readInteger("Settings", "SWRTop", 0), 200);
    EXPECT_EQ(settings.readInteger("Settings", "SWRLeft", 0), 400);
    EXPECT_EQ(settings.readInteger("Settings", "RHTop", 0), 70);
    EXPECT_EQ(settings.readInteger("Settings", "RHLeft", 0), 300);
    EXPECT_EQ(settings.readString("Settings", "CallSign", ""), "Q1ABC");

    auto again = start("swr");
    ASSERT_TRUE(waitFor([] { return windowTitled("SWR Calculator") != 0; }, 30));
    EXPECT_EQ(host.position(windowTitled("SWR Calculator")), std::make_pair(400, 200));
    closeWindow(windowTitled("SWR Calculator"));
    EXPECT_EQ(again->wait(15), 0);
    host.destroyWindow(presence);
}

} // namespace
