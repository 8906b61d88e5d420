// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdSchedule.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tavrix {

using namespace std::chrono_literals;

// Decides when the station identifies by passing the count's ticks and the rig's readings to one
// policy. restart() fixes the mode: in Interval mode tick() starts an identification or leaves it
// pending for reading() to release, while in Activity mode tick() yields nothing and the readings
// alone decide. The host answers a Due with given() or failed(), because a policy that has
// released one stays silent until then.
void IdSchedule::restart(const IdentificationSettings& identification, bool rig)
{
    m_identification = identification;
    m_rig = rig;
    IdPolicy::Settings rules;
    // activity() reads m_identification and m_rig, so both have to be stored before this.
    rules.mode = activity() ? IdMode::Activity : IdMode::Interval;
    rules.interval = std::chrono::seconds(intervalLength());
    rules.quietTime = std::chrono::seconds(identification.quietTime);
    rules.politeWait = std::chrono::seconds(identification.politeWait);
    rules.channelWatched = rig;
    m_policy = IdPolicy(rules);
    m_lastReading.reset();
    m_countRestartedWhenDue = false;
    m_retryAt.reset();
    m_previousSecondsToGo.reset();
}

int IdSchedule::intervalLength() const
{
    return std::max(1, m_cycle.interval() == Interval::UserDefined ? m_cycle.beaconTime() : IdCycle::kTenMinutes);
}

std::optional<IdSchedule::Due> IdSchedule::tick(IntervalTimer timer, Clock::time_point now)
{
    // Around the station's transmissions the rig's readings say when; the ticks only show it.
    if (activity())
        return std::nullopt;
    const bool retry = m_retryAt && now >= *m_retryAt && m_cycle.isOn();
    // The cycle's tick stands first so that it runs even when a retry is due; with the operands
    // swapped, the short circuit would skip it.
    if (!m_cycle.tick(timer) && !retry)
        return std::nullopt;
    m_retryAt.reset();
    if (!m_policy.settings().channelWatched)
        return Due{IdPolicy::Reason::Interval, "clear"};
    // It goes out at the next reading of a clear channel, or when the polite wait runs out.
    // The next interval counts from now, so that a wait never stretches it.
    m_cycle.announced();
    m_countRestartedWhenDue = true;
    // Has to come before observe(), which would otherwise find nothing pending. The reading reused
    // below can be slightly older than `now`; its negative wait truncates to 0 s and reads
    // "clear".
    m_policy.intervalDue(now);
    // A reading of a moment ago serves: the rig is read ten times a second.
    if (m_lastReading && now - m_lastReading->at < 500ms)
        return observe(*m_lastReading);
    return std::nullopt;
}

std::optional<IdSchedule::Due> IdSchedule::reading(Clock::time_point now, bool readable, bool transmitting, bool busy)
{
    m_lastReading = Reading{now, readable && transmitting, readable && busy};
    return observe(*m_lastReading);
}

std::optional<IdSchedule::Due> IdSchedule::observe(const Reading& reading)
{
    auto due = m_policy.observe(reading.at, reading.transmitting, reading.busy);
    if (!due)
        return std::nullopt;
    return Due{due->reason, std::move(due->channel)};
}

void IdSchedule::given(Clock::time_point start)
{
    m_policy.identified(start);
    m_retryAt.reset();
    // For an ID due at 0 that waited 20 s for the channel, the count already restarted at 0;
    // restarting it here would push the next one back by the wait.
    if (!activity() && !std::exchange(m_countRestartedWhenDue, false))
        m_cycle.announced();
}

void IdSchedule::failed(Clock::time_point start, Clock::time_point now)
{
    // With an interval of 10 s the retry comes after 10 s, not 30.
    const auto retryAt = now + std::min<Clock::duration>(kRetryAfter, std::chrono::seconds(intervalLength()));
    if (activity()) {
        m_policy.failed(now, retryAt);
        return;
    }
    given(start);
    // Set after given(), which clears it.
    m_retryAt = retryAt;
}

std::optional<int> IdSchedule::secondsToNext(Clock::time_point now) const
{
    if (!m_cycle.isOn())
        return std::nullopt;
    if (m_policy.waiting(now))
        return 0;
    const auto secondsTo = [&](Clock::time_point when) {
        // Rounded up, so 0.2 s to go shows as 1 and 0 means the time has come; a time already past
        // also gives 0.
        return int(std::max<std::int64_t>(0, std::chrono::ceil<std::chrono::seconds>(when - now).count()));
    };
    if (!activity()) {
        const std::optional<int> ticks = m_cycle.ticksToAnnouncement();
        if (m_retryAt)
            return ticks ? std::min(*ticks, secondsTo(*m_retryAt)) : secondsTo(*m_retryAt);
        return ticks;
    }
    // Asked before nextDue(), which knows nothing of the retry time and may give a moment already
    // past.
    if (const auto retry = m_policy.retryAt(now))
        return secondsTo(*retry);
    const auto due = m_policy.nextDue();
    if (!due)
        return std::nullopt;
    return secondsTo(*due);
}

std::optional<int> IdSchedule::warning(Clock::time_point now)
{
    const auto left = secondsToNext(now);
    const auto before = std::exchange(m_previousSecondsToGo, left);
    if (!m_identification.warning || !left || !before)
        return std::nullopt;
    const int ahead = *m_identification.warning;
    // Tests for a crossing, not for equality, as the seconds can skip a value: with a warning at
    // 30, going from 31 to 29 reports 29, and the following 28 reports nothing.
    if (*before > ahead && *left <= ahead && *left > 0)
        return left;
    return std::nullopt;
}

} // namespace tavrix
