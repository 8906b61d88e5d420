// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule between the ID cycle's ticks and the rig's readings: what an existing station
// without a rig still gets, the count that a wait for the channel never stretches, and the
// warning given once ahead of each identification.
#include "core/IdSchedule.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace std::chrono_literals;

namespace {

using Clock = IdSchedule::Clock;

struct Station
{
    IdCycle cycle;
    IdSchedule schedule{cycle};
    Clock::time_point now = Clock::time_point() + 1h;

    Station(int beacon, IdentificationSettings identification, bool rig)
    {
        cycle.setBeaconTime(beacon);
        cycle.userDefine();
        cycle.on();
        schedule.restart(identification, rig);
    }
    /// One second on: its tick, and a reading when the station has a rig.
    std::optional<IdSchedule::Due> second(bool busy = false, bool rig = true)
    {
        now += 1s;
        if (auto due = schedule.tick(IntervalTimer::Beacon, now))
            return due;
        return rig ? schedule.reading(now, true, false, busy) : std::nullopt;
    }
};

TEST(IdSchedule, WithoutARigTheCountAloneSaysWhenAsBefore)
{
    IdentificationSettings stored;
    stored.activity = true; // stored, but nothing can be read: every interval all the same
    Station station(5, stored, false);
    EXPECT_FALSE(station.schedule.activity());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(station.second(false, false));
    const auto due = station.second(false, false);
    ASSERT_TRUE(due);
    EXPECT_EQ(due->reason, IdPolicy::Reason::Interval);
    EXPECT_EQ(due->channel, "clear");
    station.schedule.given(station.now);
    EXPECT_EQ(station.cycle.tickCount(), 0);
}

TEST(IdSchedule, AWaitForTheChannelNeverStretchesTheInterval)
{
    Station station(5, IdentificationSettings{}, true);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(station.second(true));
    EXPECT_FALSE(station.second(true)) << "due, but the channel is busy";
    EXPECT_TRUE(station.schedule.waiting(station.now));
    EXPECT_EQ(station.schedule.secondsToNext(station.now), 0);
    EXPECT_FALSE(station.second(true));
    const auto due = station.second(false);
    ASSERT_TRUE(due);
    EXPECT_EQ(due->channel, "waited 2s");
    station.schedule.given(station.now);
    // Counted from when it fell due: three of the five seconds are gone.
    EXPECT_EQ(station.cycle.ticksToAnnouncement(), 3);
}

TEST(IdSchedule, AnIdentificationThatDidNotGoOutIsTriedAgainAtTheNextChance)
{
    // Every minute, without a rig: the count starts again, and the ID is tried again 30 s on.
    Station interval(60, IdentificationSettings{}, false);
    std::optional<IdSchedule::Due> due;
    for (int i = 0; i < 60 && !due; ++i)
        due = interval.second(false, false);
    ASSERT_TRUE(due);
    interval.schedule.failed(interval.now, interval.now);
    EXPECT_EQ(interval.cycle.tickCount(), 0);
    EXPECT_EQ(interval.schedule.secondsToNext(interval.now), 30) << "the countdown is to the retry";
    int seconds = 0;
    for (due.reset(); !due && seconds < 60; ++seconds)
        due = interval.second(false, false);
    EXPECT_EQ(seconds, 30);
    ASSERT_TRUE(due);
    interval.schedule.given(interval.now);
    for (seconds = 0, due.reset(); !due && seconds < 90; ++seconds)
        due = interval.second(false, false);
    EXPECT_EQ(seconds, 60) << "given, the next comes a whole interval on";

    // Around the operator's transmissions: the closing ID stays owed, and goes out 30 s on.
    IdentificationSettings activity;
    activity.activity = true;
    activity.quietTime = 10;
    Station around(600, activity, true);
    around.now += 1s;
    around.schedule.reading(around.now, true, true, false);
    for (seconds = 0, due.reset(); !due && seconds < 30; ++seconds)
        due = around.second();
    ASSERT_TRUE(due);
    EXPECT_EQ(due->reason, IdPolicy::Reason::Closing);
    around.schedule.failed(around.now, around.now);
    EXPECT_FALSE(around.schedule.waiting(around.now)) << "not waiting for the channel: for the retry";
    EXPECT_EQ(around.schedule.secondsToNext(around.now), 30);
    for (seconds = 0, due.reset(); !due && seconds < 60; ++seconds)
        due = around.second();
    EXPECT_EQ(seconds, 30);
    ASSERT_TRUE(due);
    EXPECT_EQ(due->reason, IdPolicy::Reason::Closing);
    around.schedule.given(around.now);
    for (seconds = 0, due.reset(); !due && seconds < 700; ++seconds)
        due = around.second();
    EXPECT_FALSE(due) << "once given, the communication has been identified";
}

TEST(IdSchedule, TheWarningComesOnceAheadOfEachIdentification)
{
    IdentificationSettings warned;
    warned.warning = 2;
    Station station(5, warned, false);
    std::vector<int> warnings;
    for (int i = 0; i < 10; ++i) {
        if (station.second(false, false))
            station.schedule.given(station.now);
        if (const auto left = station.schedule.warning(station.now))
            warnings.push_back(*left);
    }
    EXPECT_EQ(warnings, (std::vector<int>{2, 2}));
}

} // namespace
