// SPDX-License-Identifier: GPL-3.0-or-later
// The installed host on the air: started through the installed start script, as from the
// desktop menu, with its own letter sounds, the ID on with a beacon of ten seconds, on a
// private X server and a sound server that plays in real time. From a recording of two minutes:
//  - the letter gap: how much longer each announcement sounds than its letter files last, per
//    seam between two letters;
//  - the timer drift: how far each announcement's start strays from the one-second grid of the
//    first one's tick. (The ticks missed while an announcement plays are not made up, so the
//    announcements come a whole number of seconds apart, the beacon time plus the seconds
//    spent playing, not exactly ten seconds apart.)
// Usage: installed_host_bench <installation prefix> [seconds]
#include "tests/support/Files.h"
#include "tests/support/PulseNullSink.h"
#include "tests/support/ToneAnalysis.h"
#include "tests/support/WindowSearch.h"
#include "tests/support/XvfbServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sndfile.h>
#include <thread>

namespace fs = std::filesystem;
using namespace tavrix::test;

namespace {

constexpr int kRate = 22050;
constexpr int kLoud = 600; // a sample this far from zero is sound
constexpr double kBeaconSeconds = 10;
constexpr const char* kCallSign = "N0CALL";

// A letter file's length and the silence it begins and ends with, in seconds.
struct Letter
{
    double length = 0, lead = 0, tail = 0;
};

Letter measure(const fs::path& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    const auto loud = [](short s) { return std::abs(int(s)) > kLoud; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    const double perSample = 1.0 / (info.samplerate * info.channels);
    return {double(info.frames) / info.samplerate, double(first - samples.begin()) * perSample,
            double(last - samples.rbegin()) * perSample};
}

// Start and end (seconds) of each announcement: sound separated by more than a second of quiet.
std::vector<std::pair<double, double>> announcements(const std::vector<short>& samples)
{
    std::vector<std::pair<double, double>> found;
    std::ptrdiff_t lastLoud = -kRate * 10;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(int(samples[i])) <= kLoud)
            continue;
        const auto index = static_cast<std::ptrdiff_t>(i);
        if (index - lastLoud > kRate)
            found.push_back({double(index) / kRate, 0});
        found.back().second = double(index) / kRate;
        lastLoud = index;
    }
    return found;
}

std::uint32_t hostWindow()
{
    return tavrix::test::windowId(tavrix::test::kHostWindow);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <installation prefix> [seconds]\n", argv[0]);
        return 2;
    }
    const fs::path prefix = fs::absolute(argv[1]);
    const double seconds = argc > 2 ? std::atof(argv[2]) : 125;
    XvfbServer x;
    PulseNullSink sink;
    if (!x.running() || !sink.running()) {
        std::fprintf(stderr, "no X server or no sound server: %s\n", sink.why().c_str());
        return 1;
    }
    const fs::path home = tavrix::test::makeTempFolder("tavrix-bench");
    if (home.empty())
        return 1;
    const fs::path own = home / ".local/share/tavrix";
    fs::create_directories(own);
    writeFile((own / "tavrix.ini").string(), std::string("[Settings]\nCallSign=") + kCallSign +
                                                 "\nTimer=On\nBeacon=On\nBeacon-Time=" +
                                                 std::to_string(int(kBeaconSeconds)) + "\nSound_Type=CC\n");
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);

    double sounding = 0, lead = 0, tail = 0;
    for (std::size_t i = 0; kCallSign[i]; ++i) {
        const Letter letter = measure(prefix / "lib/tavrix/wav_c" / (std::string(1, kCallSign[i]) + "C.wav"));
        sounding += letter.length;
        if (i == 0)
            lead = letter.lead;
        tail = letter.tail;
    }
    // From the first sound heard to the last, with no gaps between the letters.
    const double expected = sounding - lead - tail;

    const std::string capture = (home / "capture.raw").string();
    sink.startRecording(capture, kRate);
    Process host({(prefix / "bin/tavrix").string()}, "/", "/dev/null");
    if (!waitFor([] { return hostWindow() != 0; }, 30)) {
        std::fprintf(stderr, "the host did not come up\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    sink.stopRecording();
    closeWindow(hostWindow());
    host.wait(10);

    const std::vector<short> samples = readSamples(capture);
    const auto heard = announcements(samples);
    for (const auto& [start, end] : heard)
        std::printf("  heard %8.3f s to %8.3f s\n", start, end);
    if (heard.size() < 3) {
        std::fprintf(stderr, "only %zu announcements heard\n", heard.size());
        return 1;
    }
    const std::size_t seams = std::char_traits<char>::length(kCallSign) - 1;
    double worstGap = -1e9, sumGap = 0, worstDrift = 0;
    // The last announcement may have been cut off by the end of the recording.
    const bool lastCut = heard.back().second > double(samples.size()) / kRate - 1;
    const std::size_t whole = heard.size() - (lastCut ? 1 : 0);
    for (std::size_t n = 0; n < whole; ++n) {
        const double gap = (heard[n].second - heard[n].first - expected) / double(seams);
        worstGap = std::max(worstGap, gap);
        sumGap += gap;
        const double since = heard[n].first - heard[0].first;
        const double drift = since - std::round(since);
        if (std::abs(drift) > std::abs(worstDrift))
            worstDrift = drift;
    }
    const double span = heard[whole - 1].first - heard[0].first;
    const double lastDrift = span - std::round(span);
    std::printf("installed host, call sign %s in CW, beacon %g s, %zu announcements over %.0f s\n", kCallSign,
                kBeaconSeconds, whole, seconds);
    std::printf("  letters sound for %.1f ms from first to last sound; heard %.1f ms on average\n",
                expected * 1000, (expected + sumGap / double(whole) * double(seams)) * 1000);
    std::printf("  letter gap per seam: mean %.2f ms, worst %.2f ms\n", sumGap / double(whole) * 1000,
                worstGap * 1000);
    std::printf("  timer drift: worst %.1f ms, after %.0f s %.1f ms\n", worstDrift * 1000, std::round(span),
                lastDrift * 1000);
    fs::remove_all(home);
    return 0;
}
