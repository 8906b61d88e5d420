// SPDX-License-Identifier: GPL-3.0-or-later
// The guard's rules: when it unkeys a transmitter that the host keyed, and when it ends.
#include "core/KeyingWatch.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tavrix;
using namespace std::chrono_literals;
using Clock = KeyingWatch::Clock;
using Action = KeyingWatch::Action;

namespace {

/// Drives a watch through `steps` ("key <ms>", "unkeyed", "host ends", "unkey ok", "unkey fails",
/// or a time "@<ms>" at which to ask what to do), and returns what it said at each time, as
/// "<ms>:wait", "<ms>:unkey" or "<ms>:end".
std::vector<std::string> drive(const std::vector<std::string>& steps)
{
    const Clock::time_point t0 = Clock::time_point() + 1h;
    Clock::time_point now = t0;
    KeyingWatch watch;
    std::vector<std::string> said;
    for (const std::string& step : steps) {
        if (step.starts_with("key "))
            watch.keyed(now, std::chrono::milliseconds(std::stoi(step.substr(4))));
        else if (step == "unkeyed")
            watch.unkeyed();
        else if (step == "host ends")
            watch.hostEnded(now);
        else if (step == "unkey ok" || step == "unkey fails")
            watch.unkeyTried(step == "unkey ok", now);
        else if (step.starts_with("@")) {
            now = t0 + std::chrono::milliseconds(std::stoll(step.substr(1)));
            const Action action = watch.at(now);
            said.push_back(step.substr(1) + ":" +
                           (action == Action::Wait ? "wait" : action == Action::Unkey ? "unkey" : "end"));
        }
    }
    return said;
}

TEST(KeyingWatch, UnkeysWhatTheHostLeftKeyedAndNothingElse)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> steps;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"keyed and unkeyed in time: nothing to do, and the host's end ends it",
         {"key 3000", "@2900", "unkeyed", "@9000", "host ends", "@9000"},
         {"2900:wait", "9000:wait", "9000:end"}},
        {"the host ends while keyed: unkeyed at once, then ended",
         {"key 3000", "@500", "host ends", "@500", "unkey ok", "@500"},
         {"500:wait", "500:unkey", "500:end"}},
        {"a keying that outlasts its bound is unkeyed while the host runs on",
         {"key 3000", "@2999", "@3000", "unkey ok", "@3100", "host ends", "@3100"},
         {"2999:wait", "3000:unkey", "3100:wait", "3100:end"}},
        {"failed unkeys are tried again on the back-off",
         {"key 1000", "host ends", "@0", "unkey fails", "@199", "@200", "unkey fails", "@699", "@700", "unkey ok",
          "@700"},
         {"0:unkey", "199:wait", "200:unkey", "699:wait", "700:unkey", "700:end"}},
        {"a new key from the host replaces an unkey the guard was retrying",
         {"key 1000", "@1000", "unkey fails", "key 2000", "@1200", "@2999", "@3000"},
         {"1000:unkey", "1200:wait", "2999:wait", "3000:unkey"}},
        {"once the host has ended nothing it said before counts again",
         {"key 1000", "host ends", "unkeyed", "key 5000", "@0"},
         {"0:unkey"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drive(c.steps), c.said);
    }
}

TEST(KeyingWatch, GivesUpFiveMinutesAfterTheHostEnded)
{
    const Clock::time_point t0 = Clock::time_point() + 1h;
    KeyingWatch watch;
    watch.keyed(t0, 2s);
    watch.hostEnded(t0 + 1s);
    Clock::time_point now = t0 + 1s;
    int attempts = 0;
    while (watch.at(now) != Action::End) {
        ASSERT_LT(attempts, 1000);
        if (watch.at(now) == Action::Unkey) {
            ++attempts;
            watch.unkeyTried(false, now);
        }
        ASSERT_TRUE(watch.nextWake().has_value());
        now = *watch.nextWake();
    }
    EXPECT_EQ(now, t0 + 1s + KeyingWatch::kGiveUpAfter);
    // 0.2 + 0.5 + 1 + 2 s, then every 5 s: 300 s holds 5 + 59 attempts.
    EXPECT_EQ(attempts, 64);
}

TEST(KeyingWatch, SleepsUntilTheBoundOrTheNextAttempt)
{
    const Clock::time_point t0 = Clock::time_point() + 1h;
    KeyingWatch watch;
    EXPECT_EQ(watch.nextWake(), std::nullopt) << "idle: only the host can change anything";
    watch.keyed(t0, 2500ms);
    EXPECT_EQ(watch.nextWake(), t0 + 2500ms);
    EXPECT_EQ(watch.at(t0 + 2500ms), Action::Unkey);
    EXPECT_TRUE(watch.overran());
    watch.unkeyTried(false, t0 + 2600ms);
    EXPECT_EQ(watch.nextWake(), t0 + 2800ms);
}

} // namespace
