// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdPolicy.h"

#include <algorithm>

namespace tavrix {

// Turns repeated looks at the station into at most one identification under way. In Activity mode
// a look first updates the transmission record; dueNow() then makes a passed due time a pending
// reason, or takes the one intervalDue() left, and releases it once the channel allows. Releasing
// sets m_announcing, and looks return nothing until identified() or failed() clears it, so the
// caller has to report back after a Due.
std::optional<IdPolicy::Due> IdPolicy::observe(Clock::time_point now, bool transmitting, bool channelBusy)
{
    if (m_announcing)
        return std::nullopt;
    if (m_settings.mode == IdMode::Activity) {
        // A transmission after a quiet spell begins a new communication, whether or not the
        // last one ended with a closing identification.
        const bool quietBefore =
            m_lastTransmissionEnd && now - *m_lastTransmissionEnd >= m_settings.quietTime;
        if (transmitting && !m_transmitting && (!m_communicationStart || quietBefore))
            m_communicationStart = now;
        if (!transmitting && m_transmitting)
            m_lastTransmissionEnd = now;
        if (transmitting)
            m_transmittedSinceId = true;
        // Stored after the edge tests above, which compare this look with the previous one.
        m_transmitting = transmitting;
    }
    return dueNow(now, transmitting, channelBusy);
}

void IdPolicy::intervalDue(Clock::time_point now)
{
    // An interval that runs out during a wait is merged into it: a fresh m_pendingSince would
    // lengthen the polite wait.
    if (m_pending || m_announcing)
        return;
    m_pending = Reason::Interval;
    m_pendingSince = now;
}

std::optional<IdPolicy::Due> IdPolicy::dueNow(Clock::time_point now, bool transmitting, bool channelBusy)
{
    const bool activity = m_settings.mode == IdMode::Activity;
    if (activity && !m_pending && m_transmittedSinceId) {
        const auto due = nextDue();
        if (due && now >= *due) {
            // With an interval of 600 s, a quiet time of 120 s and no ID yet, a communication
            // begun at 0 whose transmission ended at 100 is closed at 220; had it ended at 550,
            // the interval would come first, at 600.
            const bool quietLongEnough =
                !transmitting && m_lastTransmissionEnd && now >= *m_lastTransmissionEnd + m_settings.quietTime;
            m_pending = quietLongEnough ? Reason::Closing : Reason::Interval;
            m_pendingSince = now;
        }
    }
    if (!m_pending || now < m_notBefore)
        return std::nullopt;
    // Never over the operator's own transmission: right after it ends, and only then does the
    // wait for the channel begin.
    if (activity && transmitting) {
        m_pendingSince = now;
        return std::nullopt;
    }
    // Fractions are cut off, so a wait of 0.9 s still reads "clear".
    const auto waited = std::chrono::duration_cast<Seconds>(now - m_pendingSince);
    std::string channel;
    if (!m_settings.channelWatched || !channelBusy)
        channel = waited.count() > 0 ? "waited " + std::to_string(waited.count()) + "s" : "clear";
    else if (now - m_pendingSince >= m_settings.politeWait)
        channel = "busy";
    else
        return std::nullopt;
    const Due due{*m_pending, std::move(channel)};
    m_pending.reset();
    m_announcing = due.reason;
    return due;
}

void IdPolicy::identified(Clock::time_point start)
{
    // A closing identification ends the communication; an interval one only restarts its count.
    if (m_announcing == Reason::Closing)
        m_communicationStart.reset();
    m_announcing.reset();
    m_pending.reset();
    m_lastId = start;
    m_transmittedSinceId = m_transmitting;
}

void IdPolicy::failed(Clock::time_point now, Clock::time_point retryAt)
{
    if (!m_announcing)
        return;
    m_pending = m_announcing;
    m_announcing.reset();
    m_pendingSince = now;
    m_notBefore = retryAt;
}

std::optional<IdPolicy::Clock::time_point> IdPolicy::nextDue() const
{
    if (m_settings.mode != IdMode::Activity || !m_transmittedSinceId || !m_communicationStart)
        return std::nullopt;
    // Counts from the later of the two, so an ID given before this communication began does not
    // shorten its first interval.
    auto due = std::max(*m_communicationStart, m_lastId.value_or(*m_communicationStart)) + m_settings.interval;
    if (!m_transmitting && m_lastTransmissionEnd)
        due = std::min(due, *m_lastTransmissionEnd + m_settings.quietTime);
    return due;
}

int secondsIntoAlignedInterval(int secondsIntoHour, int interval)
{
    if (interval <= 0)
        return 0;
    return std::clamp(secondsIntoHour, 0, 3599) % interval;
}

} // namespace tavrix
