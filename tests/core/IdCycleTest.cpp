// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/IdCycle.h"

#include <gtest/gtest.h>

using tavrix::IdCycle;
using tavrix::Interval;
using tavrix::IntervalTimer;
using tavrix::SoundType;

namespace {

// Ticks the running timer until an announcement falls due (then plays it); the number of ticks
// that took, or 0 when none came within `limit`.
int ticksToAnnouncement(IdCycle& cycle, int limit = 2000)
{
    // Counting starts at 1, so a result of 0 can only mean that nothing fell due.
    for (int n = 1; n <= limit; ++n) {
        // The running timer is asked for on each turn, because a tick from any other timer is
        // ignored and would be counted here without moving the cycle.
        if (cycle.tick(cycle.runningTimer())) {
            cycle.announced();
            return n;
        }
    }
    return 0;
}

// Ticks n times and expects no announcement on the way. A failed ASSERT leaves only this helper,
// so the calling test still runs on with a shorter count.
void tickTimes(IdCycle& cycle, int n)
{
    for (int i = 0; i < n; ++i)
        ASSERT_FALSE(cycle.tick(cycle.runningTimer())) << "tick " << i + 1;
}

TEST(IdCycle, StartsOffWithTenMinutesAndVoice)
{
    const IdCycle cycle;
    EXPECT_FALSE(cycle.isOn());
    EXPECT_EQ(cycle.interval(), Interval::TenMinutes);
    EXPECT_EQ(cycle.soundType(), SoundType::Voice);
    EXPECT_EQ(cycle.runningTimer(), IntervalTimer::None);
    // The maximum is still 100 although ten minutes are chosen: it becomes 600 with the first
    // tick, as the next test shows.
    EXPECT_EQ(cycle.progressMaximum(), 100);
    EXPECT_EQ(cycle.beaconTime(), 25);
}

TEST(IdCycle, TenMinutesAnnounceOnTheSixHundredthTickAndStartOver)
{
    IdCycle cycle;
    cycle.on();
    EXPECT_EQ(cycle.runningTimer(), IntervalTimer::TenMinutes);
    ASSERT_FALSE(cycle.tick(IntervalTimer::TenMinutes));
    EXPECT_EQ(cycle.progressMaximum(), 600);
    EXPECT_EQ(cycle.progressPosition(), 1);
    // One tick before and 598 here make 599, so the next one is the six hundredth.
    tickTimes(cycle, 598);
    ASSERT_TRUE(cycle.tick(IntervalTimer::TenMinutes));
    EXPECT_EQ(cycle.progressPosition(), 600);
    cycle.announced();
    EXPECT_EQ(cycle.progressPosition(), 600) << "the bar stays full until the next tick";
    cycle.tick(IntervalTimer::TenMinutes);
    EXPECT_EQ(cycle.progressPosition(), 1);
    // The tick two lines up already counted as the first of the new round, which leaves 599.
    EXPECT_EQ(ticksToAnnouncement(cycle), 599);
}

TEST(IdCycle, UserDefinedRepeatsEveryBeaconTime)
{
    IdCycle cycle;
    // Choosing the interval while off starts no timer; on() then picks the one that matches the
    // choice.
    cycle.chooseInterval(Interval::UserDefined);
    cycle.on();
    EXPECT_EQ(cycle.runningTimer(), IntervalTimer::Beacon);
    EXPECT_EQ(ticksToAnnouncement(cycle), 25);
    // The second round takes 25 ticks again, so announced() really started the count over.
    EXPECT_EQ(ticksToAnnouncement(cycle), 25);
    EXPECT_EQ(cycle.progressMaximum(), 25);
}

TEST(IdCycle, OnWhileOnChangesNothing)
{
    IdCycle cycle;
    cycle.on();
    tickTimes(cycle, 42);
    const std::string line = cycle.stateLine();
    // A count of 42 must survive, or pressing On repeatedly would keep putting off the
    // announcement.
    cycle.on();
    EXPECT_EQ(cycle.tickCount(), 42);
    EXPECT_EQ(cycle.runningTimer(), IntervalTimer::TenMinutes);
    EXPECT_EQ(cycle.stateLine(), line);
}

TEST(IdCycle, OffLosesTheCountAndResetRestarts)
{
    IdCycle cycle;
    cycle.on();
    tickTimes(cycle, 100);
    cycle.off();
    EXPECT_EQ(cycle.tickCount(), 0);
    EXPECT_EQ(cycle.progressPosition(), 0);
    EXPECT_EQ(cycle.runningTimer(), IntervalTimer::None);
    // A timer's last tick may still arrive after it was stopped, so it must neither count nor
    // announce.
    EXPECT_FALSE(cycle.tick(IntervalTimer::TenMinutes)) << "a stopped timer's tick counts nothing";
    EXPECT_EQ(cycle.tickCount(), 0);
    cycle.on();
    cycle.tick(IntervalTimer::TenMinutes);
    EXPECT_EQ(cycle.progressPosition(), 1);

    tickTimes(cycle, 50);
    cycle.reset();
    EXPECT_TRUE(cycle.isOn());
    EXPECT_EQ(cycle.tickCount(), 0);
    // The 50 ticks before the reset are gone: a full 600 are needed again.
    EXPECT_EQ(ticksToAnnouncement(cycle), 600);

    cycle.off();
    cycle.reset();
    EXPECT_TRUE(cycle.isOn()) << "Reset while off turns the ID on";
}

TEST(IdCycle, TenMinutesDuringABeaconCountsFromZeroAtOnce)
{
    IdCycle cycle;
    cycle.chooseInterval(Interval::UserDefined);
    cycle.on();
    tickTimes(cycle, 12);
    cycle.tenMinutes();
    EXPECT_EQ(cycle.tickCount(), 0);
    EXPECT_EQ(cycle.runningTimer(), IntervalTimer::TenMinutes);
    // The late beacon tick is not counted towards the new interval either, as the full 600 ticks
    // that follow confirm.
    EXPECT_FALSE(cycle.tick(IntervalTimer::Beacon)) << "the beacon timer has stopped";
    EXPECT_EQ(ticksToAnnouncement(cycle), 600);
}

// An announcement falls due when the count meets the beacon time, not whenever it is above it.
// From 10 it takes 15 more ticks to reach 25. From 300 the count has already gone past 25 and does
// not meet it again, so the helper runs through its 2000 ticks and returns 0.
TEST(IdCycle, UserDefineKeepsTheCountUntilTheDialogsOk)
{
    struct Row
    {
        const char* name;
        int countBefore;
        int expectedTicks; // 0: no announcement
    };
    const Row rows[] = {
        {"count below the beacon time", 10, 15},
        {"count beyond the beacon time", 300, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IdCycle cycle;
        cycle.on();
        tickTimes(cycle, row.countBefore);
        // The timer changes to the beacon at once, but the ticks counted so far are kept.
        cycle.userDefine(); // the dialog is cancelled
        EXPECT_EQ(cycle.runningTimer(), IntervalTimer::Beacon);
        EXPECT_EQ(cycle.tickCount(), row.countBefore);
        EXPECT_EQ(ticksToAnnouncement(cycle), row.expectedTicks);
        if (row.expectedTicks == 0) {
            EXPECT_GT(cycle.progressPosition(), cycle.progressMaximum()) << "the bar shows full";
            // Accepting a time also sets the count back to zero; otherwise a count already past 10
            // would miss the new time as well.
            cycle.acceptBeaconTime(10); // the dialog's OK mends it
            EXPECT_EQ(cycle.progressMaximum(), 10);
            EXPECT_EQ(ticksToAnnouncement(cycle), 10);
        }
    }
}

TEST(IdCycle, UserDefineWhileOffOnlyMovesTheChoice)
{
    IdCycle cycle;
    cycle.userDefine();
    EXPECT_EQ(cycle.interval(), Interval::UserDefined);
    EXPECT_EQ(cycle.runningTimer(), IntervalTimer::None);
    EXPECT_EQ(cycle.stateLine(), "ID is Off");
}

// A negative time is stored as 0. The count is at least 1 after the first tick and so does not
// meet 0, yet it keeps rising: after 100 ticks the position is 100 against a maximum of 0.
TEST(IdCycle, BeaconTimeOfZeroOrLessNeverAnnounces)
{
    for (int stored : {0, -5}) {
        SCOPED_TRACE(stored);
        IdCycle cycle;
        cycle.setBeaconTime(stored);
        EXPECT_EQ(cycle.beaconTime(), 0);
        cycle.chooseInterval(Interval::UserDefined);
        cycle.on();
        EXPECT_EQ(ticksToAnnouncement(cycle, 100), 0);
        EXPECT_EQ(cycle.progressMaximum(), 0);
        EXPECT_EQ(cycle.progressPosition(), 100);
    }
}

TEST(IdCycle, StateLineFollowsTheChoices)
{
    struct Row
    {
        bool on;
        SoundType sound;
        Interval interval;
        const char* expected;
    };
    // While off, neither sound nor interval shows in the line. A wave file has wordings of its own
    // for both intervals, so the line cannot be put together from the same parts as for voice and
    // CW.
    const Row rows[] = {
        {false, SoundType::Cw, Interval::UserDefined, "ID is Off"},
        {true, SoundType::Voice, Interval::TenMinutes, "ID in Voice is On"},
        {true, SoundType::Voice, Interval::UserDefined, "Beacon in Voice is On"},
        {true, SoundType::Cw, Interval::TenMinutes, "ID in CW is On"},
        {true, SoundType::Cw, Interval::UserDefined, "Beacon in CW is On"},
        {true, SoundType::File, Interval::TenMinutes, "Play Wave File is On"},
        {true, SoundType::File, Interval::UserDefined, "Wave File Beacon"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        IdCycle cycle;
        // Both choices are made before on(), which must keep them.
        cycle.setSoundType(row.sound);
        cycle.chooseInterval(row.interval);
        if (row.on)
            cycle.on();
        EXPECT_EQ(cycle.stateLine(), row.expected);
    }
}

} // namespace
