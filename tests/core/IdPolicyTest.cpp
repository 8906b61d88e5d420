// SPDX-License-Identifier: GPL-3.0-or-later
// When the station identifies, told as scenarios a reader can check against the rule: an ID at
// the end of each communication and at least every interval during one, never over the
// operator's own transmission, and not over a busy channel unless the wait runs out.
#include "core/IdPolicy.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace tavrix;
using namespace std::chrono_literals;

namespace {

using Reason = IdPolicy::Reason;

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

struct Given
{
    double at;
    Reason reason;
    std::string channel;
    bool operator==(const Given&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Given& given)
{
    return out << given.at << "s " << (given.reason == Reason::Closing ? "closing" : "interval") << " "
               << given.channel;
}

struct Scenario
{
    IdPolicy::Settings settings;
    std::vector<Span> transmissions; ///< the operator's own
    std::vector<Span> busy;          ///< someone else on the channel
    std::vector<double> countRunsOut; ///< Interval mode: when the count reaches the interval
    double seconds = 3600;
    double announcement = 5; ///< how long each ID plays
};

/// Looks at the station five times a second, as the host does, and plays each ID for its length.
std::vector<Given> run(const Scenario& scenario)
{
    IdPolicy policy(scenario.settings);
    const auto start = IdPolicy::Clock::time_point() + 24h;
    auto at = [&](double seconds) { return start + std::chrono::milliseconds(std::llround(seconds * 1000)); };
    std::vector<Given> given;
    double playingUntil = -1;
    double began = 0;
    std::size_t nextCount = 0;
    for (int step = 0; step <= int(scenario.seconds * 5); ++step) {
        const double t = step / 5.0;
        if (playingUntil >= 0) {
            if (t < playingUntil)
                continue;
            policy.identified(at(began));
            playingUntil = -1;
        }
        if (nextCount < scenario.countRunsOut.size() && t >= scenario.countRunsOut[nextCount])
            policy.intervalDue(at(scenario.countRunsOut[nextCount++]));
        if (const auto due = policy.observe(at(t), within(scenario.transmissions, t), within(scenario.busy, t))) {
            given.push_back({t, due->reason, due->channel});
            began = t;
            playingUntil = t + scenario.announcement;
        }
    }
    return given;
}

const IdPolicy::Settings kActivity{IdMode::Activity, 600s, 120s, 30s, true};

TEST(IdPolicy, AnIdleStationNeverIdentifies)
{
    EXPECT_TRUE(run({kActivity}).empty());
    IdPolicy policy(kActivity);
    policy.observe(IdPolicy::Clock::time_point() + 1h, false, true);
    EXPECT_TRUE(policy.idle());
    EXPECT_FALSE(policy.nextDue());
}

TEST(IdPolicy, OneShortTransmissionGetsOneClosingIdAfterTheQuietTime)
{
    const auto given = run({kActivity, {{60, 90}}});
    EXPECT_EQ(given, (std::vector<Given>{{90 + 120, Reason::Closing, "clear"}}));
}

TEST(IdPolicy, AConversationIsIdentifiedAtEachIntervalAfterTheOperatorsTransmissionAndAtItsEnd)
{
    // 25 minutes of 40 s over, 20 s listening, from the top of the hour.
    Scenario talk{kActivity};
    for (double t = 0; t < 1500; t += 60)
        talk.transmissions.push_back({t, t + 40});
    const auto given = run(talk);
    // Due at 600 s while the operator talks (600 to 640): right after. Then 600 s after that ID,
    // again as a transmission ends; and 120 s after the last one (1440 to 1480), the closing ID.
    EXPECT_EQ(given, (std::vector<Given>{{640, Reason::Interval, "clear"},
                                         {1240, Reason::Interval, "clear"},
                                         {1600, Reason::Closing, "clear"}}));
    for (const Given& id : given)
        EXPECT_FALSE(within(talk.transmissions, id.at)) << "over the operator at " << id.at;
}

TEST(IdPolicy, ACommunicationEndsWithItsQuietSpellEvenWhenAnIntervalIdWasItsLast)
{
    // Talking from 0 to 620 s: identified at 620 as the transmission ends, and nothing was sent
    // after that ID, so no closing ID. A new call an hour later starts its own count: its first
    // ID is due ten minutes into it, not at once: at 4200, and given as the operator stops at 4400.
    Scenario calls{kActivity, {{0, 620}, {3600, 3630}, {3700, 4400}}};
    calls.seconds = 4800;
    EXPECT_EQ(run(calls), (std::vector<Given>{{620, Reason::Interval, "clear"},
                                              {4400, Reason::Interval, "clear"}}));
}

TEST(IdPolicy, ABusyChannelDelaysTheIdUntilItClearsButNeverBeyondThePoliteWait)
{
    const IdPolicy::Settings interval{IdMode::Interval, 600s, 120s, 30s, true};
    struct Case
    {
        const char* what;
        IdPolicy::Settings settings;
        std::vector<Span> busy;
        Given expected;
    };
    IdPolicy::Settings noRig = interval;
    noRig.channelWatched = false;
    const Case cases[] = {
        {"clear", interval, {{500, 590}}, {600, Reason::Interval, "clear"}},
        {"clears after 15 s", interval, {{590, 615}}, {615, Reason::Interval, "waited 15s"}},
        {"busy beyond the wait", interval, {{590, 700}}, {630, Reason::Interval, "busy"}},
        {"no rig to tell", noRig, {{590, 700}}, {600, Reason::Interval, "clear"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto given = run({c.settings, {}, c.busy, {600}, 800});
        EXPECT_EQ(given, std::vector<Given>{c.expected});
    }
    // In Activity mode too: the closing ID of a short transmission waits for the channel.
    EXPECT_EQ(run({kActivity, {{60, 90}}, {{200, 220}}}), (std::vector<Given>{{220, Reason::Closing, "waited 10s"}}));
}

TEST(IdPolicy, TheNextIdIsKnownAheadForTheCountdownAndTheWarning)
{
    IdPolicy policy(kActivity);
    const auto t0 = IdPolicy::Clock::time_point() + 1h;
    policy.observe(t0, true, false);
    EXPECT_FALSE(policy.idle());
    EXPECT_EQ(policy.nextDue(), t0 + 600s) << "while transmitting, the interval";
    policy.observe(t0 + 30s, false, false);
    EXPECT_EQ(policy.nextDue(), t0 + 30s + 120s) << "once quiet, the closing ID comes sooner";
}

TEST(IdPolicy, AlignedIdsLandOnWholeMultiplesFromTheHour)
{
    struct Case
    {
        int intoHour, interval, expected;
    };
    const Case cases[] = {
        {200, 600, 200},  // turned on at 10:03:20: the first ID at 10:10:00
        {0, 600, 0},      // on the hour
        {3599, 600, 599}, // one second before the hour
        {61, 7, 5},       // an interval that does not divide the hour starts again at it
        {100, 0, 0},      // no interval
    };
    for (const Case& c : cases)
        EXPECT_EQ(secondsIntoAlignedInterval(c.intoHour, c.interval), c.expected) << c.intoHour << " " << c.interval;
}

} // namespace
