// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>

namespace tavrix {

/// The rules of the guard that watches the host's keying from a process of its own. The host
/// tells it when it keys, with the longest that keying may last, and when it has unkeyed for
/// certain; the guard learns by itself when the host has ended, in whatever way. The guard then
/// unkeys through a connection of its own when a keying outlasts its bound, or when the host
/// ends while keyed, and tries again on the unkey schedule until an unkey gets through. Once the
/// host has ended, the guard ends as soon as nothing is keyed, or gives up after kGiveUpAfter.
class KeyingWatch
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::minutes kGiveUpAfter{5};

    enum class Action
    {
        Wait,  ///< nothing to do before nextWake(), or before the host says something
        Unkey, ///< unkey now, and report the outcome with unkeyTried()
        End,   ///< the host has ended and nothing is left to do
    };

    /// The host keys now, for at most `atMost`.
    void keyed(Clock::time_point now, Clock::duration atMost);
    /// The host has unkeyed for certain.
    void unkeyed();
    /// The host has ended.
    void hostEnded(Clock::time_point now);
    /// What to do at `now`.
    Action at(Clock::time_point now);
    void unkeyTried(bool succeeded, Clock::time_point now);
    /// When at() may next have something to do; nothing while only the host can change that.
    std::optional<Clock::time_point> nextWake() const;

    /// The keying ran past its bound (rather than the host ending while keyed).
    bool overran() const { return m_overran; }

private:
    enum class State
    {
        Idle,
        Keyed,
        Unkeying,
    };
    State m_state = State::Idle;
    Clock::time_point m_deadline{};
    Clock::time_point m_nextAttempt{};
    int m_failures = 0;
    bool m_overran = false;
    std::optional<Clock::time_point> m_giveUpAt; ///< set once the host has ended
};

} // namespace tavrix
