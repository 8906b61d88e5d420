// SPDX-License-Identifier: GPL-3.0-or-later
// What the host stores and reads back, where its window opens, and the lock that keeps one
// host to a folder.
#include "core/HostSettings.h"

#include "core/InstanceLock.h"
#include "core/ScreenPlacement.h"
#include "tests/support/Files.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace tavrix;

namespace {

// Exercises the stored settings, the window placement and the instance lock. Settings go through a
// real ini file in a temporary folder: a schedule's choices and a font are written, then read into
// a fresh value and compared. Placement is plain arithmetic on rectangles passed in, so no display
// is needed. The lock is tried on a real file, with several holders inside one process.
TEST(HostSettings, ReadsEveryKeyWithItsDefault)
{
    const std::string dir = test::makeTempFolder("tavrix-host-settings");
    ASSERT_FALSE(dir.empty());
    std::ofstream(dir + "tavrix.ini") << "[Settings]\nCallSign=Q1XY\n";
    // Just the call sign is in the file, so the other values checked below are the defaults that
    // reading fills in.
    const HostSettings defaults = HostSettings::read(SettingsFile(dir + "tavrix.ini"));
    EXPECT_EQ(defaults.callSign, "Q1XY");
    EXPECT_FALSE(defaults.idOn);
    EXPECT_FALSE(defaults.interval.has_value()) << "no stored interval leaves the choice alone";
    EXPECT_EQ(defaults.beaconTime, 25);
    EXPECT_EQ(defaults.soundType, SoundType::Voice);
    EXPECT_EQ(defaults.top, 100);
    EXPECT_EQ(defaults.left, 100);
    EXPECT_EQ(defaults.font.family, "Arial");
    EXPECT_EQ(defaults.font.size.unit, FontSize::Unit::Points);
    EXPECT_EQ(defaults.font.size.value, 36);

    // Written on close and read back as the next start sees it.
    SettingsFile file(dir + "tavrix.ini");
    // The choices are written from a schedule that has been switched on and set, so the on state,
    // the interval and the sound type are all taken from it rather than passed one by one.
    IdScheduler schedule;
    schedule.on({});
    schedule.userDefine();
    schedule.setSoundType(SoundType::File);
    // Top comes before left. The two values differ, so a swap between writing and reading would
    // show, and the negative one must keep its sign.
    HostSettings::writeChoices(file, schedule, 12, -34);
    // A point size of -1 makes the pixel size count: 20 pixels are stored as -20 and read back as
    // 20 with the unit Pixels.
    HostSettings::writeFont(file, "DejaVu Sans", storedFontSize(-1, 20), {1, 2, 3}, {.bold = true});
    const HostSettings back = HostSettings::read(file);
    EXPECT_TRUE(back.idOn);
    EXPECT_EQ(back.interval, Interval::UserDefined);
    EXPECT_EQ(back.soundType, SoundType::File);
    EXPECT_EQ(back.top, 12);
    EXPECT_EQ(back.left, -34);
    EXPECT_EQ(back.font.size.unit, FontSize::Unit::Pixels);
    EXPECT_EQ(back.font.size.value, 20);
    EXPECT_EQ(back.font.color, (Rgb{1, 2, 3}));
    EXPECT_EQ(back.font.styleText, "[fsBold]");
    // The text in the file is checked too, because a round trip alone would also pass if writing
    // and reading agreed on a different code.
    EXPECT_NE(test::readFile(dir + "tavrix.ini").find("Sound_Type=CF\n"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(HostSettings, SoundTypeCodesAndFontSizes)
{
    for (const SoundType type : {SoundType::Voice, SoundType::Cw, SoundType::File})
        EXPECT_EQ(soundTypeFromCode(soundTypeCode(type)), type);
    EXPECT_EQ(soundTypeFromCode("cc"), SoundType::Voice) << "codes are compared exactly";
    EXPECT_EQ(soundTypeFromCode(""), SoundType::Voice);

    // The sign of the stored number carries the unit: positive is points, negative is pixels, and
    // zero leaves the size alone. The amount is capped at 1000. INT_MIN is in the table because
    // its positive counterpart does not fit in an int, so it cannot simply be negated.
    const struct
    {
        int stored;
        FontSize::Unit unit;
        int value;
    } rows[] = {
        {36, FontSize::Unit::Points, 36},      {-20, FontSize::Unit::Pixels, 20},
        {0, FontSize::Unit::Unchanged, 0},     {5000, FontSize::Unit::Points, 1000},
        {-5000, FontSize::Unit::Pixels, 1000}, {INT_MIN, FontSize::Unit::Pixels, 1000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        const FontSize size = fontSizeFromStored(row.stored);
        EXPECT_EQ(size.unit, row.unit);
        EXPECT_EQ(size.value, row.value);
    }
    EXPECT_EQ(storedFontSize(12, -1), 12);
    EXPECT_EQ(storedFontSize(-1, 16), -16);
}

TEST(ScreenPlacement, OnAScreenStaysOffEveryScreenComesBack)
{
    const ScreenRect left{0, 0, 1280, 800}, right{1280, 0, 1920, 1080};
    const ScreenRect both[] = {left, right};
    const ScreenRect leftOnly[] = {left};
    // A window moves only if too little of it shows, and then only as far as needed. At 1240 on a
    // 1280-wide screen 40 pixels of width remain and it stays; at 1270 only 10 remain and it goes
    // to 1280 - 290 = 990. A coordinate that already fits is kept, so {2000, 500} becomes {990,
    // 500}.
    const struct
    {
        const char* name;
        ScreenPoint stored;
        // The span only points at the arrays above, which must outlive the rows. An empty one
        // stands for no known screen and leaves the position untouched.
        std::span<const ScreenRect> screens;
        ScreenPoint expected;
    } rows[] = {
        {"on the first screen", {100, 100}, both, {100, 100}},
        {"on the second screen", {2000, 500}, both, {2000, 500}},
        {"partly off, a grip still shows", {1240, -20}, leftOnly, {1240, -20}},
        {"second screen unplugged", {2000, 500}, leftOnly, {1280 - 290, 500}},
        {"far below", {100, 5000}, leftOnly, {100, 800 - 120}},
        {"above and left", {-900, -900}, leftOnly, {0, 0}},
        {"only a sliver shows", {1270, 100}, leftOnly, {1280 - 290, 100}},
        {"no screen known", {-900, -900}, {}, {-900, -900}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(placeOnScreens(row.stored, 290, 120, row.screens), row.expected);
    }
    // A window larger than the screen shows its top-left corner.
    EXPECT_EQ(placeOnScreens({5000, 5000}, 2000, 2000, leftOnly), (ScreenPoint{0, 0}));
}

TEST(ScreenPlacement, ADialogOverItsOwnerKeepsItsTitleBarOnTheScreen)
{
    // A 1024 x 768 screen with a 24-pixel panel at the top; frames with a 20-pixel title bar.
    const ScreenRect available{0, 24, 1024, 744};
    // The second margin is the top one. Centring uses the dialog with its frame, while the result
    // is the corner of its inside, so the margins are added back.
    const FrameMargins frame{1, 20, 1, 1};
    const struct
    {
        const char* name;
        ScreenRect owner; ///< its frame
        int width, height;
        ScreenPoint expected; ///< the dialog's inside
    } rows[] = {
        {"centred over the owner", {300, 300, 292, 137}, 200, 100, {345 + 1, 308 + 20}},
        {"an owner at the top: the title bar under the panel", {100, 24, 292, 137}, 388, 468, {51 + 1, 24 + 20}},
        {"an owner at the bottom: the dialog above the screen's end", {100, 700, 292, 137}, 388, 468,
         {51 + 1, 768 - 1 - 468}},
        {"an owner at the right edge", {900, 300, 292, 137}, 388, 100, {1024 - 1 - 388, 308 + 20}},
        {"taller than the screen: its title bar at the top", {100, 300, 292, 137}, 388, 900, {51 + 1, 24 + 20}},
        {"wider than the screen: its left edge shows", {100, 300, 292, 137}, 1500, 100, {0 + 1, 308 + 20}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(placeOverOwner(row.owner, row.width, row.height, frame, available), row.expected);
    }
    // Without a frame known, the inside itself stays on the screen.
    EXPECT_EQ(placeOverOwner({100, 0, 292, 137}, 388, 468, {}, available), (ScreenPoint{52, 24}));
}

TEST(InstanceLock, OneHolderAtATime)
{
    const std::string dir = test::makeTempFolder("tavrix-lock");
    ASSERT_FALSE(dir.empty());
    {
        const InstanceLock first(dir + "tavrix.lock");
        EXPECT_EQ(first.state(), InstanceLock::State::Held);
        // The first lock is still alive here. The second is refused although it belongs to the
        // same process, so the lock goes by holder and not by program.
        const InstanceLock second(dir + "tavrix.lock");
        EXPECT_EQ(second.state(), InstanceLock::State::HeldByOther);
    }
    const InstanceLock afterwards(dir + "tavrix.lock");
    EXPECT_EQ(afterwards.state(), InstanceLock::State::Held) << "the lock goes with its holder";
    // A lock file that cannot be created is reported apart from one held by another, so a caller
    // can tell the two cases from each other.
    const InstanceLock nowhere(dir + "missing/tavrix.lock");
    EXPECT_EQ(nowhere.state(), InstanceLock::State::Unavailable);
    std::filesystem::remove_all(dir);
}

} // namespace
