// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace tavrix {

enum class SoundType { Voice, Cw, File };
enum class Interval { UserDefined, TenMinutes };

/// What one of the station's senses says: yes, no, or nothing when it could not tell.
using Sense = std::optional<bool>;

/// When the station identifies: the ID's on/off and interval choices, the count that the
/// progress bar shows, and the station's communications as its senses report them. Driven by one
/// monotonic clock: it is told the time at each call and never waits for anything; nextWake()
/// says when it next has something to do.
///
/// The rules:
/// - **Interval mode.** The count goes up by one each second and the ID falls due when it
///   reaches the interval (the beacon time or ten minutes) exactly. A count already beyond it
///   waits for Off, Reset, 10 Minutes or a new beacon time. While an announcement plays the count
///   stands still; of the seconds missed, one counts as soon as it ends. So IDs start the
///   interval plus the ID's length, less a second, apart. When the channel is busy the ID waits
///   for it to clear, at most the polite wait; its count starts again at once.
/// - **Activity mode.** A communication begins with the operator's transmission after a quiet
///   spell; the other station's signal (an open squelch) keeps it going. Its first ID comes no
///   later than the interval after its start, each next one no later than the interval after
///   the last:
///   - from `early` seconds before that deadline, the ID goes out at the first break in the
///     operator's transmissions, waiting for a busy channel at most the polite wait and never
///     past the deadline;
///   - an operator still talking at the deadline is told so, and the ID follows right after
///     the transmission;
///   - once operator and channel have both been quiet the quiet time, a closing ID ends the
///     communication. An operator silent that long while the channel stays busy gets it at the
///     first clear moment of the early time, or at the deadline.
///   - where the rules ask for an ID at the start, it goes out at the first break in the
///     communication's first over, and the interval counts from it;
///   - the rules may set an interval of their own, else the one the menu chose counts.
///   IDs come only while the operator has transmitted since the last one.
/// - **Its own ID is never the operator, nor the other station.** After any announcement, a
///   reading of transmitting counts as the operator's only once not-transmitting has been read
///   since: a VOX hang, or a rig whose transmit state lags the unkey, is not a new communication.
///   A busy channel counts only once a clear one has been read since, or kBusyEchoAtMost after the
///   announcement ended: a receiver's monitor or a microphone line may hear the ID, and hold it
///   for its hang.
/// - **A sense that cannot tell says nothing**: it holds no ID back and ends no transmission.
/// - **An ID whose sound failed** is tried again 30 s later, or at the interval if that is sooner.
/// - **Settings change in place**: a pending ID, a communication under way and the count go on.
/// - **IDs aligned to the clock** (Interval mode) fall due at each whole multiple of the interval
///   counted from the wall clock's hour, the count following that clock at every wake. After a
///   step of the clock the next ID falls on a multiple again; but a step forward over the
///   multiple awaited gives its ID at once rather than an interval late, and a step back over
///   the multiple just identified does not give it again: an aligned ID never comes within half
///   an interval of the one before.
class IdScheduler
{
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    using Seconds = std::chrono::seconds;

    static constexpr int kTenMinutes = 600;
    static constexpr int kDefaultBeaconTime = 25;
    /// The shortest beacon time: one of 0 would count on for ever and never identify.
    static constexpr int kShortestBeaconTime = 1;
    static constexpr Seconds kRetryAfter{30};
    /// The longest that a sense of the channel may go on hearing an announcement after it ended:
    /// the longest hang an audio input is given, and a margin.
    static constexpr Seconds kBusyEchoAtMost{12};

    /// How the station identifies beyond the interval's own count.
    struct Rules
    {
        bool activity = false;       ///< only around the operator's transmissions
        Seconds quietTime{120};      ///< quiet this long ends a communication with a closing ID
        Seconds politeWait{30};      ///< the longest wait for a busy channel
        Seconds early{60};           ///< an interval ID may go this long before its deadline
        std::optional<int> warning;  ///< seconds ahead of an ID that the operator is warned
        /// Activity mode's interval; nothing: the one the menu chose (ten minutes or the beacon
        /// time).
        std::optional<Seconds> activityInterval{};
        bool atStart = false;        ///< Activity: an ID right after a communication's first over
        bool operator==(const Rules&) const = default;
    };

    enum class Reason { Interval, Closing, Start };
    struct Due
    {
        Reason reason;
        /// "clear", "waited <s>s" (the channel cleared after that wait), or "busy" (the wait ran
        /// out: the rule comes first). For the log.
        std::string channel;
    };
    /// What has come to pass, from advance().
    struct Events
    {
        std::optional<Due> due;         ///< start this ID now; then playing() and its outcome
        std::optional<int> warning;     ///< seconds left, once as they reach the warning's
        bool overdue = false;           ///< the deadline has passed with the operator talking
    };

    // The choices, as the menus' check marks show them.
    bool isOn() const { return m_on; }
    Interval interval() const { return m_interval; }
    SoundType soundType() const { return m_soundType; }
    int beaconTime() const { return m_beaconTime; }
    const Rules& rules() const { return m_rules; }
    /// Activity mode is chosen and the operator's transmissions can be sensed.
    bool activity() const { return m_rules.activity && m_operatorSensed; }
    /// The seconds of the interval chosen (the beacon time or ten minutes), at least 1.
    int intervalLength() const;
    /// The longest that a communication goes without an ID: in Activity mode the rules'
    /// interval where they set one, else the interval chosen.
    int communicationLength() const;
    /// The title-bar report of the ID state ("ID is Off", "Beacon in CW is On", ...).
    std::string stateLine() const;

    // The operator's commands.
    /// A count that already runs goes on.
    void on(TimePoint now);
    /// Stops the count at 0 and forgets the ID pending and the communication.
    void off();
    /// If the ID is off, turns it on; if on, starts the count again from 0.
    void reset(TimePoint now);
    /// Chooses the beacon time; the count goes on until a new beacon time sets it to 0.
    void userDefine() { m_interval = Interval::UserDefined; }
    /// Chooses the ten minutes and starts the count again from 0, on or off.
    void tenMinutes();
    /// Start-up's choice of interval: moves the check mark only.
    void chooseInterval(Interval interval) { m_interval = interval; }
    void setSoundType(SoundType type) { m_soundType = type; }
    /// The beacon time as read at start-up; one shorter than kShortestBeaconTime counts as the
    /// default.
    void setBeaconTime(int seconds) { m_beaconTime = seconds < kShortestBeaconTime ? kDefaultBeaconTime : seconds; }
    /// The beacon dialog's OK: the new time (as setBeaconTime() takes it), the count from 0, the
    /// progress bar's new maximum.
    void acceptBeaconTime(int seconds);
    /// New rules, and whether the operator's transmissions (`operatorSensed`) can be told at
    /// all. Whatever is pending or under way goes on under them.
    void setRules(const Rules& rules, bool operatorSensed);
    /// IDs aligned to the clock: the wall clock stands `intoHour` past its hour now. The count and
    /// its seconds are set to complete at the next whole multiple of the interval counted from the
    /// hour (see the rules above). Nothing while off, in Activity mode or while an announcement
    /// plays; call it before each advance().
    void followClock(TimePoint now, Clock::duration intoHour);

    // What the host hears.
    /// One look at the station: the operator transmitting, the channel busy.
    void sense(TimePoint now, Sense transmitting, Sense busy);
    /// Brings everything up to `now`; call it at nextWake(), after each sense() and after each
    /// announcement's outcome.
    Events advance(TimePoint now);
    /// When advance() has next something to do: the count's next second, or sooner a deadline
    /// of the communication as the last advance() saw it; nothing while off or while an
    /// announcement plays.
    std::optional<TimePoint> nextWake() const;

    // Announcements, IDs and tests alike.
    /// An announcement begins to play: the count stands still until it ends.
    void playing(TimePoint now);
    /// The ID that began at `start` has gone out (or was cut short by a test).
    void given(TimePoint start, TimePoint now);
    /// The ID that began at `start` did not go out (its sound failed).
    void failed(TimePoint start, TimePoint now);
    /// A test has ended, or an announcement was stopped.
    void ended(TimePoint now);

    // What the window shows.
    int count() const { return m_count; }
    struct Progress
    {
        int maximum = 1;
        int value = 0;
    };
    Progress progress(TimePoint now) const;
    /// Seconds to the next ID; nothing while none is coming (off, or idle in Activity mode).
    std::optional<int> secondsToNext(TimePoint now) const;
    /// An ID has fallen due and waits: for the operator's transmission to end, or the channel.
    enum class Waiting { No, ForOperator, ForChannel };
    Waiting waiting(TimePoint now) const;
    /// Activity mode with no communication under way: no ID is coming.
    bool idle() const { return activity() && !m_transmittedSinceId && !m_pending; }

private:
    struct Pending
    {
        Reason reason = Reason::Interval;
        TimePoint notBefore{};          ///< a failed ID's retry waits until then
        std::optional<TimePoint> since; ///< when its wait for the channel began
        std::optional<TimePoint> deadline; ///< Activity: the interval runs out
        bool countRestarted = false;    ///< Interval: the count started again when it fell due
        bool overdueTold = false;
    };

    int tickLength() const { return m_interval == Interval::UserDefined ? m_beaconTime : kTenMinutes; }
    /// One second of the count, at `at`.
    void tick(TimePoint at);
    /// The ID the rules ask for now, if none is pending yet.
    void fallDue(TimePoint now);
    /// The pending ID, when it may go out now.
    std::optional<Due> release(TimePoint now, Events& events);
    /// When the communication's next ID is due at the latest; nothing when none is coming.
    std::optional<TimePoint> deadline() const;
    /// When a closing ID is due if nothing changes.
    std::optional<TimePoint> closingAt() const;
    /// The earliest deadline after `now` at which advance() may have something new to say.
    std::optional<TimePoint> nextDeadline(TimePoint now) const;
    /// After any announcement: the own ID's echo, and the count's missed second.
    void afterAnnouncement(TimePoint now);
    /// An ID went out at `start`, or counts as gone out.
    void identified(TimePoint start, Reason reason);

    bool m_on = false;
    Interval m_interval = Interval::TenMinutes;
    SoundType m_soundType = SoundType::Voice;
    int m_beaconTime = kDefaultBeaconTime;
    Rules m_rules;
    bool m_operatorSensed = false;

    // The count.
    int m_count = 0;
    int m_progressMaximum = 100;
    int m_progressPosition = 0; ///< as the last second, alignment or Off left it
    TimePoint m_nextTick{};
    bool m_playing = false;
    std::optional<TimePoint> m_playingSince;
    bool m_secondOwed = false;

    // The station, as sensed; each half keeps what it last told.
    bool m_transmitting = false;
    bool m_busy = false;
    Sense m_transmittingNow; ///< the last reading, the own ID's echo left out
    Sense m_busyNow;
    bool m_transmitEcho = false; ///< an announcement ended and no not-transmitting reading came since
    /// An announcement ended and no clear reading came since; busy readings until then are its.
    std::optional<TimePoint> m_busyEchoUntil;
    std::optional<TimePoint> m_operatorQuietSince;
    std::optional<TimePoint> m_quietSince; ///< operator and channel both quiet since

    // The communication.
    std::optional<TimePoint> m_countsFrom; ///< its start, or its last ID's
    bool m_transmittedSinceId = false;
    bool m_startOwed = false; ///< it began, and its start ID follows the first over
    std::optional<Pending> m_pending;
    std::optional<Reason> m_underway; ///< an ID plays, for this reason
    bool m_underwayCountRestarted = false;
    std::optional<int> m_previousSecondsToGo;
    std::optional<TimePoint> m_nextDeadline; ///< as the last advance() found it

    // IDs aligned to the clock.
    struct Aligned
    {
        TimePoint due;  ///< when the count completes, at a multiple of the wall clock's
        int length = 0; ///< of the interval it was set for
    };
    /// As followClock() last set the count; nothing once that multiple has come, or the count
    /// was set otherwise.
    std::optional<Aligned> m_aligned;
    std::optional<TimePoint> m_lastIdStart; ///< since the ID was turned on
};

/// From `intoHour` past the wall clock's hour to the next whole multiple of `interval` seconds
/// counted from the hour, for IDs that land on 10:00, 10:10, ...; a whole interval when it
/// stands on one. An interval that does not divide the hour starts again at it.
IdScheduler::Clock::duration untilAlignedMultiple(IdScheduler::Clock::duration intoHour, int interval);

} // namespace tavrix
