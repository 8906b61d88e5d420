// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdScheduler.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tavrix {

using namespace std::chrono_literals;

namespace {

int secondsTo(IdScheduler::TimePoint when, IdScheduler::TimePoint now)
{
    return int(std::max<std::int64_t>(0, std::chrono::ceil<std::chrono::seconds>(when - now).count()));
}

} // namespace

int IdScheduler::intervalLength() const
{
    return std::max(1, tickLength());
}

int IdScheduler::communicationLength() const
{
    if (activity() && m_rules.activityInterval)
        return std::max<int>(1, static_cast<int>(m_rules.activityInterval->count()));
    return intervalLength();
}

std::string IdScheduler::stateLine() const
{
    if (!m_on)
        return "ID is Off";
    const bool beacon = m_interval == Interval::UserDefined;
    switch (m_soundType) {
    case SoundType::Voice:
        return beacon ? "Beacon in Voice is On" : "ID in Voice is On";
    case SoundType::Cw:
        return beacon ? "Beacon in CW is On" : "ID in CW is On";
    case SoundType::File:
        return beacon ? "Wave File Beacon" : "Play Wave File is On";
    }
    return {};
}

void IdScheduler::on(TimePoint now)
{
    if (m_on)
        return;
    m_on = true;
    m_nextTick = now + 1s;
    // Until the senses say otherwise, the station is quiet.
    if (!m_transmitting && !m_busy)
        m_quietSince = now;
}

void IdScheduler::off()
{
    m_on = false;
    m_aligned.reset();
    m_lastIdStart.reset();
    m_count = 0;
    m_progressPosition = 0;
    m_playing = false;
    m_secondOwed = false;
    m_transmitting = m_busy = m_transmitEcho = false;
    m_busyEchoUntil.reset();
    m_transmittingNow.reset();
    m_busyNow.reset();
    m_operatorQuietSince.reset();
    m_quietSince.reset();
    m_countsFrom.reset();
    m_transmittedSinceId = false;
    m_startOwed = false;
    m_pending.reset();
    m_underway.reset();
    m_previousSecondsToGo.reset();
}

void IdScheduler::reset(TimePoint now)
{
    off();
    on(now);
}

void IdScheduler::tenMinutes()
{
    m_interval = Interval::TenMinutes;
    m_count = 0;
    m_aligned.reset();
}

void IdScheduler::acceptBeaconTime(int seconds)
{
    setBeaconTime(seconds);
    m_count = 0;
    m_progressMaximum = m_beaconTime;
    m_aligned.reset();
}

void IdScheduler::setRules(const Rules& rules, bool operatorSensed)
{
    const bool wasActivity = activity();
    m_rules = rules;
    m_operatorSensed = operatorSensed;
    // Back in Interval mode, a count that went past the interval meanwhile completes it at once.
    if (wasActivity && !activity() && tickLength() > 0 && m_count >= tickLength())
        m_count = tickLength() - 1;
}

void IdScheduler::followClock(TimePoint now, Clock::duration intoHour)
{
    const int length = tickLength();
    if (!m_on || m_playing || activity() || length < 1)
        return;
    const Clock::duration half = Seconds(length) / 2;
    TimePoint due = now + untilAlignedMultiple(intoHour, length);
    if (m_aligned && m_aligned->length == length && due - m_aligned->due > half) {
        // The clock has reached the multiple awaited, or stepped forward over it: its ID now,
        // not an interval late.
        due = now;
    } else if (m_lastIdStart && due - *m_lastIdStart < half) {
        // The clock stepped back over the multiple just identified: the one after it.
        due += untilAlignedMultiple((intoHour + (due - now)) % std::chrono::hours(1), length);
    }
    // The count's seconds fall on the clock's, the last of them at the multiple.
    const auto ticks = std::max<std::int64_t>(1, std::chrono::ceil<Seconds>(due - now).count());
    m_count = length - static_cast<int>(ticks);
    m_nextTick = due - Seconds(ticks - 1);
    m_secondOwed = false;
    m_progressMaximum = length;
    m_progressPosition = m_count;
    m_aligned = Aligned{due, length};
}

void IdScheduler::sense(TimePoint now, Sense transmitting, Sense busy)
{
    if (!m_on || m_playing)
        return;
    // After an announcement the rig may still transmit it (a VOX hang, a slow unkey): that is
    // not the operator until the rig has once read not transmitting.
    Sense operatorTransmitting = transmitting;
    if (m_transmitEcho && transmitting) {
        if (*transmitting)
            operatorTransmitting.reset();
        else
            m_transmitEcho = false;
    }
    // Nor is it the other station, as an input that hears it may tell for a while.
    if (m_busyEchoUntil && (now >= *m_busyEchoUntil || busy == false))
        m_busyEchoUntil.reset();
    if (m_busyEchoUntil && busy == true)
        busy.reset();
    m_transmittingNow = operatorTransmitting;
    m_busyNow = busy;

    const bool quietLongBefore = m_quietSince && now - *m_quietSince >= m_rules.quietTime;
    if (operatorTransmitting) {
        if (*operatorTransmitting && !m_transmitting) {
            // A transmission after a quiet spell begins a new communication; one that follows an
            // ID still owed goes on with the old.
            if (!m_countsFrom || (quietLongBefore && !m_transmittedSinceId)) {
                m_countsFrom = now;
                m_startOwed = m_rules.atStart && activity();
            }
            // The operator speaks again: a closing ID that waited for the channel gives way.
            if (m_pending && m_pending->reason == Reason::Closing)
                m_pending.reset();
        }
        if (!*operatorTransmitting && m_transmitting)
            m_operatorQuietSince = now;
        m_transmitting = *operatorTransmitting;
        if (m_transmitting)
            m_transmittedSinceId = true;
    }
    if (busy)
        m_busy = *busy;
    if (m_transmitting || m_busy)
        m_quietSince.reset();
    else if (!m_quietSince)
        m_quietSince = now;
}

IdScheduler::Events IdScheduler::advance(TimePoint now)
{
    Events events;
    if (!m_on || m_playing)
        return events;
    if (std::exchange(m_secondOwed, false)) {
        tick(now);
        while (m_nextTick <= now)
            m_nextTick += 1s;
    }
    while (m_nextTick <= now) {
        tick(m_nextTick);
        m_nextTick += 1s;
        if (m_pending && !m_underway && (events.due = release(now, events)))
            break;
    }
    if (!events.due && !m_underway) {
        if (!m_pending && activity())
            fallDue(now);
        if (m_pending)
            events.due = release(now, events);
    }
    if (events.due) {
        // Seconds the late caller missed are not made up, but for one once the ID has played.
        m_secondOwed = m_nextTick <= now;
        m_nextDeadline.reset();
        return events;
    }
    m_nextDeadline = nextDeadline(now);
    const std::optional<int> left = secondsToNext(now);
    const std::optional<int> before = std::exchange(m_previousSecondsToGo, left);
    if (m_rules.warning && left && before && *before > *m_rules.warning && *left <= *m_rules.warning && *left > 0)
        events.warning = left;
    return events;
}

void IdScheduler::tick(TimePoint at)
{
    const int length = tickLength();
    ++m_count;
    m_progressMaximum = length;
    m_progressPosition = m_count;
    // A count already past the length never equals it again.
    if (m_count != length || activity())
        return;
    m_aligned.reset();
    // An ID already waiting (or a failed one's retry) stands for this interval too.
    if (m_pending || m_underway) {
        m_count = 0;
        return;
    }
    m_pending = Pending{.reason = Reason::Interval, .since = at, .deadline = {}};
    // An ID that waits for the channel starts the next interval at once, so that the wait never
    // stretches it.
    if (m_busyNow == true) {
        m_count = 0;
        m_pending->countRestarted = true;
    }
}

std::optional<IdScheduler::TimePoint> IdScheduler::deadline() const
{
    if (!m_transmittedSinceId || !m_countsFrom)
        return std::nullopt;
    return *m_countsFrom + Seconds(communicationLength());
}

std::optional<IdScheduler::TimePoint> IdScheduler::closingAt() const
{
    if (!m_transmittedSinceId || m_transmitting || !m_quietSince)
        return std::nullopt;
    return *m_quietSince + m_rules.quietTime;
}

void IdScheduler::fallDue(TimePoint now)
{
    const std::optional<TimePoint> limit = deadline();
    if (!limit)
        return;
    // The start ID: at the first break in the communication's first over.
    if (m_startOwed && !m_transmitting) {
        m_startOwed = false;
        m_pending = Pending{.reason = Reason::Start, .since = {}, .deadline = limit};
        return;
    }
    if (const auto closing = closingAt(); closing && now >= *closing) {
        m_pending = Pending{.reason = Reason::Closing, .since = {}, .deadline = limit};
        return;
    }
    const Seconds early = std::min(m_rules.early, Seconds(communicationLength() / 2));
    if (now < *limit - early)
        return;
    // An operator silent the quiet time, while the other station talks on, has finished.
    const bool operatorDone =
        !m_transmitting && m_operatorQuietSince && now - *m_operatorQuietSince >= m_rules.quietTime;
    m_pending =
        Pending{.reason = operatorDone ? Reason::Closing : Reason::Interval, .since = {}, .deadline = limit};
}

std::optional<IdScheduler::Due> IdScheduler::release(TimePoint now, Events& events)
{
    Pending& pending = *m_pending;
    if (now < pending.notBefore)
        return std::nullopt;
    // Never over the operator: right after the transmission, and only then does the wait for
    // the channel begin.
    if (activity() && m_transmittingNow == true) {
        pending.since.reset();
        if (pending.deadline && now >= *pending.deadline && !std::exchange(pending.overdueTold, true))
            events.overdue = true;
        return std::nullopt;
    }
    if (!pending.since)
        pending.since = now;
    std::string channel;
    if (m_busyNow != true) {
        const auto waited = std::chrono::floor<Seconds>(now - *pending.since).count();
        channel = waited > 0 ? "waited " + std::to_string(waited) + "s" : "clear";
    } else {
        TimePoint latest = *pending.since + m_rules.politeWait;
        // A closing ID waits for the channel up to the interval; any ID at most that long.
        if (activity() && pending.deadline)
            latest = pending.reason == Reason::Closing ? *pending.deadline : std::min(latest, *pending.deadline);
        if (now < latest)
            return std::nullopt;
        channel = "busy";
    }
    m_underway = pending.reason;
    m_underwayCountRestarted = pending.countRestarted;
    m_pending.reset();
    return Due{*m_underway, std::move(channel)};
}

std::optional<IdScheduler::TimePoint> IdScheduler::nextWake() const
{
    if (!m_on || m_playing)
        return std::nullopt;
    return m_nextDeadline ? std::min(m_nextTick, *m_nextDeadline) : m_nextTick;
}

std::optional<IdScheduler::TimePoint> IdScheduler::nextDeadline(TimePoint now) const
{
    std::optional<TimePoint> earliest;
    const auto consider = [&](std::optional<TimePoint> when) {
        if (when && *when > now && (!earliest || *when < *earliest))
            earliest = when;
    };
    if (m_pending) {
        consider(m_pending->notBefore);
        if (m_pending->since)
            consider(*m_pending->since + m_rules.politeWait);
        consider(m_pending->deadline);
    } else if (activity()) {
        consider(closingAt());
        if (const auto limit = deadline()) {
            consider(*limit - std::min(m_rules.early, Seconds(communicationLength() / 2)));
            consider(limit);
        }
    }
    return earliest;
}

void IdScheduler::playing(TimePoint)
{
    m_playing = true;
}

void IdScheduler::identified(TimePoint start, Reason reason)
{
    if (!std::exchange(m_underwayCountRestarted, false))
        m_count = 0;
    m_aligned.reset();
    m_lastIdStart = start;
    // A closing ID ends the communication; any other counts the next interval from its start.
    if (reason == Reason::Closing)
        m_countsFrom.reset();
    else
        m_countsFrom = start;
    m_transmittedSinceId = false;
}

void IdScheduler::given(TimePoint start, TimePoint now)
{
    if (m_underway)
        identified(start, *std::exchange(m_underway, std::nullopt));
    afterAnnouncement(now);
}

void IdScheduler::failed(TimePoint start, TimePoint now)
{
    const Reason reason = std::exchange(m_underway, std::nullopt).value_or(Reason::Interval);
    const TimePoint retryAt = now + std::min<Clock::duration>(kRetryAfter, Seconds(communicationLength()));
    // Interval mode counts on as after an ID given; the retry comes on its own.
    if (!activity())
        identified(start, reason);
    else
        m_underwayCountRestarted = false;
    m_pending = Pending{.reason = reason, .notBefore = retryAt, .since = {}, .deadline = deadline()};
    afterAnnouncement(now);
}

void IdScheduler::ended(TimePoint now)
{
    afterAnnouncement(now);
}

void IdScheduler::afterAnnouncement(TimePoint now)
{
    if (!m_playing)
        return;
    m_playing = false;
    m_transmitEcho = true;
    m_busyEchoUntil = now + kBusyEchoAtMost;
    if (m_on && m_nextTick <= now)
        m_secondOwed = true;
}

std::optional<int> IdScheduler::secondsToNext(TimePoint now) const
{
    if (!m_on)
        return std::nullopt;
    if (m_pending && now >= m_pending->notBefore)
        return 0;
    // A failed ID's retry is the next, but for a count that completes sooner.
    std::optional<int> left;
    if (m_pending)
        left = secondsTo(m_pending->notBefore, now);
    if (!activity()) {
        const int length = tickLength();
        if (length > 0 && m_count <= length)
            left = std::min(left.value_or(length), length - m_count);
    } else if (const auto limit = deadline(); limit && !m_pending) {
        const Seconds early = std::min(m_rules.early, Seconds(communicationLength() / 2));
        TimePoint next = *limit - early;
        if (const auto closing = closingAt())
            next = std::min(next, *closing);
        left = secondsTo(next, now);
    }
    return left;
}

IdScheduler::Waiting IdScheduler::waiting(TimePoint now) const
{
    if (!m_pending || now < m_pending->notBefore)
        return Waiting::No;
    return activity() && m_transmittingNow == true ? Waiting::ForOperator : Waiting::ForChannel;
}

IdScheduler::Progress IdScheduler::progress(TimePoint now) const
{
    if (activity()) {
        // Full as the next ID comes; empty while the station is idle.
        const int length = communicationLength();
        const auto left = secondsToNext(now);
        return {length, left ? length - std::min(*left, length) : 0};
    }
    // A count above the maximum shows full; so does any count against a beacon time of 0.
    if (m_progressMaximum <= 0)
        return {1, m_progressPosition > 0 ? 1 : 0};
    return {m_progressMaximum, std::clamp(m_progressPosition, 0, m_progressMaximum)};
}

IdScheduler::Clock::duration untilAlignedMultiple(IdScheduler::Clock::duration intoHour, int interval)
{
    using Duration = IdScheduler::Clock::duration;
    constexpr Duration kHour = std::chrono::hours(1);
    const Duration length = std::chrono::seconds(std::max(1, interval));
    // A leap second (60 s past a minute) counts as the hour's last moment.
    const Duration into = std::clamp(intoHour, Duration::zero(), kHour - Duration(1));
    return std::min(kHour, (into / length + 1) * length) - into;
}

} // namespace tavrix
