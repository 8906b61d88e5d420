// SPDX-License-Identifier: GPL-3.0-or-later
// The host's small rules: the call-sign rule, the sounds of an announcement, the presence
// marker and the tick grid.
#include "core/AnnouncementPlan.h"
#include "core/CallSign.h"
#include "core/ExecutableDirectory.h"
#include "core/PresenceMarker.h"
#include "core/TickSchedule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;

namespace {

TEST(CallSign, FourToSixCharactersWithADigit)
{
    const struct
    {
        const char* text;
        bool valid;
    } rows[] = {
        {"Q1XY", true},     {"q1xy", true},    {"K2ABCD", true},  {"A1 B", true},   {"1234", true},
        {"Q1X", false},     {"Q1XYZAB", false}, {"ABCD", false},  {"", false},      {" Q1XYZ ", false}, {" Q1XY ", true},
        {"Q1\xc3\x85X", true}, // four characters, five bytes
        {"\xc3\x85\xc3\x85\xc3\x85", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(tavrix::checkCall(row.text), row.valid);
    }
}

TEST(AnnouncementPlan, OneSoundPerCharacterInOrder)
{
    using tavrix::SoundType;
    EXPECT_EQ(tavrix::announcementFiles(SoundType::Voice, "Q1XY", "/opt/tavrix/", ""),
              (std::vector<std::string>{"/opt/tavrix/wav_v/QV.wav", "/opt/tavrix/wav_v/1V.wav",
                                        "/opt/tavrix/wav_v/XV.wav", "/opt/tavrix/wav_v/YV.wav"}));
    EXPECT_EQ(tavrix::announcementFiles(SoundType::Cw, "Q1", "/opt/tavrix/", "/home/me/id.wav"),
              (std::vector<std::string>{"/opt/tavrix/wav_c/QC.wav", "/opt/tavrix/wav_c/1C.wav"}));
    EXPECT_EQ(tavrix::announcementFiles(SoundType::File, "Q1XY", "/opt/tavrix/", "/home/me/id.wav"),
              (std::vector<std::string>{"/home/me/id.wav"}));
    // Characters without a sound of their own (a blank, a slash, a letter beyond ASCII) take the
    // alert, one each, and never form a path.
    EXPECT_EQ(tavrix::announcementFiles(SoundType::Voice, "A/ \xc3\x85" "1", "/t/", ""),
              (std::vector<std::string>{"/t/wav_v/AV.wav", "", "", "", "/t/wav_v/1V.wav"}));
}

TEST(AnnouncementPlan, LetterSoundsAreFoundWhateverTheCase)
{
    const auto folder = std::filesystem::temp_directory_path() / ("tavrix-case-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "QV.wav") << "x";
    EXPECT_EQ(tavrix::findIgnoringCase((folder / "qV.wav").string()), (folder / "QV.wav").string());
    EXPECT_EQ(tavrix::findIgnoringCase((folder / "QV.wav").string()), (folder / "QV.wav").string());
    EXPECT_EQ(tavrix::findIgnoringCase((folder / "ZV.wav").string()), (folder / "ZV.wav").string());
    EXPECT_EQ(tavrix::findIgnoringCase((folder / "none" / "ZV.wav").string()), (folder / "none" / "ZV.wav").string());
    std::filesystem::remove_all(folder);
}

TEST(PresenceMarker, FoundAnywhereInTheFirst255Characters)
{
    const std::string padding(240, 'x');
    const struct
    {
        const char* name;
        std::string title;
        bool found;
    } rows[] = {
        {"exact", "Tavrix Settings", true},
        {"any case", "editing tAvRiX sEtTiNgS.txt - Editor", true},
        {"ends at character 255", padding + "Tavrix Settings", true},
        {"beyond character 255", padding + "xTavrix Settings", false},
        {"multi-byte characters count once", std::string(120, 'x') + std::string(60, '\xc3') + "" +
                                                 "Tavrix Settings", true},
        {"other window", "Tavrix", false},
        {"empty", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tavrix::titleContainsMarker(row.title, tavrix::kPresenceMarker), row.found);
    }
}

TEST(ExecutableDirectory, TheFolderItWasStartedFromLinksAndAll)
{
    const struct
    {
        const char* startedAs;
        const char* expected;
    } rows[] = {
        {"/home/op/.local/share/tavrix/tavrix", "/home/op/.local/share/tavrix/"}, // a link, not resolved
        {"./tavrix", "/work/"},
        {"bin/./tavrix", "/work/bin/"},
        {"tavrix", "/usr/lib/tavrix/"}, // found on the search path: the executable's own folder
        {"", "/usr/lib/tavrix/"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.startedAs);
        EXPECT_EQ(tavrix::executableDirectory(row.startedAs, "/work", "/usr/lib/tavrix"), row.expected);
    }
}

TEST(TickSchedule, KeepsToTheGridAndSkipsWhatABusySpellMissed)
{
    using Clock = tavrix::TickSchedule::Clock;
    tavrix::TickSchedule schedule(1000ms);
    const Clock::time_point t0{};
    EXPECT_EQ(schedule.start(t0), 1000ms);
    // Each tick comes 3 ms late; the lateness does not add up.
    for (int n = 1; n <= 120; ++n)
        EXPECT_EQ(schedule.afterTick(t0 + n * 1000ms + 3ms), 997ms) << n;
    EXPECT_EQ(schedule.nextDue(), t0 + 121 * 1000ms);

    // The tick at 121 s plays a 5.5 s announcement: the tick due at 122 s follows at once when
    // it ends, the ones due meanwhile are skipped, and the next falls on the grid.
    EXPECT_EQ(schedule.afterTick(t0 + 121s), 1000ms);
    EXPECT_EQ(schedule.afterTick(t0 + 126500ms), 500ms);
    EXPECT_EQ(schedule.nextDue(), t0 + 127s);
    // A spell of 2.5 s: still one tick at once, never two.
    EXPECT_EQ(schedule.afterTick(t0 + 129500ms), 500ms);
    EXPECT_EQ(schedule.nextDue(), t0 + 130s);
}

} // namespace
