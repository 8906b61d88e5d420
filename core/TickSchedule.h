// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace tavrix {

/// When the next tick of an interval timer falls due. Ticks keep to a fixed grid from the
/// start, so lateness never adds up: after N ticks, N periods have passed. A tick that comes
/// late (the user-interface thread was busy, say with an announcement) is followed at once by
/// at most one more; the ticks missed meanwhile are not made up, and the next one after that
/// falls on the grid again.
class TickSchedule
{
public:
    using Clock = std::chrono::steady_clock;

    explicit TickSchedule(Clock::duration period) : m_period(period) {}

    /// Starts the grid at `now`; returns the wait until the first tick.
    Clock::duration start(Clock::time_point now);

    /// A tick fired at `now` (before its handler runs); returns the wait until the next one.
    Clock::duration afterTick(Clock::time_point now);

    Clock::time_point nextDue() const { return m_due; }

private:
    Clock::duration m_period;
    Clock::time_point m_due{};
};

} // namespace tavrix
