// SPDX-License-Identifier: GPL-3.0-or-later
// The transmitter against rigs on serial ports that speak their makers' CAT protocols, through
// hamlib's own backends for them: keying, the PTT read back and the squelch, and what a squelch
// read that the rig leaves unanswered, refuses or answers late does to the rest.
#include "tests/support/SerialCatRig.h"

#include "radio/HamlibTransmitter.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;
using tavrix::StationReading;
using tavrix::Transmitter;
using tavrix::test::CatAnswer;
using tavrix::test::CatCommand;
using tavrix::test::CatRigModel;
using tavrix::test::SerialCatRig;

namespace {

/// For what a rig that answers does at once; never waited out when all is well.
constexpr double kDeadlineSeconds = 10;
/// Far above the longest a read takes through hamlib with the transmitter's time-outs (about two
/// seconds), yet short of leaving an ID behind it for good.
constexpr auto kReadBound = 10s;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::optional<std::string> keyIt(Transmitter& transmitter)
{
    const auto fault = transmitter.key(3s);
    return fault ? std::optional<std::string>(fault->why) : std::nullopt;
}

/// Reads the station until a read has reached the rig: hamlib's Kenwood backend answers a PTT
/// read from the status it read up to half a second before, which neither a key nor a change at
/// the rig clears. `unasked` counts the reads answered without asking.
StationReading readFromRig(const SerialCatRig& rig, Transmitter& transmitter,
                           std::optional<std::string>& problem, int* unasked = nullptr)
{
    const int asked = rig.received(CatCommand::PttRead);
    StationReading reading;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        problem = transmitter.read(reading);
        if (rig.received(CatCommand::PttRead) != asked || secondsSince(start) > kDeadlineSeconds)
            return reading;
        if (unasked)
            ++*unasked;
        std::this_thread::sleep_for(20ms); // the pace of the poll, not a wait for anything
    }
}

bool hasSquelch(CatRigModel model)
{
    return model != CatRigModel::YaesuFtdx101d; // hamlib asks that backend for none
}

} // namespace

TEST(SerialCatRigTest, eachRigIsKeyedUnkeyedAndReadThroughItsOwnBackend)
{
    for (const CatRigModel model :
         {CatRigModel::KenwoodTs890s, CatRigModel::IcomIc705, CatRigModel::YaesuFtdx101d}) {
        SerialCatRig rig(model);
        SCOPED_TRACE(rig.name());
        ASSERT_TRUE(rig.running()) << "no pseudo-terminal, or no watch on its device";
        const auto transmitter = tavrix::makeTransmitter(catOn(rig));

        ASSERT_EQ(keyIt(*transmitter), std::nullopt) << rig.transcript();
        EXPECT_TRUE(rig.keyed());
        std::optional<std::string> problem;
        int unasked = 0;
        EXPECT_EQ(readFromRig(rig, *transmitter, problem, &unasked).transmitting, true) << rig.transcript();
        EXPECT_EQ(problem, std::nullopt);
        std::printf("%s: %d read(s) after the key answered by hamlib without asking the rig\n", rig.name(),
                    unasked);
        ASSERT_EQ(transmitter->unkey(), std::nullopt) << rig.transcript();
        EXPECT_FALSE(rig.keyed());
        EXPECT_EQ(readFromRig(rig, *transmitter, problem).transmitting, false);
        ASSERT_EQ(rig.pttChanges().size(), 2u);

        // Between IDs: the operator's own transmission, and someone on the channel.
        struct Case
        {
            bool operatorKeyed, squelchOpen;
        };
        for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
            SCOPED_TRACE(std::string(c.operatorKeyed ? "keyed" : "unkeyed") +
                         (c.squelchOpen ? ", busy" : ", clear"));
            rig.setKeyed(c.operatorKeyed);
            rig.setSquelchOpen(c.squelchOpen);
            const StationReading reading = readFromRig(rig, *transmitter, problem);
            EXPECT_EQ(problem, std::nullopt);
            EXPECT_EQ(reading.transmitting, c.operatorKeyed);
            EXPECT_EQ(reading.channelBusy,
                      hasSquelch(model) ? std::optional<bool>(c.squelchOpen) : std::nullopt);
        }
        EXPECT_EQ(rig.opens(), 1) << "a rig that answers was opened again";
        EXPECT_EQ(rig.received(CatCommand::SquelchRead) > 0, hasSquelch(model));
    }
}

TEST(SerialCatRigTest, aSquelchReadUnansweredRefusedOrLateNeitherHangsTheTransmitterNorStopsItsKeying)
{
    struct Case
    {
        CatAnswer how;
        std::chrono::milliseconds delay;
        const char* name;
        bool answersInTime; ///< well within hamlib's time-out for either rig (500 ms, 1 s)
    };
    const Case cases[] = {
        {CatAnswer::Silent, 0ms, "unanswered", false},
        {CatAnswer::Refused, 0ms, "refused", false},
        {CatAnswer::Normal, 150ms, "answered late", true},
        {CatAnswer::Normal, 1500ms, "answered after the time-out", false},
    };
    for (const CatRigModel model : {CatRigModel::KenwoodTs890s, CatRigModel::IcomIc705}) {
        for (const Case& c : cases) {
            SerialCatRig rig(model);
            SCOPED_TRACE(std::string(rig.name()) + ", squelch " + c.name);
            ASSERT_TRUE(rig.running()) << "no pseudo-terminal, or no watch on its device";
            rig.setSquelchOpen(true);
            const auto transmitter = tavrix::makeTransmitter(catOn(rig));
            // Open and keyed once before the squelch misbehaves.
            ASSERT_EQ(keyIt(*transmitter), std::nullopt) << rig.transcript();
            ASSERT_EQ(transmitter->unkey(), std::nullopt) << rig.transcript();
            rig.answer(CatCommand::SquelchRead, c.how, c.delay);

            std::string figures;
            for (int i = 0; i < 2; ++i) {
                const int asked = rig.received(CatCommand::SquelchRead);
                const int opened = rig.opens();
                StationReading reading;
                const auto start = std::chrono::steady_clock::now();
                const auto problem = transmitter->read(reading);
                const double took = secondsSince(start);
                EXPECT_LT(took, std::chrono::duration<double>(kReadBound).count());
                if (c.answersInTime) {
                    EXPECT_EQ(problem, std::nullopt);
                    EXPECT_EQ(reading.channelBusy, true);
                }
                // The PTT is read before the squelch, and kept when the squelch fails; but an
                // answer that came after hamlib gave up on it may be taken for a later one's.
                if (c.how != CatAnswer::Normal || c.answersInTime) {
                    EXPECT_EQ(reading.transmitting, false) << problem.value_or("");
                }
                char line[256];
                std::snprintf(line, sizeof line,
                              "\n  read %d: %.3f s, %d squelch frame(s), %d opening(s): %s", i + 1, took,
                              rig.received(CatCommand::SquelchRead) - asked, rig.opens() - opened,
                              problem ? problem->c_str() : "done");
                figures += line;
            }

            // A key and an unkey still get through, whatever the transmitter made of the reads.
            const auto start = std::chrono::steady_clock::now();
            const auto keyFault = keyIt(*transmitter);
            const double keyTook = secondsSince(start);
            EXPECT_TRUE(rig.waitUntil([&] { return rig.keyed(); }, kDeadlineSeconds))
                << keyFault.value_or("") << "\n"
                << rig.transcript();
            const auto unkeyProblem = transmitter->unkey();
            EXPECT_TRUE(rig.waitUntil([&] { return !rig.keyed(); }, kDeadlineSeconds))
                << unkeyProblem.value_or("") << "\n"
                << rig.transcript();
            std::printf("%s, squelch %s:%s\n  then key in %.3f s: %s; unkey: %s; %d opening(s) in all\n",
                        rig.name(), c.name, figures.c_str(), keyTook, keyFault.value_or("done").c_str(),
                        unkeyProblem.value_or("done").c_str(), rig.opens());
        }
    }
}

TEST(SerialCatRigTest, aKeyTheRigDidNotTakeIsAFaultWhereTheRigAcknowledgesKeys)
{
    for (const CatRigModel model :
         {CatRigModel::KenwoodTs890s, CatRigModel::IcomIc705, CatRigModel::YaesuFtdx101d}) {
        for (const CatAnswer how : {CatAnswer::Silent, CatAnswer::Refused}) {
            SerialCatRig rig(model);
            const char* const name = how == CatAnswer::Silent ? "unanswered" : "refused";
            SCOPED_TRACE(std::string(rig.name()) + ", key " + name);
            ASSERT_TRUE(rig.running()) << "no pseudo-terminal, or no watch on its device";
            rig.answer(CatCommand::PttSet, how);
            const auto transmitter = tavrix::makeTransmitter(catOn(rig));
            const auto start = std::chrono::steady_clock::now();
            const auto fault = keyIt(*transmitter);
            const double took = secondsSince(start);
            EXPECT_LT(took, std::chrono::duration<double>(kReadBound).count());
            EXPECT_GT(rig.received(CatCommand::PttSet), 0) << rig.transcript();
            // Only CI-V acknowledges a setting. hamlib follows a Kenwood's "TX;" with "ID;" and a
            // Yaesu's "TX1;" with "TX;", and takes any answer to those for the key's.
            if (model == CatRigModel::IcomIc705) {
                EXPECT_TRUE(fault.has_value()) << "a key the rig did not take was reported as keyed";
            }
            std::printf("%s, key %s: %s in %.3f s, %d PTT frame(s)\n", rig.name(), name,
                        fault.value_or("reported as keyed").c_str(), took, rig.received(CatCommand::PttSet));
            transmitter->unkey();
        }
    }
}
