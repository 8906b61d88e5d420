// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

namespace tavrix::test {

/// A monotonic clock that moves only when the test says, for a schedule that must not run on
/// under the test's feet.
struct ManualClock
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point now = Clock::time_point() + std::chrono::hours(24);

    /// What a window or a model takes as its clock; it reads this one as it is then.
    std::function<Clock::time_point()> reader()
    {
        return [this] { return now; };
    }
};

} // namespace tavrix::test
