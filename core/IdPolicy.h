// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace tavrix {

enum class IdMode
{
    Interval, ///< an identification at every interval, on the air or not
    Activity, ///< only around the station's own transmissions
};

/// When an identification falls due beyond the plain count: around the station's own
/// transmissions, after a quiet spell, and not over a busy channel. Driven by looks at the
/// station (its transmitter, its own keying left out, and the squelch) at least five times a
/// second, and by an injected clock: it never waits for anything itself.
class IdPolicy
{
public:
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::seconds;

    struct Settings
    {
        IdMode mode = IdMode::Interval;
        Seconds interval{600};
        /// Activity: silent this long after a communication, the station gives one closing ID.
        Seconds quietTime{120};
        /// How long a due identification waits for a busy channel to clear.
        Seconds politeWait{30};
        /// Whether a rig reports the channel; without one nothing waits for it.
        bool channelWatched = false;
    };

    enum class Reason
    {
        Interval,
        Closing,
    };

    /// An identification to give now.
    struct Due
    {
        Reason reason;
        /// "clear", "waited <s>s" (the channel cleared after that wait), or "busy" (the wait ran
        /// out: the rule comes first).
        std::string channel;
    };

    explicit IdPolicy(Settings settings) : m_settings(settings) {}

    const Settings& settings() const { return m_settings; }
    /// A new interval (the operator chose another) counts from the same communication.
    void setInterval(Seconds interval) { m_settings.interval = interval; }

    /// One look at the station. Something when an identification is to start now; after it,
    /// no look is needed until identified().
    std::optional<Due> observe(Clock::time_point now, bool transmitting, bool channelBusy);

    /// Interval mode: the count has run out. The identification goes out at the next look that
    /// finds the channel clear, or when the polite wait has run out.
    void intervalDue(Clock::time_point now);

    /// The identification has been given; `start` is when it began.
    void identified(Clock::time_point start);
    /// The identification under way did not go out: it is due again, from `retryAt`.
    void failed(Clock::time_point now, Clock::time_point retryAt);

    /// When the next identification falls due if nothing changes (before any polite wait);
    /// nothing while the station is idle in Activity mode. Interval mode leaves this to the count.
    std::optional<Clock::time_point> nextDue() const;

    /// Activity mode: no communication is under way, so no identification is coming.
    bool idle() const { return !m_transmittedSinceId; }

    /// An identification has fallen due and waits for the channel to clear or the operator to
    /// stop transmitting.
    bool waiting(Clock::time_point now) const { return m_pending && now >= m_notBefore; }
    /// When an identification that failed is tried again, while that is still to come.
    std::optional<Clock::time_point> retryAt(Clock::time_point now) const
    {
        return m_pending && now < m_notBefore ? std::optional(m_notBefore) : std::nullopt;
    }

private:
    std::optional<Due> dueNow(Clock::time_point now, bool transmitting, bool channelBusy);

    Settings m_settings;
    bool m_transmitting = false;
    bool m_transmittedSinceId = false;
    std::optional<Clock::time_point> m_communicationStart;
    std::optional<Clock::time_point> m_lastTransmissionEnd;
    std::optional<Clock::time_point> m_lastId;
    /// An identification fallen due that waits for the channel (or for the operator to stop).
    std::optional<Reason> m_pending;
    Clock::time_point m_pendingSince{};
    /// A pending identification that failed goes out no sooner than this.
    Clock::time_point m_notBefore{};
    /// Between a Due and identified(): the reason of the identification under way.
    std::optional<Reason> m_announcing;
};

/// Seconds since the last whole multiple of `interval` counted from the hour, for
/// identifications that land on 10:00, 10:10, ...: `secondsIntoHour` is the clock's minutes and
/// seconds past the hour. An interval that does not divide the hour starts again at each hour.
int secondsIntoAlignedInterval(int secondsIntoHour, int interval);

} // namespace tavrix
