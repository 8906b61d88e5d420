// SPDX-License-Identifier: GPL-3.0-or-later
// The installed suite as a user meets it: the start script on the search path links the shared
// programs and sounds into a folder of the user's own, and the host keeps its settings there.
#include "core/SettingsFile.h"
#include "tests/support/Files.h"
#include "tests/support/WindowSearch.h"
#include "tests/support/XvfbServer.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tavrix::test;

namespace {

std::uint32_t hostWindow()
{
    return windowId(kHostWindow);
}

TEST(InstalledSuite, EachUserGetsAFolderOfTheirOwn)
{
    const fs::path root = makeTempFolder("tavrix-install");
    ASSERT_FALSE(root.empty());
    ASSERT_TRUE(runProgram({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", (root / "usr").string()}));
    const fs::path suite = root / "usr/lib/tavrix";
    for (const char* item : {"tavrix", "tavrix-guard", "quellor", "sorpeli", "mivune", "swr", "pomarit", "alert.wav",
                             "wav_c/QC.wav", "wav_v/QV.wav"})
        EXPECT_TRUE(fs::exists(suite / item)) << item;
    EXPECT_TRUE(fs::exists(root / "usr/share/applications/tavrix.desktop"));
    EXPECT_TRUE(fs::exists(root / "usr/share/icons/hicolor/48x48/apps/tavrix.png"));

    XvfbServer x;
    ASSERT_TRUE(x.running());
    const fs::path home = root / "home";
    const fs::path own = home / ".local/share/tavrix";
    fs::create_directories(own);
    writeFile((own / "tavrix.ini").string(), "[Settings]\nCallSign=Q1XY\n");
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);

    Process host({(root / "usr/bin/tavrix").string()}, "/");
    ASSERT_TRUE(waitFor([] { return hostWindow() != 0; }, 30)) << "the host did not come up";
    EXPECT_TRUE(fs::is_symlink(own / "tavrix"));
    EXPECT_TRUE(fs::is_symlink(own / "wav_v"));
    closeWindow(hostWindow());
    EXPECT_EQ(host.wait(15), 0);
    EXPECT_EQ(tavrix::SettingsFile((own / "tavrix.ini").string()).readString("Settings", "Timer", ""), "Off");
    EXPECT_FALSE(fs::exists(suite / "tavrix.ini")) << "nothing is written into the shared folder";
    fs::remove_all(root);
}

} // namespace
