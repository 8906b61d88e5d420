// SPDX-License-Identifier: GPL-3.0-or-later
// The tools' search for the host's presence window among 2,000 hidden top-level windows, on an
// X server of the benchmark's own.
#include "core/PresenceMarker.h"
#include "suite/X11Windows.h"
#include "tests/support/XvfbServer.h"

#include <benchmark/benchmark.h>

namespace {

void PresenceWalk(benchmark::State& state)
{
    tavrix::test::XvfbServer x;
    if (!x.running()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    tavrix::test::X11Client client;
    const int windows = static_cast<int>(state.range(0));
    for (int i = 0; i < windows; ++i)
        client.createWindow("Window number " + std::to_string(i));
    // The host's window last, so the walk reads every title before it.
    client.createWindow("Tavrix Settings");
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrix::ui::findWindowByName(tavrix::kPresenceMarker));
}
BENCHMARK(PresenceWalk)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
