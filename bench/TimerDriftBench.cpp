// SPDX-License-Identifier: GPL-3.0-or-later
// The drift of the host's once-a-second interval timer against the wall clock over 120 ticks
// (two minutes of real time per run), beside a plain repeating Qt timer for comparison.
#include "PreciseTicker.h"

#include <QCoreApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTicks = 120;

// Runs the event loop until `ticks` ticks have come; the drift in milliseconds.
template <class Start>
double driftOver(int ticks, Start start)
{
    int count = 0;
    const auto begin = Clock::now();
    Clock::time_point last;
    QEventLoop loop;
    start([&] {
        // A little work in every tick, as the host's progress bar and title have.
        if (++count == ticks) {
            last = Clock::now();
            loop.quit();
        }
    });
    loop.exec();
    return std::chrono::duration<double, std::milli>(last - begin).count() - ticks * 1000.0;
}

void PreciseTickerDrift(benchmark::State& state)
{
    for (auto _ : state) {
        tavrix::PreciseTicker ticker(std::chrono::milliseconds(1000));
        const double drift = driftOver(kTicks, [&](auto onTick) {
            QObject::connect(&ticker, &tavrix::PreciseTicker::tick, onTick);
            ticker.start();
        });
        state.counters["drift_ms"] = drift;
    }
}
BENCHMARK(PreciseTickerDrift)->Iterations(1)->Unit(benchmark::kSecond);

void PlainQTimerDrift(benchmark::State& state)
{
    for (auto _ : state) {
        QTimer timer;
        timer.setInterval(1000);
        const double drift = driftOver(kTicks, [&](auto onTick) {
            QObject::connect(&timer, &QTimer::timeout, onTick);
            timer.start();
        });
        state.counters["drift_ms"] = drift;
    }
}
BENCHMARK(PlainQTimerDrift)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
