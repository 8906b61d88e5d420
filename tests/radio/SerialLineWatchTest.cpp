// SPDX-License-Identifier: GPL-3.0-or-later
// Watching a serial port's input line, on pseudo-terminals. The kernel gives a pty no modem
// lines, so this test runs under the preloaded library that answers for them (ctest sets
// LD_PRELOAD), and sets their input lines through the file that TAVRIX_MODEM_LINES_INPUT names.
#include "sensing/SerialLineWatch.h"

#include "tests/support/FakeSerialPort.h"
#include "tests/support/Files.h"
#include "tests/support/OrdinaryUser.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <ostream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using tavrix::ModemLine;
using tavrix::SerialLineWatch;
using tavrix::test::FakeSerialPort;
using namespace std::chrono_literals;

namespace {

/// How long a test waits for a report it expects: long enough for a loaded machine, and
/// never waited out when all is well.
constexpr auto kEventDeadline = 10s;

/// A moment on the steady clock as the preloaded library reads CLOCK_MONOTONIC.
long long nanosecondsOf(std::chrono::steady_clock::time_point when)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
}

struct Report
{
    std::optional<bool> state;
    std::string problem;
    bool operator==(const Report&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Report& report)
{
    out << (report.state ? (*report.state ? "on" : "off") : "unknown");
    if (!report.problem.empty())
        out << " \"" << report.problem << '"';
    return out;
}

/// What a watch reported, and on which threads.
class Reports
{
public:
    SerialLineWatch::Report callback()
    {
        return [this](std::optional<bool> state, std::string problem) {
            const std::lock_guard lock(m_mutex);
            m_reports.push_back({state, std::move(problem)});
            m_onCallersThread = m_onCallersThread || std::this_thread::get_id() == m_caller;
            m_changed.notify_all();
        };
    }

    /// Whether there are at least `count` reports, waiting up to `timeout` for them.
    bool waitForCount(std::size_t count, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_reports.size() >= count; });
    }

    std::vector<Report> all() const
    {
        const std::lock_guard lock(m_mutex);
        return m_reports;
    }

    /// Whether a report came on the thread that made this.
    bool onCallersThread() const
    {
        const std::lock_guard lock(m_mutex);
        return m_onCallersThread;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Report> m_reports;
    const std::thread::id m_caller = std::this_thread::get_id();
    bool m_onCallersThread = false;
};

class SerialLineWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = tavrix::test::makeTempFolder("serial-line-watch");
        ASSERT_FALSE(m_folder.empty());
        // Set while no watch runs: their threads read it.
        ::setenv("TAVRIX_MODEM_LINES_INPUT", (m_folder + "inputs").c_str(), 1);
        setInputs("");

        FakeSerialPort port;
        ASSERT_FALSE(port.name().empty()) << "no pseudo-terminal";
        const int fd = ::open(port.name().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        int lines = 0;
        const bool answered = fd >= 0 && ::ioctl(fd, TIOCMGET, &lines) == 0;
        if (fd >= 0)
            ::close(fd);
        ASSERT_TRUE(answered) << "a pty's lines cannot be read: run this under LD_PRELOAD="
                              << TAVRIX_MODEM_LINES_PRELOAD << " (ctest does)";
    }

    void TearDown() override
    {
        ::unsetenv("TAVRIX_MODEM_LINES_INPUT");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    /// What the far end puts on the input lines, such as "CTS=1 CD=1"; the others are off.
    void setInputs(const std::string& words)
    {
        ASSERT_TRUE(tavrix::test::setModemInputLines(m_folder + "inputs", words));
    }

    /// Points the link `path` at `target`, in one step.
    static void pointLink(const std::string& path, const std::string& target)
    {
        std::error_code ignored;
        std::filesystem::remove(path + ".new", ignored);
        std::filesystem::create_symlink(target, path + ".new");
        std::filesystem::rename(path + ".new", path);
    }

    std::string m_folder;
};

TEST_F(SerialLineWatchTest, theChosenLineTurningOnAndOffIsReportedEachWay)
{
    struct Row
    {
        ModemLine line;
        bool invert;
        const char* on;     // the chosen line on
        const char* others; // the other two on, which must not count
    };
    for (const Row row : {Row{ModemLine::Cts, false, "CTS=1", "DSR=1 CD=1"},
                          Row{ModemLine::Dsr, false, "DSR=1", "CTS=1 CD=1"},
                          Row{ModemLine::Cd, false, "CD=1", "CTS=1 DSR=1"},
                          Row{ModemLine::Cts, true, "CTS=1", "DSR=1 CD=1"}}) {
        SCOPED_TRACE(std::string(tavrix::modemLineWord(row.line)) + (row.invert ? " inverted" : ""));
        FakeSerialPort port;
        ASSERT_FALSE(port.name().empty());
        setInputs(row.others);
        Reports reports;
        SerialLineWatch watch({.port = port.name(), .line = row.line, .invert = row.invert}, reports.callback());
        // Inverted, a line that is off reads as on.
        const bool off = row.invert;

        ASSERT_TRUE(reports.waitForCount(1, kEventDeadline)) << "nothing reported on opening";
        setInputs(std::string(row.others) + " " + row.on);
        ASSERT_TRUE(reports.waitForCount(2, kEventDeadline)) << "the line turning on was not seen";
        setInputs(row.others);
        ASSERT_TRUE(reports.waitForCount(3, kEventDeadline)) << "the line turning off was not seen";
        EXPECT_EQ(reports.all(), (std::vector<Report>{{off, ""}, {!off, ""}, {off, ""}}));
        EXPECT_FALSE(reports.onCallersThread()) << "reports come on the watch's own thread";
    }
}

TEST_F(SerialLineWatchTest, bouncesShorterThanTheDebounceAreNotReported)
{
    struct Row
    {
        const char* rest;
        const char* bounce;
        bool state;
    };
    for (const Row row : {Row{"", "CTS=1", false}, Row{"CTS=1", "", true}}) {
        SCOPED_TRACE(row.state ? "a line that is on" : "a line that is off");
        FakeSerialPort port;
        ASSERT_FALSE(port.name().empty());
        setInputs(row.rest);
        Reports reports;
        SerialLineWatch watch({.port = port.name(), .line = ModemLine::Cts}, reports.callback());
        ASSERT_TRUE(reports.waitForCount(1, kEventDeadline));

        // Bounces of half the debounce, each ended by the line itself at its time however late
        // this thread runs; several, so that the watch reads some of them at all.
        for (int bounce = 0; bounce < 6; ++bounce) {
            const auto ends = std::chrono::steady_clock::now() + SerialLineWatch::kDebounce / 2;
            setInputs(std::string(row.bounce) + " until=" + std::to_string(nanosecondsOf(ends)) + " " + row.rest);
            std::this_thread::sleep_until(ends + SerialLineWatch::kDebounce);
        }
        // Then the line really changes: reported after anything the bounces had made.
        setInputs(row.bounce);
        ASSERT_TRUE(reports.waitForCount(2, kEventDeadline)) << "the line's change was not seen";
        EXPECT_EQ(reports.all(), (std::vector<Report>{{row.state, ""}, {!row.state, ""}}));
    }
}

TEST_F(SerialLineWatchTest, aMissingPortIsUnknownAndTheWatchStopsWithoutWaitingOutItsRetry)
{
    const std::string port = m_folder + "ttyUSB9";
    Reports reports;
    auto watch = std::make_unique<SerialLineWatch>(SerialLineWatch::Settings{.port = port}, reports.callback());
    ASSERT_TRUE(reports.waitForCount(1, kEventDeadline));
    EXPECT_EQ(reports.all(), (std::vector<Report>{{std::nullopt, port + " does not exist"}}));

    const auto start = std::chrono::steady_clock::now();
    watch.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST_F(SerialLineWatchTest, aPortWithoutPermissionSaysSo)
{
    const std::string port = m_folder + "ttyUSB0";
    tavrix::test::writeFile(port, "");
    ASSERT_EQ(::chmod(port.c_str(), 0), 0);
    ASSERT_EQ(::chmod(m_folder.c_str(), 0755), 0) << "the port's folder must be open to the ordinary user";
    const std::vector<Report> expected{{std::nullopt, port + ": permission denied (add yourself to the dialout group)"}};
    EXPECT_TRUE(tavrix::test::asOrdinaryUser([&] {
        Reports reports;
        SerialLineWatch watch({.port = port}, reports.callback());
        const bool told = reports.waitForCount(1, kEventDeadline);
        for (const Report& report : reports.all())
            std::fprintf(stderr, "reported: %s\n", ::testing::PrintToString(report).c_str());
        return told && reports.all() == expected;
    })) << "expected only " << ::testing::PrintToString(expected);
}

TEST_F(SerialLineWatchTest, anUnpluggedPortIsUnknownAndReadAgainOncePluggedBackIn)
{
    // A link, as udev gives an adapter a lasting name, to a port that goes and another that comes.
    const std::string port = m_folder + "ttyUSB0";
    auto unplugged = std::make_unique<FakeSerialPort>();
    ASSERT_FALSE(unplugged->name().empty());
    pointLink(port, unplugged->name());
    setInputs("CTS=1");
    Reports reports;
    SerialLineWatch watch({.port = port, .line = ModemLine::Cts}, reports.callback());
    ASSERT_TRUE(reports.waitForCount(1, kEventDeadline));

    // Unplugged: the link goes with the device (a dangling one could come to name another
    // process's pty), and the port hangs up.
    std::filesystem::remove(port);
    unplugged.reset();
    ASSERT_TRUE(reports.waitForCount(2, kEventDeadline)) << "the unplugged port was not noticed";
    // Tried afresh while it is away, and read again once it is back.
    const auto retry = SerialLineWatch::kRetryInterval + kEventDeadline;
    ASSERT_TRUE(reports.waitForCount(3, retry)) << "the port was not tried again";
    FakeSerialPort pluggedIn;
    ASSERT_FALSE(pluggedIn.name().empty());
    pointLink(port, pluggedIn.name());
    ASSERT_TRUE(reports.waitForCount(4, retry)) << "the port back was not read";
    EXPECT_EQ(reports.all(), (std::vector<Report>{{true, ""},
                                                  {std::nullopt, port + " can no longer be read (Input/output error)"},
                                                  {std::nullopt, port + " does not exist"},
                                                  {true, ""}}));
}

} // namespace
