// SPDX-License-Identifier: GPL-3.0-or-later
// The guard outside the host: the real guard program, watching a keying that a test stands in
// for the host to make, against a rigctld of the test's own.
#include "radio/KeyingGuard.h"

#include "tests/support/DummyRig.h"
#include "tests/support/GuardProcesses.h"
#include "tests/support/RigProxy.h"
#include "tests/support/XvfbServer.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using tavrix::KeyingGuard;
using tavrix::PttMethod;
using tavrix::TransmitterSettings;
using tavrix::test::catThrough;
using tavrix::test::DummyRig;
using tavrix::test::RigProxy;
using tavrix::test::waitFor;
using namespace std::chrono_literals;

namespace {

/// Whatever a test leaves behind, no guard outlives it.
class EndGuards : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override { tavrix::test::endProcessesOf(TAVRIX_GUARD, 5); }
};
const bool kGuardsEnded = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndGuards);
    return true;
}();

/// The process has ended: gone, or a zombie nobody has reaped yet.
bool ended(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    return !(stat >> pidText >> name >> state) || state == "Z";
}

TEST(KeyingGuardTest, ArgumentsCarryTheStationsKeyingAcross)
{
    TransmitterSettings settings = catThrough("127.0.0.1:4532");
    settings.rigBaud = 9600;
    settings.pttPort = "/dev/ttyUSB1";
    // Lead and tail are not the guard's: it is told each keying's bound.
    EXPECT_EQ(KeyingGuard::settingsFrom(KeyingGuard::arguments(settings)), settings);
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{}, {"--rig-model=2"}, {"--method=CAT", "--rig-model=two"}, {"--method=CAT", "-x"}})
        EXPECT_EQ(KeyingGuard::settingsFrom(refused), std::nullopt) << refused.size();
}

TEST(KeyingGuardTest, UnkeysWhenItsHostEndsWhileKeyedAndOnlyThen)
{
    DummyRig rig;
    ASSERT_TRUE(rig.running()) << "rigctld did not start";
    struct Case
    {
        const char* name;
        bool unkeyedFirst;
    };
    for (const Case c : {Case{"the host ends keyed", false}, Case{"the host ends after its unkey", true}}) {
        SCOPED_TRACE(c.name);
        pid_t pid = 0;
        {
            KeyingGuard guard(TAVRIX_GUARD, catThrough(rig.address()));
            ASSERT_EQ(guard.keying(10s), std::nullopt);
            pid = guard.pid();
            ASSERT_NE(pid, 0);
            // Keyed as the host would; or, after the host's unkey, by the operator, which is not
            // the guard's to undo.
            ASSERT_TRUE(rig.setKeyed(true));
            if (c.unkeyedFirst)
                guard.unkeyed();
        } // the socket closes, as it does when the host ends in any way
        if (c.unkeyedFirst) {
            std::this_thread::sleep_for(500ms);
            EXPECT_EQ(rig.isKeyed(), true);
            ASSERT_TRUE(rig.setKeyed(false));
        } else {
            EXPECT_TRUE(waitFor([&] { return rig.isKeyed() == false; }, 1.0)) << "still keyed";
        }
        EXPECT_TRUE(waitFor([&] { return ended(pid); }, 5)) << "the guard stayed";
    }
}

TEST(KeyingGuardTest, EndsAKeyingThatOutlastsItsBoundWhileTheHostRunsOn)
{
    DummyRig rig;
    ASSERT_TRUE(rig.running()) << "rigctld did not start";
    KeyingGuard guard(TAVRIX_GUARD, catThrough(rig.address()));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(guard.keying(400ms), std::nullopt);
        ASSERT_TRUE(rig.setKeyed(true));
        EXPECT_TRUE(waitFor([&] { return rig.isKeyed() == false; }, 3)) << "left keyed past the bound";
        EXPECT_FALSE(ended(guard.pid())) << "the guard ended with its host still there";
        std::this_thread::sleep_for(300ms); // the guard reads the rig back after its unkey
    }
    guard.unkeyed();
}

TEST(KeyingGuardTest, RetriesAnUnkeyThatDoesNotGetThrough)
{
    DummyRig rig;
    ASSERT_TRUE(rig.running()) << "rigctld did not start";
    RigProxy link(rig.port());
    ASSERT_TRUE(link.running());
    link.dropUnkeys(2);
    pid_t pid = 0;
    {
        KeyingGuard guard(TAVRIX_GUARD, catThrough(link.address()));
        ASSERT_EQ(guard.keying(10s), std::nullopt);
        pid = guard.pid();
        ASSERT_TRUE(rig.setKeyed(true));
    }
    // Tried at once, then 0.2 s and 0.5 s later; it reads the rig back, then ends.
    EXPECT_TRUE(waitFor([&] { return rig.isKeyed() == false; }, 3)) << "still keyed";
    EXPECT_TRUE(waitFor([&] { return ended(pid); }, 5)) << "the guard stayed";
    EXPECT_EQ(link.keyings(), (std::vector<std::string>{"T 0 (dropped)", "T 0 (dropped)", "T 0"}));
}

TEST(KeyingGuardTest, AGuardThatDiedIsStartedAgainAndAMissingOneIsOneLine)
{
    DummyRig rig;
    ASSERT_TRUE(rig.running()) << "rigctld did not start";
    KeyingGuard guard(TAVRIX_GUARD, catThrough(rig.address()));
    ASSERT_EQ(guard.keying(10s), std::nullopt);
    const pid_t first = guard.pid();
    ::kill(first, SIGKILL);
    ASSERT_TRUE(waitFor([&] { return ended(first); }, 5));
    EXPECT_EQ(guard.keying(10s), std::nullopt);
    EXPECT_NE(guard.pid(), first);
    guard.unkeyed();

    KeyingGuard missing("/nonexistent/tavrix-guard", catThrough(rig.address()));
    const auto why = missing.keying(10s);
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find("/nonexistent/tavrix-guard"), std::string::npos) << *why;
    EXPECT_EQ(why->find('\n'), std::string::npos) << *why;
}

} // namespace
