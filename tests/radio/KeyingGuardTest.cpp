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
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <optional>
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
            // Once the guard has gone, nothing of it can unkey any more.
            EXPECT_TRUE(waitFor([&] { return ended(pid); }, 10)) << "the guard stayed";
            EXPECT_EQ(rig.isKeyed(), true) << "the guard undid a keying not its own";
            ASSERT_TRUE(rig.setKeyed(false));
        } else {
            EXPECT_TRUE(waitFor([&] { return rig.isKeyed() == false; }, 3)) << "still keyed";
            EXPECT_TRUE(waitFor([&] { return ended(pid); }, 10)) << "the guard stayed";
        }
    }
}

TEST(KeyingGuardTest, EndsAKeyingThatOutlastsItsBoundWhileTheHostRunsOn)
{
    DummyRig rig;
    ASSERT_TRUE(rig.running()) << "rigctld did not start";
    RigProxy link(rig.port());
    ASSERT_TRUE(link.running());
    KeyingGuard guard(TAVRIX_GUARD, catThrough(link.address()));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(guard.keying(400ms), std::nullopt);
        // The guard reads the rig only to read its own unkey back: the next round keys after that.
        const int readsBefore = link.pttReads();
        ASSERT_TRUE(rig.setKeyed(true));
        EXPECT_TRUE(waitFor([&] { return rig.isKeyed() == false; }, 3)) << "left keyed past the bound";
        EXPECT_FALSE(ended(guard.pid())) << "the guard ended with its host still there";
        EXPECT_TRUE(waitFor([&] { return link.pttReads() > readsBefore; }, 10)) << "the unkey was not read back";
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

TEST(KeyingGuardTest, AGuardThatEndsIsReplacedAtOnceAndToldOfTheKeyingUnderWay)
{
    DummyRig rig;
    ASSERT_TRUE(rig.running()) << "rigctld did not start";
    struct Case
    {
        const char* name;
        std::chrono::milliseconds bound;
        bool unkeyedFirst; ///< the host's unkey got through before the kill: the rig is the operator's
        bool hostEnds;     ///< the host then ends, as by SIGKILL; otherwise the bound runs out
    };
    for (const Case c : {Case{"keyed, then the host ends", 60s, false, true},
                         Case{"keyed, and the bound runs out", 2500ms, false, false},
                         Case{"idle, then the host ends", 60s, true, true}}) {
        SCOPED_TRACE(c.name);
        std::optional<KeyingGuard> guard(std::in_place, TAVRIX_GUARD, catThrough(rig.address()));
        ASSERT_EQ(guard->keying(c.bound), std::nullopt);
        const auto keyed = std::chrono::steady_clock::now();
        ASSERT_TRUE(rig.setKeyed(true));
        if (c.unkeyedFirst)
            guard->unkeyed();
        const pid_t first = guard->pid();
        ::kill(first, SIGKILL); // as the OOM killer would
        ASSERT_TRUE(waitFor([&] { return guard->pid() != first && guard->pid() != 0; }, 2)) << "not replaced";
        EXPECT_TRUE(waitFor([&] { return ended(first); }, 5));
        const pid_t second = guard->pid();
        EXPECT_EQ(rig.isKeyed(), true) << "the replacement undid a keying it was told of";
        if (c.hostEnds)
            guard.reset();
        if (c.unkeyedFirst) {
            EXPECT_TRUE(waitFor([&] { return ended(second); }, 5)) << "the guard stayed";
            EXPECT_EQ(rig.isKeyed(), true) << "the operator's keying undone";
            ASSERT_TRUE(rig.setKeyed(false));
            continue;
        }
        EXPECT_TRUE(waitFor([&] { return rig.isKeyed() == false; }, c.hostEnds ? 1.0 : 10.0)) << "left keyed";
        if (c.hostEnds) {
            EXPECT_TRUE(waitFor([&] { return ended(second); }, 5)) << "the guard stayed";
        } else {
            EXPECT_GT(std::chrono::steady_clock::now() - keyed, c.bound - 500ms) << "the bound was not kept";
            EXPECT_FALSE(ended(second)) << "the guard ended with its host still there";
        }
    }
}

TEST(KeyingGuardTest, AGuardThatCannotRunIsAFaultAndIsTriedAgainAtLengtheningWaits)
{
    DummyRig rig;
    ASSERT_TRUE(rig.running()) << "rigctld did not start";
    // A guard program that ends as soon as it starts, counting its starts.
    const std::string folder =
        std::filesystem::temp_directory_path() / ("tavrix-guard-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/tavrix-guard", starts = folder + "/starts";
    std::ofstream(program) << "#!/bin/sh\necho >> '" << starts << "'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const auto countStarts = [&] {
        std::ifstream in(starts);
        return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
    };

    std::vector<std::string> told;
    std::mutex toldMutex;
    {
        KeyingGuard guard(program, catThrough(rig.address()));
        guard.onFaultChanged([&](const std::string& fault) {
            const std::lock_guard lock(toldMutex);
            told.push_back(fault);
        });
        const auto first = std::chrono::steady_clock::now();
        guard.keying(10s);
        const std::string why = "The transmitter guard " + program + " ended at its start";
        ASSERT_TRUE(waitFor([&] { return guard.fault() == why; }, 5)) << guard.fault();
        // Tried again after 1 s, then 2 s, ...: not a process a moment.
        ASSERT_TRUE(waitFor([&] { return countStarts() >= 3; }, 20)) << "not tried again";
        EXPECT_GT(std::chrono::steady_clock::now() - first, 2500ms) << "tried again without a pause";
        EXPECT_EQ(guard.fault(), why);
        const std::lock_guard lock(toldMutex);
        EXPECT_EQ(told, std::vector<std::string>{why}) << "told once";
    }
    KeyingGuard missing("/nonexistent/tavrix-guard", catThrough(rig.address()));
    const auto why = missing.keying(10s);
    ASSERT_TRUE(why.has_value());
    EXPECT_EQ(missing.fault(), *why);
    std::filesystem::remove_all(folder);
}

} // namespace
