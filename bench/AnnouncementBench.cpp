// SPDX-License-Identifier: GPL-3.0-or-later
// How long a six-letter announcement holds the host beyond the summed length of its letter
// sounds, on a device that plays in real time (a private PulseAudio null sink). Whatever gaps
// come between the letters are part of that figure.
#include "audio/AlsaPlayer.h"
#include "tests/support/Files.h"
#include "tests/support/PulseNullSink.h"
#include "tests/support/ToneAnalysis.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

std::string writeLetter(const std::string& dir, int index, double seconds)
{
    const std::string path = dir + "letter" + std::to_string(index) + ".wav";
    tavrix::test::writeTone(path, seconds, 700);
    return path;
}

void SixLetterAnnouncement(benchmark::State& state)
{
    tavrix::test::PulseNullSink sink;
    if (!sink.running()) {
        state.SkipWithError(sink.why().c_str());
        return;
    }
    const std::string dir = tavrix::test::makeTempFolder("tavrix-bench");
    if (dir.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::vector<std::string> letters;
    double summed = 0;
    for (int i = 0; i < 6; ++i) {
        const double seconds = 0.3 + 0.05 * i;
        letters.push_back(writeLetter(dir, i, seconds));
        summed += std::round(seconds * 22050) / 22050;
    }
    tavrix::AlsaPlayer player(dir + "alert.wav");
    const std::vector<tavrix::Sound> sounds(letters.begin(), letters.end());
    double beyond = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        player.play(sounds, {});
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        beyond += elapsed - summed;
    }
    state.counters["beyond_length_ms"] = benchmark::Counter(1000 * beyond / double(state.iterations()));
    std::filesystem::remove_all(dir);
}
BENCHMARK(SixLetterAnnouncement)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
