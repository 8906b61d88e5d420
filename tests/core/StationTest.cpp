// SPDX-License-Identifier: GPL-3.0-or-later
// The station's sound output and keying: what is stored, and the order and deadlines of keying
// around one announcement.
#include "core/IdRules.h"
#include "core/KeyingPlan.h"
#include "core/Samples.h"
#include "core/SettingsKeys.h"
#include "core/StationSettings.h"
#include "tests/support/Files.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tavrix;
using namespace std::chrono_literals;

namespace tavrix {
// Found by gtest through the argument's namespace: a failed comparison shows the settings.
void PrintTo(const SenseSettings& s, std::ostream* out)
{
    *out << senseSourceWord(s.source) << " device=" << s.device << " threshold=" << s.thresholdDb
         << " hang=" << s.hangMs << " port=" << s.port << " line=" << modemLineWord(s.line)
         << (s.invert ? " inverted" : "");
}
void PrintTo(const SensingSettings& s, std::ostream* out)
{
    *out << "busy: ";
    PrintTo(s.busy, out);
    *out << "; transmit: ";
    PrintTo(s.transmit, out);
}
} // namespace tavrix

namespace {

TEST(StationSettings, AFileWithoutTheKeysPlaysOnTheDefaultDeviceAndKeysNothing)
{
    const std::string dir = test::makeTempFolder("tavrix-station");
    ASSERT_FALSE(dir.empty());
    std::ofstream(dir + "tavrix.ini") << "[Settings]\nCallSign=Q1XY\nTimer=On\n";
    const SettingsFile file(dir + "tavrix.ini");
    const SoundOutput output = SoundOutput::read(file);
    EXPECT_EQ(output.device, "default");
    EXPECT_EQ(output.level, 100);
    const TransmitterSettings keying = TransmitterSettings::read(file);
    EXPECT_FALSE(keying.keys());
    EXPECT_EQ(keying.rigModel, 0);
    EXPECT_FALSE(keying.rigBaud.has_value());
    EXPECT_EQ(keying.leadMs, 200);
    EXPECT_EQ(keying.tailMs, 100);
    std::filesystem::remove_all(dir);
}

TEST(StationSettings, WhatIsWrittenReadsBack)
{
    const std::string dir = test::makeTempFolder("tavrix-station");
    ASSERT_FALSE(dir.empty());
    SettingsFile file(dir + "tavrix.ini");
    SoundOutput{"plughw:CARD=CODEC,DEV=0", 35}.write(file);
    TransmitterSettings keying;
    keying.method = PttMethod::Cat;
    keying.rigModel = 2;
    keying.rigPort = "127.0.0.1:4532";
    keying.rigBaud = 9600;
    keying.leadMs = 0;
    keying.tailMs = 350;
    keying.write(file);

    const SoundOutput output = SoundOutput::read(file);
    EXPECT_EQ(output.device, "plughw:CARD=CODEC,DEV=0");
    EXPECT_EQ(output.level, 35);
    const TransmitterSettings back = TransmitterSettings::read(file);
    EXPECT_EQ(back.method, PttMethod::Cat);
    EXPECT_EQ(back.rigModel, 2);
    EXPECT_EQ(back.rigPort, "127.0.0.1:4532");
    EXPECT_EQ(back.rigBaud, 9600);
    EXPECT_EQ(back.leadMs, 0);
    EXPECT_EQ(back.tailMs, 350);
    const std::string text = test::readFile(dir + "tavrix.ini");
    EXPECT_NE(text.find("PTT_Method=CAT\n"), std::string::npos);
    EXPECT_NE(text.find("Sound_Device=plughw:CARD=CODEC,DEV=0\n"), std::string::npos);

    // Back to the model's own speed: the stored speed empties and reads as none.
    keying.rigBaud.reset();
    keying.write(file);
    EXPECT_FALSE(TransmitterSettings::read(file).rigBaud.has_value());
    std::filesystem::remove_all(dir);
}

TEST(StationSettings, ValuesOutOfRangeOrUnreadableFallBackSafely)
{
    struct Case
    {
        const char* lines;
        int level;
        PttMethod method;
        int lead;
        std::optional<int> baud;
    };
    const Case cases[] = {
        {"Sound_Level=150\nPTT_Lead=-5\n", 100, PttMethod::None, 0, {}},
        {"Sound_Level=-1\nPTT_Lead=999999\n", 0, PttMethod::None, 5000, {}},
        {"Sound_Level=loud\nPTT_Method=cat\n", 100, PttMethod::None, 200, {}}, // words are exact
        {"PTT_Method=RTS\nRig_Baud=fast\n", 100, PttMethod::Rts, 200, {}},
        {"PTT_Method=CM108\nRig_Baud=0\n", 100, PttMethod::Cm108, 200, {}},
        {"PTT_Method=GPIO\nRig_Baud=38400\n", 100, PttMethod::Gpio, 200, 38400},
    };
    const std::string dir = test::makeTempFolder("tavrix-station");
    ASSERT_FALSE(dir.empty());
    for (const Case& c : cases) {
        std::ofstream(dir + "tavrix.ini") << "[Settings]\n" << c.lines;
        const SettingsFile file(dir + "tavrix.ini");
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(SoundOutput::read(file).level, c.level);
        const TransmitterSettings keying = TransmitterSettings::read(file);
        EXPECT_EQ(keying.method, c.method);
        EXPECT_EQ(keying.leadMs, c.lead);
        EXPECT_EQ(keying.rigBaud, c.baud);
    }
    std::filesystem::remove_all(dir);
}

TEST(StationSettings, IdentificationKeysAbsentMeanEveryIntervalWithoutWarning)
{
    const std::string dir = test::makeTempFolder("tavrix-station");
    ASSERT_FALSE(dir.empty());
    struct Case
    {
        const char* lines;
        IdentificationSettings expected;
    };
    const Case cases[] = {
        {"", {false, 120, 30, false, {}}},
        {"ID_Mode=Activity\nQuiet_Time=300\nPolite_Wait=0\nID_Align=On\nID_Warning=15\n", {true, 300, 0, true, 15}},
        {"ID_Mode=activity\nQuiet_Time=1\nPolite_Wait=9999\nID_Align=on\nID_Warning=-4\n", {false, 10, 300, false, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        test::writeFile(dir + "tavrix.ini", std::string("[Settings]\n") + c.lines);
        SettingsFile file(dir + "tavrix.ini");
        EXPECT_EQ(IdentificationSettings::read(file), c.expected);
        c.expected.write(file);
        EXPECT_EQ(IdentificationSettings::read(file), c.expected) << "read back as written";
    }
    std::filesystem::remove_all(dir);
}

TEST(StationSettings, SensingReadsAsBeforeUntilChosenAndBackAsWritten)
{
    using enum SenseSource;
    struct Case
    {
        const char* lines;
        SenseSource busy, transmit;
        std::function<void(SensingSettings&)> rest; ///< the rest, from the defaults
    };
    const Case cases[] = {
        // Files written before sensing could be chosen: the rig when one is named, else nothing.
        {"CallSign=Q1XY\nPTT_Method=RTS\n", None, None, {}},
        {"PTT_Method=CAT\nRig_Model=2\n", Rig, Rig, {}},
        {"Rig_Model=1\nBusy_Sense=None\nTX_Sense=Audio\n", None, Audio, {}},
        {"Busy_Sense=LINE\nTX_Sense=audio\n", Line, Audio, {}},
        // The rig chosen where no rig model is stored has nothing to ask.
        {"Rig_Model=-3\nBusy_Sense=Rig\nTX_Sense=rig\n", None, None, {}},
        // Unknown words: an absent source, the key's own line.
        {"Rig_Model=2\nBusy_Sense=Squelch\nTX_Sense=\nBusy_Line=RTS\nTX_Line=dsr\n", Rig, Rig,
         [](SensingSettings& s) { s.transmit.line = ModemLine::Dsr; }},
        {"Busy_Sense=Line\nBusy_Port=/dev/ttyUSB1\nBusy_Line=cts\nBusy_Invert=On\nTX_Sense=Line\n"
         "TX_Port=/dev/ttyS0\nTX_Line=CD\nTX_Invert=on\n",
         Line, Line,
         [](SensingSettings& s) {
             s.busy.port = "/dev/ttyUSB1";
             s.busy.line = ModemLine::Cts;
             s.busy.invert = true;
             s.transmit.port = "/dev/ttyS0";
             s.transmit.line = ModemLine::Cd; // "on" is not "On": not inverted
         }},
        {"Busy_Sense=Audio\nBusy_Device=\nBusy_Threshold=-120\nBusy_Hang=-1\nTX_Sense=Audio\n"
         "TX_Device=plughw:CARD=Device,DEV=0\nTX_Threshold=5\nTX_Hang=99999\n",
         Audio, Audio,
         [](SensingSettings& s) {
             s.busy.thresholdDb = -90;
             s.busy.hangMs = 0;
             s.transmit.device = "plughw:CARD=Device,DEV=0";
             s.transmit.thresholdDb = 0;
             s.transmit.hangMs = 10000;
         }},
        {"Busy_Sense=Audio\nBusy_Threshold=loud\nBusy_Hang=-90\nTX_Threshold=-90\nTX_Hang=10000\n", Audio, None,
         [](SensingSettings& s) {
             s.busy.hangMs = 0;
             s.transmit.thresholdDb = -90;
             s.transmit.hangMs = 10000;
         }},
    };
    const std::string dir = test::makeTempFolder("tavrix-station");
    ASSERT_FALSE(dir.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        test::writeFile(dir + "tavrix.ini", std::string("[Settings]\n") + c.lines);
        SettingsFile file(dir + "tavrix.ini");
        SensingSettings expected;
        expected.busy.source = c.busy;
        expected.transmit.source = c.transmit;
        if (c.rest)
            c.rest(expected);
        const SensingSettings stored = SensingSettings::read(file);
        EXPECT_EQ(stored, expected);
        EXPECT_EQ(stored.sensesChannel(), c.busy != None);
        EXPECT_EQ(stored.sensesOperator(), c.transmit != None);

        expected.write(file);
        EXPECT_EQ(SensingSettings::read(file), expected) << "read back as written";
        const std::string text = test::readFile(dir + "tavrix.ini");
        for (std::string_view name : settings::kAllKeyNames) {
            if (name.starts_with("Busy_") || name.starts_with("TX_")) {
                EXPECT_NE(text.find("\n" + std::string(name) + "="), std::string::npos) << name;
            }
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(IdRules, WhatTheStoredRulesAskFor)
{
    const std::string dir = test::makeTempFolder("id-rules");
    const struct
    {
        const char* name;
        std::string stored;
        IdRules expected;
    } rows[] = {
        {"no rules: as before, the menu's interval, no start ID, the US CW warning", "", {}},
        {"Germany", "ID_Rules=DE\n", {Administration::De, 600, true, 0}},
        {"Canada, in any case", "ID_Rules=ca\n", {Administration::Ca, 1800, false, 0}},
        {"the US", "ID_Rules=US\n", {Administration::Us, 600, false, 20}},
        {"a named rule holds whatever the keys say", "ID_Rules=UK\nID_Interval=60\nID_At_Start=Off\n",
         {Administration::Uk, 900, true, 0}},
        {"custom: the keys", "ID_Rules=Custom\nID_Interval=1200\nID_At_Start=On\nCW_Warn_WPM=25\n",
         {Administration::Custom, 1200, true, 25}},
        {"custom without keys: as before", "ID_Rules=Custom\n", {Administration::Custom, std::nullopt, false, 20}},
        {"an unknown word counts as none", "ID_Rules=FR\nID_Interval=300\n", {std::nullopt, 300, false, 20}},
        {"a bad interval or speed", "ID_Interval=-5\nCW_Warn_WPM=-1\n", {std::nullopt, std::nullopt, false, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::writeFile(dir + "tavrix.ini", "[Settings]\n" + row.stored);
        EXPECT_EQ(IdRules::read(SettingsFile(dir + "tavrix.ini")), row.expected);
    }

    // Choosing a rule stores what it sets; Custom then keeps every key as it was.
    test::writeFile(dir + "tavrix.ini", "[Settings]\nCallSign=Q1XY\n");
    SettingsFile file(dir + "tavrix.ini");
    IdRules::choose(file, Administration::Au);
    EXPECT_EQ(test::readFile(dir + "tavrix.ini"),
              "[Settings]\nCallSign=Q1XY\nID_Rules=AU\nID_Interval=600\nID_At_Start=On\nCW_Warn_WPM=0\n");
    IdRules::choose(file, Administration::Custom);
    EXPECT_EQ(IdRules::read(file), (IdRules{Administration::Custom, 600, true, 0}));
    for (const AdministrationRule& rule : administrationRules())
        EXPECT_EQ(administrationFromWord(administrationWord(rule.administration)), rule.administration);
    std::filesystem::remove_all(dir);
}

TEST(StationSettings, SenseSourceWords)
{
    for (const SenseSource source : {SenseSource::None, SenseSource::Rig, SenseSource::Audio, SenseSource::Line})
        EXPECT_EQ(senseSourceFromWord(senseSourceWord(source)), source);
    EXPECT_EQ(senseSourceWord(SenseSource::Audio), "Audio");
    EXPECT_EQ(senseSourceFromWord("aUdIo"), SenseSource::Audio);
    EXPECT_EQ(senseSourceFromWord("Audio "), std::nullopt);
    EXPECT_EQ(senseSourceFromWord(""), std::nullopt);
}

/// A clock that moves only when the announcement waits or plays, and a record of what it did when.
class ScriptedPorts : public AnnouncementPorts
{
public:
    Clock::time_point now() const override { return m_now; }
    bool waitUntil(Clock::time_point when) override
    {
        if (stopAt && *stopAt <= when) {
            m_now = std::max(m_now, *stopAt);
            return false;
        }
        m_now = std::max(m_now, when);
        return true;
    }
    std::optional<KeyFault> key(Clock::duration atMost) override
    {
        log.push_back({at(), "key"});
        keyedAtMost = atMost;
        return keyFault;
    }
    std::optional<std::string> unkey() override
    {
        log.push_back({at(), "unkey"});
        if (unkeyThrows)
            throw std::runtime_error("the rig's library threw");
        return unkeyError;
    }
    std::optional<std::string> unkeyAnew() override
    {
        log.push_back({at(), "unkey anew"});
        return unkeyAnewError;
    }
    std::optional<std::string> play(const std::function<std::optional<PlayWindow>()>& ready,
                                    Clock::time_point& ended) override
    {
        if (deviceError)
            return deviceError;
        const auto window = ready();
        if (!window)
            return std::nullopt;
        deadlineAt = window->deadline - m_start;
        if (stopAt && *stopAt <= window->start) {
            m_now = std::max(m_now, *stopAt); // stopped while the device waited for the start
            return std::nullopt;
        }
        m_now = std::max(m_now, window->start);
        log.push_back({at(), "play"});
        if (throwsAfter) {
            m_now += *throwsAfter;
            throw std::runtime_error("out of memory");
        }
        if (failsAfter) {
            m_now += *failsAfter;
            return "The sound device \"x\" failed while playing.";
        }
        Clock::time_point end = hangs ? window->deadline : m_now + soundLength;
        if (stopAt && *stopAt < end)
            end = *stopAt; // the player notices a stop within its own slice
        m_now = end;
        log.push_back({at(), "played"});
        ended = end;
        m_now += closing;
        return std::nullopt;
    }

    struct Event
    {
        Clock::duration at;
        std::string what;
        bool operator==(const Event&) const = default;
    };
    Clock::duration at() const { return m_now - m_start; }

    std::vector<Event> log;
    Clock::duration soundLength = 3s;
    Clock::duration closing{}; ///< what the device takes to close after the last sample
    Clock::duration deadlineAt{};
    Clock::duration keyedAtMost{};
    std::optional<Clock::time_point> stopAt;
    std::optional<KeyFault> keyFault;
    std::optional<std::string> unkeyError, unkeyAnewError, deviceError;
    std::optional<Clock::duration> failsAfter, throwsAfter;
    bool hangs = false;
    bool unkeyThrows = false;

    Clock::time_point start() const { return m_start; }

private:
    Clock::time_point m_start = Clock::time_point() + 1h;
    Clock::time_point m_now = m_start;
};

using Event = ScriptedPorts::Event;
const KeyingPlan kKeyed{true, 200ms, 100ms};

TEST(KeyingPlan, KeysLeadsPlaysTailsAndUnkeys)
{
    ScriptedPorts ports;
    KeyingState keying;
    ports.closing = 4ms; // the tail counts from the last sample, not from the device's closing
    const AnnouncementReport report = runAnnouncement(ports, kKeyed, ports.soundLength, keying);
    EXPECT_EQ(ports.log, (std::vector<Event>{{0ms, "key"}, {200ms, "play"}, {3200ms, "played"}, {3300ms, "unkey"}}));
    EXPECT_EQ(report.keying, AnnouncementReport::Keying::Keyed);
    EXPECT_FALSE(report.stopped);
    EXPECT_FALSE(report.soundError);
    EXPECT_EQ(keying.state(), KeyingState::State::Unkeyed);
    // The sound may run late by the guard's margin, never more; the guard outside the host is
    // told the same bound for the whole keying.
    EXPECT_EQ(ports.deadlineAt, 200ms + 3s + KeyingPlan::kGuardMargin);
    EXPECT_EQ(ports.keyedAtMost, 200ms + 3s + 100ms + KeyingPlan::kGuardMargin);
}

TEST(KeyingPlan, WithoutKeyingTheSoundPlaysAtOnce)
{
    ScriptedPorts ports;
    KeyingState keying;
    const AnnouncementReport report =
        runAnnouncement(ports, KeyingPlan{false, 200ms, 100ms}, ports.soundLength, keying);
    EXPECT_EQ(ports.log, (std::vector<Event>{{0ms, "play"}, {3s, "played"}}));
    EXPECT_EQ(report.keying, AnnouncementReport::Keying::None);
}

TEST(KeyingPlan, AStuckSoundIsCutAtTheGuardAndTheTransmitterUnkeyedByIt)
{
    ScriptedPorts ports;
    KeyingState keying;
    ports.hangs = true;
    runAnnouncement(ports, kKeyed, ports.soundLength, keying);
    ASSERT_FALSE(ports.log.empty());
    EXPECT_EQ(ports.log.back(), (Event{200ms + 3s + 100ms + KeyingPlan::kGuardMargin, "unkey"}));
}

TEST(KeyingPlan, FailuresAreReportedAndNeverHoldTheSoundBack)
{
    using Keying = AnnouncementReport::Keying;
    using State = KeyingState::State;
    struct Case
    {
        const char* name;
        std::function<void(ScriptedPorts&, KeyingState&)> arrange;
        std::vector<Event> log;
        Keying keying;
        State after;
        std::optional<std::chrono::milliseconds> nextAttempt; ///< from the start
    };
    const KeyFault refused{"rigctld at 127.0.0.1:4532: connection refused", false};
    const KeyFault lostReply{"rigctld at 127.0.0.1:4532 does not answer", true};
    const Case cases[] = {
        {"a key that reached nothing: the sound goes out at once, VOX may carry it",
         [&](ScriptedPorts& p, KeyingState&) { p.keyFault = refused; },
         {{0ms, "key"}, {0ms, "play"}, {3s, "played"}}, Keying::Failed, State::Unkeyed, {}},
        {"a key whose reply was lost is unkeyed at once, before the sound",
         [&](ScriptedPorts& p, KeyingState&) { p.keyFault = lostReply; },
         {{0ms, "key"}, {0ms, "unkey anew"}, {0ms, "play"}, {3s, "played"}}, Keying::Failed, State::Unkeyed, {}},
        {"and when that unkey fails too, the transmitter may be keyed",
         [&](ScriptedPorts& p, KeyingState&) {
             p.keyFault = lostReply;
             p.unkeyAnewError = "no answer";
         },
         {{0ms, "key"}, {0ms, "unkey anew"}, {0ms, "play"}, {3s, "played"}}, Keying::Failed, State::MaybeKeyed,
         200ms},
        {"a sound device that cannot be opened keys nothing",
         [](ScriptedPorts& p, KeyingState&) { p.deviceError = "The sound device \"x\" does not exist."; },
         {}, Keying::None, State::Unkeyed, {}},
        {"a device failing part-way: unkeyed at once, without the tail",
         [](ScriptedPorts& p, KeyingState&) { p.failsAfter = 1s; },
         {{0ms, "key"}, {200ms, "play"}, {1200ms, "unkey"}}, Keying::Keyed, State::Unkeyed, {}},
        {"an unkey that fails leaves it maybe keyed, and a retry due",
         [](ScriptedPorts& p, KeyingState&) { p.unkeyError = "no answer"; },
         {{0ms, "key"}, {200ms, "play"}, {3200ms, "played"}, {3300ms, "unkey"}}, Keying::Failed,
         State::MaybeKeyed, 3500ms},
        {"while it may be keyed nothing keys it, and the sound goes out at once",
         [&](ScriptedPorts& p, KeyingState& k) { k.unkeyFailed("no answer", p.now() - 1s); },
         {{0ms, "play"}, {3s, "played"}}, Keying::Failed, State::MaybeKeyed, -800ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPorts ports;
        KeyingState keying;
        c.arrange(ports, keying);
        const AnnouncementReport report = runAnnouncement(ports, kKeyed, ports.soundLength, keying);
        EXPECT_EQ(ports.log, c.log);
        EXPECT_EQ(report.keying, c.keying);
        EXPECT_EQ(keying.state(), c.after);
        EXPECT_EQ(report.keyingError.empty(), c.keying != Keying::Failed);
        if (c.nextAttempt) {
            EXPECT_EQ(keying.nextAttempt(), ports.start() + *c.nextAttempt);
        } else {
            EXPECT_EQ(keying.nextAttempt(), std::nullopt);
        }
        EXPECT_EQ(report.soundError.has_value(), ports.deviceError || ports.failsAfter);
    }
}

TEST(KeyingPlan, AStopUnkeysAtOnceWhereverItComes)
{
    struct Case
    {
        std::chrono::milliseconds stop;
        std::vector<Event> log;
    };
    const Case cases[] = {
        {100ms, {{0ms, "key"}, {100ms, "unkey"}}},                                        // in the lead
        {1500ms, {{0ms, "key"}, {200ms, "play"}, {1500ms, "played"}, {1500ms, "unkey"}}}, // in the sound
        {3250ms, {{0ms, "key"}, {200ms, "play"}, {3200ms, "played"}, {3250ms, "unkey"}}}, // in the tail
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop.count());
        ScriptedPorts ports;
        KeyingState keying;
        ports.stopAt = ports.start() + c.stop;
        const AnnouncementReport report = runAnnouncement(ports, kKeyed, ports.soundLength, keying);
        EXPECT_EQ(ports.log, c.log);
        EXPECT_TRUE(report.stopped);
        EXPECT_EQ(keying.state(), KeyingState::State::Unkeyed);
    }
}

TEST(KeyingPlan, AnExceptionWhileKeyedUnkeysOnItsWayOut)
{
    ScriptedPorts ports;
    KeyingState keying;
    ports.throwsAfter = 700ms;
    EXPECT_THROW(runAnnouncement(ports, kKeyed, ports.soundLength, keying), std::runtime_error);
    EXPECT_EQ(ports.log, (std::vector<Event>{{0ms, "key"}, {200ms, "play"}, {900ms, "unkey"}}));
    EXPECT_EQ(keying.state(), KeyingState::State::Unkeyed);

    // The unkey throwing as well leaves the transmitter maybe keyed, to be unkeyed again.
    ScriptedPorts worse;
    worse.throwsAfter = 700ms;
    worse.unkeyThrows = true;
    EXPECT_THROW(runAnnouncement(worse, kKeyed, worse.soundLength, keying), std::runtime_error);
    EXPECT_TRUE(keying.maybeKeyed());
    EXPECT_EQ(keying.nextAttempt(), worse.start() + 900ms + 200ms);
}

TEST(KeyingState, UnkeyRetriesBackOffToEveryFiveSeconds)
{
    using Clock = KeyingState::Clock;
    const Clock::time_point t0 = Clock::time_point() + 1h;
    KeyingState keying;
    keying.keyed();
    EXPECT_EQ(keying.nextAttempt(), std::nullopt);
    Clock::time_point now = t0;
    std::vector<std::chrono::milliseconds> waits;
    for (int failure = 0; failure < 7; ++failure) {
        keying.unkeyFailed("no answer", now);
        waits.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(*keying.nextAttempt() - now));
        now = *keying.nextAttempt();
    }
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{200ms, 500ms, 1s, 2s, 5s, 5s, 5s}));
    EXPECT_EQ(keying.why(), "no answer");
    // A key that surely reached nothing leaves a transmitter that may be keyed as it was.
    keying.keyFailed("connection refused", false, now);
    EXPECT_TRUE(keying.maybeKeyed());
    keying.unkeyed();
    EXPECT_EQ(keying.state(), KeyingState::State::Unkeyed);
    EXPECT_EQ(keying.nextAttempt(), std::nullopt);
    EXPECT_EQ(keying.why(), "");
}

TEST(Samples, AToneHasItsPitchLengthAndSoftEdges)
{
    const Samples tone = makeTone(1000.0, 400ms, 0.5, 48000);
    ASSERT_EQ(tone.mono.size(), 19200u);
    EXPECT_EQ(tone.length(), 400ms);
    // Both ends start from silence and reach full level only after the 5 ms edge.
    EXPECT_EQ(tone.mono.front(), 0);
    EXPECT_LE(std::abs(tone.mono.back()), 50);
    int firstEdgePeak = 0, middlePeak = 0;
    for (std::size_t i = 0; i < 48; ++i) // the first millisecond
        firstEdgePeak = std::max(firstEdgePeak, std::abs(int(tone.mono[i])));
    for (std::size_t i = 9600; i < 9648; ++i)
        middlePeak = std::max(middlePeak, std::abs(int(tone.mono[i])));
    EXPECT_LT(firstEdgePeak, middlePeak / 10);
    EXPECT_NEAR(middlePeak, 16384, 100);
    // 1000 Hz: 400 rising zero crossings in 0.4 s.
    int crossings = 0;
    for (std::size_t i = 1; i < tone.mono.size(); ++i)
        crossings += tone.mono[i - 1] < 0 && tone.mono[i] >= 0;
    EXPECT_NEAR(crossings, 400, 1);
}

} // namespace
