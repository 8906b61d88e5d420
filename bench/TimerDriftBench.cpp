// SPDX-License-Identifier: GPL-3.0-or-later
// The drift of the host's count against the wall clock over 120 seconds (two minutes of real time
// per run): the schedule woken by one single-shot timer armed for its next wake, as the window
// does, beside a plain repeating Qt timer for comparison.
#include "core/IdScheduler.h"

#include <QCoreApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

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

void ScheduledCountDrift(benchmark::State& state)
{
    for (auto _ : state) {
        tavrix::IdScheduler schedule;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        const auto arm = [&] {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*schedule.nextWake() - Clock::now());
            timer.start(int(std::max<std::int64_t>(0, wait.count())));
        };
        const double drift = driftOver(kTicks, [&](auto onTick) {
            QObject::connect(&timer, &QTimer::timeout, [&, onTick] {
                const int before = schedule.count();
                schedule.advance(Clock::now());
                for (int i = before; i < schedule.count(); ++i)
                    onTick();
                arm();
            });
            schedule.on(Clock::now());
            arm();
        });
        state.counters["drift_ms"] = drift;
    }
}
BENCHMARK(ScheduledCountDrift)->Iterations(1)->Unit(benchmark::kSecond);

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
