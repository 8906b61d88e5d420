// SPDX-License-Identifier: GPL-3.0-or-later
// The real host on the air: a private X server, a sound server that plays in real time, and
// hamlib's dummy rig behind a rigctld of the test's own, keyed by the host over the network as
// a station keys its radio.
#include "audio/AlsaPlayer.h"
#include "core/IdLog.h"
#include "core/Samples.h"
#include "tests/support/AlsaTestDevice.h"
#include "tests/support/DummyRig.h"
#include "tests/support/FakeSerialPort.h"
#include "tests/support/Files.h"
#include "tests/support/GuardProcesses.h"
#include "tests/support/KeyingTiming.h"
#include "tests/support/PulseNullSink.h"
#include "tests/support/RigProxy.h"
#include "tests/support/ScopedChanges.h"
#include "tests/support/ToneAnalysis.h"
#include "tests/support/WindowSearch.h"
#include "tests/support/XvfbServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace tavrix::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 22050;

/// How long a test waits for what the host is about to do (a key, an ID, its end): long enough
/// for a sanitised build on two busy cores, and never waited out when all is well.
constexpr double kDeadline = 30;
/// How soon the host must act on what it reads (a channel clearing, a break in the operator's
/// transmission, before an ID counts as not at once: it reads ten times a second, and this is
/// far beyond what a loaded machine adds.
constexpr double kPrompt = 3;
/// How much later than its time an ID may come before a test calls it late: far beyond what a
/// loaded machine adds, far short of the next interval or wait.
constexpr double kLate = 4;

std::string hostTitle()
{
    const auto window = findWindow(kHostWindow);
    return window ? window->title : std::string();
}

double secondsSince(Clock::time_point then)
{
    return std::chrono::duration<double>(Clock::now() - then).count();
}

/// Waits `seconds`, false if the rig was keyed at any look meanwhile.
bool staysUnkeyed(const DummyRig& rig, double seconds)
{
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < until) {
        if (rig.isKeyed() == true)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

class HostOnTheAir : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_x = new XvfbServer;
        s_sink = new PulseNullSink;
    }
    static void TearDownTestSuite()
    {
        delete s_sink;
        delete s_x;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_x->running()) << "Xvfb did not start";
        if (!s_sink->running())
            FAIL() << "no sound server to play into: " << s_sink->why();
        ASSERT_TRUE(m_rig.running()) << "rigctld did not start";
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        m_dir = makeTempFolder("tavrix-air");
        ASSERT_FALSE(m_dir.empty());
        fs::copy_file(TAVRIX_EXE, m_dir + "tavrix");
        fs::copy_file(TAVRIX_GUARD, m_dir + "tavrix-guard");
        fs::create_directory(m_dir + "wav_c");
        // Each letter a 0.3 s tone.
        for (const char letter : std::string("ETAOIN"))
            ASSERT_TRUE(writeTone(m_dir + "wav_c/" + letter + "C.wav", 0.3, 600 + 100 * (letter - 'A') % 900));
    }
    void TearDown() override
    {
        m_host.reset();
        // A guard that the host's end left unkeying ends with the test.
        if (!m_dir.empty())
            endProcessesOf(m_dir + "tavrix-guard", 3);
        if (!m_dir.empty())
            fs::remove_all(m_dir);
    }

    /// Closes the host as its close box would and waits for its end: nothing keys the rig after.
    void closeHost()
    {
        const auto window = findWindow(kHostWindow);
        ASSERT_TRUE(window.has_value()) << "no host window";
        closeWindow(window->id);
        ASSERT_EQ(m_host->wait(kDeadline), 0) << "the host did not end on its close";
    }

    /// The ID log, newest first.
    std::vector<tavrix::IdLogEntry> idLog() const { return tavrix::idlog::readNewestFirst(m_dir + "tavrix-id.log"); }

    /// Starts the host keying the dummy rig by CAT (or as `ptt` says), identifying `callSign` in
    /// CW every `beacon` s. `rigPort`: the rigctld to reach, when not the dummy's own.
    void startHost(const std::string& callSign, int beacon, const std::string& more = "",
                   const std::string& rigPort = "", const std::string& ptt = "CAT")
    {
        std::ofstream(m_dir + "tavrix.ini")
            << "[Settings]\nCallSign=" << callSign << "\nTimer=On\nBeacon=On\nBeacon-Time=" << beacon
            << "\nSound_Type=CC\nPTT_Method=" << ptt << "\nRig_Model=2\nRig_Port="
            << (rigPort.empty() ? m_rig.address() : rigPort)
            << "\nPTT_Lead=200\nPTT_Tail=100\n"
            << more;
        m_host = std::make_unique<Process>(std::vector<std::string>{m_dir + "tavrix"}, m_dir);
        ASSERT_TRUE(waitFor([] { return findWindow(kHostWindow).has_value(); }, kDeadline)) << "no host window";
    }

    static XvfbServer* s_x;
    static PulseNullSink* s_sink;
    DummyRig m_rig;
    std::string m_dir;
    std::unique_ptr<Process> m_host;
};

XvfbServer* HostOnTheAir::s_x = nullptr;
PulseNullSink* HostOnTheAir::s_sink = nullptr;

/// The suite's sound server with a sink `name` too, made the first time it is asked for.
bool haveSink(PulseNullSink& sink, const std::string& name)
{
    static std::set<std::string> made;
    if (!made.contains(name) && sink.addSink(name))
        made.insert(name);
    return made.contains(name);
}

/// `seconds` of white noise at about -17 dBFS (far above the default threshold), written as raw
/// 16-bit mono samples at 8 kHz, as the sinks are played from.
std::string writeNoise(const std::string& path, double seconds)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-8000, 8000);
    std::vector<short> samples(static_cast<std::size_t>(seconds * 8000));
    for (short& value : samples)
        value = static_cast<short>(sample(random));
    writeFile(path, std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(short)));
    return path;
}

TEST_F(HostOnTheAir, ThePttFramesEachIdentificationByTheLeadAndTheTail)
{
    const std::string capture = m_dir + "capture.raw";
    s_sink->startRecording(capture, kRate);
    PttWatch ptt(m_rig);
    // A marker of the test's own ties the recording to the clock.
    tavrix::AlsaPlayer player(m_dir + "alert.wav");
    ASSERT_TRUE(recordingHasBegun(capture)) << "the recorder did not start";
    // Opened first and started at a known moment, as the host's own sound is.
    const Clock::time_point markerPlayed = Clock::now() + 100ms;
    player.play({tavrix::makeTone(1500, 100ms, 0.5, kRate)}, {{}, markerPlayed});
    startHost("ET", 2);
    ASSERT_TRUE(waitFor([&] { return ptt.changes().size() >= 8; }, 4 * kDeadline)) << "four identifications were due";
    // With the host gone nothing keys the rig: what is read after is final.
    closeHost();
    s_sink->stopRecording();
    ptt.stop();
    EXPECT_EQ(m_rig.isKeyed(), false) << "left keyed";

    const std::vector<short> samples = readSamples(capture);
    const auto heard = soundingStretches(samples, kRate);
    std::string seen;
    for (const auto& [from, to] : heard)
        seen += " " + std::to_string(from) + "-" + std::to_string(to);
    ASSERT_GE(heard.size(), 5u) << "the marker and four identifications; heard" << seen;
    // The letters and the marker, each a tone of its own, as the recording's samples tell them.
    const std::vector<double> tones{1500, 1000, 700}; // the marker, E, T
    const auto tonesOf = [&](double from, double to) {
        const auto first = std::size_t(from * kRate), last = std::min(samples.size(), std::size_t(to * kRate) + 1);
        std::string letters;
        for (const ToneRun& run : toneRuns(std::span(samples).subspan(first, last - first), kRate, tones))
            if (run.tone >= 0)
                letters += "METX"[run.tone];
        return letters;
    };
    ASSERT_EQ(tonesOf(heard[0].first, heard[0].second), "M") << "the marker comes first; heard" << seen;
    const std::vector<Framing> framed = framings(ptt.changes(), heard, markerPlayed);
    ASSERT_GE(framed.size(), 4u);
    // The first keying opens the connection, while rigctld answers no reads: looked at from the
    // second on. Each keying frames its sound: keyed before its first sample, unkeyed after its
    // last, each by less than a second (the lead is 200 ms and the tail 100 ms; the figures
    // themselves are the keying bench's).
    for (std::size_t n = 1; n < 4; ++n) {
        SCOPED_TRACE("identification " + std::to_string(n + 1));
        const Framing& each = framed[n];
        ASSERT_TRUE(each.heard) << "keyed, and nothing was heard; heard" << seen;
        std::printf("lead %.1f ms, tail %.1f ms, sound %.1f ms\n", 1000 * each.lead, 1000 * each.tail, 1000 * each.length);
        EXPECT_EQ(tonesOf(each.soundStart, each.soundEnd), "ET") << "both letters, whole, within the keying";
        EXPECT_GT(each.lead, 0.0) << "the sound began before the key";
        EXPECT_LT(each.lead, 1.0);
        EXPECT_GT(each.tail, 0.0) << "unkeyed before the sound ended";
        EXPECT_LT(each.tail, 1.0);
    }
}

TEST_F(HostOnTheAir, TerminationInTheMiddleOfAnIdentificationUnkeys)
{
    startHost("ETAOIN", 1);
    // Keyed for the lead, six letters of 0.3 s and the tail: the signal comes well inside it.
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == true; }, kDeadline)) << "never keyed";
    ::kill(m_host->pid(), SIGTERM);
    EXPECT_EQ(m_host->wait(kDeadline), 0);
    EXPECT_EQ(m_rig.isKeyed(), false);
    const auto logged = idLog();
    ASSERT_FALSE(logged.empty()) << "the identification cut short was not logged";
    EXPECT_EQ(logged.front().outcome, "stopped") << "the signal did not come during the identification";
}

TEST_F(HostOnTheAir, TheXServerGoingAwayInTheMiddleOfAnIdentificationUnkeys)
{
    {
        // The host's own X server, ended as the end of a desktop session ends it: Qt then ends
        // the program there and then, and none of its windows is closed.
        XvfbServer session;
        ASSERT_TRUE(session.running()) << "Xvfb did not start";
        startHost("ETAOIN", 1);
        ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == true; }, kDeadline)) << "never keyed";
    }
    ::setenv("DISPLAY", s_x->display().c_str(), 1);
    EXPECT_NE(m_host->wait(kDeadline), -1) << "the host ran on without its X server";
    // The host unkeys on its way out, or its guard once it has gone.
    EXPECT_TRUE(waitFor([&] { return m_rig.isKeyed() == false; }, 2)) << "left keyed";
}

TEST_F(HostOnTheAir, AHostKilledInTheMiddleOfAnIdentificationIsUnkeyedByItsGuard)
{
    startHost("ETAOIN", 1);
    // Keyed for more than two seconds: the kill comes well inside it.
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == true; }, kDeadline)) << "never keyed";
    ASSERT_EQ(processesOf(m_dir + "tavrix-guard").size(), 1u) << "no guard watches the keying";
    ::kill(m_host->pid(), SIGKILL);
    EXPECT_EQ(m_host->wait(kDeadline), 128 + SIGKILL);
    EXPECT_TRUE(waitFor([&] { return m_rig.isKeyed() == false; }, 2)) << "left keyed after the host's death";
    // Nothing keys it again, and nothing is left running.
    EXPECT_TRUE(staysUnkeyed(m_rig, 1.5));
    EXPECT_TRUE(waitFor([&] { return processesOf(m_dir + "tavrix-guard").empty(); }, kDeadline)) << "the guard stayed";
}

TEST_F(HostOnTheAir, AHamlibTooOldHoldsNothingUp)
{
    ::setenv("LD_LIBRARY_PATH", TAVRIX_OLD_HAMLIB_DIR, 1);
    startHost("ET", 2);
    ::unsetenv("LD_LIBRARY_PATH");
    const std::string why = "The hamlib installed is too old: Tavrix needs hamlib 4.5 or later";
    ASSERT_TRUE(waitFor([&] { return hostTitle().starts_with("Beacon in CW is On - Keying failed: " + why); }, kDeadline))
        << hostTitle();
    EXPECT_EQ(hostTitle().find('\n'), std::string::npos);
    // The identifications go out all the same, unkeyed, for VOX to carry.
    std::vector<tavrix::IdLogEntry> logged;
    ASSERT_TRUE(waitFor([&] { return !(logged = idLog()).empty(); }, kDeadline));
    EXPECT_EQ(logged.back().keying, "failed: " + why);
    EXPECT_EQ(logged.back().outcome, "played");
    closeHost();
    EXPECT_EQ(m_rig.isKeyed(), false);
}

TEST_F(HostOnTheAir, ALostRigctldIsReportedAndKeyedAgainOnceBack)
{
    const std::string capture = m_dir + "capture.raw";
    s_sink->startRecording(capture, kRate);
    ASSERT_TRUE(recordingHasBegun(capture)) << "the recorder did not start";
    startHost("ETAOIN", 2);
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == true; }, kDeadline)) << "never keyed";
    m_rig.stop();
    // The call sign plays on to its end; the transmitter may be keyed, and the state line says so.
    ASSERT_TRUE(waitFor([] { return hostTitle().starts_with("Transmitter may be keyed: rigctld at "); }, kDeadline))
        << hostTitle();
    s_sink->stopRecording();
    // Every letter heard, in order (E and N share a tone).
    const std::vector<double> tones{1000, 700, 600, 1100, 1400};
    const auto heard = bursts(toneRuns(readSamples(capture), kRate, tones), 0.2);
    ASSERT_FALSE(heard.empty());
    std::string letters;
    for (const ToneRun& run : heard[0])
        letters += "ETAOI"[run.tone];
    EXPECT_EQ(letters, "ETAOIE") << "the call sign was cut short";

    ASSERT_TRUE(m_rig.start());
    EXPECT_TRUE(waitFor([&] { return m_rig.isKeyed() == true; }, kDeadline)) << "not keyed again";
    EXPECT_TRUE(waitFor([] { return hostTitle() == "Beacon in CW is On"; }, kDeadline)) << hostTitle();
    closeHost();
    EXPECT_EQ(m_rig.isKeyed(), false);
}

TEST_F(HostOnTheAir, ActivityModeIdentifiesOnceAfterTheOperatorsTransmission)
{
    const std::string capture = m_dir + "capture.raw";
    s_sink->startRecording(capture, kRate);
    ASSERT_TRUE(recordingHasBegun(capture)) << "the recorder did not start";
    // Read through a squelch that stays shut: hamlib's dummy rig flips its own at every read,
    // and a busy channel would hold the quiet time back.
    RigProxy squelch(m_rig.port());
    ASSERT_TRUE(squelch.running());
    startHost("TAE", 600, "ID_Mode=Activity\nQuiet_Time=10\n", squelch.address());
    ASSERT_TRUE(waitFor([&] { return squelch.pttReads() > 5; }, kDeadline)) << "the rig is never read";
    EXPECT_TRUE(staysUnkeyed(m_rig, 3)) << "identified an idle station";

    // The operator's own transmission, keyed as any other program would key the rig, and held
    // until the host has read it a few times.
    ASSERT_TRUE(m_rig.setKeyed(true));
    const int readsBefore = squelch.pttReads();
    ASSERT_TRUE(waitFor([&] { return squelch.pttReads() >= readsBefore + 3; }, kDeadline)) << "the rig is no longer read";
    ASSERT_TRUE(m_rig.setKeyed(false));
    const auto ended = Clock::now();
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == true; }, 10 + kDeadline)) << "no closing ID";
    const double quiet = secondsSince(ended);
    std::printf("closing ID %.2f s after the transmission\n", quiet);
    EXPECT_GT(quiet, 9.8) << "the closing ID came before the quiet time";
    EXPECT_LT(quiet, 10 + kLate) << "the closing ID came late";
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == false; }, kDeadline)) << "left keyed";
    EXPECT_TRUE(staysUnkeyed(m_rig, 2)) << "one closing ID, then silence";
    s_sink->stopRecording();

    // Heard once, letter by letter.
    const std::vector<double> tones{700, 600, 1000}; // T, A, E
    const auto heard = bursts(toneRuns(readSamples(capture), kRate, tones), 0.2);
    ASSERT_EQ(heard.size(), 1u);
    std::string letters;
    for (const ToneRun& run : heard[0])
        letters += "TAE"[run.tone];
    EXPECT_EQ(letters, "TAE");

    const auto logged = idLog();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].reason, "closing");
    EXPECT_EQ(logged[0].keying, "keyed");
    EXPECT_EQ(logged[0].channel, "clear");
}

TEST_F(HostOnTheAir, AnIdentificationWaitsForABusyChannelToClear)
{
    RigProxy squelch(m_rig.port());
    ASSERT_TRUE(squelch.running());
    squelch.setBusy(true);
    startHost("TAE", 3, "Polite_Wait=30\n", squelch.address());
    ASSERT_TRUE(waitFor([&] { return squelch.squelchReads() > 0; }, kDeadline)) << "the squelch is never read";
    // Due three seconds after the start; someone talks on for about four more.
    EXPECT_TRUE(staysUnkeyed(m_rig, 7)) << "identified over a busy channel";
    squelch.setBusy(false);
    const auto cleared = Clock::now();
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == true; }, kDeadline)) << "not identified once clear";
    EXPECT_LT(secondsSince(cleared), kPrompt) << "not identified at once when the channel cleared";
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == false; }, kDeadline)) << "left keyed";
    std::vector<tavrix::IdLogEntry> logged;
    ASSERT_TRUE(waitFor([&] { return !(logged = idLog()).empty(); }, kDeadline)) << "not logged";
    // It waited for the channel, and not for the whole polite wait (that is logged "busy").
    const std::string& channel = logged.back().channel;
    EXPECT_TRUE(channel.starts_with("waited ") && channel.ends_with("s")) << channel;
    const int waited = std::atoi(channel.c_str() + 7);
    EXPECT_GE(waited, 2) << channel;
    EXPECT_LT(waited, 30) << channel;
}

/// A station keyed by VOX, as the rig read over CAT reports it: transmitting while the host's
/// sound is heard on the sink and for `hang` after, or while the operator talks.
class VoxStation
{
public:
    VoxStation(RigProxy& rig, std::string capture, std::chrono::milliseconds hang)
        : m_rig(rig), m_capture(std::move(capture)), m_hang(hang), m_thread([this] { listen(); })
    {
    }
    ~VoxStation()
    {
        m_stop = true;
        m_thread.join();
    }
    void operatorTalks(bool talking) { m_operator = talking; }
    /// How often the rig reported the host's own sound, or its hang, as a transmission.
    int echoes() const { return m_echoes; }

private:
    void listen()
    {
        std::ifstream in;
        Clock::time_point lastHeard{};
        bool echoing = false;
        while (!m_stop) {
            if (!in.is_open())
                in.open(m_capture, std::ios::binary);
            short sample = 0;
            in.clear();
            while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
                if (std::abs(int(sample)) > 2000)
                    lastHeard = Clock::now();
            const bool heard = Clock::now() - lastHeard < m_hang;
            if (heard && !echoing && !m_operator)
                ++m_echoes;
            echoing = heard;
            m_rig.setTransmitting(m_operator || heard);
            std::this_thread::sleep_for(20ms);
        }
    }

    RigProxy& m_rig;
    std::string m_capture;
    std::chrono::milliseconds m_hang;
    std::atomic<bool> m_operator = false;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_echoes = 0;
    std::thread m_thread;
};

TEST_F(HostOnTheAir, AVoxStationIsNotIdentifiedAgainOnItsOwnEcho)
{
    const std::string capture = m_dir + "capture.raw";
    s_sink->startRecording(capture, kRate);
    ASSERT_TRUE(recordingHasBegun(capture)) << "the recorder did not start";
    RigProxy rig(m_rig.port());
    ASSERT_TRUE(rig.running());
    VoxStation vox(rig, capture, 3000ms);
    startHost("TAE", 600, "ID_Mode=Activity\nQuiet_Time=10\n", rig.address(), "None");
    ASSERT_TRUE(waitFor([&] { return rig.pttReads() > 5; }, kDeadline)) << "the rig is never read";

    // The operator talks until the host has read it a few times; one closing ID, ten seconds
    // on, and nothing after it although the rig reports the ID and its hang as a transmission.
    vox.operatorTalks(true);
    const int readsBefore = rig.pttReads();
    ASSERT_TRUE(waitFor([&] { return rig.pttReads() >= readsBefore + 3; }, kDeadline)) << "the rig is no longer read";
    vox.operatorTalks(false);
    std::vector<tavrix::IdLogEntry> logged;
    ASSERT_TRUE(waitFor([&] { return !(logged = idLog()).empty(); }, 10 + kDeadline)) << "no closing ID";
    // Taken for the operator, the echo (the ID's own sound and the VOX's three seconds of hang)
    // would bring a closing ID of its own ten seconds after it.
    EXPECT_FALSE(waitFor([&] { return (logged = idLog()).size() > 1; }, 3 + 10 + kLate))
        << "identified again on its own echo";
    EXPECT_GE(vox.echoes(), 1) << "the rig never echoed the ID: the test shows nothing";
    ASSERT_EQ(logged.size(), 1u) << "identified again on its own echo";
    EXPECT_EQ(logged[0].reason, "closing");
    EXPECT_EQ(logged[0].keying, "none");
    EXPECT_TRUE(rig.keyings().empty()) << "a VOX station was keyed";
}

TEST_F(HostOnTheAir, AnOverThatStraddlesTheIntervalIsIdentifiedInItsBreak)
{
    // A 20 s interval whose ID may come 10 s early. The operator talks 12 s, pauses 4 s, talks
    // 14 s more, pauses: an ID in each pause, none over the operator, each within the interval.
    RigProxy rig(m_rig.port());
    ASSERT_TRUE(rig.running());
    rig.setTransmitting(false);
    startHost("TAE", 20, "ID_Mode=Activity\nQuiet_Time=600\nID_Early=10\n", rig.address());
    ASSERT_TRUE(waitFor([&] { return rig.pttReads() > 5; }, kDeadline)) << "the rig is never read";
    std::vector<double> breaks;
    const auto start = Clock::now();
    const auto talk = [&](double from, double to) {
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(from)));
        rig.setTransmitting(true);
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(to)));
        rig.setTransmitting(false);
        breaks.push_back(secondsSince(start));
    };
    talk(0, 12);
    talk(16, 30);
    std::vector<tavrix::IdLogEntry> logged;
    ASSERT_TRUE(waitFor([&] { return (logged = idLog()).size() >= 2; }, kDeadline)) << "an ID is missing";
    std::vector<Clock::time_point> keyed;
    for (const auto& [when, command] : rig.timedKeyings())
        if (command == "T 1")
            keyed.push_back(when);
    ASSERT_EQ(keyed.size(), 2u);
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        const double from = std::chrono::duration<double>(keyed[i] - start).count();
        EXPECT_GE(from, breaks[i]) << "keyed over the operator";
        EXPECT_LT(from, breaks[i] + kPrompt) << "not at once in the break";
    }
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1].reason, "interval");
    EXPECT_EQ(logged[1].channel, "clear");
}

/// A rig's SEND jack wired to CTS of a serial port (a pty here, whose lines the preloaded library
/// answers from `lines`): closed while the operator talks and while the rig transmits, the
/// host's own IDs included. Reads the rig from a thread of its own, the only one to use it.
class SendJack
{
public:
    SendJack(DummyRig& rig, std::string lines) : m_rig(rig), m_lines(std::move(lines))
    {
        setModemInputLines(m_lines, "CTS=0");
        m_thread = std::thread([this] { run(); });
    }
    ~SendJack()
    {
        m_done = true;
        m_thread.join();
    }
    SendJack(const SendJack&) = delete;
    SendJack& operator=(const SendJack&) = delete;

    void operatorTalks(bool on) { m_talks = on; }
    /// When the rig was keyed, each time.
    std::vector<Clock::time_point> keyings() const
    {
        const std::lock_guard lock(m_mutex);
        return m_keyings;
    }
    bool keyed() const { return m_keyed; }
    /// How many times the jack closed for an ID: what the host must not take for the operator.
    int echoes() const { return m_echoes; }

private:
    void run()
    {
        bool closed = false;
        while (!m_done) {
            const bool keyed = m_rig.isKeyed() == true;
            if (keyed && !m_keyed) {
                const std::lock_guard lock(m_mutex);
                m_keyings.push_back(Clock::now());
            }
            m_keyed = keyed;
            const bool closing = m_talks || keyed;
            if (closing != closed) {
                closed = closing;
                setModemInputLines(m_lines, closed ? "CTS=1" : "CTS=0");
                if (closed && !m_talks)
                    ++m_echoes;
            }
            std::this_thread::sleep_for(20ms);
        }
    }

    DummyRig& m_rig;
    const std::string m_lines;
    std::atomic<bool> m_talks{false};
    std::atomic<bool> m_keyed{false};
    std::atomic<bool> m_done{false};
    std::atomic<int> m_echoes{0};
    mutable std::mutex m_mutex;
    std::vector<Clock::time_point> m_keyings;
    std::thread m_thread;
};

TEST_F(HostOnTheAir, TheOperatorsTransmissionOnTheSendLineGetsOneClosingIdThoughTheLineFollowsTheId)
{
    FakeSerialPort port;
    ASSERT_FALSE(port.name().empty()) << "no pseudo-terminal";
    SendJack jack(m_rig, m_dir + "lines");
    {
        // Only the host runs under the library (and its guard, which touches no serial port).
        std::string asanOptions = "verify_asan_link_order=0"; // the preload comes before the sanitiser
        if (const char* more = std::getenv("ASAN_OPTIONS"))
            asanOptions = std::string(more) + ":" + asanOptions;
        const ScopedVariable preload("LD_PRELOAD", TAVRIX_MODEM_LINES_PRELOAD);
        const ScopedVariable asan("ASAN_OPTIONS", asanOptions);
        const ScopedVariable inputs("TAVRIX_MODEM_LINES_INPUT", m_dir + "lines");
        startHost("TAE", 600,
                  "ID_Mode=Activity\nQuiet_Time=10\nTX_Sense=Line\nTX_Port=" + port.name() +
                      "\nTX_Line=CTS\nBusy_Sense=None\n");
    }
    EXPECT_FALSE(waitFor([&] { return !jack.keyings().empty(); }, 3)) << "identified an idle station";

    jack.operatorTalks(true);
    std::this_thread::sleep_for(2s);
    jack.operatorTalks(false);
    const auto ended = Clock::now();
    ASSERT_TRUE(waitFor([&] { return !jack.keyings().empty(); }, 10 + kDeadline)) << "no closing ID";
    const double quiet = std::chrono::duration<double>(jack.keyings()[0] - ended).count();
    std::printf("closing ID %.2f s after the line's release\n", quiet);
    EXPECT_GT(quiet, 9.8) << "the closing ID came before the quiet time";
    EXPECT_LT(quiet, 10 + kLate) << "the closing ID came late";
    ASSERT_TRUE(waitFor([&] { return !jack.keyed(); }, kDeadline)) << "left keyed";
    // Taken for the operator, the line closed by the ID would bring a closing ID of its own ten
    // seconds after the ID.
    EXPECT_FALSE(waitFor([&] { return jack.keyings().size() > 1; }, 10 + kLate))
        << "identified again on its own ID seen on the line";
    EXPECT_GE(jack.echoes(), 1) << "the line never followed the ID: the test shows nothing";
    EXPECT_EQ(jack.keyings().size(), 1u) << "identified again on its own ID seen on the line";

    const auto logged = idLog();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].reason, "closing");
    EXPECT_EQ(logged[0].keying, "keyed");
}

TEST_F(HostOnTheAir, MorseMadeAtTwelveWordsAMinuteSoundsAsTimedOnTheAir)
{
    const std::string capture = m_dir + "capture.raw";
    s_sink->startRecording(capture, kRate);
    ASSERT_TRUE(recordingHasBegun(capture)) << "the recorder did not start";
    // "EE": a dot, the three dots' gap between letters, a dot.
    startHost("EE", 2, "CW_WPM=12\nCW_Pitch=600\n");
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == true; }, kDeadline)) << "never keyed";
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == false; }, kDeadline)) << "left keyed";
    s_sink->stopRecording();

    const std::vector<short> samples = readSamples(capture);
    const auto heard = soundingStretches(samples, kRate, 0.1);
    ASSERT_EQ(heard.size(), 2u);
    // Each dot from where its sound first reaches half its height to where it last does, which
    // is where the soft edges put the keying instants; its pitch from its zero crossings.
    std::vector<std::pair<double, double>> dots;
    for (const auto& [from, to] : heard) {
        const auto first = std::size_t(from * kRate), last = std::size_t(to * kRate);
        int peak = 0;
        for (std::size_t i = first; i <= last; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        std::size_t rise = last, fall = first;
        int crossings = 0;
        for (std::size_t i = first; i <= last; ++i) {
            if (std::abs(int(samples[i])) * 2 >= peak) {
                rise = std::min(rise, i);
                fall = std::max(fall, i);
            }
            if (i > first && (samples[i - 1] < 0) != (samples[i] < 0))
                ++crossings;
        }
        const double length = double(fall - rise) / kRate;
        dots.push_back({double(rise) / kRate, double(fall) / kRate});
        EXPECT_NEAR(length, 0.100, 0.002) << "dot length";
        EXPECT_NEAR(crossings / 2.0 / (double(last - first) / kRate), 600, 12) << "pitch";
    }
    EXPECT_NEAR(dots[1].first - dots[0].second, 0.300, 0.006) << "the gap between letters";
}

/// The text of Morse heard as `stretches` (each element's start and end, in seconds), sent with
/// a dot of `dot` seconds: an element or a gap under two dots is short, and a "?" stands for a
/// code that is no character.
std::string decodeMorse(const std::vector<std::pair<double, double>>& stretches, double dot)
{
    static const std::map<std::string, char> codes{
        {".-", 'A'},   {"-...", 'B'}, {"-.-.", 'C'}, {"-..", 'D'},  {".", 'E'},    {"..-.", 'F'}, {"--.", 'G'},
        {"....", 'H'}, {"..", 'I'},   {".---", 'J'}, {"-.-", 'K'},  {".-..", 'L'}, {"--", 'M'},   {"-.", 'N'},
        {"---", 'O'},  {".--.", 'P'}, {"--.-", 'Q'}, {".-.", 'R'},  {"...", 'S'},  {"-", 'T'},    {"..-", 'U'},
        {"...-", 'V'}, {".--", 'W'},  {"-..-", 'X'}, {"-.--", 'Y'}, {"--..", 'Z'}, {".----", '1'}, {"-..-.", '/'},
    };
    std::string text, code;
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        if (i > 0 && stretches[i].first - stretches[i - 1].second >= 2 * dot) {
            text += codes.contains(code) ? codes.at(code) : '?';
            code.clear();
        }
        code += stretches[i].second - stretches[i].first < 2 * dot ? '.' : '-';
    }
    if (!code.empty())
        text += codes.contains(code) ? codes.at(code) : '?';
    return text;
}

TEST_F(HostOnTheAir, TheCwIdSendsTheDesignatorsWithTheirSlash)
{
    const std::string capture = m_dir + "capture.raw";
    s_sink->startRecording(capture, kRate);
    ASSERT_TRUE(recordingHasBegun(capture)) << "the recorder did not start";
    startHost("Q1XY", 2, "ID_Prefix=DL/\nID_Suffix=/P\nCW_WPM=12\nCW_Pitch=600\n");
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == true; }, kDeadline)) << "never keyed";
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == false; }, kDeadline)) << "left keyed";
    s_sink->stopRecording();
    closeHost();

    // At 12 words a minute a dot lasts 100 ms: elements apart by a dot, letters by three.
    EXPECT_EQ(decodeMorse(soundingStretches(readSamples(capture), kRate, 0.03), 0.100), "DL/Q1XY/P");
    const auto logged = idLog();
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().callSign, "DL/Q1XY/P");
}

TEST_F(HostOnTheAir, AnIdentificationWaitsWhileTheReceiversAudioIsLoud)
{
    if (!haveSink(*s_sink, "rx"))
        FAIL() << "the sound server's sink \"rx\" could not be made";
    // The receiver's audio reaches the host as a capture device of the station's own.
    AlsaTestDevice alsa("pcm.rx { type pulse device \"rx.monitor\" }\n");
    ASSERT_TRUE(alsa.ready());
    // Someone talks from before the ID falls due (four seconds after the start) until well after.
    s_sink->startPlaying("rx", writeNoise(m_dir + "noise.raw", 60), 8000);
    startHost("TAE", 4, "Polite_Wait=30\nBusy_Sense=Audio\nBusy_Device=rx\nTX_Sense=None\n");
    EXPECT_TRUE(staysUnkeyed(m_rig, 9)) << "identified over the receiver's audio";
    s_sink->stopPlaying();
    const auto stopped = Clock::now();
    // The channel counts as busy for the hang (one second) after the audio falls quiet.
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == true; }, kDeadline)) << "not identified once quiet";
    const double afterQuiet = secondsSince(stopped);
    std::printf("keyed %.2f s after the receiver fell quiet\n", afterQuiet);
    EXPECT_GT(afterQuiet, 0.7) << "the hang did not hold it";
    EXPECT_LT(afterQuiet, 1.0 + kPrompt) << "not identified at once when the hang ended";
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == false; }, kDeadline)) << "left keyed";
    std::vector<tavrix::IdLogEntry> logged;
    ASSERT_TRUE(waitFor([&] { return !(logged = idLog()).empty(); }, kDeadline)) << "not logged";
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].reason, "interval");
    EXPECT_EQ(logged[0].keying, "keyed");
    const std::string& channel = logged[0].channel;
    EXPECT_TRUE(channel.starts_with("waited ") && channel.ends_with("s")) << channel;
    const int waited = std::atoi(channel.c_str() + 7);
    EXPECT_GE(waited, 3) << channel;
    EXPECT_LT(waited, 30) << channel << ": the polite wait ran out";
}

TEST_F(HostOnTheAir, TheOperatorsTalkOnTheMicrophoneLineGetsOneClosingIdThoughTheLineHearsIt)
{
    if (!haveSink(*s_sink, "mic"))
        FAIL() << "the sound server's sink \"mic\" could not be made";
    // The microphone line is the monitor of the sink "mic", and the host's own sound goes into
    // that sink too: the line hears every identification, as a shared audio path would.
    AlsaTestDevice alsa("pcm.mic { type pulse device \"mic.monitor\" }\n"
                        "pcm.tomic { type pulse device \"mic\" }\n");
    ASSERT_TRUE(alsa.ready());
    startHost("TAE", 600,
              "ID_Mode=Activity\nQuiet_Time=10\nTX_Sense=Audio\nTX_Device=mic\nBusy_Sense=None\n"
              "Sound_Device=tomic\n");
    EXPECT_TRUE(staysUnkeyed(m_rig, 3)) << "identified an idle station";

    // The operator talks for two seconds.
    s_sink->startPlaying("mic", writeNoise(m_dir + "noise.raw", 30), 8000);
    std::this_thread::sleep_for(2s);
    s_sink->stopPlaying();
    const auto ended = Clock::now();
    // What the line hears from now on.
    const std::string heardOnMic = m_dir + "mic.raw";
    Process recorder({"parec", "-d", "mic.monitor", "--format=s16le", "--rate=" + std::to_string(kRate),
                      "--channels=1", "--raw", "--latency-msec=10"},
                     ".", heardOnMic);
    ASSERT_TRUE(recordingHasBegun(heardOnMic)) << "the recorder did not start";
    // The talk ends a hang (one second) after its audio, and the quiet time runs from there, on
    // the count's whole seconds.
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == true; }, 10 + kDeadline)) << "no closing ID";
    const double quiet = secondsSince(ended);
    std::printf("closing ID %.2f s after the talk\n", quiet);
    EXPECT_GT(quiet, 10.5) << "the closing ID came before the quiet time and the hang";
    EXPECT_LT(quiet, 11 + kLate) << "the closing ID came late";
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == false; }, kDeadline)) << "left keyed";
    // Taken for the operator, the ID heard on the line (and its hang) would bring a closing ID
    // of its own ten seconds after it.
    EXPECT_TRUE(staysUnkeyed(m_rig, 1 + 10 + kLate)) << "identified again on its own ID heard on the line";
    ::kill(recorder.pid(), SIGTERM);
    recorder.wait(5);

    // The line heard the ID, loud enough to count as talk had it been the operator's.
    const std::vector<double> tones{700, 600, 1000}; // T, A, E
    const auto idHeard = bursts(toneRuns(readSamples(heardOnMic), kRate, tones), 0.2);
    ASSERT_EQ(idHeard.size(), 1u) << "the microphone line did not hear the ID: the test shows nothing";
    std::string letters;
    for (const ToneRun& run : idHeard[0])
        letters += "TAE"[run.tone];
    EXPECT_EQ(letters, "TAE");

    const auto logged = idLog();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].reason, "closing");
    EXPECT_EQ(logged[0].keying, "keyed");
}

} // namespace
