// SPDX-License-Identifier: GPL-3.0-or-later
// How soon the host identifies once the way is clear, timed to the first sound of its ID on the
// sink's recording. The real host keys hamlib's dummy rig behind a rigctld over the network.
//  - transmission: in Activity mode it reads that rig; the bench keys the rig as the operator
//    would for longer than the interval, and unkeys it. From the unkey.
//  - channel: in Interval mode it hears the receiver's audio on "rx", the monitor of a null sink
//    of its own; the bench plays noise into it from before the host starts until two seconds
//    after its first ID fell due, and cuts the noise off. From the cut (the sound server drops
//    the stream at once), less the sense's hang (1 s).
// The yardstick, in the same batch: the bench itself, knowing at once, opens the device and
// plays a tone after the same lead.
// Usage: activity_reaction_bench [rounds] [transmission|channel]   (default: 10 rounds, both)
#include "OnAirStation.h"
#include "tests/support/AlsaTestDevice.h"
#include "tests/support/WindowSearch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

using namespace tavrix::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLeadMs = 200;
constexpr int kHangMs = 1000;
constexpr int kBeaconSeconds = 3;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

/// When each thing the host reacts to happened, and when the bench decided to play its own tone.
struct Moments
{
    std::vector<Clock::time_point> events;
    std::vector<Clock::time_point> yardsticks;
};

/// After the host's ID has keyed and unkeyed the rig: the yardstick's tone, played by the bench
/// after the same lead as soon as it decides to.
void playYardstick(tavrix::bench::OnAirStation& station, Moments& moments)
{
    DummyRig& rig = station.rig;
    waitFor([&] { return rig.isKeyed() == true; }, 5);
    waitFor([&] { return rig.isKeyed() == false; }, 5);
    std::this_thread::sleep_for(500ms);
    const auto decided = Clock::now();
    moments.yardsticks.push_back(decided);
    station.playTone(decided + std::chrono::milliseconds(kLeadMs));
    std::this_thread::sleep_for(500ms);
}

/// Prints each round and the medians; false when nothing could be timed. `lessMs` is taken off
/// each reaction (a hang the host waits on purpose).
bool report(tavrix::bench::OnAirStation& station, const Moments& moments, const char* what, double lessMs)
{
    const auto heard = station.heard(station.recording(), 0.05);
    if (heard.empty()) {
        std::fprintf(stderr, "nothing was heard\n");
        return false;
    }
    // The markers tie the recording to the clock.
    auto clockAt = [&](double second) {
        return station.markerPlayed +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(second - heard[0].first));
    };
    auto firstSoundAfter = [&](Clock::time_point when) -> double {
        for (const auto& [from, to] : heard)
            if (clockAt(from) > when)
                return std::chrono::duration<double, std::milli>(clockAt(from) - when).count();
        return -1;
    };
    std::vector<double> reactions, yardsticks;
    for (std::size_t round = 0; round < moments.events.size() && round < moments.yardsticks.size(); ++round) {
        const double reaction = firstSoundAfter(moments.events[round]) - lessMs;
        const double yardstick = firstSoundAfter(moments.yardsticks[round]);
        std::printf("  %s to first sound %7.1f ms   yardstick %7.1f ms\n", what, reaction, yardstick);
        if (reaction >= 0 && yardstick >= 0) {
            reactions.push_back(reaction);
            yardsticks.push_back(yardstick);
        }
    }
    if (reactions.empty()) {
        std::fprintf(stderr, "no round was timed\n");
        return false;
    }
    const double reaction = median(reactions), yardstick = median(yardsticks);
    std::printf("%s: %zu rounds, lead %d ms\n", what, reactions.size(), kLeadMs);
    std::printf("median: reaction %.1f ms (%.1f ms beyond the lead), yardstick %.1f ms, ratio %.2f\n", reaction,
                reaction - kLeadMs, yardstick, reaction / yardstick);
    std::printf("worst reaction %.1f ms\n\n", *std::max_element(reactions.begin(), reactions.end()));
    return true;
}

bool afterTransmission(int rounds)
{
    tavrix::bench::OnAirStation station;
    if (!station.running())
        return false;
    // A one-second interval: each transmission below outlasts it, so the ID is due while the
    // operator talks and goes out as soon as the transmission ends.
    station.makeHost("tavrix-activity-bench", "E", kLeadMs, 100, "ID_Mode=Activity\nQuiet_Time=3600\n");
    if (!station.startRecording())
        return false;
    DummyRig& rig = station.rig;
    Moments moments;
    {
        Process host({station.dir + "tavrix"}, station.dir);
        waitFor([] { return findWindow(kHostWindow).has_value(); }, 30);
        std::this_thread::sleep_for(1s);
        for (int round = 0; round < rounds; ++round) {
            rig.setKeyed(true);
            std::this_thread::sleep_for(1500ms);
            rig.setKeyed(false);
            moments.events.push_back(Clock::now());
            playYardstick(station, moments);
        }
        closeWindow(windowId(kHostWindow));
        host.wait(10);
    }
    return report(station, moments, "end of transmission (the rig's unkey)", 0);
}

bool afterTheOtherStation(int rounds)
{
    tavrix::bench::OnAirStation station;
    if (!station.running())
        return false;
    if (!station.sink.addSink("rx")) {
        std::fprintf(stderr, "the sink \"rx\" could not be made\n");
        return false;
    }
    // Before any sound is opened in the bench: ALSA reads its configuration once.
    AlsaTestDevice alsa("pcm.rx { type pulse device \"rx.monitor\" }\n");
    // The polite wait outlasts the other station.
    station.makeHost("tavrix-channel-bench", "E", kLeadMs, 100,
                     "Polite_Wait=60\nBusy_Sense=Audio\nBusy_Device=rx\nBusy_Hang=" + std::to_string(kHangMs) +
                         "\nTX_Sense=None\n",
                     kBeaconSeconds);
    if (!alsa.ready() || !station.startRecording())
        return false;
    // Noise far above the threshold, as raw 16-bit samples at 8 kHz.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-8000, 8000);
    std::vector<short> noise(30 * 8000);
    for (short& value : noise)
        value = static_cast<short>(sample(random));
    writeFile(station.dir + "noise.raw", std::string(reinterpret_cast<const char*>(noise.data()), noise.size() * 2));

    // A host of its own for each round, its first ID due while the other station talks: the
    // next one's count does not run into the round.
    Moments moments;
    for (int round = 0; round < rounds; ++round) {
        station.sink.startPlaying("rx", station.dir + "noise.raw", 8000);
        Process host({station.dir + "tavrix"}, station.dir);
        waitFor([] { return findWindow(kHostWindow).has_value(); }, 30);
        std::this_thread::sleep_for(std::chrono::seconds(kBeaconSeconds + 2));
        moments.events.push_back(Clock::now());
        station.sink.stopPlaying();
        playYardstick(station, moments);
        closeWindow(windowId(kHostWindow));
        host.wait(10);
    }
    return report(station, moments, "end of the other station's audio, less the hang", kHangMs);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const char* part = argc > 2 ? argv[2] : "";
    bool ok = true;
    if (std::strcmp(part, "channel") != 0)
        ok = afterTransmission(rounds) && ok;
    if (std::strcmp(part, "transmission") != 0)
        ok = afterTheOtherStation(rounds) && ok;
    return ok ? 0 : 1;
}
