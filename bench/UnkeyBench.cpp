// SPDX-License-Identifier: GPL-3.0-or-later
// How soon the transmitter is unkeyed when things go wrong, and how closely the tail follows the
// last sound on the air: the real host keys hamlib's dummy rig behind a rigctld over the network
// (CAT), on a private X server and a sound server that plays in real time. The PTT is read back
// as fast as rigctld answers.
//
//  - yardstick: the bench unkeys the keyed rig itself, over a connection opened afresh, as the
//    guard and the host's retries do;
//  - SIGKILL: the host killed in the middle of an identification, to the rig unkeyed (by the
//    guard); bound: 1 s;
//  - unkeys lost: the host's unkey never reaches the rig, once (a fresh connection follows at
//    once) or twice (the first retry is 0.2 s later), from the first unkey lost to the rig
//    unkeyed;
//  - tail: letter sounds whose files end in 0.25 s of silence, PTT_Tail=100; the unkey against
//    the last audible sample on the sink's recording; goal: within 10 ms of the tail.
// Usage: unkey_bench [rounds]
#include "OnAirStation.h"
#include "radio/HamlibTransmitter.h"
#include "tests/support/GuardProcesses.h"
#include "tests/support/RigProxy.h"
#include "tests/support/WindowSearch.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <sndfile.h>

using namespace tavrix::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

struct Figures
{
    std::vector<double> ms;

    double median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0 : sorted[sorted.size() / 2];
    }
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

/// When the PTT first read unkeyed after `after`; nothing if it has not yet.
std::optional<Clock::time_point> unkeyedAfter(PttWatch& ptt, Clock::time_point after)
{
    for (const auto& [when, keyed] : ptt.changes())
        if (!keyed && when >= after)
            return when;
    return std::nullopt;
}

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// A letter as the recorded ones are: `tone` seconds of a pitch, then `silence` seconds of nothing.
void writeLetter(const std::string& path, double frequency, double tone, double silence)
{
    SF_INFO info{};
    info.samplerate = tavrix::bench::OnAirStation::kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::vector<short> samples(std::size_t(info.samplerate * (tone + silence)), 0);
    const std::size_t toneSamples = std::size_t(info.samplerate * tone);
    for (std::size_t i = 0; i < toneSamples; ++i) {
        const double edge = std::min({1.0, double(i) / 110, double(toneSamples - i) / 110});
        samples[i] = short(12000 * edge * std::sin(2 * M_PI * frequency * double(i) / info.samplerate));
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    sf_write_short(file, samples.data(), sf_count_t(samples.size()));
    sf_close(file);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    tavrix::bench::OnAirStation station;
    if (!station.running())
        return 1;
    DummyRig& rig = station.rig;
    PttWatch ptt(rig);
    tavrix::TransmitterSettings cat;
    cat.method = tavrix::PttMethod::Cat;
    cat.rigModel = 2;
    cat.rigPort = rig.address();

    Figures yardstick;
    for (int i = 0; i < rounds; ++i) {
        rig.setKeyed(true);
        waitFor([&] { return !ptt.changes().empty() && ptt.changes().back().second; }, 5);
        std::this_thread::sleep_for(200ms);
        const auto start = Clock::now();
        tavrix::HamlibTransmitter(cat).unkeyAnew();
        waitFor([&] { return unkeyedAfter(ptt, start).has_value(); }, 5);
        if (const auto at = unkeyedAfter(ptt, start))
            yardstick.ms.push_back(msBetween(start, *at));
        std::this_thread::sleep_for(200ms);
    }

    // Killed in the middle of a six-letter identification, each round a host of its own.
    Figures killed;
    station.makeHost("tavrix-unkey-bench", "ETAOIN", 200, 100);
    const std::string guard = station.dir + "tavrix-guard";
    for (int i = 0; i < rounds; ++i) {
        Process host({station.dir + "tavrix"}, station.dir);
        const auto began = Clock::now();
        waitFor([&] {
            const auto changes = ptt.changes();
            return !changes.empty() && changes.back().second && changes.back().first > began;
        }, 30);
        std::this_thread::sleep_for(500ms);
        const auto kill = Clock::now();
        ::kill(host.pid(), SIGKILL);
        host.wait(5);
        waitFor([&] { return unkeyedAfter(ptt, kill).has_value(); }, 5);
        if (const auto at = unkeyedAfter(ptt, kill))
            killed.ms.push_back(msBetween(kill, *at));
        endProcessesOf(guard, 5);
        rig.setKeyed(false);
        std::this_thread::sleep_for(300ms);
    }
    std::filesystem::remove_all(station.dir);

    // Unkeys lost on the way: once, and twice in a row.
    RigProxy link(rig.port());
    Figures lostOnce, lostTwice;
    station.makeHost("tavrix-unkey-bench", "E", 0, 0, "", 2, link.address());
    {
        Process host({station.dir + "tavrix"}, station.dir);
        waitFor([] { return findWindow(kHostWindow).has_value(); }, 30);
        for (int i = 0; i < 2 * rounds; ++i) {
            const int lost = i % 2 + 1;
            // Between two identifications: the next one's unkeys are the ones lost.
            waitFor([&] { return !ptt.changes().empty() && !ptt.changes().back().second; }, 10);
            std::this_thread::sleep_for(100ms);
            const std::size_t seen = link.timedKeyings().size();
            link.dropUnkeys(lost);
            Clock::time_point firstLost{};
            waitFor([&] {
                const auto keyings = link.timedKeyings();
                for (std::size_t k = seen; k < keyings.size(); ++k)
                    if (keyings[k].second == "T 0 (dropped)") {
                        firstLost = keyings[k].first;
                        return true;
                    }
                return false;
            }, 10);
            waitFor([&] { return unkeyedAfter(ptt, firstLost).has_value(); }, 10);
            if (const auto at = unkeyedAfter(ptt, firstLost); at && firstLost != Clock::time_point{})
                (lost == 1 ? lostOnce : lostTwice).ms.push_back(msBetween(firstLost, *at));
            std::this_thread::sleep_for(300ms);
        }
        closeWindow(windowId(kHostWindow));
        host.wait(10);
    }
    std::filesystem::remove_all(station.dir);

    // The tail, counted from the last audible sample of letters that end in silence.
    constexpr double kTone = 0.3, kSilence = 0.25;
    constexpr int kTailMs = 100;
    Figures tails;
    station.makeHost("tavrix-unkey-bench", "ET", 200, kTailMs);
    writeLetter(station.dir + "wav_c/EC.wav", 700, kTone, kSilence);
    writeLetter(station.dir + "wav_c/TC.wav", 900, kTone, kSilence);
    if (!station.startRecording())
        return 1;
    {
        const auto began = Clock::now();
        Process host({station.dir + "tavrix"}, station.dir);
        // The first keying opens the connection and is not timed.
        waitFor([&] {
            std::size_t offs = 0;
            for (const auto& [when, keyed] : ptt.changes())
                offs += !keyed && when > began;
            return offs >= std::size_t(rounds) + 1;
        }, 3.0 * rounds + 30);
        std::this_thread::sleep_for(300ms);
        closeWindow(windowId(kHostWindow));
        host.wait(10);
        const auto heard = station.heard(station.recording(), 0.3);
        std::vector<Clock::time_point> unkeys;
        for (const auto& [when, keyed] : ptt.changes())
            if (!keyed && when > began)
                unkeys.push_back(when);
        for (std::size_t n = 2; n < heard.size() && n - 1 < unkeys.size(); ++n) {
            const auto lastAudible = station.markerPlayed + std::chrono::duration_cast<Clock::duration>(
                                                                std::chrono::duration<double>(heard[n].second - heard[0].first));
            tails.ms.push_back(msBetween(lastAudible, unkeys[n - 1]) - kTailMs);
        }
    }

    std::printf("%d rounds (median / worst, ms)\n", rounds);
    std::printf("  yardstick, a fresh unkey     %7.1f / %7.1f\n", yardstick.median(), yardstick.worst());
    std::printf("  SIGKILL to unkeyed           %7.1f / %7.1f   %.2fx the yardstick, %.3f of the 1 s bound\n",
                killed.median(), killed.worst(), killed.median() / yardstick.median(), killed.worst() / 1000);
    std::printf("  one unkey lost, to unkeyed   %7.1f / %7.1f   %.2fx the yardstick\n", lostOnce.median(), lostOnce.worst(),
                lostOnce.median() / yardstick.median());
    std::printf("  two unkeys lost, to unkeyed  %7.1f / %7.1f   %.2fx the 200 ms back-off\n", lostTwice.median(),
                lostTwice.worst(), lostTwice.median() / 200);
    std::printf("  tail error, last audible     %+7.1f / %7.1f   (%zu; goal 10 ms; the files' silence %.0f ms)\n",
                tails.median(), [&] {
                    double worst = 0;
                    for (const double t : tails.ms)
                        worst = std::max(worst, std::abs(t));
                    return worst;
                }(),
                tails.ms.size(), 1000 * kSilence);
    return 0;
}
