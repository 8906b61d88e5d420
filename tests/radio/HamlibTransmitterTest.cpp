// SPDX-License-Identifier: GPL-3.0-or-later
// Keying through hamlib: by command to a rigctld of the test's own, by a pseudo-terminal's RTS
// or DTR line seen through a preloaded library, and the lines an operator reads when it fails.
#include "radio/HamlibTransmitter.h"

#include "radio/RigCatalog.h"
#include "tests/support/DummyRig.h"
#include "tests/support/FakeSerialPort.h"
#include "tests/support/GuardProcesses.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/RigProxy.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <spawn.h>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; keyLineUnderPreload walks it to build the
// environment it hands to the helper.
extern char** environ;

using tavrix::PttMethod;
using tavrix::TransmitterSettings;
using tavrix::test::catThrough;
using tavrix::test::DummyRig;
using tavrix::test::FakeSerialPort;
using tavrix::test::RigProxy;

namespace {

/// Keys for at most three seconds: nothing when keyed, else why not.
std::optional<std::string> keyIt(tavrix::Transmitter& transmitter)
{
    // Just the reason survives here. A test that needs to know whether the rig may have keyed all
    // the same calls key itself and looks at mayHaveKeyed.
    const auto fault = transmitter.key(std::chrono::seconds(3));
    return fault ? std::optional<std::string>(fault->why) : std::nullopt;
}

// The operator reads these lines as they are, so no line break and at most 119 characters. Nothing
// here is fatal: all three checks run, and the calling test goes on.
void expectOneShortLine(const std::string& line)
{
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_LT(line.size(), 120u) << line;
    EXPECT_FALSE(line.empty());
}

// A fresh folder for each object, removed with all it holds when the object goes. Whatever writes
// into it, a helper or its log, has to be done by then.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        // mkdtemp writes the chosen name over the six X's in place, so it needs a buffer of its
        // own that can be changed, not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrix-radio-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TemporaryFolder()
    {
        // The overload with an error code does not throw on a file system error, which matters in
        // a destructor; a folder that cannot be removed does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

} // namespace

TEST(RigCatalogTest, listsEveryRigByMakerThenModel)
{
    const auto& rigs = tavrix::RigCatalog::rigs();
    ASSERT_GT(rigs.size(), 100u);
    const auto net = std::find_if(rigs.begin(), rigs.end(), [](const auto& rig) { return rig.model == 2; });
    ASSERT_NE(net, rigs.end());
    EXPECT_EQ(net->name, "NET rigctl");
    EXPECT_FALSE(net->serial);
    // The maker decides first and the name only breaks a tie. Case is ignored in both, so makers
    // written "ICOM" and "Icom" count as one and their rigs must be sorted by name together. Equal
    // neighbours pass.
    EXPECT_TRUE(std::is_sorted(rigs.begin(), rigs.end(), [](const auto& a, const auto& b) {
        if (const int maker = ::strcasecmp(a.maker.c_str(), b.maker.c_str()))
            return maker < 0;
        return ::strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    }));
}

TEST(MakeTransmitterTest, keysThroughHamlibUnlessNothingIsKeyed)
{
    // Untouched settings name neither a way to key nor a rig. The transmitter they give reports
    // success when keyed, since a station keyed by other means has nothing to fail.
    TransmitterSettings settings;
    EXPECT_NE(dynamic_cast<tavrix::NoTransmitter*>(tavrix::makeTransmitter(settings).get()), nullptr);
    EXPECT_EQ(keyIt(*tavrix::makeTransmitter(settings)), std::nullopt);
    for (PttMethod method :
         {PttMethod::Cat, PttMethod::Rts, PttMethod::Dtr, PttMethod::Cm108, PttMethod::Gpio}) {
        // Only the method changes and no port is named: the transmitter is made but never keyed,
        // so the test needs no device.
        settings.method = method;
        EXPECT_NE(dynamic_cast<tavrix::HamlibTransmitter*>(tavrix::makeTransmitter(settings).get()), nullptr)
            << tavrix::pttMethodWord(method);
    }
}

TEST(RigReadingTest, readsTheOperatorsTransmissionAndTheSquelchWithoutKeyingAVoxStation)
{
    DummyRig rig;
    ASSERT_TRUE(rig.running()) << "rigctld did not start";
    // The two halves of a reading are set in different places: whether the rig transmits at the
    // rig itself, the squelch at the proxy in front of it.
    RigProxy squelch(rig.port());
    ASSERT_TRUE(squelch.running());
    // Keyed by VOX: the rig is only read.
    TransmitterSettings vox = catThrough(squelch.address());
    vox.method = PttMethod::None;
    const auto station = tavrix::makeTransmitter(vox);
    // Method None does not by itself mean NoTransmitter: with a rig to reach, as here, the station
    // is still a HamlibTransmitter, because it has something to read.
    ASSERT_NE(dynamic_cast<tavrix::HamlibTransmitter*>(station.get()), nullptr);

    struct Case
    {
        bool operatorKeyed, busy;
    };
    // All four combinations are tried on one station, so a half that merely copies the other, or
    // keeps its value from the reading before, shows up.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.operatorKeyed) + " " + std::to_string(c.busy));
        ASSERT_TRUE(rig.setKeyed(c.operatorKeyed));
        squelch.setBusy(c.busy);
        tavrix::StationReading reading;
        ASSERT_EQ(station->read(reading), std::nullopt);
        EXPECT_EQ(reading.transmitting, c.operatorKeyed);
        EXPECT_EQ(reading.channelBusy, std::optional<bool>(c.busy));
    }
    // The rig has to be unkeyed beforehand, or the check after keyIt could not tell a key that did
    // nothing from one that worked. keyIt itself must still report success.
    ASSERT_TRUE(rig.setKeyed(false));
    EXPECT_EQ(keyIt(*station), std::nullopt);
    EXPECT_EQ(rig.isKeyed(), false) << "a VOX station was keyed";

    // A rigctld that has gone is one short line, and read again once it is back.
    rig.stop();
    tavrix::StationReading reading;
    const auto lost = station->read(reading);
    ASSERT_TRUE(lost.has_value());
    expectOneShortLine(*lost);
    ASSERT_TRUE(rig.start());
    // The same station object is read again, with nothing told to it about the restart, so it has
    // to open the connection anew by itself. The rig is keyed so that the reading has a
    // transmission to show.
    ASSERT_TRUE(rig.setKeyed(true));
    EXPECT_EQ(station->read(reading), std::nullopt);
    EXPECT_EQ(reading.transmitting, true);
    ASSERT_TRUE(rig.setKeyed(false));
}

TEST(RigReadingTest, aHalfThatCannotBeReadLeavesTheOtherAndWhatTheRigCannotTellIsNotAskedAgain)
{
    DummyRig rig;
    ASSERT_TRUE(rig.running()) << "rigctld did not start";
    constexpr int kReads = 20;
    // One way for the rig's answers to fall short, with what every read must then give and how
    // often the proxy may be asked over all the reads together.
    struct Case
    {
        const char* name;
        bool pttUntold, dcdUntold, squelchFails;
        std::optional<bool> transmitting, busy;
        const char* problem; // empty: none
        // Totals over the kReads reads, as counted by the proxy.
        int connections, pttReads, squelchReads;
    };
    // A read that fails is tried again each time, on a new connection: 20 reads make 20
    // connections and 20 questions of each kind. An answer that the rig cannot tell is remembered:
    // with the squelch untold, 20 reads make one connection, 20 transmit questions and a single
    // squelch question. Not knowing the squelch alone is no problem to report; not knowing whether
    // the rig transmits is.
    const Case cases[] = {
        {"the squelch's read fails", false, false, true, true, std::nullopt, "does not answer", kReads, kReads, kReads},
        {"it cannot tell when it transmits", true, false, false, std::nullopt, true,
         "the rig cannot tell when it transmits", 1, 1, kReads},
        {"it cannot tell its squelch", false, true, false, true, std::nullopt, "", 1, kReads, 1},
        {"it cannot tell either", true, true, false, std::nullopt, std::nullopt,
         "the rig cannot tell when it transmits or whether the channel is busy", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new proxy for each case starts the counts from nothing, while the rigctld behind it is
        // shared.
        RigProxy link(rig.port());
        ASSERT_TRUE(link.running());
        link.setTransmitting(true); // a VOX station on the air, someone else heard as well
        link.setBusy(true);
        link.cannotTell(c.pttUntold, c.dcdUntold);
        link.failSquelch(c.squelchFails);
        TransmitterSettings vox = catThrough(link.address());
        vox.method = PttMethod::None;
        const auto station = tavrix::makeTransmitter(vox);
        // The outcome is checked on every read, not just the first: a rig asked only once must
        // still give the same problem line on the twentieth read.
        for (int i = 0; i < kReads; ++i) {
            tavrix::StationReading reading;
            const auto problem = station->read(reading);
            EXPECT_EQ(reading.transmitting, c.transmitting);
            EXPECT_EQ(reading.channelBusy, c.busy);
            if (*c.problem) {
                ASSERT_TRUE(problem.has_value());
                expectOneShortLine(*problem);
                // The line names the address the station was given, which is the proxy's, and ends
                // with the reason.
                EXPECT_NE(problem->find(link.address()), std::string::npos) << *problem;
                EXPECT_TRUE(problem->ends_with(c.problem)) << *problem;
            } else {
                EXPECT_EQ(problem, std::nullopt);
            }
        }
        EXPECT_EQ(link.connections(), c.connections) << "the rig was opened again";
        EXPECT_EQ(link.pttReads(), c.pttReads);
        EXPECT_EQ(link.squelchReads(), c.squelchReads);
    }
}

TEST(CatKeyingTest, keysAndUnkeysTheRigBehindRigctld)
{
    DummyRig rig;
    ASSERT_TRUE(rig.running()) << "rigctld did not start";
    const auto transmitter = tavrix::makeTransmitter(catThrough(rig.address()));
    EXPECT_EQ(keyIt(*transmitter), std::nullopt);
    // The rig is asked, not the transmitter, so a key that only believes it worked is caught.
    EXPECT_EQ(rig.isKeyed(), true);
    EXPECT_EQ(transmitter->unkey(), std::nullopt);
    EXPECT_EQ(rig.isKeyed(), false);
}

TEST(CatKeyingTest, aTransmitterGoingAwayKeyedUnkeysFirst)
{
    DummyRig rig;
    ASSERT_TRUE(rig.running()) << "rigctld did not start";
    {
        // Held by value in an inner scope, so its destructor runs before the rig is looked at
        // below, while rigctld is still there to take the unkey.
        tavrix::HamlibTransmitter transmitter(catThrough(rig.address()));
        ASSERT_EQ(keyIt(transmitter), std::nullopt);
        ASSERT_EQ(rig.isKeyed(), true);
    }
    EXPECT_EQ(rig.isKeyed(), false);
}

TEST(CatKeyingTest, aLostRigctldIsReportedAndReachedAgainWhenBack)
{
    DummyRig rig;
    ASSERT_TRUE(rig.running()) << "rigctld did not start";
    const auto transmitter = tavrix::makeTransmitter(catThrough(rig.address()));
    ASSERT_EQ(keyIt(*transmitter), std::nullopt);

    rig.stop();
    // This call finds the connection it held gone. What the system reports then can vary, so only
    // the address is looked for; the reason "refused" is asked of the next call, which has to
    // connect from the start.
    const auto lost = transmitter->unkey();
    ASSERT_TRUE(lost.has_value());
    expectOneShortLine(*lost);
    EXPECT_NE(lost->find(rig.address()), std::string::npos) << *lost;

    // Still down: the next call opens again, and says it was refused.
    const auto refused = transmitter->unkey();
    ASSERT_TRUE(refused.has_value());
    expectOneShortLine(*refused);
    EXPECT_NE(refused->find(rig.address()), std::string::npos) << *refused;
    EXPECT_NE(refused->find("refused"), std::string::npos) << *refused;

    ASSERT_TRUE(rig.start());
    // Two failed calls must not leave the transmitter unusable: the same object keys and unkeys
    // again once rigctld listens.
    EXPECT_EQ(keyIt(*transmitter), std::nullopt);
    EXPECT_EQ(rig.isKeyed(), true);
    EXPECT_EQ(transmitter->unkey(), std::nullopt);
    EXPECT_EQ(rig.isKeyed(), false);
}

TEST(CatKeyingTest, anUnkeyOnAConnectionGoneStaleReachesTheRigAnew)
{
    DummyRig rig;
    ASSERT_TRUE(rig.running()) << "rigctld did not start";
    const auto transmitter = tavrix::makeTransmitter(catThrough(rig.address()));
    ASSERT_EQ(keyIt(*transmitter), std::nullopt);
    rig.stop();
    // Unlike the test above, rigctld is back before the transmitter is used again, so the lost
    // connection must be dealt with inside unkey and not reach the caller as a failure.
    ASSERT_TRUE(rig.start());
    // The connection the transmitter holds went with the old rigctld.
    EXPECT_EQ(transmitter->unkey(), std::nullopt);
    EXPECT_EQ(rig.isKeyed(), false);
}

/// A rigctld of the test's own behind a link that fails as the test says.
class CatLinkFaultTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests below need not
        // check the rig or the link again.
        ASSERT_TRUE(rig.running()) << "rigctld did not start";
        ASSERT_TRUE(link.running());
    }

    // The order of these two members counts: link is built from rig's port, so rig has to come
    // first. They go in reverse, the link before the rig it leads to.
    DummyRig rig;
    RigProxy link{rig.port()};
};

TEST_F(CatLinkFaultTest, aKeyWhoseReplyIsLostMayHaveKeyedAndAFreshUnkeyEndsIt)
{
    const auto transmitter = tavrix::makeTransmitter(catThrough(link.address()));
    ASSERT_EQ(transmitter->unkey(), std::nullopt); // connected

    // The command still goes through to the rig and only its reply is lost, so the program sees a
    // failure while the rig transmits.
    link.loseKeyReplies(1);
    const auto fault = transmitter->key(std::chrono::seconds(3));
    ASSERT_TRUE(fault.has_value());
    EXPECT_TRUE(fault->mayHaveKeyed);
    expectOneShortLine(fault->why);
    EXPECT_EQ(rig.isKeyed(), true) << "the rig keyed, whatever the program heard";
    EXPECT_EQ(transmitter->unkeyAnew(), std::nullopt);
    EXPECT_EQ(rig.isKeyed(), false);
    // The first "T 0" is the unkey that made the connection. After it there is one "T 1" only: a
    // key whose reply is lost is not sent again.
    EXPECT_EQ(link.keyings(), (std::vector<std::string>{"T 0", "T 1 (lost)", "T 0"}));
}

TEST_F(CatLinkFaultTest, anUnkeyIsOnlyCertainOnceTheRigReadsBackUnkeyed)
{
    const auto transmitter = tavrix::makeTransmitter(catThrough(link.address()));

    // Both the unkey and the fresh one right after it are lost on the way.
    ASSERT_EQ(keyIt(*transmitter), std::nullopt);
    // Two, because unkey tries once more by itself after a first failure; with one dropped, the
    // second try would get through and nothing would be reported.
    link.dropUnkeys(2);
    const auto failed = transmitter->unkey();
    ASSERT_TRUE(failed.has_value());
    expectOneShortLine(*failed);
    EXPECT_EQ(rig.isKeyed(), true);

    // A rig that says it did, but did not: the reading tells.
    link.ignoreUnkeys(1);
    const auto ignored = transmitter->unkeyAnew();
    ASSERT_TRUE(ignored.has_value());
    EXPECT_NE(ignored->find("still transmitting"), std::string::npos) << *ignored;
    EXPECT_EQ(rig.isKeyed(), true);

    EXPECT_EQ(transmitter->unkeyAnew(), std::nullopt);
    EXPECT_EQ(rig.isKeyed(), false);
    // The single unkey call accounts for both dropped commands. Each unkeyAnew sends one "T 0":
    // the ignored one is followed by a reading that still shows the rig transmitting, and that is
    // reported rather than tried again within the call.
    EXPECT_EQ(link.keyings(), (std::vector<std::string>{"T 1", "T 0 (dropped)", "T 0 (dropped)", "T 0 (ignored)", "T 0"}));
}

TEST_F(CatLinkFaultTest, aRigctldThatDoesNotAnswerIsGivenUpWithinThreeSeconds)
{
    using Clock = std::chrono::steady_clock;
    // What separates the cases is whether a key command can have left the program. Without a
    // connection none can, so mayHaveKeyed is false; on an open connection it may have arrived
    // though no answer came.
    struct Case
    {
        const char* name;
        bool connectedFirst;
        bool mayHaveKeyed;
    };
    for (const Case c : {Case{"hangs before the connection is made", false, false},
                         Case{"hangs on a connection made", true, true}}) {
        SCOPED_TRACE(c.name);
        // The case before left the link hanging, and the second case needs it to answer while it
        // connects.
        link.hang(false);
        const auto transmitter = tavrix::makeTransmitter(catThrough(link.address()));
        if (c.connectedFirst) {
            ASSERT_EQ(transmitter->unkey(), std::nullopt);
        }
        link.hang(true);
        // The steady clock is used since a change of the system time would otherwise distort the
        // measured span.
        const auto start = Clock::now();
        const auto fault = transmitter->key(std::chrono::seconds(3));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->mayHaveKeyed, c.mayHaveKeyed);
        expectOneShortLine(fault->why);
        EXPECT_LT(seconds, 3.0);
        const auto unkeyStart = Clock::now();
        // Giving up on the key is not enough: the unkey that follows meets the same silence and
        // has to end within its own three seconds.
        EXPECT_TRUE(transmitter->unkeyAnew().has_value());
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - unkeyStart).count(), 3.0);
    }
    link.hang(false);
}

TEST(KeyingFailureTest, eachFailureIsOneLineNamingThePort)
{
    TemporaryFolder folder;
    const std::string missing = folder.file("ttyUSB9");
    const std::string locked = folder.file("ttyLocked");
    std::ofstream(locked).put('x');
    ::chmod(locked.c_str(), 0);
    ::chmod(folder.file("").c_str(), 0755); // the ordinary user reaches the port, and is refused it
    // A port number that was free to listen on a moment ago and has no listener now: a rigctld is
    // started for its number and stopped again, so connecting there is refused.
    const int nobodyListens = [] {
        DummyRig gone;
        const int port = gone.port();
        gone.stop();
        return port;
    }();
    const std::string deadAddress = "127.0.0.1:" + std::to_string(nobodyListens);

    // For RTS and DTR the port at fault is pttPort and the rig fields stay empty; for Cat it is
    // rigPort. The expected port and reason are looked for anywhere in the failure line.
    struct Case
    {
        const char* name;
        PttMethod method;
        int model;
        std::string rigPort;
        std::string pttPort;
        std::string port;      // the failure line names it
        std::string reason;    // and says this
        bool needsPermissions; // run as an ordinary user: root opens anything
    };
    const Case cases[] = {
        {"rts on a missing port", PttMethod::Rts, 0, "", missing, missing, "does not exist", false},
        {"cat on a missing port", PttMethod::Cat, 1035, missing, "", missing, "does not exist", false},
        {"dtr on a port not ours", PttMethod::Dtr, 0, "", locked, locked, "dialout", true},
        {"cat on a port not ours", PttMethod::Cat, 1035, locked, "", locked, "permission denied", true},
        {"unknown model", PttMethod::Cat, 99999, "/dev/ttyUSB0", "", "/dev/ttyUSB0", "99999", false},
        {"rigctld not there", PttMethod::Cat, 2, deadAddress, "", deadAddress, "refused", false},
    };
    // What is wrong with the failure a key of `row` gives; empty when it is as it should be.
    const auto misfit = [](const Case& row) -> std::string {
        // The outcome is text, so one check serves both the direct comparison below and the run as
        // an ordinary user, which hands back only a yes or no.
        TransmitterSettings settings;
        settings.method = row.method;
        settings.rigModel = row.model;
        settings.rigPort = row.rigPort;
        settings.pttPort = row.pttPort;
        const auto fault = tavrix::makeTransmitter(settings)->key(std::chrono::seconds(3));
        if (!fault)
            return "keyed";
        if (fault->why.empty() || fault->why.find('\n') != std::string::npos || fault->why.size() >= 120)
            return "not one short line: " + fault->why;
        if (fault->why.find(row.port) == std::string::npos || fault->why.find(row.reason) == std::string::npos)
            return "does not name the port and the reason: " + fault->why;
        // In every case the failure comes before a port or connection is open, so the program can
        // be sure that nothing was keyed.
        if (fault->mayHaveKeyed)
            return "may have keyed, though nothing reached a transmitter: " + fault->why;
        return {};
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (!row.needsPermissions) {
            EXPECT_EQ(misfit(row), "");
            continue;
        }
        // Root opens any file: the refusal is an ordinary user's.
        EXPECT_TRUE(tavrix::test::asOrdinaryUser([&] {
            // The text does not come back through asOrdinaryUser, so it is written to stderr;
            // otherwise a failure would not say what was wrong.
            const std::string wrong = misfit(row);
            if (!wrong.empty())
                std::fprintf(stderr, "%s: %s\n", row.name, wrong.c_str());
            return wrong.empty();
        }));
    }
}

namespace {

// One entry of the log that the preloaded library and the helper write, in the order things
// happened.
struct LineEvent
{
    std::string what; // RTS, DTR, open, close, or one of the helper's markers
    int value = 0;
};

std::vector<LineEvent> readEvents(const std::string& path)
{
    std::vector<LineEvent> events;
    std::ifstream log(path);
    LineEvent event;
    long long ns = 0;
    // Each entry is a word, a number and a time in nanoseconds, and the time is dropped here.
    // Reading stops at the first entry that does not fit, and a missing log gives an empty list.
    while (log >> event.what >> event.value >> ns)
        events.push_back(event);
    return events;
}

std::string describe(const std::vector<LineEvent>& events)
{
    std::ostringstream text;
    for (const LineEvent& event : events)
        text << event.what << ' ' << event.value << "; ";
    return text.str();
}

// Runs the helper under the preloaded library, with `more` in its environment: its exit status,
// and what it wrote to stderr.
std::pair<int, std::string> keyLineUnderPreload(const std::vector<std::string>& arguments,
                                                const std::string& log, const std::string& errors,
                                                const std::vector<std::string>& more = {})
{
    // The helper gets a copy of the environment, so the test's own process is never changed and
    // the next run starts from the same state.
    std::vector<std::string> environment;
    std::string asanOptions = "verify_asan_link_order=0"; // the preload comes before the sanitiser
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        // 13 is the length of "ASAN_OPTIONS=". Options already set are kept and the new one goes
        // last: "detect_leaks=0" becomes "detect_leaks=0:verify_asan_link_order=0". An inherited
        // LD_PRELOAD is left out, so that the one added below is the only one.
        if (variable.rfind("ASAN_OPTIONS=", 0) == 0)
            asanOptions = variable.substr(13) + ":" + asanOptions;
        else if (variable.rfind("LD_PRELOAD=", 0) != 0)
            environment.push_back(variable);
    }
    environment.push_back("ASAN_OPTIONS=" + asanOptions);
    environment.push_back(std::string("LD_PRELOAD=") + TAVRIX_MODEM_LINES_PRELOAD);
    environment.push_back("TAVRIX_MODEM_LINES_LOG=" + log);
    environment.insert(environment.end(), more.begin(), more.end());

    std::vector<std::string> args{TAVRIX_KEY_LINE};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of args, and those of envp into environment, so neither
    // vector may change from here until the helper is started. Both lists must end in a null
    // pointer.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The helper's standard output goes to a file beside the errors, with ".out" added to the
    // name; a test that wants what the helper printed reads it there.
    posix_spawn_file_actions_addopen(&actions, 1, (errors + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawn gives back the error number itself, with 0 for success, and does not search
    // PATH, so argv[0] must be the path of the helper.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {-1, "could not start the helper"};
    // The helper has ended before its error file is read, so the text is complete. Only the helper
    // is waited for, not a process it may have started.
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ifstream errorFile(errors);
    std::string text((std::istreambuf_iterator<char>(errorFile)), std::istreambuf_iterator<char>());
    // A death by signal is told as a shell does it, 128 plus the signal: SIGKILL, 9, gives 137.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text};
}

} // namespace

TEST(SerialLineKeyingTest, onlyTheChosenLineKeysAndOpeningLeavesItLow)
{
    struct Case
    {
        const char* method;
        const char* keying;
        const char* other;
    };
    for (const Case row : {Case{"RTS", "RTS", "DTR"}, Case{"DTR", "DTR", "RTS"}}) {
        SCOPED_TRACE(row.method);
        TemporaryFolder folder;
        const std::string log = folder.file("lines.log");
        std::pair<int, std::string> run;
        {
            // The port has to exist for as long as the helper runs; keyLineUnderPreload returns
            // only after the helper has ended, so it may close at the end of this scope.
            FakeSerialPort port;
            ASSERT_FALSE(port.name().empty());
            run = keyLineUnderPreload({row.method, port.name()}, log, folder.file("errors"));
        }
        const auto& [status, errors] = run;
        ASSERT_EQ(status, 0) << errors;

        const std::vector<LineEvent> events = readEvents(log);
        SCOPED_TRACE(describe(events));
        // Each open of the port raises both lines, as the kernel does for a real one; every
        // other change is the program's.
        int keying = 0, other = 0, keyingRises = 0, otherRaisedByProgram = 0;
        // inOpen holds from an "open" through the rises that directly follow it, and those are not
        // the program's doing. ready turns true at the helper's first marker and stays so.
        bool inOpen = false, ready = false;
        std::map<std::string, std::pair<int, int>> levelsAt;
        for (const LineEvent& event : events) {
            // Take open, RTS 1, DTR 1, RTS 0, DTR 0, ready 0 with RTS as the keying line: DTR 1
            // comes while inOpen holds and is not counted, RTS 0 ends inOpen, and the marker
            // stores the levels (0, 0) under "ready0". A DTR 1 after that would count against the
            // program.
            const bool rise = event.value == 1;
            if (event.what == row.keying) {
                keying = event.value;
                keyingRises += ready && rise;
            } else if (event.what == row.other) {
                other = event.value;
                otherRaisedByProgram += rise && !inOpen;
            } else if (event.what != "open" && event.what != "close") {
                ready = true;
                levelsAt[event.what + std::to_string(event.value)] = {keying, other};
            }
            inOpen = event.what == "open" || (inOpen && rise);
        }
        // This must come before the lookups and be fatal: operator[] makes up (0, 0) for a marker
        // that is missing, which three of the four comparisons below would accept.
        ASSERT_EQ(levelsAt.size(), 4u) << "the helper's markers are missing";
        EXPECT_EQ(levelsAt["ready0"], std::make_pair(0, 0)) << "opening left a line raised";
        EXPECT_EQ(levelsAt["key1"], std::make_pair(0, 0));
        EXPECT_EQ(levelsAt["key0"], std::make_pair(1, 0)) << "keyed: the chosen line alone is up";
        EXPECT_EQ(levelsAt["done0"], std::make_pair(0, 0));
        // Rises are counted from the first marker on, whether or not they follow an open, so
        // opening the port again after that would also push this above one.
        EXPECT_EQ(keyingRises, 1);
        EXPECT_EQ(otherRaisedByProgram, 0);
        EXPECT_EQ(keying, 0);
        EXPECT_EQ(other, 0);
    }
}

TEST(SerialLineKeyingTest, aLineLeftUpByAKilledHostIsDroppedByItsGuard)
{
    TemporaryFolder folder;
    FakeSerialPort port;
    ASSERT_FALSE(port.name().empty());
    const std::string log = folder.file("lines.log");
    const auto [status, errors] =
        keyLineUnderPreload({"--die-keyed", TAVRIX_GUARD, "RTS", port.name()}, log, folder.file("errors"));
    // The helper must have died by SIGKILL, which gives it no chance to lower the line itself. Any
    // other status means that the situation to be tested never came about.
    EXPECT_EQ(status, 128 + SIGKILL) << errors;

    // The guard, a process of its own, opens the port afresh and lowers the line.
    struct Timed
    {
        // Like LineEvent, but with the time kept, because here the order and the delay after the
        // death matter.
        std::string what;
        int value;
        long long ns;
    };
    // The guard may still be writing when the helper is gone, so the whole log is read anew at
    // each look.
    const auto read = [&] {
        std::vector<Timed> events;
        std::ifstream in(log);
        Timed event;
        while (in >> event.what >> event.value >> event.ns)
            events.push_back(event);
        return events;
    };
    std::vector<Timed> events;
    // The last RTS change must be a fall, and later than the death. With the death at 100, a fall
    // at 90 does not count, nor does a rise at 150 when the guard opens the port; a fall at 160
    // does.
    const auto dropped = [&] {
        events = read();
        const auto dying = std::find_if(events.begin(), events.end(), [](const Timed& e) { return e.what == "dying"; });
        if (dying == events.end())
            return false;
        const auto lastRts = std::find_if(events.rbegin(), events.rend(), [](const Timed& e) { return e.what == "RTS"; });
        return lastRts != events.rend() && lastRts->value == 0 && lastRts->ns > dying->ns;
    };
    EXPECT_TRUE(tavrix::test::waitFor(dropped, 3)) << "the line stayed up";
    // The guard outlives the helper and nothing above waits for it, so it is ended here, before
    // the port and the folder go.
    tavrix::test::endProcessesOf(TAVRIX_GUARD, 3);
    std::string seen;
    for (const Timed& event : events)
        seen += event.what + " " + std::to_string(event.value) + "; ";
    // Looked up again, since the iterators inside dropped are gone; events still holds its last
    // reading. The assertions come before the times are used, as waitFor may have given up without
    // either event.
    const auto dying = std::find_if(events.begin(), events.end(), [](const Timed& e) { return e.what == "dying"; });
    ASSERT_NE(dying, events.end()) << seen;
    const auto lastRts = std::find_if(events.rbegin(), events.rend(), [](const Timed& e) { return e.what == "RTS"; });
    ASSERT_NE(lastRts, events.rend()) << seen;
    // The delay is printed for information and not checked; nanoseconds divided by a million give
    // milliseconds.
    std::printf("the line dropped %.0f ms after the host's death\n", double(lastRts->ns - dying->ns) / 1e6);
}

TEST(SerialLineKeyingTest, aLineThatMayBeUpIsLoweredAfreshUntilItIs)
{
    // The raise takes, but the program hears it failed; then two lowerings do not get through.
    TemporaryFolder folder;
    FakeSerialPort port;
    ASSERT_FALSE(port.name().empty());
    const std::string log = folder.file("lines.log");
    const auto [status, errors] =
        keyLineUnderPreload({"--until-unkeyed", "RTS", port.name()}, log, folder.file("errors"),
                            {"TAVRIX_MODEM_LINES_LOSE_RAISES=1", "TAVRIX_MODEM_LINES_FAIL_LOWERS=2"});
    // A helper that ends with another status has no count worth reading, so the test stops here
    // and shows what it wrote.
    ASSERT_EQ(status, 0) << errors << "(the key's failure was not taken as a line that may be up)";
    std::ifstream out(folder.file("errors") + ".out");
    std::string word;
    // If the helper printed nothing, or no number after the word, this is 0 after the read and the
    // comparison with 2 fails.
    int attempts = 0;
    out >> word >> attempts;
    // hamlib's own closing of the port, after the failed key, lowers it once (which fails); then
    // the host's first fresh lowering fails, and the second gets through.
    EXPECT_EQ(attempts, 2);
    const std::vector<LineEvent> events = readEvents(log);
    SCOPED_TRACE(describe(events));
    // No level seen yet. A log without any RTS event leaves this at -1, so it cannot pass for a
    // lowered line.
    int rts = -1;
    bool raised = false;
    for (const LineEvent& event : events) {
        if (event.what == "RTS")
            rts = event.value;
        raised = raised || (event.what == "RTS" && event.value == 1 && rts == 1);
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(rts, 0) << "the line was left up";
}
