// SPDX-License-Identifier: GPL-3.0-or-later
// The level of a capture device that hears in real time: the monitor of a private PulseAudio
// null sink "rx", reached through a ~/.asoundrc of the test's own, with noise and tones played
// into the sink at chosen moments. And the list of devices that can record.
#include "sensing/CaptureLevel.h"

#include "audio/SoundDevices.h"
#include "tests/support/AlsaTestDevice.h"
#include "tests/support/Files.h"
#include "tests/support/PulseNullSink.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <numbers>
#include <random>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using tavrix::CaptureLevel;
using tavrix::DeviceHint;
using tavrix::LevelDetector;
using tavrix::SoundDevice;
using Clock = std::chrono::steady_clock;
using Report = CaptureLevel::Report;

namespace {

constexpr int kRate = 8000;
/// The longest a test waits for a report beyond what the capture's own timing asks: generous
/// for a busy machine under the sanitisers, and never waited out when all is well.
constexpr auto kPatience = 10s;

// Goes through a double so that fractions survive: 1500 ms gives 1.5, where a cast to whole
// seconds would give 1.
double seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

/// Every report, with when it came.
class Reports
{
public:
    // Times are stamped when the callback runs, not when a test gets round to looking, so a slow
    // test thread does not distort the measured delays.
    struct Entry
    {
        Clock::time_point at;
        Report report;
        // Meaningful as the difference between two entries, as CostsLittle takes it; the value by
        // itself counts from the start of that thread.
        double threadCpu; ///< seconds of CPU time the capture thread had used
    };

    // The returned function keeps a pointer to this object, so the Reports must outlive the
    // CaptureLevel it is given to. The tests get this by declaring the Reports first, as locals
    // are destroyed in reverse order.
    CaptureLevel::Reporter reporter()
    {
        return [this](Report report) {
            {
                // The lock ends with the inner block, before notify_all, so a woken waiter does
                // not run straight into a mutex that is still held.
                const std::lock_guard lock(m_mutex);
                // This clock measures the thread that calls it, so it has to be read here in the
                // callback; read from a test it would give the test thread's own time.
                timespec cpu{};
                ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
                // The time is taken under the lock, which keeps m_entries in order of time: the
                // first match waitFor finds is also the earliest. The CPU time joins seconds and
                // nanoseconds, so 2 s and 500000000 ns make 2.5.
                m_entries.push_back(
                    {Clock::now(), std::move(report), double(cpu.tv_sec) + double(cpu.tv_nsec) / 1e9});
                // The sleep keeps the mutex, so the entry just added cannot be seen by waitFor
                // until the 600 ms are over, while its time is from before the sleep. The flag is
                // cleared first, so a single report is slowed.
                if (m_slowOnce) {
                    m_slowOnce = false;
                    std::this_thread::sleep_for(600ms);
                }
            }
            m_changed.notify_all();
        };
    }

    /// The first report at or after `from` that `wanted` takes, waiting up to `limit` from now.
    std::optional<Entry> waitFor(const std::function<bool(const Report&)>& wanted, Clock::time_point from,
                                 Clock::duration limit)
    {
        // The predicate is tried before the first wait and looks through the whole history, so a
        // report that arrived before this call still counts if it is not older than `from`.
        std::unique_lock lock(m_mutex);
        std::optional<Entry> found;
        m_changed.wait_for(lock, limit, [&] {
            const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
                return entry.at >= from && wanted(entry.report);
            });
            if (it != m_entries.end())
                found = *it;
            return found.has_value();
        });
        // Empty when the limit ran out without a match. The entry is a copy, so it stays valid
        // while the capture thread adds more.
        return found;
    }

    /// The first `count` reports at or after `from`, waiting up to `limit` from now; fewer when
    /// they did not all come.
    std::vector<Entry> waitForCount(std::size_t count, Clock::time_point from, Clock::duration limit)
    {
        std::unique_lock lock(m_mutex);
        std::vector<Entry> found;
        m_changed.wait_for(lock, limit, [&] {
            found.clear();
            for (const Entry& entry : m_entries)
                if (entry.at >= from && found.size() < count)
                    found.push_back(entry);
            return found.size() == count;
        });
        return found;
    }

    // The range takes in `from` and leaves out `to`. So a range that starts at the time of a known
    // entry holds at least that entry, which AToneReadsAtItsLevel relies on when it reads the last
    // element.
    std::vector<Entry> between(Clock::time_point from, Clock::time_point to)
    {
        const std::lock_guard lock(m_mutex);
        std::vector<Entry> result;
        for (const Entry& entry : m_entries)
            if (entry.at >= from && entry.at < to)
                result.push_back(entry);
        return result;
    }

    // Takes the lock because the capture thread may be adding an entry at the same moment.
    std::size_t count()
    {
        const std::lock_guard lock(m_mutex);
        return m_entries.size();
    }

    /// The next report takes a while to return, as a window stuck for a moment would.
    void slowDownOnce()
    {
        const std::lock_guard lock(m_mutex);
        m_slowOnce = true;
    }

private:
    // Guards the entries and the slow flag, which the test thread and the capture thread both
    // touch.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Entries are added and not removed, so a test can ask about a moment long past; the time
    // bounds, not a reset, separate one phase of a test from the next.
    std::vector<Entry> m_entries;
    bool m_slowOnce = false;
};

/// For reports since the Reports object was made.
constexpr Clock::time_point kAny{};

// `loud` is an optional. Compared with true, an empty one gives false, so a report without a
// judgement does not pass as loud.
bool measuredLoud(const Report& report)
{
    return report.loud == true;
}

// An empty optional is not equal to false either, so "not known" is kept apart from "quiet". A
// stalled or missing device therefore cannot satisfy a wait for silence.
bool measuredQuiet(const Report& report)
{
    return report.loud == false && report.problem.empty();
}

// Wants both the missing judgement and a reason for it; a report with neither matches none of the
// three predicates.
bool unknown(const Report& report)
{
    return !report.loud && !report.problem.empty();
}

/// Writes raw 16-bit mono samples at kRate, as the sink is played from.
bool writeRaw(const std::string& path, const std::vector<std::int16_t>& samples)
{
    // The samples go out as they lie in memory, two bytes each, in the machine's own byte order.
    // The 30 s of noise are 240000 samples, or 480000 bytes.
    tavrix::test::writeFile(path, std::string(reinterpret_cast<const char*>(samples.data()),
                                              samples.size() * sizeof(std::int16_t)));
    // The size on disk is compared so that a write cut short shows up here and not later as a
    // sound that ends too early.
    return std::filesystem::file_size(path) == samples.size() * sizeof(std::int16_t);
}

// Uniform noise between -peak and peak. Its RMS is peak divided by the square root of 3, which is
// where the level expected of kNoise comes from.
std::vector<std::int16_t> noise(double seconds, int peak)
{
    // The fixed seed gives the same samples in each run, so a level that fails can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-peak, peak);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::int16_t& value : samples)
        value = static_cast<std::int16_t>(sample(random));
    return samples;
}

// `peak` is the amplitude, so the RMS is peak divided by the square root of 2. At 1000 Hz a cycle
// has 8 samples: the one at index 2 lies a quarter cycle in and has the full peak.
std::vector<std::int16_t> sine(double seconds, double frequency, int peak)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(
            std::lround(peak * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / kRate)));
    return samples;
}

// User and system time of the whole process, all its threads together, unlike the per-thread clock
// the reporter reads.
double processCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class CaptureLevelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_sink = new tavrix::test::PulseNullSink;
        // Leaves s_device null and s_dir empty. SetUp then skips the tests before it touches
        // either.
        if (!s_sink->running())
            return;
        s_sinkMade = s_sink->addSink("rx");
        // "later" hears a sink that is not there until a test makes it.
        s_device = new tavrix::test::AlsaTestDevice(
            "pcm.rx { type pulse device \"rx.monitor\" hint { show on description \"Test receiver\" } }\n"
            "pcm.later { type pulse device \"later.monitor\" }\n"
            "namehint.pcm {\n"
            "    mic \"tavrix_mic|Test microphone|IOIDInput\"\n"
            "    speaker \"tavrix_speaker|Test speaker|IOIDOutput\"\n"
            "}\n");
        s_dir = tavrix::test::makeTempFolder("tavrix-capture");
    }
    static void TearDownTestSuite()
    {
        // The folder name is empty when the suite stopped early, and there is then nothing to
        // remove.
        if (!s_dir.empty())
            std::filesystem::remove_all(s_dir);
        // Deleting null is harmless, so this also serves the early return in SetUpTestSuite. The
        // device goes before the sink it refers to.
        delete s_device;
        s_device = nullptr;
        delete s_sink;
        s_sink = nullptr;
    }

    void SetUp() override
    {
        if (!s_sink->running())
            FAIL() << "no sound server to record from: " << s_sink->why();
        ASSERT_TRUE(s_sinkMade) << "the sink \"rx\" could not be made";
        ASSERT_TRUE(s_device->ready());
        ASSERT_FALSE(s_dir.empty());
    }
    void TearDown() override
    {
        if (s_sink && s_sink->running()) {
            s_sink->stopPlaying();
            s_sink->suspend(false, "rx");
        }
    }

    /// Plays `samples` into the sink "rx", from now on.
    static void play(const std::string& name, const std::vector<std::int16_t>& samples)
    {
        const std::string path = s_dir + name + ".raw";
        // A failed ASSERT returns from this helper alone, so the calling test goes on and fails at
        // its wait for a loud report. The helper has to return void for ASSERT to compile.
        ASSERT_TRUE(writeRaw(path, samples));
        s_sink->startPlaying("rx", path, kRate);
    }

    // Plain pointers, made and deleted by the suite functions, so their lifetime does not depend
    // on the destruction of statics at the end of the program.
    static tavrix::test::PulseNullSink* s_sink;
    static tavrix::test::AlsaTestDevice* s_device;
    static bool s_sinkMade;
    static std::string s_dir;
};

tavrix::test::PulseNullSink* CaptureLevelTest::s_sink = nullptr;
tavrix::test::AlsaTestDevice* CaptureLevelTest::s_device = nullptr;
bool CaptureLevelTest::s_sinkMade = false;
std::string CaptureLevelTest::s_dir;

/// White noise at about -17 dBFS, far above the default threshold.
const std::vector<std::int16_t> kNoise = noise(30, 8000);

TEST_F(CaptureLevelTest, NoiseIsLoudAndItsEndQuietOnceTheHangHasPassed)
{
    constexpr auto kHang = 500ms;
    Reports reports;
    const Clock::time_point start = Clock::now();
    auto level =
        std::make_unique<CaptureLevel>("rx", LevelDetector::Settings{-40.0, kHang}, reports.reporter());

    const auto first = reports.waitFor([](const Report&) { return true; }, start, kPatience);
    ASSERT_TRUE(first) << "nothing reported";
    EXPECT_TRUE(measuredQuiet(first->report)) << first->report.problem;
    EXPECT_LT(first->report.levelDb, -60.0);

    const Clock::time_point noiseStarted = Clock::now();
    play("noise", kNoise);
    const auto loud = reports.waitFor(measuredLoud, noiseStarted, kPatience);
    ASSERT_TRUE(loud) << "not loud while the noise played";

    // Noise moves the level: the meter follows it window by window, not once in a while. Past
    // the first loud window, which may have begun in silence.
    const std::vector<Reports::Entry> following = reports.waitForCount(5, loud->at + 100ms, kPatience);
    ASSERT_EQ(following.size(), 5u) << "the meter hardly moves";
    EXPECT_LT(following.back().at - following.front().at, 2s) << "the meter hardly moves";
    const Clock::time_point noiseStopped = Clock::now();
    s_sink->stopPlaying();
    const std::vector<Reports::Entry> whileLoud = reports.between(loud->at + 100ms, noiseStopped);
    for (const Reports::Entry& entry : whileLoud) {
        EXPECT_EQ(entry.report.loud, true);
        EXPECT_NEAR(entry.report.levelDb, -17.0, 3.0);
    }

    const auto quiet = reports.waitFor(measuredQuiet, noiseStopped, kHang + kPatience);
    ASSERT_TRUE(quiet) << "still loud " << seconds(kHang + kPatience) << " s after the noise";
    EXPECT_GE(quiet->at - noiseStopped, kHang - 200ms) << "the hang did not hold it";

    // Silence makes no reports once it has been told.
    std::this_thread::sleep_for(300ms);
    const Clock::time_point silent = Clock::now();
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(reports.between(silent, Clock::now()).empty());

    level.reset();
    const double elapsed = seconds(Clock::now() - start);
    EXPECT_LE(double(reports.count()), 20 * elapsed + 1) << "more than 20 reports a second";
}

TEST_F(CaptureLevelTest, TheThresholdAndHangMoveWhileItListens)
{
    Reports reports;
    CaptureLevel level("rx", LevelDetector::Settings{-40.0, 300ms}, reports.reporter());
    play("noise", kNoise);
    ASSERT_TRUE(reports.waitFor(measuredLoud, kAny, kPatience));

    // Above the noise: quiet once the hang has passed.
    const Clock::time_point raised = Clock::now();
    level.setSettings({-10.0, 300ms});
    ASSERT_TRUE(reports.waitFor(measuredQuiet, raised, 300ms + kPatience))
        << "the raised threshold did not take";

    // Below it again, and a hang that has to be waited out.
    const Clock::time_point lowered = Clock::now();
    level.setSettings({-30.0, 1500ms});
    const auto loud = reports.waitFor(measuredLoud, lowered, kPatience);
    ASSERT_TRUE(loud) << "the lowered threshold did not take";
    const Clock::time_point stopped = Clock::now();
    s_sink->stopPlaying();
    const auto quiet = reports.waitFor(measuredQuiet, stopped, 1500ms + kPatience);
    ASSERT_TRUE(quiet);
    EXPECT_GE(quiet->at - stopped, 1300ms) << "the longer hang did not take";
}

TEST_F(CaptureLevelTest, AToneReadsAtItsLevel)
{
    struct Row
    {
        int peak;
        double frequency;
    };
    for (const Row row : {Row{16384, 1000}, Row{1638, 440}, Row{200, 2500}}) {
        const double expected = 20 * std::log10(row.peak / 32768.0 / std::numbers::sqrt2);
        SCOPED_TRACE(expected);
        Reports reports;
        CaptureLevel level("rx", LevelDetector::Settings{-70.0, 0ms}, reports.reporter());
        play("tone", sine(10, row.frequency, row.peak));
        const auto loud = reports.waitFor(measuredLoud, kAny, kPatience);
        ASSERT_TRUE(loud);
        // The first loud window may have begun in silence; a window wholly in the tone reads
        // its level. A steady tone may give the same level window after window, told once.
        const auto atLevel = reports.waitFor(
            [&](const Report& report) {
                return measuredLoud(report) && std::abs(report.levelDb - expected) <= 3.0;
            },
            loud->at, kPatience);
        EXPECT_TRUE(atLevel) << "never read at its level; last read "
                             << reports.between(loud->at, Clock::now()).back().report.levelDb;
        // The tone plays on for a while: what is read stays at its level.
        std::this_thread::sleep_for(500ms);
        for (const Reports::Entry& entry : reports.between(loud->at + 300ms, Clock::now()))
            EXPECT_NEAR(entry.report.levelDb, expected, 3.0);
        s_sink->stopPlaying();
    }
}

TEST_F(CaptureLevelTest, ADeviceThatCannotBeOpenedIsToldAndTriedAgain)
{
    Reports reports;
    {
        CaptureLevel level("nosuch", LevelDetector::Settings{}, reports.reporter());
        const auto first = reports.waitFor([](const Report&) { return true; }, kAny, kPatience);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->report, (Report{std::nullopt, LevelDetector::kFloorDb,
                                         "The capture device \"nosuch\" does not exist."}));
    }

    // Its sink is made while it waits: the next attempt finds it.
    const Clock::time_point start = Clock::now();
    CaptureLevel level("later", LevelDetector::Settings{}, reports.reporter());
    const auto missing = reports.waitFor([](const Report&) { return true; }, start, kPatience);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(unknown(missing->report));
    EXPECT_EQ(missing->report.problem.rfind("The capture device \"later\" ", 0), 0u)
        << missing->report.problem;
    ASSERT_TRUE(s_sink->addSink("later"));
    EXPECT_TRUE(reports.waitFor(measuredQuiet, start, CaptureLevel::kRetryInterval + kPatience))
        << "not tried again once the sink was there";
}

// Calls a static function without any device, so it is not tied to the fixture and runs even where
// the sound server cannot.
TEST(CaptureLevelProblemTest, NamesTheDeviceAndWhatToDo)
{
    const struct
    {
        // Negative errno values, the way ALSA returns its errors.
        int error;
        const char* problem;
    } rows[] = {
        {-ENOENT, "The capture device \"rx\" does not exist."},
        {-ENODEV, "The capture device \"rx\" does not exist."},
        {-EBUSY, "The capture device \"rx\" is busy: another program or a sound server holds it."},
        {-EACCES,
         "The capture device \"rx\" cannot be opened: permission denied (the user must be in the audio "
         "group)."},
        {-EIO, "The capture device \"rx\" cannot record: Input/output error."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CaptureLevel::deviceProblem("rx", row.error), row.problem);
}

TEST_F(CaptureLevelTest, ADeviceThatFallsSilentIsAProblemNotLoudForEver)
{
    Reports reports;
    CaptureLevel level("rx", LevelDetector::Settings{-40.0, 300ms}, reports.reporter());
    play("noise", kNoise);
    ASSERT_TRUE(reports.waitFor(measuredLoud, kAny, kPatience));

    // A suspended sink's monitor gives nothing at all.
    const Clock::time_point suspended = Clock::now();
    s_sink->suspend(true, "rx");
    const auto stalled = reports.waitFor(unknown, suspended, CaptureLevel::kStallTimeout + kPatience);
    ASSERT_TRUE(stalled) << "still judged with no samples coming";
    EXPECT_EQ(stalled->report.problem, "The capture device \"rx\" has stopped giving sound.");

    s_sink->stopPlaying();
    const Clock::time_point resumed = Clock::now();
    s_sink->suspend(false, "rx");
    EXPECT_TRUE(reports.waitFor(measuredQuiet, resumed, CaptureLevel::kRetryInterval + kPatience));
}

TEST_F(CaptureLevelTest, AReportThatTakesAWhileLosesNothingButTime)
{
    Reports reports;
    CaptureLevel level("rx", LevelDetector::Settings{-40.0, 300ms}, reports.reporter());
    ASSERT_TRUE(reports.waitFor(measuredQuiet, kAny, kPatience));
    // Longer than the stream holds: it overruns while the report is under way.
    // Silence is told once, so the first report of the noise is the slow one.
    reports.slowDownOnce();
    play("noise", kNoise);
    const auto slow = reports.waitFor(measuredLoud, kAny, kPatience);
    ASSERT_TRUE(slow);
    EXPECT_EQ(reports.waitForCount(5, slow->at + 600ms, kPatience).size(), 5u)
        << "no reports after the slow one";
    const std::vector<Reports::Entry> after = reports.between(slow->at + 600ms, Clock::now());
    for (const Reports::Entry& entry : after)
        EXPECT_TRUE(measuredLoud(entry.report)) << entry.report.problem;
}

TEST_F(CaptureLevelTest, StopsAtOnceWhateverItIsDoing)
{
    struct Row
    {
        const char* doing;
        const char* device;
    };
    for (const Row row : {Row{"capturing", "rx"}, Row{"waiting to try again", "nosuch"}}) {
        SCOPED_TRACE(row.doing);
        Reports reports;
        auto level =
            std::make_unique<CaptureLevel>(row.device, LevelDetector::Settings{}, reports.reporter());
        ASSERT_TRUE(reports.waitFor([](const Report&) { return true; }, kAny, kPatience));
        std::this_thread::sleep_for(300ms);
        const Clock::time_point stopping = Clock::now();
        level.reset();
        // It takes a wait slice, a few tens of milliseconds; a stop that went unheard would
        // hold until the next retry, or for good.
        EXPECT_LT(Clock::now() - stopping, CaptureLevel::kRetryInterval / 2);
        const std::size_t told = reports.count();
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(reports.count(), told) << "a report after the stop";
    }
}

TEST_F(CaptureLevelTest, CostsLittle)
{
    Reports reports;
    CaptureLevel level("rx", LevelDetector::Settings{-40.0, 300ms}, reports.reporter());
    play("noise", kNoise); // noise moves the level: a report each window
    const auto first = reports.waitFor(measuredLoud, kAny, kPatience);
    ASSERT_TRUE(first);
    const double processBefore = processCpuSeconds();
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(4s);
    const double processShare = 100 * (processCpuSeconds() - processBefore) / seconds(Clock::now() - start);
    const std::vector<Reports::Entry> told = reports.between(first->at, Clock::now());
    ASSERT_GE(told.size(), 2u);
    const double threadShare =
        100 * (told.back().threadCpu - told.front().threadCpu) / seconds(told.back().at - told.front().at);
    // Measured, not judged: the figures depend on the machine. The process's share includes
    // the sound server client's own thread.
    RecordProperty("capture_thread_cpu_percent", std::to_string(threadShare));
    RecordProperty("process_cpu_percent", std::to_string(processShare));
    std::printf("capture thread %.3f %% of a core, the whole process %.3f %%, %zu reports\n", threadShare,
                processShare, told.size());
}

TEST(CaptureDevicesTest, KeepsWhatCanRecordWithTheDefaultFirst)
{
    // The description used when the hints offer no usable "default"; the first and last rows
    // expect it.
    const std::string ours(tavrix::kDefaultDeviceDescription);
    struct Row
    {
        const char* name;
        std::vector<DeviceHint> hints;
        std::vector<SoundDevice> expected;
    };
    // A hint is a name, a description and a direction, where no direction means both ways. The
    // rows also fix how descriptions are joined: a line break with its indentation becomes " - ",
    // and trailing space is dropped.
    const Row rows[] = {
        {"outputs go, inputs and two-way devices stay",
         {{"mic", "Microphone", "Input"},
          {"speaker", "Speaker", "Output"},
          {"card", "Card\n  Line in ", std::nullopt}},
         {{"default", ours}, {"mic", "Microphone"}, {"card", "Card - Line in"}}},
        {"a hinted default moves first with ALSA's words, once",
         {{"null", std::nullopt, std::nullopt},
          {"default", "Default ALSA Output\n(PulseAudio)", std::nullopt},
          {"default", "Again", "Input"}},
         {{"default", "Default ALSA Output - (PulseAudio)"}, {"null", ""}}},
        {"an output-only default leaves ours; a name again and a nameless one skipped",
         {{"default", "Playback only", "Output"},
          {"a", "First", "Input"},
          {"a", "Again", std::nullopt},
          {"", "Nameless", std::nullopt}},
         {{"default", ours}, {"a", "First"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tavrix::captureDevices(row.hints), row.expected);
    }
}

TEST_F(CaptureLevelTest, ListsTheDevicesOfAnAsoundrcThatCanRecord)
{
    const std::vector<SoundDevice> devices = tavrix::captureDevices();
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices.front().name, "default");
    // Returns an iterator that may be the end, so the tests below assert that the device was found
    // before they read its description.
    const auto find = [&](const std::string& name) {
        return std::find_if(devices.begin(), devices.end(),
                            [&](const SoundDevice& d) { return d.name == name; });
    };
    ASSERT_NE(find("rx"), devices.end());
    EXPECT_EQ(find("rx")->description, "Test receiver");
    ASSERT_NE(find("tavrix_mic"), devices.end());
    EXPECT_EQ(find("tavrix_mic")->description, "Test microphone");
    // The speaker hint comes from the same configuration as the microphone, so its absence shows
    // the filter at work and not an unread file.
    EXPECT_EQ(find("tavrix_speaker"), devices.end()) << "an output-only device is listed";
}

} // namespace
