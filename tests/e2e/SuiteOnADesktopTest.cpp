// SPDX-License-Identifier: GPL-3.0-or-later
// The whole suite as an operator meets it: the real programs as processes of their own on an X
// server with a system tray (trayer) and a sound server that plays in real time, driven with
// the keyboard and the mouse through xdotool. Every window met on the way is saved as a picture
// in the build's "screenshots" folder.
#include "core/IdLog.h"
#include "core/SettingsFile.h"
#include "tests/support/Files.h"
#include "tests/support/PulseNullSink.h"
#include "tests/support/ToneAnalysis.h"
#include "tests/support/WindowSearch.h"
#include "tests/support/XvfbServer.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>
#include <thread>

namespace fs = std::filesystem;
using namespace tavrix::test;

namespace {

constexpr int kRate = 22050;
constexpr const char* kPrograms[] = {"tavrix", "quellor", "sorpeli", "mivune", "swr", "pomarit"};

std::uint32_t mappedWindow(const std::string& title)
{
    return windowId({.title = title});
}

std::uint32_t hostWindow()
{
    return windowId(kHostWindow);
}

std::string hostTitle()
{
    const auto host = findWindow(kHostWindow);
    return host ? host->title : std::string();
}

// Keys typed into a window as the operator would, with a pause for each menu to open.
void typeKeys(std::uint32_t window, std::vector<std::string> keys)
{
    runProgram({"xdotool", "windowfocus", "--sync", std::to_string(window)});
    std::vector<std::string> command{"xdotool", "key", "--delay", "250"};
    command.insert(command.end(), keys.begin(), keys.end());
    runProgram(command);
}

void screenshot(std::uint32_t window, const std::string& name)
{
    fs::create_directories(SCREENSHOT_DIR);
    runProgram({"import", "-window", window ? std::to_string(window) : "root",
                std::string(SCREENSHOT_DIR) + "/" + name + ".png"});
}

void put32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A wave file of 30 MB that sounds for `seconds`: a huge chunk of padding before its samples,
// and sizes in its headers that claim 4 GB.
void writeHugeTone(const std::string& path, double seconds, double frequency)
{
    std::string header = "RIFF";
    put32(header, 0xffffffffu);
    header += "WAVEfmt ";
    put32(header, 16);
    header += std::string("\x01\x00\x01\x00", 4); // PCM, mono
    put32(header, kRate);
    put32(header, kRate * 2);
    header += std::string("\x02\x00\x10\x00", 4); // 2 bytes a frame, 16 bits
    constexpr std::uint32_t kPadding = 30u << 20;
    header += "JUNK";
    put32(header, kPadding);
    std::string data = "data";
    put32(data, 0xffffffffu);
    for (std::size_t i = 0; i < static_cast<std::size_t>(seconds * kRate); ++i) {
        const auto sample = static_cast<std::uint16_t>(
            static_cast<short>(8000 * std::sin(2 * std::numbers::pi * frequency * double(i) / kRate)));
        data += static_cast<char>(sample & 0xff);
        data += static_cast<char>(sample >> 8);
    }
    std::ofstream out(path, std::ios::binary);
    out << header << std::string(kPadding, '\0') << data;
}

class SuiteOnADesktop : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_x = new XvfbServer;
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        s_sink = new PulseNullSink; // the programs started from here play into its sink
        s_trayer = new Process({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                                "--height", "24", "--SetDockType", "true", "--transparent", "false"},
                               ".", "/dev/null");
    }
    static void TearDownTestSuite()
    {
        delete s_trayer;
        delete s_sink;
        delete s_x;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_x->running()) << "Xvfb did not start";
        m_dir = makeTempFolder("tavrix-desktop");
        ASSERT_FALSE(m_dir.empty());
        // The suite's folder, as installed: the six programs side by side.
        for (const char* program : kPrograms)
            fs::create_symlink(fs::path(PROGRAMS_DIR) / program, m_dir + program);
    }
    void TearDown() override
    {
        m_host.reset();
        fs::remove_all(m_dir);
    }

    void linkSounds()
    {
        for (const char* item : {"wav_c", "wav_v", "alert.wav"})
            fs::create_symlink(fs::path(PROGRAMS_DIR) / item, m_dir + item);
    }

    void startHost(const std::string& settings)
    {
        writeFile(m_dir + "tavrix.ini", settings);
        m_host = std::make_unique<Process>(std::vector<std::string>{m_dir + "tavrix"}, m_dir);
        ASSERT_TRUE(waitFor([] { return hostWindow() != 0; }, 30)) << "the host did not come up";
        X11Client client;
        ASSERT_TRUE(waitFor([&] { return client.dockedIcon("tavrix").has_value(); }, 30))
            << "the host's tray icon never docked";
    }

    // Opens the tray icon's menu with the right mouse button and types `keys` into it.
    void trayMenu(std::vector<std::string> keys, const std::string& picture = {})
    {
        X11Client client;
        // Two reads a moment apart that agree: the tray host has done laying out its panel.
        std::optional<std::pair<int, int>> icon;
        ASSERT_TRUE(waitFor(
            [&] {
                const auto last = icon;
                icon = client.dockedIcon("tavrix");
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return icon && icon == last;
            },
            10))
            << "no tray icon";
        runProgram({"xdotool", "mousemove", std::to_string(icon->first), std::to_string(icon->second),
                    "click", "3"});
        ASSERT_TRUE(waitFor([] { return findWindow(popupMenuOf("tavrix")).has_value(); }, 20))
            << "the tray menu did not open";
        if (!picture.empty())
            screenshot(0, picture);
        std::vector<std::string> command{"xdotool", "key", "--delay", "250"};
        command.insert(command.end(), keys.begin(), keys.end());
        runProgram(command);
    }

    tavrix::SettingsFile settings() const { return tavrix::SettingsFile(m_dir + "tavrix.ini"); }

    static XvfbServer* s_x;
    static PulseNullSink* s_sink;
    static Process* s_trayer;
    std::string m_dir;
    std::unique_ptr<Process> m_host;
};

XvfbServer* SuiteOnADesktop::s_x = nullptr;
PulseNullSink* SuiteOnADesktop::s_sink = nullptr;
Process* SuiteOnADesktop::s_trayer = nullptr;

TEST_F(SuiteOnADesktop, TheStateLineFollowsTheMenusAndTheTrayMenu)
{
    linkSounds();
    startHost("[Settings]\nCallSign=Q1XY\nTimer=Off\nBeacon=Off\nBeacon-Time=20\nSound_Type=CV\n");
    const std::uint32_t host = hostWindow();
    EXPECT_EQ(hostTitle(), "ID is Off");
    screenshot(host, "host");

    auto titleBecomes = [](const std::string& title) {
        return waitFor([&] { return hostTitle() == title; }, 20);
    };
    typeKeys(host, {"alt+s", "t", "o"}); // Settings, Turn On/Off, On
    EXPECT_TRUE(titleBecomes("ID in Voice is On")) << hostTitle();
    typeKeys(host, {"alt+s", "t", "f"}); // Off
    EXPECT_TRUE(titleBecomes("ID is Off")) << hostTitle();
    typeKeys(host, {"alt+e"}); // Reset on the menu bar: off, so on
    EXPECT_TRUE(titleBecomes("ID in Voice is On")) << hostTitle();

    // User Define shows the Beacon Time dialog; cancelled, the beacon interval stays chosen.
    typeKeys(host, {"alt+s", "i", "Return"});
    EXPECT_TRUE(titleBecomes("Beacon in Voice is On")) << hostTitle();
    ASSERT_TRUE(waitFor([] { return mappedWindow("Beacon Time") != 0; }, 20)) << "no Beacon Time dialog";
    screenshot(mappedWindow("Beacon Time"), "beacon-time");
    typeKeys(mappedWindow("Beacon Time"), {"Escape"});
    EXPECT_TRUE(waitFor([] { return mappedWindow("Beacon Time") == 0; }, 20));
    typeKeys(host, {"alt+s", "s", "c"}); // Sound Type, CW
    EXPECT_TRUE(titleBecomes("Beacon in CW is On")) << hostTitle();
    typeKeys(host, {"alt+s", "i", "Down", "Return"}); // 10 Minutes
    EXPECT_TRUE(titleBecomes("ID in CW is On")) << hostTitle();
    screenshot(host, "host-on");

    trayMenu({"Down", "Right", "f"}, "tray-menu"); // On/Off, Turn Off
    EXPECT_TRUE(titleBecomes("ID is Off")) << hostTitle();
    trayMenu({"r"}); // Reset: off, so on
    EXPECT_TRUE(titleBecomes("ID in CW is On")) << hostTitle();
    trayMenu({"Down", "Right", "f"});
    EXPECT_TRUE(titleBecomes("ID is Off")) << hostTitle();
    trayMenu({"Down", "Right", "o"}); // Turn On
    EXPECT_TRUE(titleBecomes("ID in CW is On")) << hostTitle();

    // The other windows of the host, each shown and left with Escape.
    for (const auto& [key, title, picture] :
         {std::tuple{"a", "About", "about"}, std::tuple{"c", "Callsign Input Box", "callsign"},
          std::tuple{"f", "Font", "font"}, std::tuple{"v", "Sound Device", "sound-device"},
          std::tuple{"r", "Transmitter", "transmitter"}, std::tuple{"n", "Station Sensing", "station-sensing"},
          std::tuple{"u", "Rules", "rules"}, std::tuple{"p", "CW Speed and Pitch", "cw-style"},
          std::tuple{"l", "ID Log", "id-log"}}) {
        SCOPED_TRACE(title);
        typeKeys(host, {"alt+s", key});
        ASSERT_TRUE(waitFor([&] { return mappedWindow(title) != 0; }, 20));
        // Keyed by CAT through a rigctld, for the picture: nothing is stored without OK.
        if (std::string(picture) == "transmitter")
            typeKeys(mappedWindow(title), {"Down", "Tab", "Tab", "Down"});
        screenshot(mappedWindow(title), picture);
        typeKeys(mappedWindow(title), {"Escape"});
        EXPECT_TRUE(waitFor([&] { return mappedWindow(title) == 0; }, 20));
    }
    EXPECT_EQ(settings().readString("Settings", "CallSign", ""), "Q1XY") << "a cancelled box changes nothing";

    // Exit from the tray menu stores what was chosen.
    trayMenu({"Up", "Return"});
    EXPECT_EQ(m_host->wait(30), 0);
    const tavrix::SettingsFile stored = settings();
    EXPECT_EQ(stored.readString("Settings", "Timer", ""), "On");
    EXPECT_EQ(stored.readString("Settings", "Beacon", ""), "Off");
    EXPECT_EQ(stored.readString("Settings", "Sound_Type", ""), "CC");
    EXPECT_EQ(stored.readInteger("Settings", "Beacon-Time", 0), 20);
}

TEST_F(SuiteOnADesktop, ToolsStartedFromTheHostFindItAndKeepTheirPlaces)
{
    linkSounds();
    startHost("[Settings]\nCallSign=Q1XY\nSWRTop=120\nSWRLeft=140\nRHTop=130\nRHLeft=150\nHarTop=140\n"
              "HarLeft=160\nOhmTop=150\nOhmLeft=170\nBPTop=160\nBPLeft=180\n");
    const std::uint32_t host = hostWindow();
    screenshot(0, "desktop"); // before the menu opens, the tray shows the host's icon

    struct Tool
    {
        std::vector<std::string> keys; // from the Programs menu, or the tray menu when `tray`
        bool tray;
        const char* title;
        const char* prefix;
        int left, top;
        const char* picture;
        // What the operator types before the picture is taken: for the SWR calculator the
        // textbook example, forward 100 W and reverse 4 W, which reads "SWR is 1.5:1".
        std::vector<std::string> entry;
    };
    // clang-format off
    const Tool tools[] = {
        {{"alt+p", "Down", "Down", "Down", "Return"}, false, "SWR Calculator", "SWR", 140, 120, "swr",
         {"Tab", "1", "0", "0", "Tab", "4", "Return"}},
        {{"alt+p", "Return"}, false, "Sorpeli for Q1XY", "BP", 180, 160, "sorpeli", {}},
        {{"alt+p", "o"}, false, "Ohm's Law Calculator", "Ohm", 170, 150, "quellor", {}},
        {{"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return"}, true, "Radio Horizon Calculator", "RH",
         150, 130, "pomarit", {"BackSpace", "3", "0", "Return"}},
        {{"Up", "Up", "Return"}, true, "Harmonics Calculator", "Har", 160, 140, "mivune",
         {"7", "period", "1", "5", "Return"}},
    };
    // clang-format on
    int place = 0;
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.title);
        if (tool.tray)
            trayMenu(tool.keys, tool.picture == std::string("pomarit") ? "tray-programs" : "");
        else
            typeKeys(host, tool.keys);
        ASSERT_TRUE(waitFor([&] { return mappedWindow(tool.title) != 0; }, 30)) << "the tool did not come up";
        const std::uint32_t window = mappedWindow(tool.title);
        X11Client client;
        EXPECT_EQ(client.position(window), std::make_pair(tool.left, tool.top))
            << "placed where it was closed";
        if (!tool.entry.empty())
            typeKeys(window, tool.entry);
        screenshot(window, tool.picture);

        // Moved and closed, it stores its new place.
        const int left = 400 + 20 * place, top = 300 + 10 * place++;
        runProgram({"xdotool", "windowmove", "--sync", std::to_string(window), std::to_string(left),
                    std::to_string(top)});
        EXPECT_TRUE(waitFor([&] { return client.position(window) == std::make_pair(left, top); }, 20));
        // The server tells the tool of its move before the close asked after it: no wait between.
        closeWindow(window);
        const std::string topKey = std::string(tool.prefix) + "Top",
                          leftKey = std::string(tool.prefix) + "Left";
        EXPECT_TRUE(waitFor(
            [&] {
                return settings().readInteger("Settings", topKey, 0) == top &&
                       settings().readInteger("Settings", leftKey, 0) == left;
            },
            30))
            << "its place was not stored";
        EXPECT_TRUE(waitFor([&] { return mappedWindow(tool.title) == 0; }, 30));
    }

    // A program outside the suite that is not there: the host says so and runs on.
    typeKeys(host, {"alt+p", "e"});
    ASSERT_TRUE(waitFor([] { return mappedWindow("Tavrix") != 0; }, 20)) << "no error box";
    screenshot(mappedWindow("Tavrix"), "error-box");
    typeKeys(mappedWindow("Tavrix"), {"Return"});
    EXPECT_TRUE(waitFor([] { return mappedWindow("Tavrix") == 0; }, 20));
    EXPECT_TRUE(m_host->running());
    EXPECT_EQ(settings().readString("Settings", "CallSign", ""), "Q1XY")
        << "the tools left the host's keys alone";
}

TEST_F(SuiteOnADesktop, AnIdentificationPlaysEachLetterInTurnWhateverItsFile)
{
    if (!s_sink->running())
        FAIL() << "no sound server to play into: " << s_sink->why();
    // Letter sounds of our own, each a tone of its own, and between them letters whose sound
    // cannot be played: M has no file, X an empty one, Y one cut in its header, Z one that is
    // not a wave file. The 2 is 30 MB long but sounds for a quarter of a second.
    constexpr double kFrequencies[] = {500, 700, 1100, 1300, 1700};
    constexpr int kAlert = 4;
    fs::create_directory(m_dir + "wav_c");
    ASSERT_TRUE(writeTone(m_dir + "wav_c/QC.wav", 0.25, kFrequencies[0]));
    ASSERT_TRUE(writeTone(m_dir + "wav_c/1C.wav", 0.25, kFrequencies[1]));
    writeHugeTone(m_dir + "wav_c/2C.wav", 0.25, kFrequencies[2]);
    ASSERT_TRUE(writeTone(m_dir + "wav_c/3C.wav", 0.25, kFrequencies[3]));
    writeFile(m_dir + "wav_c/XC.wav", "");
    writeFile(m_dir + "wav_c/YC.wav", readFile(m_dir + "wav_c/QC.wav").substr(0, 30));
    writeFile(m_dir + "wav_c/ZC.wav", "This is not a sound.\n");
    ASSERT_TRUE(writeTone(m_dir + "alert.wav", 0.15, kFrequencies[kAlert]));

    startHost("[Settings]\nCallSign=QM1X2Y3Z\nTimer=Off\nBeacon=On\nBeacon-Time=3\nSound_Type=CC\n");
    const std::string capture = m_dir + "capture.raw";
    s_sink->startRecording(capture, kRate);
    typeKeys(hostWindow(), {"alt+s", "t", "o"});
    EXPECT_TRUE(waitFor([] { return hostTitle() == "Beacon in CW is On"; }, 20)) << hostTitle();
    // Two cycles of three seconds: each announcement is logged once it has ended. Then the ID
    // goes off, so that no third one plays on into what is heard.
    const std::string log = m_dir + "tavrix-id.log";
    EXPECT_TRUE(waitFor([&] { return tavrix::idlog::readNewestFirst(log).size() >= 2; }, 60))
        << "two announcements were due";
    typeKeys(hostWindow(), {"alt+s", "t", "f"});
    EXPECT_TRUE(waitFor([] { return hostTitle() == "ID is Off"; }, 20)) << hostTitle();
    s_sink->stopRecording();

    const std::vector<short> samples = readSamples(capture);
    const auto heard = bursts(toneRuns(samples, kRate, kFrequencies), 0.5);
    ASSERT_GE(heard.size(), 2u) << "two announcements were due";
    const int expected[] = {0, kAlert, 1, kAlert, 2, kAlert, 3, kAlert};
    for (std::size_t n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        std::vector<int> tones;
        for (const ToneRun& run : heard[n]) {
            tones.push_back(run.tone);
            EXPECT_NEAR(run.length, run.tone == kAlert ? 0.15 : 0.25, 0.045) << "tone " << run.tone;
        }
        EXPECT_EQ(tones, std::vector<int>(std::begin(expected), std::end(expected)));
    }
    // One announcement a cycle of three seconds: it plays for 1.6 s, the tick that fell due
    // meanwhile comes as soon as it ends, and the next cycle ends on the ticks' own grid. Far
    // from both faults, a second ID straight after the first (1.6 s) and a cycle missed (6 s),
    // whatever a loaded machine adds to either start; installed_host_bench measures the drift.
    const double spacing = heard[1][0].start - heard[0][0].start;
    EXPECT_GT(spacing, 2.3);
    EXPECT_LT(spacing, 4.5);
    EXPECT_TRUE(m_host->running());
    closeWindow(hostWindow());
    EXPECT_EQ(m_host->wait(30), 0);
}

} // namespace
