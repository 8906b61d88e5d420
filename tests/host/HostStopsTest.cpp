// SPDX-License-Identifier: GPL-3.0-or-later
// The real host against what could leave a station identifying, or keyed, when the operator
// thinks it stopped: a close with a settings file that cannot be written (a read-only file or
// folder, a full disk, each made in a mount namespace of the host's own), a guard killed on its
// own, a beacon time too short to count, a wall clock that is set while IDs keep to it. Each
// against hamlib's dummy rig behind a rigctld of the test's own, its PTT read directly.
#include "core/IdLog.h"
#include "core/SettingsFile.h"
#include "tests/support/DummyRig.h"
#include "tests/support/Files.h"
#include "tests/support/GuardProcesses.h"
#include "tests/support/PulseNullSink.h"
#include "tests/support/ScopedChanges.h"
#include "tests/support/ToneAnalysis.h"
#include "tests/support/WindowSearch.h"
#include "tests/support/XvfbServer.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tavrix::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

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
    const auto until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < until) {
        if (rig.isKeyed() == true)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

/// Keys typed into a window as the operator would, with a pause for each menu to open.
void typeKeys(std::uint32_t window, std::vector<std::string> keys)
{
    runProgram({"xdotool", "windowfocus", "--sync", std::to_string(window)});
    std::vector<std::string> command{"xdotool", "key", "--delay", "250"};
    command.insert(command.end(), keys.begin(), keys.end());
    runProgram(command);
}

/// The mapped window titled `title`, once there is one within `seconds`; 0 otherwise.
std::uint32_t shownWindow(const std::string& title, double seconds = 15)
{
    std::uint32_t found = 0;
    waitFor([&] { return (found = windowId({.title = title})) != 0; }, seconds);
    return found;
}

/// The error box, titled with the application's title.
constexpr const char* kErrorBox = "Tavrix";

/// How the test keeps the host from writing its settings.
enum class Unwritable
{
    File,     ///< tavrix.ini read-only
    Folder,   ///< the host's folder read-only
    FullDisk, ///< the folder on a file system with no room left
};

/// How the host is asked to stop.
enum class Stop
{
    CloseBox,           ///< its close box; the error box is then answered
    Exit,               ///< Settings > Exit; the error box is then answered
    CloseBoxThenSignal, ///< its close box, then SIGTERM with the error box open
    Signal,             ///< `signal` alone
};

class HostStops : public ::testing::Test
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
        // The host keys only once its sound device is ready: without a sound server, nothing here
        // would be keyed.
        ASSERT_TRUE(s_sink->running()) << "no sound server for the host: " << s_sink->why();
        ASSERT_TRUE(m_rig.running()) << "rigctld did not start";
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        m_dir = makeTempFolder("tavrix-stops");
        ASSERT_FALSE(m_dir.empty());
        newRun("run");
    }
    void TearDown() override
    {
        endRun();
        if (!m_dir.empty())
            fs::remove_all(m_dir);
    }

    /// A folder of its own for the next start of the host: m_runDir, with the host's folder in it.
    void newRun(const std::string& name)
    {
        endRun();
        m_runDir = m_dir + name + "/";
        m_hostDir = m_runDir + "host/";
        fs::create_directories(m_hostDir);
    }
    void endRun()
    {
        m_host.reset();
        // A guard that the host's end left unkeying ends with the run.
        if (!m_hostDir.empty())
            endProcessesOf(m_hostDir + "tavrix-guard", 3);
    }

    /// The host's folder: the host and its guard (links to the build's), 0.3 s Morse letters
    /// for E, T, A, O, I and N, and a settings file keying the dummy rig by CAT with the given
    /// call sign, identifying every `beacon` s, and `more`.
    void makeHostFolder(const std::string& folder, const std::string& callSign, int beacon,
                        const std::string& more = "")
    {
        fs::create_symlink(TAVRIX_EXE, folder + "tavrix");
        fs::create_symlink(TAVRIX_GUARD, folder + "tavrix-guard");
        fs::create_directory(folder + "wav_c");
        for (const char letter : std::string("ETAOIN"))
            ASSERT_TRUE(
                writeTone(folder + "wav_c/" + letter + "C.wav", 0.3, 600 + 100 * (letter - 'A') % 900));
        m_settings = "[Settings]\nCallSign=" + callSign +
                     "\nTimer=On\nBeacon=On\nBeacon-Time=" + std::to_string(beacon) +
                     "\nSound_Type=CC\nPTT_Method=CAT\nRig_Model=2\nRig_Port=" + m_rig.address() +
                     "\nPTT_Lead=200\nPTT_Tail=100\n" + more;
        writeFile(folder + "tavrix.ini", m_settings);
    }

    /// Starts the host from its folder, as the operator would.
    void startHost(const std::string& callSign, int beacon, const std::string& more = "")
    {
        makeHostFolder(m_hostDir, callSign, beacon, more);
        m_host = std::make_unique<Process>(std::vector<std::string>{m_hostDir + "tavrix"}, m_hostDir);
        ASSERT_TRUE(waitFor([] { return findWindow(kHostWindow).has_value(); }, 30)) << "no host window";
    }

    /// Starts the host in a mount namespace of its own, where its settings cannot be written as
    /// `how` says. Its standard error goes to stderr.txt in m_runDir, and once it has ended its
    /// settings file is copied there as after.ini.
    void startHostUnwritable(Unwritable how, const std::string& callSign, int beacon)
    {
        const std::string stage = m_runDir + "stage/";
        fs::create_directory(stage);
        makeHostFolder(how == Unwritable::FullDisk ? stage : m_hostDir, callSign, beacon);
        const std::string host = "'" + m_hostDir + "'", out = "'" + m_runDir + "'";
        std::vector<std::string> lines{"set -e"};
        switch (how) {
        case Unwritable::File:
            lines.push_back("mount --bind " + host + "tavrix.ini " + host + "tavrix.ini");
            lines.push_back("mount -o remount,bind,ro " + host + "tavrix.ini " + host + "tavrix.ini");
            break;
        case Unwritable::Folder:
            lines.push_back("mount --bind " + host + " " + host);
            lines.push_back("mount -o remount,bind,ro " + host + " " + host);
            break;
        case Unwritable::FullDisk:
            // Room for the folder, then filled to the last block.
            lines.push_back("mount -t tmpfs -o size=512k tmpfs " + host);
            lines.push_back("cp -a '" + stage + ".' " + host);
            lines.push_back("dd if=/dev/zero of=" + host + "filler bs=4096 2>/dev/null || true");
            break;
        }
        for (const std::string& line :
             {"touch " + out + "mounted", std::string("set +e"),
              "setpriv --pdeathsig KILL -- " + host + "tavrix 2> " + out + "stderr.txt",
              std::string("code=$?"), "cp " + host + "tavrix.ini " + out + "after.ini",
              std::string("exit $code")})
            lines.push_back(line);
        std::string script;
        for (const std::string& line : lines)
            script += line + "\n";
        // Mounting needs a mount namespace: root makes one; anyone else one inside a user
        // namespace of their own, where they count as root.
        std::vector<std::string> command{
            "unshare", ::geteuid() == 0 ? "-m" : "-Urm", "--propagation", "private", "sh", "-c", script};
        m_host = std::make_unique<Process>(command, m_runDir);
        ASSERT_TRUE(waitFor([&] { return fs::exists(m_runDir + "mounted") || !m_host->running(); }, 30));
        ASSERT_TRUE(fs::exists(m_runDir + "mounted"))
            << "no mount namespace for the host: `unshare -m` (as root) or `unshare -Urm` and mount failed";
        ASSERT_TRUE(waitFor([] { return findWindow(kHostWindow).has_value(); }, 30)) << "no host window";
    }

    /// The host's process, while it runs; 0 otherwise.
    pid_t hostPid() const
    {
        const auto found = processesOf(m_hostDir + "tavrix");
        return found.empty() ? 0 : found.front();
    }

    static XvfbServer* s_x;
    static PulseNullSink* s_sink;
    DummyRig m_rig;
    std::string m_dir;
    std::string m_runDir;   ///< the current start's, in m_dir
    std::string m_hostDir;  ///< the host's folder, in m_runDir
    std::string m_settings; ///< as written before the start
    std::unique_ptr<Process> m_host;
};

XvfbServer* HostStops::s_x = nullptr;
PulseNullSink* HostStops::s_sink = nullptr;

TEST_F(HostStops, AStopInTheMiddleOfAnIdUnkeysAndEndsTheHostThoughTheSettingsCannotBeWritten)
{
    struct Case
    {
        const char* name;
        Unwritable where;
        Stop stop;
        bool midId; ///< stopped while keyed, else between two IDs
        int signal = SIGTERM;
    };
    const Case cases[] = {
        {"read-only file, close box between IDs", Unwritable::File, Stop::CloseBox, false},
        {"read-only folder, Exit during an ID", Unwritable::Folder, Stop::Exit, true},
        {"full disk, close box during an ID, then SIGTERM over the error box", Unwritable::FullDisk,
         Stop::CloseBoxThenSignal, true},
        {"read-only file, SIGTERM during an ID", Unwritable::File, Stop::Signal, true, SIGTERM},
        {"read-only folder, SIGINT between IDs", Unwritable::Folder, Stop::Signal, false, SIGINT},
        {"full disk, SIGHUP during an ID", Unwritable::FullDisk, Stop::Signal, true, SIGHUP},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newRun(std::to_string(++run));
        // Each ID keys for about two and a half seconds, a second apart.
        ASSERT_NO_FATAL_FAILURE(startHostUnwritable(c.where, "ETAOIN", 1));
        ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == true; }, 20)) << "never keyed";
        if (!c.midId) {
            ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == false; }, 10)) << "left keyed";
        }
        const pid_t host = hostPid();
        ASSERT_NE(host, 0);

        const auto asked = Clock::now();
        if (c.stop == Stop::Signal) {
            ::kill(host, c.signal);
        } else if (c.stop == Stop::Exit) {
            typeKeys(findWindow(kHostWindow)->id, {"alt+s", "x"});
        } else {
            closeWindow(findWindow(kHostWindow)->id);
        }
        EXPECT_TRUE(waitFor([&] { return m_rig.isKeyed() == false; }, 2)) << "still keyed after the stop";

        if (c.stop != Stop::Signal) {
            // The refused write is told, and meanwhile nothing identifies.
            const std::uint32_t box = shownWindow(kErrorBox);
            ASSERT_NE(box, 0u) << "no error box for the refused write";
            EXPECT_TRUE(staysUnkeyed(m_rig, 5)) << "identified behind the error box";
            EXPECT_NE(hostPid(), 0) << "ended before the operator saw the box";
            if (c.stop == Stop::CloseBoxThenSignal) {
                const auto signalled = Clock::now();
                ::kill(host, SIGTERM);
                EXPECT_TRUE(waitFor([&] { return hostPid() == 0; }, 3)) << "the box held the host";
                std::printf("ended %.2f s after SIGTERM over the error box\n", secondsSince(signalled));
            } else {
                typeKeys(box, {"Return"});
            }
        } else {
            EXPECT_TRUE(waitFor([&] { return hostPid() == 0; }, 3)) << "still running 3 s after the signal";
            std::printf("ended %.2f s after the signal\n", secondsSince(asked));
        }
        EXPECT_EQ(m_host->wait(10), 0);
        EXPECT_EQ(m_rig.isKeyed(), false);
        EXPECT_EQ(readFile(m_runDir + "after.ini"), m_settings) << "the settings file changed";
        if (c.stop == Stop::Signal) {
            const std::string said = readFile(m_runDir + "stderr.txt");
            EXPECT_NE(said.find("tavrix: Unable to write to " + m_hostDir + "tavrix.ini."), std::string::npos)
                << said;
        }
        EXPECT_TRUE(waitFor([&] { return processesOf(m_hostDir + "tavrix-guard").empty(); }, 5))
            << "the guard stayed";
    }
}

TEST_F(HostStops, AGuardKilledDuringAnIdIsReplacedAndUnkeysWhenTheHostIsKilledToo)
{
    // Each ID keys for about four seconds.
    ASSERT_NO_FATAL_FAILURE(startHost("ETAOINETAOIN", 1));
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == true; }, 20)) << "never keyed";
    const auto guards = processesOf(m_hostDir + "tavrix-guard");
    ASSERT_EQ(guards.size(), 1u) << "no guard watches the keying";
    ::kill(guards[0], SIGKILL); // as the OOM killer would
    const auto killed = Clock::now();
    ASSERT_TRUE(waitFor(
        [&] {
            const auto now = processesOf(m_hostDir + "tavrix-guard");
            return now.size() == 1 && now[0] != guards[0];
        },
        2))
        << "the guard was not replaced";
    std::this_thread::sleep_until(killed + 1s);
    ASSERT_EQ(m_rig.isKeyed(), true) << "the ID ended before the host's kill: the test shows nothing";
    ::kill(m_host->pid(), SIGKILL);
    const auto hostKilled = Clock::now();
    EXPECT_EQ(m_host->wait(10), 128 + SIGKILL);
    EXPECT_TRUE(waitFor([&] { return m_rig.isKeyed() == false; }, 2)) << "left keyed";
    std::printf("unkeyed %.2f s after the host's kill\n", secondsSince(hostKilled));
    EXPECT_TRUE(waitFor([&] { return processesOf(m_hostDir + "tavrix-guard").empty(); }, 5))
        << "the guard stayed";
}

TEST_F(HostStops, AGuardThatCannotBeReplacedIsInTheTitleUntilItIs)
{
    ASSERT_NO_FATAL_FAILURE(startHost("ET", 1));
    ASSERT_TRUE(waitFor([&] { return processesOf(m_hostDir + "tavrix-guard").size() == 1; }, 20))
        << "no guard started";
    // Its program gone (a package upgrade midway, say), then the guard itself.
    fs::remove(m_hostDir + "tavrix-guard");
    ::kill(processesOf(m_hostDir + "tavrix-guard").at(0), SIGKILL);
    const std::string why =
        "The transmitter guard " + m_hostDir + "tavrix-guard cannot start: No such file or directory";
    EXPECT_TRUE(waitFor([&] { return hostTitle().find(why) != std::string::npos; }, 5)) << hostTitle();
    EXPECT_TRUE(hostTitle().starts_with("Beacon in CW is On - ")) << hostTitle();

    fs::create_symlink(TAVRIX_GUARD, m_hostDir + "tavrix-guard");
    EXPECT_TRUE(waitFor([&] { return processesOf(m_hostDir + "tavrix-guard").size() == 1; }, 10))
        << "not tried again";
    EXPECT_TRUE(waitFor([&] { return hostTitle() == "Beacon in CW is On"; }, 10)) << hostTitle();
    closeWindow(findWindow(kHostWindow)->id);
    EXPECT_EQ(m_host->wait(10), 0);
    EXPECT_EQ(m_rig.isKeyed(), false);
}

TEST_F(HostStops, ABeaconTimeOfZeroIsNeverTheInterval)
{
    // Stored as 0 (by hand, or by an earlier version's dialog): the default's IDs go out, and
    // the title says why.
    ASSERT_NO_FATAL_FAILURE(startHost("ET", 0));
    const std::string note = " - Stored beacon time 0 is not usable: 25 s used";
    EXPECT_TRUE(waitFor([&] { return hostTitle() == "Beacon in CW is On" + note; }, 10)) << hostTitle();
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == true; }, 40)) << "no ID in the default's 25 s";
    ASSERT_TRUE(waitFor([&] { return m_rig.isKeyed() == false; }, 10)) << "left keyed";

    // Typed into the Beacon Time box: refused, and the box stays for another.
    const std::uint32_t host = findWindow(kHostWindow)->id;
    typeKeys(host, {"alt+s", "i", "Return"}); // Interval, User Define
    const std::uint32_t dialog = shownWindow("Beacon Time");
    ASSERT_NE(dialog, 0u) << "no Beacon Time dialog";
    typeKeys(dialog, {"ctrl+a", "0", "Return"});
    const std::uint32_t box = shownWindow(kErrorBox);
    ASSERT_NE(box, 0u) << "0 was taken";
    typeKeys(box, {"Return"});
    ASSERT_TRUE(waitFor([] { return windowId({.title = kErrorBox}) == 0; }, 5));
    ASSERT_NE(windowId({.title = "Beacon Time"}), 0u) << "the dialog closed on a refused time";
    EXPECT_EQ(tavrix::SettingsFile(m_hostDir + "tavrix.ini").readString("Settings", "Beacon-Time", ""), "0");
    typeKeys(windowId({.title = "Beacon Time"}), {"ctrl+a", "3", "Return"});
    EXPECT_TRUE(waitFor([] { return windowId({.title = "Beacon Time"}) == 0; }, 5));
    EXPECT_TRUE(waitFor([&] { return hostTitle() == "Beacon in CW is On"; }, 5)) << hostTitle();
    EXPECT_EQ(tavrix::SettingsFile(m_hostDir + "tavrix.ini").readInteger("Settings", "Beacon-Time", 0), 3);
    EXPECT_TRUE(waitFor([&] { return m_rig.isKeyed() == true; }, 10)) << "no ID at the new beacon time";

    // A signal with the box open again: closed for nobody to answer, and the host ends.
    typeKeys(host, {"alt+s", "i", "Return"});
    ASSERT_NE(shownWindow("Beacon Time"), 0u) << "no Beacon Time dialog";
    const auto signalled = Clock::now();
    ::kill(m_host->pid(), SIGTERM);
    EXPECT_EQ(m_host->wait(3), 0) << "the dialog held the host";
    std::printf("ended %.2f s after SIGTERM over the Beacon Time dialog\n", secondsSince(signalled));
    EXPECT_EQ(m_rig.isKeyed(), false);
    EXPECT_EQ(tavrix::SettingsFile(m_hostDir + "tavrix.ini").readString("Settings", "Beacon", ""), "On");
}

TEST_F(HostStops, AlignedIdsKeepToTheWallClockWhenItIsSet)
{
    // The host's wall clock, and only its, is stepped by the test through a preloaded library.
    const std::string offset = m_runDir + "offset";
    const auto stepTo = [&](int milliseconds) {
        writeFile(offset + ".new", std::to_string(milliseconds));
        fs::rename(offset + ".new", offset); // a look at the clock never finds it half written
    };
    stepTo(0);
    {
        std::string asanOptions = "verify_asan_link_order=0"; // the preload comes before the sanitiser
        if (const char* more = std::getenv("ASAN_OPTIONS"))
            asanOptions = std::string(more) + ":" + asanOptions;
        const ScopedVariable preload("LD_PRELOAD", TAVRIX_WALL_CLOCK_PRELOAD);
        const ScopedVariable asan("ASAN_OPTIONS", asanOptions);
        const ScopedVariable clock("TAVRIX_WALL_CLOCK_OFFSET", offset);
        const ScopedVariable zone("TZ", "UTC0");
        ASSERT_NO_FATAL_FAILURE(startHost("ET", 10, "ID_Align=On\n"));
    }
    const auto logged = [&] { return tavrix::idlog::readNewestFirst(m_hostDir + "tavrix-id.log"); };
    // An ID is logged with the wall clock's second it began in: on a whole multiple of 10 s,
    // it began within the second after it.
    const auto nextId = [&](std::size_t before) -> std::optional<tavrix::IdLogEntry> {
        if (!waitFor([&] { return logged().size() > before && m_rig.isKeyed() == false; }, 30))
            return std::nullopt;
        return logged().front();
    };
    const auto first = nextId(0);
    ASSERT_TRUE(first) << "no ID";
    EXPECT_EQ(first->time % 10, 0) << "not aligned";
    EXPECT_EQ(first->keying, "keyed");

    // An NTP correction 3.3 s forward, in mid-interval: the next ID at the next multiple.
    stepTo(3300);
    const auto second = nextId(1);
    ASSERT_TRUE(second) << "no ID after the step";
    EXPECT_EQ(second->time % 10, 0) << "off the multiple after the step forward";
    EXPECT_EQ(second->time - first->time, 10) << "an ID left out, or one more";

    // Then 4 s back, just after that ID: its multiple comes round again, and is not given again.
    stepTo(3300 - 4000);
    const auto third = nextId(2);
    ASSERT_TRUE(third) << "no ID after the step";
    EXPECT_EQ(third->time % 10, 0) << "off the multiple after the step back";
    EXPECT_EQ(third->time - second->time, 10) << "the same multiple identified twice";
    closeWindow(findWindow(kHostWindow)->id);
    EXPECT_EQ(m_host->wait(10), 0);
}

} // namespace
