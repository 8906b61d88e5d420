// SPDX-License-Identifier: GPL-3.0-or-later
// How soon the host identifies once the operator stops transmitting, in Activity mode: the
// real host reads hamlib's dummy rig behind a rigctld over the network, the bench keys that rig
// as the operator would for longer than the interval, unkeys it, and times the first sound of
// the ID on the sink's recording. The yardstick, in the same batch: the bench itself, knowing at
// once, opens the device and plays a tone after the same lead.
// Usage: activity_reaction_bench [rounds]
#include "OnAirStation.h"
#include "tests/support/WindowSearch.h"

#include <algorithm>
#include <cstdio>

using namespace tavrix::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    constexpr int kLeadMs = 200;
    tavrix::bench::OnAirStation station;
    if (!station.running())
        return 1;
    // A one-second interval: each transmission below outlasts it, so the ID is due while the
    // operator talks and goes out as soon as the transmission ends.
    station.makeHost("tavrix-activity-bench", "E", kLeadMs, 100, "ID_Mode=Activity\nQuiet_Time=3600\n");
    if (!station.startRecording())
        return 1;
    DummyRig& rig = station.rig;

    std::vector<Clock::time_point> transmissionEnds, yardstickStarts;
    {
        Process host({station.dir + "tavrix"}, station.dir);
        waitFor([] { return findWindow(kHostWindow).has_value(); }, 30);
        std::this_thread::sleep_for(1s);
        for (int round = 0; round < rounds; ++round) {
            rig.setKeyed(true);
            std::this_thread::sleep_for(1500ms);
            rig.setKeyed(false);
            transmissionEnds.push_back(Clock::now());
            // The host's ID keys and unkeys the rig.
            waitFor([&] { return rig.isKeyed() == true; }, 5);
            waitFor([&] { return rig.isKeyed() == false; }, 5);
            std::this_thread::sleep_for(500ms);
            const auto decided = Clock::now();
            yardstickStarts.push_back(decided);
            station.playTone(decided + std::chrono::milliseconds(kLeadMs));
            std::this_thread::sleep_for(500ms);
        }
        closeWindow(windowId(kHostWindow));
        host.wait(10);
    }
    const auto heard = station.heard(station.recording(), 0.05);
    if (heard.empty()) {
        std::fprintf(stderr, "nothing was heard\n");
        return 1;
    }
    // The markers tie the recording to the clock.
    auto clockAt = [&](double second) {
        return station.markerPlayed + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(second - heard[0].first));
    };
    auto firstSoundAfter = [&](Clock::time_point when) -> double {
        for (const auto& [from, to] : heard)
            if (clockAt(from) > when)
                return std::chrono::duration<double, std::milli>(clockAt(from) - when).count();
        return -1;
    };
    std::vector<double> reactions, yardsticks;
    for (int round = 0; round < rounds; ++round) {
        const double reaction = firstSoundAfter(transmissionEnds[round]);
        const double yardstick = firstSoundAfter(yardstickStarts[round]);
        std::printf("  end of transmission to first sound %7.1f ms   yardstick %7.1f ms\n", reaction, yardstick);
        if (reaction >= 0 && yardstick >= 0) {
            reactions.push_back(reaction);
            yardsticks.push_back(yardstick);
        }
    }
    if (reactions.empty()) {
        std::fprintf(stderr, "no round was timed\n");
        return 1;
    }
    const double reaction = median(reactions), yardstick = median(yardsticks);
    std::printf("%zu rounds, lead %d ms\n", reactions.size(), kLeadMs);
    std::printf("median: reaction %.1f ms (%.1f ms beyond the lead), yardstick %.1f ms, ratio %.2f\n", reaction,
                reaction - kLeadMs, yardstick, reaction / yardstick);
    std::printf("worst reaction %.1f ms\n", *std::max_element(reactions.begin(), reactions.end()));
    return 0;
}
