// SPDX-License-Identifier: GPL-3.0-or-later
// How closely the host keeps the lead and the tail it is set to: the real host keys hamlib's
// dummy rig behind a rigctld over the network (CAT) for a two-letter CW call sign every second,
// on a private X server and a sound server that plays in real time. The PTT is read back as
// fast as rigctld answers; the sound is timed on the sink's recording.
// Usage: keying_bench [announcements]
#include "OnAirStation.h"
#include "tests/support/WindowSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace tavrix::test;
using namespace std::chrono_literals;

int main(int argc, char** argv)
{
    const std::size_t wanted = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    constexpr int kLeadMs = 200, kTailMs = 100;
    tavrix::bench::OnAirStation station;
    if (!station.running())
        return 1;
    station.makeHost("tavrix-keying-bench", "ET", kLeadMs, kTailMs);
    PttWatch ptt(station.rig);
    if (!station.startRecording())
        return 1;
    {
        Process host({station.dir + "tavrix"}, station.dir);
        // One more than asked for: the first keying opens the connection, while rigctld answers
        // no reads, and is not timed.
        waitFor([&] { return ptt.changes().size() >= 2 * (wanted + 1); }, 3.0 * double(wanted) + 30);
        std::this_thread::sleep_for(300ms);
        closeWindow(windowId(kHostWindow));
        host.wait(10);
    }
    auto framed = framings(ptt.changes(), station.heard(station.recording()), station.markerPlayed);
    if (framed.size() > 1)
        framed.erase(framed.begin());
    framed.resize(std::min(framed.size(), wanted)); // the last may have been cut by the close
    if (framed.empty()) {
        std::fprintf(stderr, "nothing was keyed\n");
        return 1;
    }
    double leadSum = 0, tailSum = 0, leadWorst = 0, tailWorst = 0;
    for (const Framing& each : framed) {
        std::printf("  lead %6.1f ms  tail %6.1f ms  sound %6.1f ms\n", 1000 * each.lead, 1000 * each.tail, 1000 * each.length);
        const double lead = 1000 * each.lead - kLeadMs, tail = 1000 * each.tail - kTailMs;
        leadSum += lead;
        tailSum += tail;
        leadWorst = std::max(leadWorst, std::abs(lead));
        tailWorst = std::max(tailWorst, std::abs(tail));
    }
    const double n = double(framed.size());
    std::printf("%zu announcements, lead %d ms, tail %d ms\n", framed.size(), kLeadMs, kTailMs);
    std::printf("lead error: mean %+6.1f ms   worst %5.1f ms\n", leadSum / n, leadWorst);
    std::printf("tail error: mean %+6.1f ms   worst %5.1f ms\n", tailSum / n, tailWorst);
    return 0;
}
