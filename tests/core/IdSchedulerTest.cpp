// SPDX-License-Identifier: GPL-3.0-or-later
// When the station identifies. First the count that Interval mode shows and keeps to; then
// communications told as scenarios, each checked against the rule that no ID comes later than
// the interval after the last one (or after the communication's start) unless the operator is
// talking then, and that none goes out over the operator.
#include "core/IdRules.h"
#include "core/IdScheduler.h"

#include <cmath>
#include <limits>
#include <gtest/gtest.h>
#include <sstream>

using namespace tavrix;
using namespace std::chrono_literals;

namespace {

using Clock = IdScheduler::Clock;
using Reason = IdScheduler::Reason;
using Rules = IdScheduler::Rules;

const Clock::time_point kStart = Clock::time_point() + 24h;

Clock::time_point at(double seconds)
{
    return kStart + std::chrono::milliseconds(std::llround(seconds * 1000));
}

// ---------------------------------------------------------------------------------------------
// The count

/// A scheduler on its own clock, a second at a time.
struct Counting
{
    IdScheduler schedule;
    double now = 0;

    /// Turned on with a beacon of `seconds`.
    explicit Counting(std::optional<int> beacon = std::nullopt)
    {
        if (beacon) {
            schedule.setBeaconTime(*beacon);
            schedule.chooseInterval(Interval::UserDefined);
            schedule.on(at(0));
        }
    }

    /// One second on; the ID that falls due, if any.
    std::optional<IdScheduler::Due> second()
    {
        now += 1;
        return schedule.advance(at(now)).due;
    }
    /// Seconds until an ID falls due (then it plays for `plays` and is given); 0 when none
    /// comes within `limit`.
    int secondsToId(int limit = 2000, double plays = 0)
    {
        for (int n = 1; n <= limit; ++n) {
            if (second()) {
                const double start = now;
                schedule.playing(at(start));
                now += plays;
                schedule.given(at(start), at(now));
                return n;
            }
        }
        return 0;
    }
    void seconds(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_FALSE(second()) << "second " << i + 1;
    }
};

TEST(IdSchedulerCount, StartsOffWithTenMinutesAndVoice)
{
    const IdScheduler schedule;
    EXPECT_FALSE(schedule.isOn());
    EXPECT_EQ(schedule.interval(), Interval::TenMinutes);
    EXPECT_EQ(schedule.soundType(), SoundType::Voice);
    EXPECT_EQ(schedule.progress(at(0)).maximum, 100);
    EXPECT_EQ(schedule.beaconTime(), 25);
    EXPECT_FALSE(schedule.nextWake());
}

TEST(IdSchedulerCount, TenMinutesIdentifyAtTheSixHundredthSecondAndStartOver)
{
    Counting c;
    c.schedule.on(at(0));
    EXPECT_EQ(c.schedule.nextWake(), at(1));
    ASSERT_FALSE(c.second());
    EXPECT_EQ(c.schedule.progress(at(1)).maximum, 600);
    EXPECT_EQ(c.schedule.progress(at(1)).value, 1);
    c.seconds(598);
    const auto due = c.second();
    ASSERT_TRUE(due);
    EXPECT_EQ(due->reason, Reason::Interval);
    EXPECT_EQ(due->channel, "clear");
    EXPECT_EQ(c.schedule.progress(at(600)).value, 600);
    c.schedule.playing(at(600));
    c.schedule.given(at(600), at(600.5));
    EXPECT_EQ(c.schedule.progress(at(600.5)).value, 600) << "the bar stays full until the next second";
    c.second();
    EXPECT_EQ(c.schedule.progress(at(601)).value, 1);
    EXPECT_EQ(c.secondsToId(), 599);
}

TEST(IdSchedulerCount, TheCountStandsStillWhileTheIdPlays)
{
    // A 3-second beacon whose call sign plays 5.5 s: of the seconds missed, one counts as soon as
    // it ends, and the count goes on on its grid. IDs start interval + length - 1 s apart.
    Counting c(3);
    c.seconds(2);
    ASSERT_TRUE(c.second());
    c.schedule.playing(at(3));
    EXPECT_FALSE(c.schedule.nextWake()) << "nothing to wake for while it plays";
    EXPECT_FALSE(c.schedule.advance(at(6)).due);
    c.schedule.given(at(3), at(8.5));
    EXPECT_FALSE(c.schedule.advance(at(8.5)).due);
    EXPECT_EQ(c.schedule.count(), 1);
    EXPECT_EQ(c.schedule.nextWake(), at(9)) << "back on the grid";
    EXPECT_FALSE(c.schedule.advance(at(9)).due);
    EXPECT_TRUE(c.schedule.advance(at(10)).due) << "3 + 3 + 5.5 - 1, rounded up to the grid";
}

TEST(IdSchedulerCount, ALateWakeCountsTheSecondsItMissed)
{
    Counting c;
    c.schedule.on(at(0));
    EXPECT_FALSE(c.schedule.advance(at(2.5)).due);
    EXPECT_EQ(c.schedule.count(), 2);
    EXPECT_EQ(c.schedule.nextWake(), at(3));
    EXPECT_TRUE(c.schedule.advance(at(650)).due) << "a wake long overdue identifies at once";
}

TEST(IdSchedulerCount, OnOffResetAndTheIntervalChoices)
{
    Counting c;
    c.schedule.on(at(0));
    c.seconds(42);
    const std::string line = c.schedule.stateLine();
    c.schedule.on(at(c.now));
    EXPECT_EQ(c.schedule.count(), 42) << "On while on changes nothing";
    EXPECT_EQ(c.schedule.stateLine(), line);

    c.schedule.off();
    EXPECT_EQ(c.schedule.count(), 0);
    EXPECT_EQ(c.schedule.progress(at(c.now)).value, 0);
    EXPECT_FALSE(c.schedule.nextWake());
    EXPECT_FALSE(c.second());
    EXPECT_EQ(c.schedule.count(), 0) << "nothing counts while off";
    c.schedule.reset(at(c.now));
    EXPECT_TRUE(c.schedule.isOn()) << "Reset while off turns the ID on";
    c.seconds(50);
    c.schedule.reset(at(c.now));
    EXPECT_EQ(c.schedule.count(), 0);
    EXPECT_EQ(c.secondsToId(), 600);

    // 10 Minutes during a beacon counts from 0 at once.
    c.schedule.setBeaconTime(25);
    c.schedule.userDefine();
    c.seconds(12);
    c.schedule.tenMinutes();
    EXPECT_EQ(c.schedule.count(), 0);
    EXPECT_EQ(c.secondsToId(), 600);
}

TEST(IdSchedulerCount, UserDefineKeepsTheCountUntilANewBeaconTime)
{
    struct Row
    {
        const char* name;
        int countBefore;
        int expected; // 0: no ID
    };
    for (const Row& row : {Row{"count below the beacon time", 10, 15}, Row{"count beyond it", 300, 0}}) {
        SCOPED_TRACE(row.name);
        Counting c;
        c.schedule.on(at(0));
        c.seconds(row.countBefore);
        c.schedule.userDefine(); // the dialog is cancelled
        EXPECT_EQ(c.schedule.count(), row.countBefore);
        EXPECT_EQ(c.secondsToId(100), row.expected);
        if (row.expected == 0) {
            const auto progress = c.schedule.progress(at(c.now));
            EXPECT_EQ(progress.value, progress.maximum) << "the bar shows full";
            c.schedule.acceptBeaconTime(10); // the dialog's OK mends it
            EXPECT_EQ(c.schedule.progress(at(c.now)).maximum, 10);
            EXPECT_EQ(c.secondsToId(), 10);
        }
    }
}

TEST(IdSchedulerCount, ABeaconTimeBelowOneSecondCountsAsTheDefault)
{
    // A beacon of 0 would count on for ever, "On" and never identifying.
    for (int stored : {0, -5, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(stored);
        Counting c;
        c.schedule.setBeaconTime(stored);
        EXPECT_EQ(c.schedule.beaconTime(), 25);
        c.schedule.chooseInterval(Interval::UserDefined);
        c.schedule.on(at(0));
        EXPECT_EQ(c.secondsToId(100), 25);
        EXPECT_EQ(c.schedule.progress(at(c.now)).maximum, 25);
    }
    Counting one(1);
    EXPECT_EQ(one.secondsToId(), 1) << "the shortest beacon time";
    EXPECT_EQ(one.secondsToId(), 1);
}

TEST(IdSchedulerCount, StateLineFollowsTheChoices)
{
    struct Row
    {
        bool on;
        SoundType sound;
        Interval interval;
        const char* expected;
    };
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
        IdScheduler schedule;
        schedule.setSoundType(row.sound);
        schedule.chooseInterval(row.interval);
        if (row.on)
            schedule.on(at(0));
        EXPECT_EQ(schedule.stateLine(), row.expected);
    }
}

TEST(IdSchedulerCount, AWaitForTheChannelNeverStretchesTheInterval)
{
    struct Case
    {
        const char* what;
        bool rig;
        std::vector<std::pair<double, double>> busy;
        double expectedAt;
        const char* channel;
    };
    const Case cases[] = {
        {"clear", true, {{1, 59}}, 60, "clear"},
        {"clears after 15 s", true, {{50, 75}}, 75, "waited 15s"},
        {"busy beyond the polite wait", true, {{50, 150}}, 90, "busy"},
        {"no rig to tell", false, {{50, 150}}, 60, "clear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IdScheduler schedule;
        schedule.setBeaconTime(60);
        schedule.chooseInterval(Interval::UserDefined);
        schedule.setRules({}, c.rig);
        schedule.on(at(0));
        std::optional<double> idAt;
        std::string channel;
        for (int step = 1; step < 2000 && !idAt; ++step) {
            const double t = step / 10.0;
            bool busy = false;
            for (auto [from, to] : c.busy)
                busy = busy || (t >= from && t < to);
            schedule.sense(at(t), c.rig ? Sense(false) : Sense(), c.rig ? Sense(busy) : Sense());
            if (const auto due = schedule.advance(at(t)).due) {
                idAt = t;
                channel = due->channel;
            }
        }
        ASSERT_TRUE(idAt);
        EXPECT_NEAR(*idAt, c.expectedAt, 0.15);
        EXPECT_EQ(channel, c.channel);
        schedule.playing(at(*idAt));
        schedule.given(at(*idAt), at(*idAt + 1));
        schedule.advance(at(*idAt + 1));
        const double next = c.expectedAt > 60 ? 120 : *idAt + 1 + 59;
        EXPECT_NEAR(*schedule.secondsToNext(at(*idAt + 1)), next - (*idAt + 1), 1)
            << "counted from when it fell due";
    }
}

TEST(IdSchedulerCount, AnIdThatDidNotGoOutIsTriedAgain)
{
    // Every minute: the count starts again, and the ID is tried again 30 s on.
    Counting c(60);
    c.seconds(59);
    ASSERT_TRUE(c.second());
    c.schedule.playing(at(60));
    c.schedule.failed(at(60), at(60));
    EXPECT_EQ(c.schedule.count(), 0);
    EXPECT_EQ(c.schedule.secondsToNext(at(60)), 30) << "the countdown is to the retry";
    EXPECT_EQ(c.secondsToId(), 30);
    EXPECT_EQ(c.secondsToId(), 60) << "given, the next comes a whole interval on";
}

TEST(IdSchedulerCount, TheWarningComesOnceAheadOfEachId)
{
    Counting c(5);
    c.schedule.setRules({.warning = 2}, false);
    std::vector<int> warnings;
    for (int i = 0; i < 10; ++i) {
        c.now += 1;
        const auto events = c.schedule.advance(at(c.now));
        if (events.warning)
            warnings.push_back(*events.warning);
        if (events.due) {
            c.schedule.playing(at(c.now));
            c.schedule.given(at(c.now), at(c.now));
        }
    }
    EXPECT_EQ(warnings, (std::vector<int>{2, 2}));
}

TEST(IdSchedulerCount, AlignedIdsLandOnWholeMultiplesFromTheHour)
{
    struct Case
    {
        double intoHour;
        int interval;
        double expected;
    };
    const Case cases[] = {
        {200, 600, 400},     // turned on at 10:03:20: the first ID at 10:10:00
        {0, 600, 600},       // on the hour: the next
        {3599.5, 600, 0.5},  // half a second before the hour
        {61, 7, 2},          // an interval that does not divide the hour...
        {3598.5, 7, 1.5},    // ... starts again at it
        {3600.4, 600, 1e-9}, // a leap second is the hour's last moment
    };
    const auto duration = [](double seconds) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    for (const Case& c : cases)
        EXPECT_EQ(untilAlignedMultiple(duration(c.intoHour), c.interval), duration(c.expected))
            << c.intoHour << " " << c.interval;
}

/// A schedule aligned to a wall clock of its own, which the test steps, woken as the host wakes
/// it: at its next wake, and at least every second. Each ID plays three seconds.
struct AlignedRun
{
    static constexpr int kInterval = 60;
    static constexpr double kPlays = 3;

    IdScheduler schedule;
    double now = 0;                     ///< seconds on the monotonic clock
    double wallAtStart = 3 * 60 + 20.3; ///< the wall clock, past its hour, when turned on
    double wallStep = 0;                ///< the steps so far
    struct Id
    {
        double real; ///< when it started, on the monotonic clock
        double wall; ///< and on the wall clock, past the hour
    };
    std::vector<Id> ids;

    AlignedRun()
    {
        schedule.setBeaconTime(kInterval);
        schedule.chooseInterval(Interval::UserDefined);
        schedule.on(at(0));
        align();
    }
    double wall() const
    {
        return std::fmod(std::fmod(wallAtStart + now + wallStep, 3600.0) + 3600.0, 3600.0);
    }
    void align()
    {
        schedule.followClock(
            at(now), std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wall())));
    }
    /// Runs until `until` on the monotonic clock.
    void runTo(double until)
    {
        while (now < until) {
            const double next = std::chrono::duration<double>(*schedule.nextWake() - kStart).count();
            now = std::min({next, now + 1, until});
            if (now >= until)
                break;
            align();
            if (schedule.advance(at(now)).due) {
                const double start = now;
                ids.push_back({start, wall()});
                schedule.playing(at(start));
                now += kPlays;
                schedule.given(at(start), at(now));
                align(); // as the ID's end is heard
            }
        }
    }
};

TEST(IdSchedulerCount, AlignedIdsFollowTheWallClockThroughItsSteps)
{
    struct Case
    {
        const char* name;
        double stepAt; ///< monotonic seconds
        double step;   ///< seconds the wall clock jumps
        bool madeUp;   ///< the first ID after the step comes at once, off the multiple
    };
    // Turned on at 10:03:20.3: IDs at 10:04:00 (39.7 s on), 10:05:00, 10:06:00, ...
    const Case cases[] = {
        {"no step", 0, 0, false},
        {"forward, mid-interval", 70, 5.8, false},
        {"back, mid-interval", 70, -5.8, false},
        {"forward over the multiple awaited", 97.0, 6, true},
        {"back, in the last second before the multiple", 99.5, -5.8, false},
        {"back over the multiple just identified", 103.5, -8, false},
        {"back an hour", 70, -3600, false},
        {"forward across the hour", 70, 3600 - 4 * 60 - 20.3 - 70 + 57, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlignedRun run;
        run.runTo(c.stepAt);
        const std::size_t before = run.ids.size();
        run.wallStep = c.step;
        run.runTo(600);
        ASSERT_GT(run.ids.size(), before + 3);
        for (std::size_t i = 0; i < run.ids.size(); ++i) {
            SCOPED_TRACE(i);
            const AlignedRun::Id& id = run.ids[i];
            // The clocks' milliseconds leave the double a hair short of a multiple now and then.
            const double intoInterval = std::fmod(id.wall + 1e-6, AlignedRun::kInterval);
            if (!(c.madeUp && i == before)) {
                EXPECT_LT(intoInterval, 1.0) << "not on a whole multiple: " << id.wall;
            }
            if (i == 0)
                continue;
            // Never two in a row, and none left out.
            const double gap = id.real - run.ids[i - 1].real;
            EXPECT_GE(gap, AlignedRun::kInterval / 2.0) << "two IDs in a row";
            EXPECT_LE(gap, AlignedRun::kInterval + std::min(std::abs(c.step), 10.0) + 1) << "an ID left out";
        }
        if (c.madeUp) {
            EXPECT_LT(run.ids[before].real - c.stepAt, 1.0) << "the multiple stepped over is made up at once";
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Communications

struct Span
{
    double from, to; // seconds, [from, to)
};

bool within(const std::vector<Span>& spans, double t)
{
    for (const Span& span : spans)
        if (t >= span.from && t < span.to)
            return true;
    return false;
}

/// The end of the span that holds `t`, or `t` itself.
double endOfSpanAt(const std::vector<Span>& spans, double t)
{
    for (const Span& span : spans)
        if (t >= span.from && t < span.to)
            return span.to;
    return t;
}

struct Given
{
    double at;
    Reason reason;
    std::string channel;
    bool operator==(const Given&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Given& given)
{
    return out << given.at << "s "
               << (given.reason == Reason::Closing ? "closing" : given.reason == Reason::Start ? "start" : "interval")
               << " " << given.channel;
}

struct Scenario
{
    Rules rules{.activity = true, .warning = {}};
    int interval = 600;
    int menuInterval = 0; ///< the beacon time the menu chose, when not `interval`
    std::vector<Span> transmissions; ///< the operator's own
    std::vector<Span> busy;          ///< someone else on the channel
    std::vector<Span> unreadable;    ///< the rig answers nothing
    bool squelchFails = false;       ///< every squelch read fails
    double hang = 0;                 ///< after each ID the rig reads transmitting this long (VOX)
    double busyHang = 0;             ///< after each ID the channel reads busy this long (a monitor)
    double seconds = 3600;
    double announcement = 3;         ///< how long each ID plays
    /// Changes made at a given second, as the operator's dialogs do.
    std::vector<std::pair<double, std::function<void(IdScheduler&, double)>>> changes;
};

struct Outcome
{
    std::vector<Given> ids;
    std::vector<double> overdue;
};

/// Reads the station ten times a second, as the host does, and plays each ID for its length.
Outcome run(const Scenario& scenario)
{
    IdScheduler schedule;
    schedule.setBeaconTime(scenario.menuInterval > 0 ? scenario.menuInterval : scenario.interval);
    schedule.chooseInterval(Interval::UserDefined);
    schedule.setRules(scenario.rules, true);
    schedule.on(at(0));
    Outcome result;
    double echoUntil = -1;
    double busyEchoUntil = -1;
    std::size_t nextChange = 0;
    for (int step = 1; step <= int(scenario.seconds * 10); ++step) {
        const double t = step / 10.0;
        while (nextChange < scenario.changes.size() && t >= scenario.changes[nextChange].first)
            scenario.changes[nextChange++].second(schedule, t);
        if (within(scenario.unreadable, t)) {
            schedule.sense(at(t), Sense(), Sense());
        } else {
            const bool transmitting = within(scenario.transmissions, t) || t < echoUntil;
            const Sense busy =
                scenario.squelchFails ? Sense() : Sense(within(scenario.busy, t) || t < busyEchoUntil);
            schedule.sense(at(t), transmitting, busy);
        }
        const auto events = schedule.advance(at(t));
        if (events.overdue)
            result.overdue.push_back(t);
        if (!events.due)
            continue;
        result.ids.push_back({t, events.due->reason, events.due->channel});
        schedule.playing(at(t));
        const double end = t + scenario.announcement;
        schedule.given(at(t), at(end));
        echoUntil = end + scenario.hang;
        busyEchoUntil = end + scenario.busyHang;
        step = int(std::lround(end * 10));
        schedule.advance(at(end));
    }
    return result;
}

/// No ID over the operator, and none later than the interval after the last ID of its
/// communication (or its first transmission), unless the operator was talking then: then
/// right after that transmission.
void expectTheRule(const Scenario& scenario, const Outcome& result)
{
    std::optional<double> countsFrom;
    std::size_t nextId = 0;
    for (const Span& over : scenario.transmissions) {
        // The IDs before this transmission.
        while (nextId < result.ids.size() && result.ids[nextId].at <= over.from) {
            const Given& id = result.ids[nextId++];
            countsFrom = id.reason == Reason::Closing ? std::nullopt : std::optional(id.at);
        }
        if (!countsFrom)
            countsFrom = over.from;
        // The IDs during and after it, up to the next transmission's start.
        for (; nextId < result.ids.size(); ++nextId) {
            const Given& id = result.ids[nextId];
            if (&over != &scenario.transmissions.back() && id.at > (&over + 1)->from)
                break;
            EXPECT_FALSE(within(scenario.transmissions, id.at)) << "over the operator: " << id;
            const double latest = endOfSpanAt(scenario.transmissions, *countsFrom + scenario.interval);
            EXPECT_LE(id.at, latest + 0.15) << id << " came late: counting from " << *countsFrom;
            countsFrom = id.reason == Reason::Closing ? std::nullopt : std::optional(id.at);
        }
        // And none is owed: the next transmission comes within the interval, or an ID did.
    }
    ASSERT_FALSE(result.ids.empty());
    EXPECT_GE(result.ids.back().at, scenario.transmissions.back().to) << "the last transmission was identified";
}

TEST(IdSchedulerActivity, AnIdleStationNeverIdentifies)
{
    Scenario idle;
    idle.busy = {{100, 900}};
    EXPECT_TRUE(run(idle).ids.empty()) << "someone else's talk is not the station's";
    IdScheduler schedule;
    schedule.setRules({.activity = true, .warning = {}}, true);
    schedule.on(at(0));
    EXPECT_TRUE(schedule.idle());
    EXPECT_FALSE(schedule.secondsToNext(at(1)));
}

TEST(IdSchedulerActivity, AVoxStationIsNotFooledByItsOwnEcho)
{
    // Keyed by VOX, read over CAT: the rig reads transmitting while the ID sounds and for a
    // hang after. One short transmission gets one closing ID and nothing more.
    struct Case
    {
        const char* what;
        double hang;
    };
    for (const Case& c : {Case{"no hang", 0}, Case{"a 2 s hang", 2}, Case{"a hang longer than a reading's gap", 8}}) {
        SCOPED_TRACE(c.what);
        Scenario vox;
        vox.transmissions = {{10, 12}};
        vox.hang = c.hang;
        vox.seconds = 1200;
        const Outcome result = run(vox);
        EXPECT_EQ(result.ids, (std::vector<Given>{{132, Reason::Closing, "clear"}}));
        expectTheRule(vox, result);
    }
    // A rag-chew on VOX: the echo after each interval ID does not start the quiet time over.
    Scenario chew;
    for (double t = 0; t < 1500; t += 60)
        chew.transmissions.push_back({t, t + 40});
    chew.hang = 3;
    const Outcome result = run(chew);
    expectTheRule(chew, result);
    EXPECT_EQ(result.ids.back(), (Given{1480 + 120, Reason::Closing, "clear"}));
}

TEST(IdSchedulerActivity, AnInputThatHearsTheIdIsNotTheOtherStation)
{
    // A receiver's monitor (or a microphone line) hears each ID and holds it for its hang: that
    // does not put off the quiet time after the operator's short last word.
    for (const double hang : {1.0, 8.0}) {
        SCOPED_TRACE(hang);
        Scenario monitor;
        monitor.interval = 60;
        monitor.transmissions = {{0, 40}, {44, 45}};
        monitor.busyHang = hang;
        monitor.rules.quietTime = 20s;
        monitor.seconds = 300;
        EXPECT_EQ(run(monitor).ids,
                  (std::vector<Given>{{40, Reason::Interval, "clear"}, {65, Reason::Closing, "clear"}}));
    }
    // The other station after it is: its talk puts off the next closing ID.
    Scenario answered;
    answered.transmissions = {{10, 12}, {60, 62}};
    answered.busy = {{70, 100}};
    answered.busyHang = 3;
    answered.rules.quietTime = 20s;
    answered.seconds = 300;
    EXPECT_EQ(run(answered).ids,
              (std::vector<Given>{{32, Reason::Closing, "clear"}, {120, Reason::Closing, "clear"}}));
}

TEST(IdSchedulerActivity, OversThatStraddleTheIntervalAreIdentifiedInTheirBreaks)
{
    struct Case
    {
        const char* what;
        std::vector<Span> overs;
        Given first;
        std::vector<double> overdue;
    };
    const Case cases[] = {
        // 30 s interval, 15 s early: the break at 21 s is the first within 15 s of 33 s.
        {"a break before the interval runs out", {{3, 21}, {27, 45}}, {21, Reason::Interval, "clear"}, {}},
        {"no break until after it", {{3, 40}, {46, 60}}, {40, Reason::Interval, "clear"}, {33}},
        {"a break just as the early time begins", {{3, 18}, {22, 40}}, {18, Reason::Interval, "clear"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario straddle;
        straddle.interval = 30;
        straddle.rules.early = 60s; // at most half the interval: 15 s
        straddle.rules.quietTime = 20s;
        straddle.transmissions = c.overs;
        straddle.seconds = 200;
        const Outcome result = run(straddle);
        ASSERT_FALSE(result.ids.empty());
        EXPECT_EQ(result.ids.front(), c.first);
        EXPECT_EQ(result.overdue.size(), c.overdue.size());
        for (std::size_t i = 0; i < std::min(result.overdue.size(), c.overdue.size()); ++i)
            EXPECT_NEAR(result.overdue[i], c.overdue[i], 0.15);
        expectTheRule(straddle, result);
    }
}

TEST(IdSchedulerActivity, ARagChewWithTheOtherStationIsOneCommunication)
{
    // 45 minutes of 50 s overs each way, two seconds between: the other station's talk keeps
    // the communication going. IDs fall in the operator's breaks while the channel is clear, as
    // the polite wait is as long as the other station's overs.
    Scenario chew;
    chew.rules.politeWait = 60s;
    for (double t = 0; t < 2700; t += 104) {
        chew.transmissions.push_back({t, t + 50});
        chew.busy.push_back({t + 52, t + 102});
    }
    const Outcome result = run(chew);
    expectTheRule(chew, result);
    for (const Given& id : result.ids)
        EXPECT_FALSE(within(chew.busy, id.at)) << "over the other station: " << id;
    // The closing ID: two minutes after the other station's last over (2652 to 2702).
    EXPECT_EQ(result.ids.back(), (Given{2702 + 120, Reason::Closing, "clear"}));
    EXPECT_EQ(std::count_if(result.ids.begin(), result.ids.end(),
                            [](const Given& id) { return id.reason == Reason::Closing; }),
              1);
}

TEST(IdSchedulerActivity, EachAdministrationsRulesOnOneRagChew)
{
    // 45 minutes of 50 s overs each way, as above, under each administration's rules, with the
    // menu's beacon time far from any of them: the rule's interval counts. Where the rule asks
    // for it, an ID right after the first over, and the interval counts from it.
    for (const AdministrationRule& rule : administrationRules()) {
        SCOPED_TRACE(std::string(rule.word));
        Scenario chew;
        chew.interval = rule.interval;
        chew.menuInterval = 25;
        chew.rules.politeWait = 60s;
        chew.rules.activityInterval = std::chrono::seconds(rule.interval);
        chew.rules.atStart = rule.atStart;
        for (double t = 0; t < 2700; t += 104) {
            chew.transmissions.push_back({t, t + 50});
            chew.busy.push_back({t + 52, t + 102});
        }
        const Outcome result = run(chew);
        expectTheRule(chew, result);
        ASSERT_FALSE(result.ids.empty());
        if (rule.atStart)
            EXPECT_EQ(result.ids.front(), (Given{50, Reason::Start, "clear"}));
        else
            EXPECT_NE(result.ids.front().reason, Reason::Start);
        EXPECT_EQ(std::count_if(result.ids.begin(), result.ids.end(),
                                [](const Given& id) { return id.reason == Reason::Start; }),
                  rule.atStart ? 1 : 0);
        // No more IDs than the interval asks for: the spacing is not the menu's 25 s.
        EXPECT_LE(result.ids.size(), std::size_t(2 + 2 + 2822 / (rule.interval - 60)));
    }
}

TEST(IdSchedulerActivity, AStartIdFollowsTheFirstOverOfEachCommunication)
{
    // Two communications an hour apart, each a single 20 s over: a start ID after each over, the
    // closing ID two minutes on only where the operator transmitted again.
    Scenario twice;
    twice.rules.atStart = true;
    twice.rules.activityInterval = 600s;
    twice.menuInterval = 25;
    twice.seconds = 7200;
    twice.transmissions = {{10, 30}, {3610, 3630}, {3700, 3710}};
    EXPECT_EQ(run(twice).ids, (std::vector<Given>{{30, Reason::Start, "clear"},
                                                  {3630, Reason::Start, "clear"},
                                                  {3710 + 120, Reason::Closing, "clear"}}));

    // Without a rule of its own, Activity mode's interval is the one the menu chose, as before:
    // with 300 s the break at 250 s is in the early time; with ten minutes it would not be.
    Scenario menu;
    menu.interval = 300;
    menu.transmissions = {{0, 250}, {255, 700}};
    menu.seconds = 1200;
    const Outcome spaced = run(menu);
    expectTheRule(menu, spaced);
    EXPECT_EQ(spaced.ids.front(), (Given{250, Reason::Interval, "clear"}));
}

TEST(IdSchedulerActivity, InANetTheClosingIdWaitsForAGapButNotBeyondTheInterval)
{
    struct Case
    {
        const char* what;
        double gap;           ///< between the other stations' overs
        double expectedUpTo;  ///< the closing ID by then
        const char* channel;
    };
    const Case cases[] = {
        {"gaps of a second", 1, 640 + 31, "waited"},
        {"no gap at all", 0, 700, "busy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario net;
        net.transmissions = {{100, 105}};
        for (double t = 0; t < 1800; t += 30 + c.gap)
            net.busy.push_back({t + c.gap, t + 30 + c.gap});
        net.seconds = 1800;
        const Outcome result = run(net);
        ASSERT_EQ(result.ids.size(), 1u) << "one closing ID, then the station listens";
        const Given& id = result.ids.front();
        EXPECT_EQ(id.reason, Reason::Closing);
        EXPECT_GE(id.at, 640);
        EXPECT_LE(id.at, c.expectedUpTo + 0.15);
        EXPECT_EQ(id.channel.substr(0, 5), std::string(c.channel).substr(0, 5));
        expectTheRule(net, result);
    }
}

TEST(IdSchedulerActivity, ReadingsThatFailSayNothing)
{
    // The squelch never reads: the operator's transmissions still hold the ID back.
    Scenario noSquelch;
    noSquelch.squelchFails = true;
    for (double t = 0; t < 900; t += 60)
        noSquelch.transmissions.push_back({t, t + 50});
    const Outcome quiet = run(noSquelch);
    expectTheRule(noSquelch, quiet);
    EXPECT_EQ(quiet.ids.back(), (Given{890 + 120, Reason::Closing, "clear"}));

    // The rig unreadable in the middle of a transmission: no end of it, no quiet time.
    Scenario gap;
    gap.transmissions = {{10, 100}};
    gap.unreadable = {{50, 60}};
    gap.seconds = 600;
    EXPECT_EQ(run(gap).ids, (std::vector<Given>{{220, Reason::Closing, "clear"}}));

    // Unreadable when the ID falls due: it holds nothing back.
    Scenario deaf;
    deaf.interval = 60;
    deaf.transmissions = {{0, 200}};
    deaf.unreadable = {{45, 400}};
    deaf.seconds = 400;
    const Outcome through = run(deaf);
    ASSERT_FALSE(through.ids.empty());
    EXPECT_NEAR(through.ids.front().at, 45, 0.15);
}

TEST(IdSchedulerActivity, SettingsChangedMidCommunicationLoseNothing)
{
    const auto sameRules = [](IdScheduler& s, double) { s.setRules(s.rules(), true); };
    const auto activityOff = [](IdScheduler& s, double) {
        Rules rules = s.rules();
        rules.activity = false;
        s.setRules(rules, true);
    };
    const auto activityOn = [](IdScheduler& s, double) {
        Rules rules = s.rules();
        rules.activity = true;
        s.setRules(rules, true);
    };
    struct Case
    {
        const char* what;
        std::vector<std::pair<double, std::function<void(IdScheduler&, double)>>> changes;
    };
    const Case cases[] = {
        {"OK in the transmitter dialog, nothing changed", {{50, sameRules}, {150, sameRules}}},
        {"Activity toggled off and on", {{50, activityOff}, {51, activityOn}}},
        {"while the closing ID waits for the channel", {{155, sameRules}, {156, activityOff}, {157, activityOn}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario changed;
        changed.transmissions = {{10, 40}};
        changed.busy = {{150, 170}};
        changed.changes = c.changes;
        changed.seconds = 700;
        const Outcome result = run(changed);
        EXPECT_EQ(result.ids, (std::vector<Given>{{290, Reason::Closing, "clear"}}));
    }
}

TEST(IdSchedulerActivity, SensesToldOnlyAsTheyChangeStillGiveTheIdOnTime)
{
    // A serial line or an audio input tells only of a change: the schedule wakes itself at the
    // closing ID's time, between the count's seconds.
    IdScheduler schedule;
    schedule.setRules({.activity = true, .quietTime = 10s, .warning = {}}, true);
    schedule.on(at(0));
    schedule.sense(at(0.3), true, std::nullopt);
    schedule.advance(at(0.3));
    schedule.sense(at(2.3), false, std::nullopt);
    schedule.advance(at(2.3));
    std::optional<double> idAt;
    for (int wakes = 0; wakes < 100 && !idAt; ++wakes) {
        const auto wake = schedule.nextWake();
        ASSERT_TRUE(wake);
        const double t = std::chrono::duration<double>(*wake - kStart).count();
        if (schedule.advance(*wake).due)
            idAt = t;
    }
    ASSERT_TRUE(idAt);
    EXPECT_NEAR(*idAt, 12.3, 0.001);
}

TEST(IdSchedulerActivity, AnIdThatFailedIsOwedUntilItGoesOut)
{
    IdScheduler schedule;
    schedule.setRules({.activity = true, .quietTime = 10s, .warning = {}}, true);
    schedule.on(at(0));
    schedule.sense(at(1), true, false);
    schedule.sense(at(2), false, false);
    std::optional<IdScheduler::Due> due;
    double t = 2;
    for (; !due && t < 30; t += 0.5) {
        schedule.sense(at(t), false, false);
        due = schedule.advance(at(t)).due;
    }
    ASSERT_TRUE(due);
    EXPECT_EQ(due->reason, Reason::Closing);
    schedule.playing(at(t));
    schedule.failed(at(t), at(t + 1));
    EXPECT_EQ(schedule.waiting(at(t + 1)), IdScheduler::Waiting::No) << "not waiting: for the retry";
    EXPECT_EQ(schedule.secondsToNext(at(t + 1)), 30);
    EXPECT_FALSE(schedule.advance(at(t + 30)).due);
    due = schedule.advance(at(t + 31)).due;
    ASSERT_TRUE(due);
    EXPECT_EQ(due->reason, Reason::Closing);
    schedule.playing(at(t + 31));
    schedule.given(at(t + 31), at(t + 32));
    for (double u = t + 32; u < t + 1000; u += 1) {
        schedule.sense(at(u), false, false);
        ASSERT_FALSE(schedule.advance(at(u)).due) << "once given, the communication has been identified";
    }
}

} // namespace
