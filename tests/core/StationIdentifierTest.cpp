// SPDX-License-Identifier: GPL-3.0-or-later
// The host's model without its window: the announcement under way and the ticks that fall while
// it plays, the report of one that was stopped, its line in the log, and the faults it shows.
#include "core/StationIdentifier.h"

#include "core/Error.h"
#include "core/IdLog.h"
#include "tests/support/Files.h"

#include <filesystem>
#include <stdexcept>
#include <gtest/gtest.h>

using namespace tavrix;

namespace {

/// Takes announcements without playing them; the test says when each has ended.
struct FakeAnnouncer : Announcer
{
    std::vector<Announcement> started;
    int stops = 0;
    std::optional<TransmitterSettings> watched;

    bool refuse = false;

    int start(Announcement announcement) override
    {
        if (refuse)
            throw std::runtime_error("no thread for the announcement");
        started.push_back(std::move(announcement));
        return static_cast<int>(started.size());
    }
    void stop() override { ++stops; }
    void watch(std::optional<TransmitterSettings> station) override { watched = std::move(station); }
};

class StationIdentifierTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(folder.empty()); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    /// A station started from `settings`, its ID on with a beacon time of 3 seconds unless they
    /// say otherwise.
    StationIdentifier& start(const std::string& settings = "")
    {
        test::writeFile(folder + "tavrix.ini",
                        "[Settings]\n" + settings + "CallSign=Q1AB\nTimer=On\nBeacon=On\nBeacon-Time=3\n");
        station = std::make_unique<StationIdentifier>(
            folder, announcer, [this] { return now; }, wallNow);
        station->warned = [this](int seconds) { warnings.push_back(seconds); };
        station->testFailed = [this](const std::string& error) { testFailures.push_back(error); };
        const HostSettings stored = HostSettings::read(station->settings());
        station->startUp(stored);
        station->finishStartUp(stored);
        return *station;
    }
    /// `count` seconds on, the station woken at each.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            now += std::chrono::seconds(1);
            station->wake();
        }
    }
    /// A second on, with the rig read ten times in it.
    void readSecond(StationReading reading)
    {
        for (int i = 0; i < 10; ++i) {
            now += std::chrono::milliseconds(100);
            station->reading(reading, "");
        }
    }
    std::string log() const { return test::readFile(folder + std::string(idlog::kFileName)); }

    std::string folder = test::makeTempFolder("station-identifier");
    StationIdentifier::Clock::time_point now = StationIdentifier::Clock::time_point() + std::chrono::hours(24);
    StationIdentifier::WallNow wallNow = std::chrono::system_clock::now;
    FakeAnnouncer announcer;
    std::unique_ptr<StationIdentifier> station;
    std::vector<int> warnings;
    std::vector<std::string> testFailures;
};

TEST_F(StationIdentifierTest, ATickWhileAnAnnouncementPlaysCountsOnceWhenItEnds)
{
    StationIdentifier& station = start();
    ticks(3);
    ASSERT_EQ(announcer.started.size(), 1u);
    EXPECT_EQ(announcer.started[0].sounds.size(), 4u) << "one sound per letter of Q1AB";
    EXPECT_EQ(std::get<std::string>(announcer.started[0].sounds[0]), folder + "wav_v/QV.wav");
    EXPECT_EQ(station.nextIdentification(), "Identifying now");

    const int count = station.schedule().count();
    ticks(5);
    EXPECT_EQ(station.schedule().count(), count) << "the count stands still while it plays";
    station.finished(1, {});
    EXPECT_FALSE(station.isAnnouncing());
    EXPECT_EQ(station.schedule().count(), 1) << "five ticks missed, one counted";
    ticks(1);
    EXPECT_EQ(announcer.started.size(), 1u);
    ticks(1);
    EXPECT_EQ(announcer.started.size(), 2u)
        << "the interval and the time it played, less the second counted at its end, after the first";
}

TEST_F(StationIdentifierTest, WhatAStoppedAnnouncementReportsLaterChangesNothing)
{
    StationIdentifier& station = start();
    ticks(3);
    ticks(1); // missed while it plays
    station.reset();
    EXPECT_EQ(announcer.stops, 1);
    AnnouncementReport stopped;
    stopped.stopped = true;
    stopped.soundError = "Cut short";
    station.finished(1, stopped);
    EXPECT_EQ(station.faultLine(), "");
    EXPECT_EQ(log(), "") << "no line for an announcement the command took back";
    ticks(2);
    EXPECT_EQ(announcer.started.size(), 1u) << "the tick missed went with it";
    ticks(1);
    EXPECT_EQ(announcer.started.size(), 2u);
}

TEST_F(StationIdentifierTest, AnIdThatPlayedWholeBeforeTheStopReachedItIsLoggedAsItWent)
{
    StationIdentifier& station = start("Sound_Type=CC\n");
    ticks(3);
    // Changed while it plays: the log tells what went out.
    station.chooseSoundType(SoundType::Voice);
    station.changeCallSign("Q9ZZ");
    station.turnOff(); // as its report is on its way
    station.finished(1, {});
    EXPECT_NE(log().find(",Q1AB,CW,interval,none,clear,played\n"), std::string::npos) << log();
    EXPECT_FALSE(station.isAnnouncing());
    EXPECT_EQ(station.schedule().count(), 0) << "the cycle goes on as Off says";

    // A test replaces an interval ID whose report is on its way: both are logged.
    station.turnOn();
    ticks(3);
    station.testSound();
    station.finished(2, {});
    station.finished(3, {});
    EXPECT_NE(log().find(",Q9ZZ,Voice,interval,none,clear,played\n"), std::string::npos) << log();
    EXPECT_NE(log().find(",Q9ZZ,Voice,test,none,clear,played\n"), std::string::npos) << log();
}

TEST_F(StationIdentifierTest, EachAnnouncementIsLoggedAndItsFaultsShown)
{
    StationIdentifier& station = start("Sound_Type=CC\n");
    ticks(3);
    AnnouncementReport report;
    report.keying = AnnouncementReport::Keying::Failed;
    report.keyingError = "rigctld does not answer";
    station.finished(1, report);
    EXPECT_NE(log().find(",Q1AB,CW,interval,failed: rigctld does not answer,clear,played\n"),
              std::string::npos)
        << log();
    EXPECT_EQ(station.faultLine(), "Keying failed: rigctld does not answer");
    EXPECT_EQ(station.title(), station.schedule().stateLine() + " - Keying failed: rigctld does not answer");
    EXPECT_TRUE(testFailures.empty()) << "during the cycle the title says it, without a box";

    // The next one goes out: its faults go with the last one's.
    station.testSound();
    AnnouncementReport silent;
    silent.soundError = "No sound device";
    station.finished(2, silent);
    EXPECT_NE(log().find(",Q1AB,CW,test,none,clear,failed: No sound device\n"), std::string::npos) << log();
    EXPECT_EQ(station.faultLine(), "No sound device");
    EXPECT_EQ(testFailures, std::vector<std::string>{"No sound device"}) << "a test is answered";

    // A log that cannot be written is one more fault, never a lost identification.
    std::filesystem::remove(folder + std::string(idlog::kFileName));
    std::filesystem::create_directory(folder + std::string(idlog::kFileName));
    station.testSound();
    station.finished(3, {});
    EXPECT_FALSE(station.faultLine().empty());
    EXPECT_FALSE(station.isAnnouncing());
}

TEST_F(StationIdentifierTest, AStoppedIdThatHadKeyedIsLoggedAndItsKeyingFaultShown)
{
    StationIdentifier& station = start("Sound_Type=CC\nPTT_Method=CAT\nRig_Model=2\nRig_Port=127.0.0.1:4532\n");
    station.testSound();
    station.turnOff();
    AnnouncementReport stopped;
    stopped.stopped = true;
    stopped.keying = AnnouncementReport::Keying::Failed;
    stopped.keyingError = "rigctld at 127.0.0.1:4532 does not answer";
    station.finished(1, stopped);
    EXPECT_NE(log().find(",Q1AB,CW,test,failed: rigctld at 127.0.0.1:4532 does not answer,clear,stopped\n"),
              std::string::npos)
        << log();
    EXPECT_EQ(station.title(), "ID is Off - Keying failed: rigctld at 127.0.0.1:4532 does not answer");
}

TEST_F(StationIdentifierTest, ATransmitterThatMayBeKeyedLeadsTheTitleAndAlarmsOnce)
{
    StationIdentifier& station = start("PTT_Method=CAT\nRig_Model=2\nRig_Port=127.0.0.1:4532\n");
    std::vector<std::string> alarms;
    station.keyingAlarm = [&](const std::string& text) { alarms.push_back(text); };
    station.reading({}, "Connection refused");
    EXPECT_TRUE(station.keyingChanged(true, "rigctld at 127.0.0.1:4532 does not answer"));
    EXPECT_TRUE(station.keyingChanged(true, "rigctld at 127.0.0.1:4532: connection refused"));
    EXPECT_FALSE(station.keyingChanged(true, "rigctld at 127.0.0.1:4532: connection refused"));
    EXPECT_EQ(station.faultLine(), "Transmitter may be keyed: rigctld at 127.0.0.1:4532: connection refused "
                                   "Reading the rig failed: Connection refused");
    EXPECT_EQ(alarms, std::vector<std::string>{"Transmitter may be keyed: rigctld at 127.0.0.1:4532 does not answer"});
    // First in the title, which the window's width may cut short.
    EXPECT_EQ(station.title(), "Transmitter may be keyed: rigctld at 127.0.0.1:4532: connection refused - " +
                                   station.schedule().stateLine() + " - Reading the rig failed: Connection refused");
    // Off changes nothing of it: the transmitter is what it is.
    station.turnOff();
    EXPECT_EQ(station.title(), "Transmitter may be keyed: rigctld at 127.0.0.1:4532: connection refused - ID is Off");
    EXPECT_TRUE(station.keyingChanged(false, ""));
    EXPECT_EQ(station.title(), "ID is Off");
    station.keyingChanged(true, "no answer");
    EXPECT_EQ(alarms.size(), 2u) << "each time it comes to that";
}

TEST_F(StationIdentifierTest, SoundsThatCouldNotBePlayedAreLoggedAsFailed)
{
    StationIdentifier& station = start();
    ticks(3);
    AnnouncementReport report;
    report.missingSounds = {folder + "wav_v/QV.wav not found", folder + "wav_v/1V.wav cannot be played"};
    station.finished(1, report);
    EXPECT_NE(log().find(",Q1AB,Voice,interval,none,clear,\"failed: " + folder + "wav_v/QV.wav not found, " + folder +
                         "wav_v/1V.wav cannot be played, alert played\"\n"),
              std::string::npos)
        << log();
    EXPECT_EQ(station.faultLine(), "") << "as before, a letter replaced by the alert is no fault of the cycle";
}

TEST_F(StationIdentifierTest, ATestCuttingAnIdentificationShortCountsItGiven)
{
    StationIdentifier& station = start();
    ticks(3);
    station.testSound();
    EXPECT_EQ(announcer.started.size(), 2u);
    AnnouncementReport cut;
    cut.stopped = true;
    station.finished(1, cut); // the cut identification's late report
    EXPECT_TRUE(station.isAnnouncing()) << "the test still plays";
    station.finished(2, {});
    ticks(2);
    EXPECT_EQ(announcer.started.size(), 2u);
    ticks(1);
    EXPECT_EQ(announcer.started.size(), 3u) << "a full interval after the cut one";
}

TEST_F(StationIdentifierTest, TheRigIsReadOnlyWhileTheIdIsOnAndItsFaultLastsUntilTheNextReading)
{
    StationIdentifier& station = start("PTT_Method=CAT\nRig_Model=2\nRig_Port=127.0.0.1:4532\n");
    const TransmitterSettings rig = station.keying();
    ASSERT_TRUE(announcer.watched);
    EXPECT_EQ(*announcer.watched, rig);

    EXPECT_TRUE(station.reading({}, "Connection refused"));
    EXPECT_FALSE(station.reading({}, "Connection refused")) << "the same fault is shown already";
    EXPECT_EQ(station.faultLine(), "Reading the rig failed: Connection refused");
    EXPECT_TRUE(station.reading({}, ""));
    EXPECT_EQ(station.faultLine(), "");

    station.reading({}, "Connection refused");
    station.chooseKeying(TransmitterSettings{});
    EXPECT_EQ(station.faultLine(), "") << "a rig no longer read has no fault";
    EXPECT_FALSE(announcer.watched);
    EXPECT_FALSE(station.activityAvailable());

    station.chooseKeying(rig);
    EXPECT_EQ(announcer.watched, rig);
    station.turnOff();
    EXPECT_FALSE(announcer.watched);
    EXPECT_FALSE(station.reading({}, "Connection refused")) << "nothing is read while off";
    EXPECT_EQ(station.faultLine(), "");
}

TEST_F(StationIdentifierTest, SettingsChangedMidCommunicationKeepItsClosingId)
{
    StationIdentifier& station = start("ID_Mode=Activity\nBeacon-Time=600\nQuiet_Time=10\nRig_Model=2\nRig_Port=127.0.0.1:4532\n");
    readSecond({true, false});
    readSecond({false, false});
    const TransmitterSettings rig = station.keying();
    station.chooseKeying(rig); // OK in the transmitter dialog, nothing changed
    station.chooseActivity(false);
    station.chooseActivity(true);
    for (int i = 0; i < 9; ++i)
        readSecond({false, false});
    EXPECT_TRUE(announcer.started.empty());
    readSecond({false, false});
    ASSERT_EQ(announcer.started.size(), 1u) << "the closing ID, ten seconds after the transmission";
    station.finished(1, {});
    EXPECT_NE(log().find(",Q1AB,Voice,closing,none,clear,played\n"), std::string::npos) << log();
}

TEST_F(StationIdentifierTest, AFailedSquelchReadKeepsTheTransmitReading)
{
    // Talking through the interval's end, the squelch unreadable: the ID waits for the
    // transmission to end, the operator is told it is overdue, and the fault is shown.
    StationIdentifier& station = start("ID_Mode=Activity\nBeacon-Time=30\nID_Early=5\nRig_Model=2\n"
                                       "Rig_Port=127.0.0.1:4532\n");
    int overdue = 0;
    station.overdue = [&] { ++overdue; };
    for (int i = 0; i < 40; ++i) {
        now += std::chrono::seconds(1);
        station.reading({true, std::nullopt}, "Squelch: Protocol error");
    }
    EXPECT_TRUE(announcer.started.empty()) << "never over the operator";
    EXPECT_EQ(overdue, 1);
    EXPECT_EQ(station.nextIdentification(), "ID waiting for the end of this transmission");
    EXPECT_EQ(station.faultLine(), "Reading the rig failed: Squelch: Protocol error");
    station.reading({false, std::nullopt}, "Squelch: Protocol error");
    EXPECT_EQ(announcer.started.size(), 1u) << "right after the transmission";
}

TEST_F(StationIdentifierTest, AnIdThatCouldNotStartIsTriedAgain)
{
    StationIdentifier& station = start("Beacon-Time=60\n");
    announcer.refuse = true;
    ticks(59);
    EXPECT_THROW(ticks(1), std::runtime_error) << "the window's handler shows it";
    announcer.refuse = false;
    EXPECT_EQ(station.nextIdentification(), "Next ID in 30 s");
    ticks(30);
    EXPECT_EQ(announcer.started.size(), 1u);
}

TEST_F(StationIdentifierTest, WithoutARigTheOperatorAndTheChannelAreSensedOtherwise)
{
    // The SEND jack on a serial line tells the transmissions; the receiver's audio the channel.
    StationIdentifier& station = start("ID_Mode=Activity\nBeacon-Time=600\nQuiet_Time=10\nTX_Sense=Line\n"
                                       "TX_Port=/dev/ttyUSB0\nBusy_Sense=Audio\n");
    EXPECT_TRUE(station.activityAvailable());
    EXPECT_TRUE(station.activity());
    EXPECT_FALSE(announcer.watched) << "no rig to read";
    station.sensed(StationIdentifier::Sensed::Transmitting, true, "");
    ticks(5);
    station.sensed(StationIdentifier::Sensed::Transmitting, false, "");
    station.sensed(StationIdentifier::Sensed::Busy, true, "");
    ticks(30);
    EXPECT_TRUE(announcer.started.empty()) << "the other station is talking";
    station.sensed(StationIdentifier::Sensed::Busy, false, "");
    ticks(9);
    EXPECT_TRUE(announcer.started.empty());
    ticks(1);
    EXPECT_EQ(announcer.started.size(), 1u) << "ten seconds after both fell quiet";

    // A source that cannot tell says why, without a box; it holds nothing back.
    EXPECT_TRUE(station.sensed(StationIdentifier::Sensed::Busy, std::nullopt,
                               "/dev/ttyUSB1: permission denied (add yourself to the dialout group)"));
    EXPECT_EQ(station.faultLine(), "Sensing the channel failed: /dev/ttyUSB1: permission denied (add yourself "
                                   "to the dialout group)");

    // With a rig that reads only the channel, what the rig says of transmitting does not count.
    StationIdentifier& mixed = start("ID_Mode=Activity\nBeacon-Time=600\nQuiet_Time=10\nRig_Model=2\n"
                                     "Rig_Port=127.0.0.1:4532\nTX_Sense=Line\n");
    ASSERT_TRUE(announcer.watched) << "the rig tells the channel";
    announcer.started.clear();
    for (int i = 0; i < 30; ++i)
        readSecond({true, false});
    EXPECT_TRUE(announcer.started.empty()) << "the rig's transmitting is not the operator's here";
    EXPECT_EQ(mixed.nextIdentification(), "Next ID: idle, until the station transmits");
}

TEST_F(StationIdentifierTest, ALineOrAnInputIsHeardAgainAsSoonAsAnIdEnds)
{
    // A line or an input tells only of its changes, and the schedule does not listen while an ID
    // plays. The SEND jack follows the closing ID and opens again before its end is reported:
    // the operator's next transmission is his, and gets its own closing ID.
    StationIdentifier& station = start("ID_Mode=Activity\nBeacon-Time=600\nQuiet_Time=10\nTX_Sense=Line\n"
                                       "TX_Port=/dev/ttyUSB0\nBusy_Sense=None\n");
    const auto transmits = [&](int seconds) {
        station.sensed(StationIdentifier::Sensed::Transmitting, true, "");
        ticks(seconds);
        station.sensed(StationIdentifier::Sensed::Transmitting, false, "");
    };
    transmits(2);
    ticks(10);
    ASSERT_EQ(announcer.started.size(), 1u);
    transmits(1); // the ID itself, on the line
    station.finished(1, {});
    ticks(5);
    transmits(3);
    ticks(10);
    EXPECT_EQ(announcer.started.size(), 2u) << "the transmission after the ID was not the operator's";

    // The receiver's audio, quiet all through an ID, turns loud as the other station answers
    // right after it: that is the other station, and the next ID waits for it.
    StationIdentifier& interval = start("Beacon-Time=30\nPolite_Wait=60\nBusy_Sense=Audio\nTX_Sense=None\n");
    announcer.started.clear();
    interval.sensed(StationIdentifier::Sensed::Busy, false, "");
    ticks(30);
    ASSERT_EQ(announcer.started.size(), 1u);
    ticks(1);
    interval.finished(1, {});
    ticks(1);
    interval.sensed(StationIdentifier::Sensed::Busy, true, "");
    ticks(40);
    EXPECT_EQ(announcer.started.size(), 1u) << "identified over the other station";
    interval.sensed(StationIdentifier::Sensed::Busy, false, "");
    ticks(1);
    EXPECT_EQ(announcer.started.size(), 2u) << "once the channel is clear";
}

TEST_F(StationIdentifierTest, TheIdSaysTheDesignatorsWithTheCall)
{
    // Voice: the prefix's letters and "stroke", the call, and /P said as "portable".
    StationIdentifier& station = start("ID_Prefix=DL/\nID_Suffix=/P\n");
    EXPECT_EQ(station.wholeId(), "DL/Q1AB/P");
    EXPECT_EQ(station.callSign(), "Q1AB");
    ticks(3);
    ASSERT_EQ(announcer.started.size(), 1u);
    std::vector<std::string> files;
    for (const auto& sound : announcer.started[0].sounds)
        files.push_back(std::get<std::string>(sound).substr(folder.size()));
    EXPECT_EQ(files, (std::vector<std::string>{"wav_v/DV.wav", "wav_v/LV.wav", "wav_v/StrokeV.wav", "wav_v/QV.wav",
                                               "wav_v/1V.wav", "wav_v/AV.wav", "wav_v/BV.wav",
                                               "wav_v/PortableV.wav"}));
    station.finished(1, {});
    EXPECT_NE(log().find(",DL/Q1AB/P,Voice,interval,"), std::string::npos) << log();

    // A designator written by hand that is none is left out, and never forms a path.
    StationIdentifier& odd = start("ID_Prefix=../\nID_Suffix=/P M\nSound_Type=CC\n");
    EXPECT_EQ(odd.wholeId(), "Q1AB");
    announcer.started.clear();
    ticks(3);
    ASSERT_EQ(announcer.started.size(), 1u);
    EXPECT_EQ(announcer.started[0].sounds.size(), 4u);
}

TEST_F(StationIdentifierTest, AddingARigMakesItTheSenseUnlessAnotherIsStored)
{
    StationIdentifier& station = start("ID_Mode=Activity\n");
    EXPECT_FALSE(station.activityAvailable());
    TransmitterSettings rig;
    rig.rigModel = 2;
    rig.rigPort = "127.0.0.1:4532";
    station.chooseKeying(rig);
    EXPECT_TRUE(station.activityAvailable()) << "absent sensing follows the rig, as before";
    EXPECT_EQ(announcer.watched, rig);
    SensingSettings none = station.sensing();
    none.transmit.source = SenseSource::None;
    none.busy.source = SenseSource::None;
    station.chooseSensing(none);
    EXPECT_FALSE(station.activityAvailable());
    EXPECT_FALSE(announcer.watched) << "nothing to read the rig for";
}

TEST_F(StationIdentifierTest, StoredActivityModeNeedsARig)
{
    EXPECT_FALSE(start("ID_Mode=Activity\n").activity());
    StationIdentifier& withRig = start("ID_Mode=Activity\nRig_Model=2\nRig_Port=127.0.0.1:4532\n");
    EXPECT_TRUE(withRig.activity());
    EXPECT_EQ(withRig.nextIdentification(), "Next ID: idle, until the station transmits");
    ticks(30);
    EXPECT_TRUE(announcer.started.empty()) << "silent while the station is idle";
}

TEST_F(StationIdentifierTest, ABeaconTimeTooShortToUseIsNeverTheInterval)
{
    for (const char* stored : {"0", "-5"}) {
        SCOPED_TRACE(stored);
        announcer.started.clear();
        StationIdentifier& station = start("Beacon-Time=" + std::string(stored) + "\n");
        // Read as the default, and said so in the title until a time is chosen.
        const std::string note = "Stored beacon time " + std::string(stored) + " is not usable: 25 s used";
        EXPECT_EQ(station.title(), "Beacon in Voice is On - " + note);
        EXPECT_EQ(station.beaconTimeToPropose(), 25);
        ticks(24);
        EXPECT_TRUE(announcer.started.empty());
        ticks(1);
        EXPECT_EQ(announcer.started.size(), 1u) << "the default's ID";
        station.finished(1, {});

        // Nor is one chosen in the dialog: its OK is refused, and nothing changes.
        const std::string before = test::readFile(folder + "tavrix.ini");
        for (int chosen : {0, -1}) {
            try {
                station.acceptBeaconTime(chosen);
                ADD_FAILURE() << chosen << " accepted";
            } catch (const Error& error) {
                EXPECT_STREQ(error.what(), "The beacon time must be at least 1 second");
            }
        }
        EXPECT_EQ(test::readFile(folder + "tavrix.ini"), before);
        EXPECT_EQ(station.title(), "Beacon in Voice is On - " + note);
        station.acceptBeaconTime(1);
        EXPECT_EQ(station.title(), "Beacon in Voice is On");
        EXPECT_EQ(station.beaconTimeToPropose(), 1);
    }
}

TEST_F(StationIdentifierTest, AlignedIdsFollowTheWallClockThroughItsSteps)
{
    // A wall clock of the test's own, 10:03:20.3 at the start, moving with the monotonic one
    // but for the steps the test makes. IDs every 10 s: on any time zone's whole multiples.
    using namespace std::chrono;
    const system_clock::time_point wallAtStart = sys_days{2024y / March / 1} + 10h + 3min + 20300ms;
    const auto monotonicAtStart = now;
    system_clock::duration step{};
    wallNow = [&] {
        return wallAtStart + duration_cast<system_clock::duration>(now - monotonicAtStart) + step;
    };
    StationIdentifier& station = start("ID_Align=On\nBeacon-Time=10\n");

    // Woken as the window wakes it, at its next wake and at least every second, until an ID
    // starts: when it did, and its log line's time once it has played its 2 s.
    struct Id
    {
        StationIdentifier::Clock::time_point started;
        std::time_t logged;
    };
    const auto nextId = [&] {
        for (int wakes = 0; wakes < 100 && !station.isAnnouncing(); ++wakes) {
            now = std::min(*station.nextWake(), now + 1s);
            station.wake();
        }
        const auto started = now;
        now += 2s;
        station.finished(static_cast<int>(announcer.started.size()), {});
        return Id{started, idlog::readNewestFirst(folder + std::string(idlog::kFileName)).front().time};
    };
    const Id first = nextId();
    EXPECT_EQ(first.started - monotonicAtStart, 9700ms) << "at 10:03:30";
    EXPECT_EQ(first.logged % 10, 0);
    const Id second = nextId();
    EXPECT_EQ(second.started - first.started, 10s);

    // Forward 3.3 s in mid-interval: the next ID at the next multiple, 3.3 s sooner.
    now += 3s;
    station.wake();
    step += 3300ms;
    const Id third = nextId();
    EXPECT_EQ(third.logged % 10, 0);
    EXPECT_EQ(third.started - second.started, 10s - 3300ms);

    // Back 4 s as it ends: its multiple comes round again, and is not identified again.
    step -= 4s;
    const Id fourth = nextId();
    EXPECT_EQ(fourth.logged % 10, 0);
    EXPECT_EQ(fourth.logged - third.logged, 10);
    EXPECT_EQ(fourth.started - third.started, 14s) << "an interval and the step";
}

} // namespace
