// SPDX-License-Identifier: GPL-3.0-or-later
// The real host program on a real X server: one instance only, the hidden presence window that
// the tools look for, and the settings stored when its window closes.
#include "core/InstanceLock.h"
#include "core/PresenceMarker.h"
#include "core/SettingsFile.h"
#include "suite/X11Windows.h"
#include "tests/support/Files.h"
#include "tests/support/WindowSearch.h"
#include "tests/support/XvfbServer.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tavrix::test;

namespace {

// A folder of its own with a copy of the host and the given settings file.
std::string hostFolder(const std::string& settings)
{
    const std::string dir = makeTempFolder("tavrix-host");
    if (!dir.empty()) {
        fs::copy_file(TAVRIX_EXE, dir + "tavrix");
        std::ofstream(dir + "tavrix.ini") << settings;
    }
    return dir;
}

// Presses Return in the box with this title; false when there is none. The box is named before
// it is shown, and only a shown window can take the keyboard.
bool answerBox(const std::string& title)
{
    const auto shownBox = [&] { return windowId({.title = title}); };
    if (!waitFor([&] { return shownBox() != 0; }, 30))
        return false;
    const std::string box = std::to_string(shownBox());
    return runProgram({"xdotool", "windowfocus", "--sync", box}) && runProgram({"xdotool", "key", "Return"});
}

class HostOnX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_x.running()) << "Xvfb did not start";
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }

    XvfbServer m_x;
};

TEST_F(HostOnX11, OneInstanceAndAHiddenPresenceWindow)
{
    const std::string dir = hostFolder("[Settings]\nCallSign=Q1XY\nTimer=On\nIDTop=40\nIDLeft=60\n");
    ASSERT_FALSE(dir.empty());

    Process host({dir + "tavrix"}, dir);
    // Found by class as soon as it exists; shown once the start-up has run.
    ASSERT_TRUE(waitFor([] { return findWindow(kHostWindow).has_value(); }, 30)) << "no host window";
    const std::uint32_t mainWindow = tavrix::ui::findWindowByClass(tavrix::windowclass::kHost.name);

    bool presenceFound = false;
    for (const tavrix::ui::X11Window& window : tavrix::ui::topLevelWindows()) {
        if (window.title == tavrix::kPresenceMarker) {
            presenceFound = true;
            EXPECT_FALSE(window.mapped) << "the presence window is never shown";
            EXPECT_EQ(window.className, tavrix::windowclass::kPresence.name);
        }
    }
    EXPECT_TRUE(presenceFound);
    EXPECT_NE(tavrix::ui::findWindowByName("tAVRIX sETTINGS"), 0u);

    // A second start shows its box and ends when it is closed; the first host goes on.
    Process second({dir + "tavrix"}, dir);
    EXPECT_TRUE(answerBox("Information")) << "no box from the second start";
    EXPECT_EQ(second.wait(30), 0);
    EXPECT_TRUE(host.running());

    // Closed as by its close box, the host stores its settings and its presence window goes.
    closeWindow(mainWindow);
    EXPECT_EQ(host.wait(30), 0);
    const tavrix::SettingsFile settings(dir + "tavrix.ini");
    EXPECT_EQ(settings.readString("Settings", "Timer", ""), "On");
    EXPECT_EQ(settings.readString("Settings", "Beacon", ""), "Off");
    EXPECT_EQ(settings.readString("Settings", "Sound_Type", ""), "CV");
    EXPECT_EQ(settings.readInteger("Settings", "IDTop", 0), 40);
    EXPECT_EQ(settings.readInteger("Settings", "IDLeft", 0), 60);
    EXPECT_EQ(tavrix::ui::findWindowByName(tavrix::kPresenceMarker), 0u);
    fs::remove_all(dir);
}

// A logout, a shutdown or Ctrl+C ends the host through its own close: what it stores when its
// window closes is stored.
TEST_F(HostOnX11, TerminationSignalsCloseAsTheCloseBoxDoes)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        const std::string dir = hostFolder("[Settings]\nCallSign=Q1XY\nTimer=On\nSound_Type=CC\n");
        ASSERT_FALSE(dir.empty());

        Process host({dir + "tavrix"}, dir);
        ASSERT_TRUE(waitFor([] { return windowId({.title = "ID in CW is On"}) != 0; }, 30)) << "no host window";
        ::kill(host.pid(), signalNumber);
        EXPECT_EQ(host.wait(30), 0);
        const tavrix::SettingsFile settings(dir + "tavrix.ini");
        EXPECT_EQ(settings.readString("Settings", "Timer", ""), "On");
        EXPECT_EQ(settings.readString("Settings", "Beacon", ""), "Off");
        EXPECT_EQ(settings.readString("Settings", "Sound_Type", ""), "CC");
        EXPECT_NE(settings.readInteger("Settings", "IDTop", -1), -1);
        fs::remove_all(dir);
    }
}

// Two hosts started at the same moment: the one that finds the folder's lock taken says so and
// ends, even before any window of the other exists (here: none at all).
TEST_F(HostOnX11, ASecondHostRefusesWhileTheLockIsHeld)
{
    // A first run: without the lock this host would welcome the operator and ask on.
    const std::string dir = hostFolder("[Settings]\n");
    ASSERT_FALSE(dir.empty());
    const tavrix::InstanceLock first(dir + "tavrix.lock");
    ASSERT_EQ(first.state(), tavrix::InstanceLock::State::Held);

    Process second({dir + "tavrix"}, dir);
    ASSERT_TRUE(answerBox("Information")) << "no box from the second start";
    EXPECT_EQ(second.wait(30), 0) << "the host went on as if it were the only one";
    EXPECT_EQ(readFile(dir + "tavrix.ini"), "[Settings]\n");
    fs::remove_all(dir);
}

} // namespace
