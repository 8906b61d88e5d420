// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>

namespace tavrix {

/// How long to wait before each new attempt to unkey a transmitter that may still be keyed: the
/// first few soon, as a lost reply is usually alone, then every five seconds for as long as it
/// takes.
struct UnkeyRetry
{
    static constexpr std::array<std::chrono::milliseconds, 5> kBackOff{
        std::chrono::milliseconds(200), std::chrono::milliseconds(500), std::chrono::milliseconds(1000),
        std::chrono::milliseconds(2000), std::chrono::milliseconds(5000)};

    /// The wait after `failures` attempts that failed in a row (1 for the first).
    static std::chrono::milliseconds after(int failures);
};

/// Whether the transmitter is keyed, as far as the host can tell. After any key or unkey that
/// failed once the command may have reached the rig (a reply lost on the way back, a line that
/// could not be set), the transmitter may be keyed: it stays so, and is unkeyed again on the
/// retry schedule, until an unkey gets through and, where the rig can tell, a reading confirms it
/// no longer transmits. Nothing keys the transmitter meanwhile.
class KeyingState
{
public:
    using Clock = std::chrono::steady_clock;

    enum class State
    {
        Unkeyed,
        Keyed,
        MaybeKeyed,
    };

    State state() const { return m_state; }
    bool maybeKeyed() const { return m_state == State::MaybeKeyed; }
    /// Why the transmitter may be keyed: the last failure's line.
    const std::string& why() const { return m_why; }

    void keyed();
    /// Unkeyed for certain: an unkey got through, and was confirmed where the rig can tell.
    void unkeyed();
    /// A key failed. `mayHaveKeyed`: the command may have reached the rig; then an unkey is due
    /// at once. Otherwise nothing was keyed.
    void keyFailed(std::string why, bool mayHaveKeyed, Clock::time_point now);
    /// An unkey failed, the first or a retry: the next is due on the retry schedule.
    void unkeyFailed(std::string why, Clock::time_point now);

    /// When the next attempt to unkey is due; nothing unless the transmitter may be keyed.
    std::optional<Clock::time_point> nextAttempt() const;

private:
    State m_state = State::Unkeyed;
    std::string m_why;
    int m_failures = 0;
    Clock::time_point m_nextAttempt{};
};

} // namespace tavrix
