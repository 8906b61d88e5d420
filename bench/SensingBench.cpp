// SPDX-License-Identifier: GPL-3.0-or-later
// What the station's senses cost and how late they tell: the level of a receiver's audio
// (CaptureLevel) and a rig's SEND line on a serial port (SerialLineWatch), timed against what the
// bench sees itself on the same path in the same round.
//
//  - capture thread CPU: a CaptureLevel at 8 kHz mono on "rx", the monitor of a null sink on a
//    private PulseAudio server reached through a ~/.asoundrc of the bench's own, for 10 s of noise
//    and 10 s of silence. The thread's own CPU time is read in its report callback (which runs on
//    it), from the first report (the device open) to one forced after the silence by a threshold
//    below the floor. The ALSA pulse plugin does its socket work on a thread of its own, which
//    that figure leaves out: the process's CPU over the same span is printed beside it. Goal: < 1 %.
//  - end of the other station's audio to "clear": noise plays into "rx" and is cut off by killing
//    the player, the moment taken just before the kill; the server drops the stream at once.
//    (A file of noise then silence would put the end at the stream's start plus its length, and
//    the start of a pacat stream is not something the bench can see, so the cut is the honest
//    moment.) Then the CaptureLevel's report of quiet, less its hang (the default, 1 s).
//    Yardstick, in the same round: parec reading the same monitor at 10 ms latency in the bench,
//    to the first sample of the silence reaching the bench: the sound path's own delay. The same
//    detector with no hang is printed too.
//  - a line's release to the closing ID's timer starting: a SerialLineWatch on CTS of a pty whose
//    lines the preloaded modem_lines_preload answers for, from the file TAVRIX_MODEM_LINES_INPUT
//    names; the bench renames CTS=0 into place and times the watch's report of off (what starts
//    the quiet time in the host). Yardstick: the bench's own TIOCMGET of the same pty through the
//    same library right after the rename. The bench runs this part in a copy of itself started
//    with LD_PRELOAD set, so that the sound server's programs do not run under the library.
// Usage: sensing_bench [rounds]   (default 10)
#include "sensing/CaptureLevel.h"
#include "sensing/SerialLineWatch.h"
#include "tests/support/AlsaTestDevice.h"
#include "tests/support/FakeSerialPort.h"
#include "tests/support/Files.h"
#include "tests/support/PulseNullSink.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using tavrix::CaptureLevel;
using tavrix::LevelDetector;
using tavrix::SerialLineWatch;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 8000;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double worst(const std::vector<double>& values)
{
    return values.empty() ? NAN : *std::max_element(values.begin(), values.end());
}

double processCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::mt19937& random()
{
    static std::mt19937 generator(11);
    return generator;
}

Clock::duration jitter(std::chrono::milliseconds upTo)
{
    return std::chrono::microseconds(
        std::uniform_int_distribution<long>(0, long(upTo.count()) * 1000)(random()));
}

// ---- the level of "rx" -----------------------------------------------------------------------

/// Every report of a CaptureLevel, with when it came and the capture thread's CPU time then.
class Reports
{
public:
    struct Entry
    {
        Clock::time_point at;
        CaptureLevel::Report report;
        double threadCpu;
    };

    CaptureLevel::Reporter reporter()
    {
        return [this](CaptureLevel::Report report) {
            timespec cpu{};
            ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
            const Clock::time_point at = Clock::now();
            {
                const std::lock_guard lock(m_mutex);
                m_entries.push_back({at, std::move(report), double(cpu.tv_sec) + double(cpu.tv_nsec) / 1e9});
            }
            m_changed.notify_all();
        };
    }

    std::optional<Entry> waitFor(const std::function<bool(const CaptureLevel::Report&)>& wanted,
                                 Clock::time_point from, Clock::duration limit)
    {
        std::unique_lock lock(m_mutex);
        std::optional<Entry> found;
        m_changed.wait_for(lock, limit, [&] {
            for (const Entry& entry : m_entries)
                if (entry.at >= from && wanted(entry.report)) {
                    found = entry;
                    return true;
                }
            return false;
        });
        return found;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Entry> m_entries;
};

bool isLoud(const CaptureLevel::Report& report)
{
    return report.loud == true;
}
bool isQuiet(const CaptureLevel::Report& report)
{
    return report.loud == false && report.problem.empty();
}
bool anything(const CaptureLevel::Report&)
{
    return true;
}

/// Raw 16-bit mono samples at kRate: `noiseSeconds` of white noise at about -17 dBFS, then
/// `silenceSeconds` of zeros.
bool writeNoise(const std::string& path, double noiseSeconds, double silenceSeconds)
{
    std::uniform_int_distribution<int> sample(-8000, 8000);
    std::vector<std::int16_t> samples(std::size_t((noiseSeconds + silenceSeconds) * kRate), 0);
    for (std::size_t i = 0; i < std::size_t(noiseSeconds * kRate); ++i)
        samples[i] = std::int16_t(sample(random()));
    tavrix::test::writeFile(path, std::string(reinterpret_cast<const char*>(samples.data()),
                                              samples.size() * sizeof(std::int16_t)));
    return std::filesystem::file_size(path) == samples.size() * sizeof(std::int16_t);
}

/// parec on a sink's monitor, read by the bench as it comes: when each silence (a run of zeros
/// the noise never makes) began reaching the bench.
class MonitorListener
{
public:
    static constexpr int kSilentRun = 40; // 5 ms of exact zeros

    explicit MonitorListener(const std::string& source)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            const std::string rate = "--rate=" + std::to_string(kRate);
            ::execlp("parec", "parec", "-d", source.c_str(), "--raw", "--format=s16le", rate.c_str(),
                     "--channels=1", "--latency-msec=10", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        m_fd = fds[0];
        m_thread = std::thread([this] { run(); });
    }
    ~MonitorListener()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    MonitorListener(const MonitorListener&) = delete;
    MonitorListener& operator=(const MonitorListener&) = delete;

    bool started() const { return m_fd >= 0 && m_pid > 0; }

    /// When the first silence that began at or after `from` started reaching the bench.
    std::optional<Clock::time_point> silenceAfter(Clock::time_point from, Clock::duration limit)
    {
        std::unique_lock lock(m_mutex);
        std::optional<Clock::time_point> found;
        m_changed.wait_for(lock, limit, [&] {
            for (Clock::time_point at : m_silences)
                if (at >= from) {
                    found = at;
                    return true;
                }
            return false;
        });
        return found;
    }

    /// Whether sound (anything but zeros) reached the bench at or after `from`.
    bool soundAfter(Clock::time_point from, Clock::duration limit)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_lastSound >= from; });
    }

private:
    void run()
    {
        std::int16_t buffer[256];
        int zeros = 0;
        Clock::time_point runStarted{};
        std::size_t carried = 0; // an odd byte left from the last read
        char* bytes = reinterpret_cast<char*>(buffer);
        for (;;) {
            const ssize_t got = ::read(m_fd, bytes + carried, sizeof buffer - carried);
            if (got <= 0)
                return;
            const Clock::time_point at = Clock::now();
            const std::size_t total = carried + std::size_t(got);
            const std::size_t count = total / 2;
            bool sound = false;
            for (std::size_t i = 0; i < count; ++i) {
                if (buffer[i] != 0) {
                    zeros = 0;
                    sound = true;
                    continue;
                }
                if (zeros++ == 0)
                    runStarted = at;
                if (zeros == kSilentRun) {
                    const std::lock_guard lock(m_mutex);
                    m_silences.push_back(runStarted);
                }
            }
            carried = total % 2;
            if (carried)
                bytes[0] = bytes[total - 1];
            {
                const std::lock_guard lock(m_mutex);
                if (sound)
                    m_lastSound = at;
            }
            m_changed.notify_all();
        }
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Clock::time_point> m_silences;
    Clock::time_point m_lastSound{};
    std::thread m_thread;
};

void measureCaptureCpu(tavrix::test::PulseNullSink& sink, const std::string& folder)
{
    const std::string file = folder + "noise-then-silence.raw";
    if (!writeNoise(file, 10, 10)) {
        std::printf("capture thread CPU: the sound file could not be written\n");
        return;
    }
    Reports reports;
    const Clock::time_point made = Clock::now();
    CaptureLevel level("rx", LevelDetector::Settings{}, reports.reporter());
    const auto first = reports.waitFor(anything, made, 3s);
    if (!first || !first->report.problem.empty()) {
        std::printf("capture thread CPU: \"rx\" gave no level%s%s\n", first ? ": " : "",
                    first ? first->report.problem.c_str() : "");
        return;
    }
    const double processAtFirst = processCpuSeconds();
    sink.startPlaying("rx", file, kRate);
    if (!reports.waitFor(isLoud, first->at, 3s)) {
        std::printf("capture thread CPU: the noise was never heard\n");
        return;
    }
    // The noise, the silence, and a little for the player's own start.
    std::this_thread::sleep_for(20500ms);
    // Silence makes no reports once told; a threshold under the floor makes one now.
    const Clock::time_point forced = Clock::now();
    level.setSettings({LevelDetector::kFloorDb - 10, 0ms});
    const auto last = reports.waitFor(isLoud, forced, 2s);
    const double processAtLast = processCpuSeconds();
    sink.stopPlaying();
    if (!last) {
        std::printf("capture thread CPU: no report after the silence\n");
        return;
    }
    const double span = msBetween(first->at, last->at) / 1000;
    const double thread = last->threadCpu - first->threadCpu;
    std::printf("capture thread CPU, 8 kHz mono, 10 s noise + 10 s silence (%.1f s, device open excluded):\n"
                "  %.3f %% of one core (%.1f ms); goal < 1 %%\n",
                span, 100 * thread / span, thread * 1000);
    std::printf("  with the device's open: %.3f %% over %.1f s\n", 100 * last->threadCpu / msBetween(made, last->at) * 1000,
                msBetween(made, last->at) / 1000);
    std::printf("  whole process over the same span (adds ALSA's pulse plugin thread): %.3f %%\n",
                100 * (processAtLast - processAtFirst) / span);
}

void measureClearAfterAudio(tavrix::test::PulseNullSink& sink, const std::string& folder, int rounds)
{
    const std::string file = folder + "noise.raw";
    if (!writeNoise(file, 30, 0)) {
        std::printf("end of audio to clear: the sound file could not be written\n");
        return;
    }
    const LevelDetector::Settings settings{};
    const double hangMs = double(settings.hang.count());
    Reports hung;
    Reports unhung;
    MonitorListener listener("rx.monitor");
    if (!listener.started()) {
        std::printf("end of audio to clear: parec could not be started\n");
        return;
    }
    CaptureLevel level("rx", settings, hung.reporter());
    CaptureLevel bare("rx", {settings.thresholdDb, 0ms}, unhung.reporter());
    if (!hung.waitFor(anything, {}, 3s) || !unhung.waitFor(anything, {}, 3s)) {
        std::printf("end of audio to clear: \"rx\" gave no level\n");
        return;
    }
    std::this_thread::sleep_for(300ms);

    std::vector<double> detector, detectorBare, yardstick, ratios;
    int failed = 0;
    for (int round = 0; round < rounds; ++round) {
        const Clock::time_point playing = Clock::now();
        sink.startPlaying("rx", file, kRate);
        if (!hung.waitFor(isLoud, playing, 3s) || !unhung.waitFor(isLoud, playing, 3s) ||
            !listener.soundAfter(playing, 3s)) {
            ++failed;
            sink.stopPlaying();
            continue;
        }
        std::this_thread::sleep_for(1s + jitter(50ms));
        const Clock::time_point cut = Clock::now();
        sink.stopPlaying();
        const auto quiet = hung.waitFor(isQuiet, cut, settings.hang + 3s);
        const auto quietBare = unhung.waitFor(isQuiet, cut, 3s);
        const auto silence = listener.silenceAfter(cut, 3s);
        if (!quiet || !quietBare || !silence) {
            ++failed;
            continue;
        }
        detector.push_back(msBetween(cut, quiet->at) - hangMs);
        detectorBare.push_back(msBetween(cut, quietBare->at));
        yardstick.push_back(msBetween(cut, *silence));
        ratios.push_back(detector.back() / std::max(yardstick.back(), 0.001));
        std::this_thread::sleep_for(200ms);
    }
    std::printf("end of the other station's audio to \"clear\" (noise cut off by killing its player,\n"
                "  threshold %.0f dBFS, hang %.0f ms subtracted), %zu rounds%s:\n",
                settings.thresholdDb, hangMs, detector.size(),
                failed ? (", " + std::to_string(failed) + " lost").c_str() : "");
    std::printf("  CaptureLevel quiet - hang:  median %.1f ms, worst %.1f ms\n", median(detector), worst(detector));
    std::printf("  yardstick, the silence reaching parec on the same monitor: median %.1f ms, worst %.1f ms\n",
                median(yardstick), worst(yardstick));
    std::printf("  ratio (medians): %.2f; median of per-round ratios: %.2f\n",
                median(detector) / median(yardstick), median(ratios));
    std::printf("  the same detector with no hang, beside it: median %.1f ms, worst %.1f ms\n", median(detectorBare),
                worst(detectorBare));
}

int runAudio(int rounds)
{
    tavrix::test::PulseNullSink sink;
    if (!sink.running()) {
        std::printf("no sound server: %s\n", sink.why().c_str());
        return 1;
    }
    if (!sink.addSink("rx")) {
        std::printf("the sink \"rx\" could not be made\n");
        return 1;
    }
    tavrix::test::AlsaTestDevice device("pcm.rx { type pulse device \"rx.monitor\" }\n");
    const std::string folder = tavrix::test::makeTempFolder("sensing-bench");
    if (!device.ready() || folder.empty()) {
        std::printf("no temporary folder\n");
        return 1;
    }
    measureCaptureCpu(sink, folder);
    std::fflush(stdout);
    measureClearAfterAudio(sink, folder, rounds);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

// ---- a serial input line ---------------------------------------------------------------------

int runLines(int rounds)
{
    const std::string folder = tavrix::test::makeTempFolder("sensing-bench-lines");
    if (folder.empty()) {
        std::printf("no temporary folder\n");
        return 1;
    }
    const std::string inputs = folder + "inputs";
    const auto setInputs = [&](const std::string& words) { return tavrix::test::setModemInputLines(inputs, words); };
    // Set before any watch runs: its thread reads it.
    ::setenv("TAVRIX_MODEM_LINES_INPUT", inputs.c_str(), 1);
    setInputs("");

    const tavrix::test::FakeSerialPort port;
    if (port.name().empty()) {
        std::printf("line release: no pseudo-terminal\n");
        return 1;
    }
    const std::string& name = port.name();
    const int own = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int lines = 0;
    if (own < 0 || ::ioctl(own, TIOCMGET, &lines) != 0) {
        std::printf("line release: a pty's lines cannot be read: run under LD_PRELOAD=%s\n",
                    TAVRIX_MODEM_LINES_PRELOAD);
        return 1;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<Clock::time_point, std::optional<bool>>> reports;
    SerialLineWatch watch({name, tavrix::ModemLine::Cts, false}, [&](std::optional<bool> state, std::string) {
        const Clock::time_point at = Clock::now();
        {
            const std::lock_guard lock(mutex);
            reports.emplace_back(at, state);
        }
        changed.notify_all();
    });
    const auto waitFor = [&](bool state, Clock::time_point from) -> std::optional<Clock::time_point> {
        std::unique_lock lock(mutex);
        std::optional<Clock::time_point> found;
        changed.wait_for(lock, 2s, [&] {
            for (const auto& [at, said] : reports)
                if (at >= from && said == state) {
                    found = at;
                    return true;
                }
            return false;
        });
        return found;
    };

    std::vector<double> watched, read, ratios;
    int failed = 0;
    for (int round = 0; round < rounds; ++round) {
        const Clock::time_point raised = Clock::now();
        setInputs("CTS=1");
        if (!waitFor(true, raised)) {
            ++failed;
            continue;
        }
        // Anywhere in the watch's reading interval.
        std::this_thread::sleep_for(100ms + jitter(SerialLineWatch::kReadInterval));
        setInputs("CTS=0");
        const Clock::time_point released = Clock::now();
        int now = TIOCM_CTS;
        while (::ioctl(own, TIOCMGET, &now) == 0 && (now & TIOCM_CTS)) {
        }
        const Clock::time_point seen = Clock::now();
        const auto off = waitFor(false, released);
        if (!off) {
            ++failed;
            continue;
        }
        watched.push_back(msBetween(released, *off));
        read.push_back(msBetween(released, seen));
        ratios.push_back(watched.back() / std::max(read.back(), 1e-6));
    }
    ::close(own);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    std::printf("a line's release to the closing ID's timer starting (CTS on a pty, read %lld ms apart,\n"
                "  %lld ms debounce), %zu rounds%s:\n",
                static_cast<long long>(SerialLineWatch::kReadInterval.count()),
                static_cast<long long>(SerialLineWatch::kDebounce.count()), watched.size(),
                failed ? (", " + std::to_string(failed) + " lost").c_str() : "");
    std::printf("  SerialLineWatch's report of off: median %.1f ms, worst %.1f ms\n", median(watched), worst(watched));
    std::printf("  yardstick, the bench's own TIOCMGET right after the change: median %.3f ms, worst %.3f ms\n",
                median(read), worst(read));
    std::printf("  ratio (medians): %.0f; median of per-round ratios: %.0f\n", median(watched) / median(read),
                median(ratios));
    return 0;
}

/// The line part in a copy of this program under the modem-lines library; its exit status.
int runLinesUnderPreload(const char* self, int rounds)
{
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("LD_PRELOAD", TAVRIX_MODEM_LINES_PRELOAD, 1);
        const std::string count = std::to_string(rounds);
        ::execl("/proc/self/exe", self, "--lines", count.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--lines") == 0)
        return runLines(std::max(1, std::atoi(argv[2])));
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int lines = runLinesUnderPreload(argv[0], rounds * 2);
    std::fflush(stdout);
    const int audio = runAudio(rounds);
    return lines != 0 || audio != 0 ? 1 : 0;
}
