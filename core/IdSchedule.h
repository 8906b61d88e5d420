// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IdCycle.h"
#include "IdPolicy.h"
#include "StationSettings.h"

#include <chrono>
#include <optional>
#include <string>

namespace tavrix {

/// When the station identifies, from the two things the host hears: the ticks of the ID cycle's
/// count and the readings of the rig. At every interval, as the count says; or, in Activity
/// mode, around the station's own transmissions; in both, not over a busy channel while a rig
/// tells of it. The host starts each identification this says is due and reports it given.
class IdSchedule
{
public:
    using Clock = std::chrono::steady_clock;

    /// An identification to start now.
    struct Due
    {
        IdPolicy::Reason reason;
        std::string channel; ///< "clear", "waited <s>s" or "busy", for the log
    };

    explicit IdSchedule(IdCycle& cycle) : m_cycle(cycle) {}

    /// Starts afresh with these settings; `rig`: a rig can be read (whether the station
    /// transmits, whether the channel is busy).
    void restart(const IdentificationSettings& identification, bool rig);

    /// Activity mode was chosen and a rig can tell when the station transmits.
    bool activity() const { return m_identification.activity && m_rig; }
    /// The seconds of the interval chosen (the beacon time or ten minutes), at least 1.
    int intervalLength() const;
    /// The interval chosen has changed; a communication under way goes on.
    void intervalChanged() { m_policy.setInterval(std::chrono::seconds(intervalLength())); }

    /// One tick of `timer`, while no announcement plays.
    std::optional<Due> tick(IntervalTimer timer, Clock::time_point now);
    /// One reading of the rig; `readable` false when it could not be read, which holds nothing
    /// back: the rule comes first.
    std::optional<Due> reading(Clock::time_point now, bool readable, bool transmitting, bool busy);
    /// The identification that began at `start` has played, or was cut short by a test.
    void given(Clock::time_point start);
    /// The identification that began at `start` did not go out (its sound failed): it is not
    /// given, and is tried again kRetryAfter from `now`, or at the interval's end should that
    /// come first. The count goes on as after one given.
    void failed(Clock::time_point start, Clock::time_point now);
    static constexpr std::chrono::seconds kRetryAfter{30};

    /// An identification has fallen due and waits for the channel or the operator.
    bool waiting(Clock::time_point now) const { return m_policy.waiting(now); }
    /// Seconds to the next identification; nothing while none is coming (off, or idle).
    std::optional<int> secondsToNext(Clock::time_point now) const;
    /// Called at each tick: the seconds to go when they have just reached the warning's, once
    /// for each identification; otherwise nothing.
    std::optional<int> warning(Clock::time_point now);

private:
    struct Reading
    {
        Clock::time_point at;
        bool transmitting = false;
        bool busy = false;
    };
    std::optional<Due> observe(const Reading& reading);

    IdCycle& m_cycle;
    IdentificationSettings m_identification;
    bool m_rig = false;
    IdPolicy m_policy{IdPolicy::Settings{}};
    std::optional<Reading> m_lastReading;
    /// The interval's count was restarted when its identification fell due and began to wait
    /// for the channel: its end does not restart it again.
    bool m_countRestartedWhenDue = false;
    /// Interval mode: an identification that failed is tried again at this time.
    std::optional<Clock::time_point> m_retryAt;
    std::optional<int> m_previousSecondsToGo;
};

} // namespace tavrix
